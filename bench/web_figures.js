// The web build's figures, measured in the system's headless Chromium (run by hand, like the other benchmarks):
//   size         every file of build/web/ and the whole folder, as is and gzip-compressed (target: at most 4 MB gzip)
//   first frame  from the start of the page's loading to the first drawn frame of the title (the game's first) and of
//                level 0 opened at once, on a first visit (a fresh browser profile: no cache, no service worker),
//                phone-sized (target: within 1 s); and of level 0 after the title, which shows for its own while
//   frame        main-thread time of one frame of level 0 in the page's own measure (the game's step and its drawing,
//                WebGL calls included, and a sound made on its first play), idle and while a cascade plays, on a
//                first and a second visit; and the renderer's whole main-thread task time per frame from the DevTools
//                protocol (target: under 2 ms)
//   GPU idle     CPU of the browser's GPU process while level 0 is left alone, in software GL (target: at most 5 %)
//
//   node bench/web_figures.js [--loads N]      (builds build/web/ first with scripts/web)
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, Browser, sleep} = require('../tests/web/browser.js');

const root = path.resolve(__dirname, '..');
const site = path.join(root, 'build', 'web');
const loads = Number((process.argv.indexOf('--loads') > 0 && process.argv[process.argv.indexOf('--loads') + 1]) || 5);

const kb = (n) => (n / 1024).toFixed(1) + ' KB';
const ms = (n) => n.toFixed(2) + ' ms';
const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const quantile = (xs, q) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

function sizes() {
  console.log('Size of build/web/ (gzip -9 per file, as a server sends it)');
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    packed += gz;
    console.log(`  ${f.padEnd(24)} ${kb(bytes.length).padStart(10)} ${kb(gz).padStart(10)}`);
  }
  console.log(`  ${'whole folder'.padEnd(24)} ${kb(raw).padStart(10)} ${kb(packed).padStart(10)}   (target: at most 4096 KB gzip)`);
  return packed;
}

// The first drawn frame of `scene` after the page began loading, on first visits.
async function firstFrameOf(browser, url, scene) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    const page = await browser.newPage({isolated: true});
    await page.emulatePhone();
    await page.goto(url);
    const name = JSON.stringify(scene);
    await page.waitFor(`window.sparkfield && sparkfield.scenes.some((s) => s.name === ${name})`, scene, 30);
    times.push(await page.evaluate(`sparkfield.scenes.find((s) => s.name === ${name}).ms`));
    await page.close();
  }
  return times;
}

async function firstFrames(browser, url) {
  console.log(`First frames after the page began loading, first visits (${loads} loads each, phone 844x390 @3x; ` +
              'target: within 1000 ms)');
  const show = (what, times) => console.log(`  ${what}: median ${ms(median(times))}, slowest ` +
                                            `${ms(Math.max(...times))} (${times.map((t) => t.toFixed(0)).join(', ')})`);
  // The game opens on its title, which loads the level behind it and shows its year first.
  show('the title (the game\'s first frame)', await firstFrameOf(browser, url, 'TITLE'));
  show('level 0 opened at once (?dev&level=0)', await firstFrameOf(browser, url + '?dev&level=0', 'LVL0'));
  show('level 0 after the title', await firstFrameOf(browser, url, 'LVL0'));
}

// Main-thread time per frame over `seconds`: the page's own measure, and the renderer's task time from the protocol.
async function frameWindow(page, seconds) {
  await page.evaluate('sparkfield.frameMs.length = 0');
  const before = await page.send('Performance.getMetrics');
  const framesBefore = await page.evaluate('sparkfield.frames');
  await sleep(seconds * 1000);
  const after = await page.send('Performance.getMetrics');
  const own = await page.evaluate('sparkfield.frameMs.slice()');
  const frames = (await page.evaluate('sparkfield.frames')) - framesBefore;
  const metric = (m, name) => m.metrics.find((x) => x.name === name).value;
  const task = (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) * 1000;
  return {own, frames, taskPerFrame: frames > 0 ? task / frames : NaN, fps: frames / seconds};
}

function report(what, w) {
  console.log(`  ${what}: ${w.frames} frames (${w.fps.toFixed(0)} a second); game step and drawing median ` +
              `${ms(median(w.own))}, 95% ${ms(quantile(w.own, 0.95))}, slowest ${ms(Math.max(...w.own))}; ` +
              `all main-thread tasks ${ms(w.taskPerFrame)} a frame`);
}

// CPU seconds a process and its threads have used, from /proc (Linux).
function cpuSeconds(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in the kernel's 100 Hz ticks
}

// The browser's GPU process: the one of its processes started with --type=gpu-process.
function gpuProcess(browserPid) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const group = fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[2];
      if (cmdline.includes('--type=gpu-process') && Number(group) === browserPid) return Number(entry);
    } catch (e) {
      // gone while it was read
    }
  }
  return null;
}

// CPU of the GPU process (drawing in software GL) and of the page's renderer while level 0 is left alone, the gate
// open: every redraw of the canvas costs the GPU process, a frame that draws nothing costs it nothing.
async function idleGpu(browser, url) {
  const page = await browser.newPage({isolated: true});
  await page.emulatePhone();
  await page.goto(url + '?dev&level=0');
  await page.waitFor("window.sparkfield && sparkfield.pagePointOf('Flare') !== null", 'the gate to open', 30);
  await sleep(3000);
  const gpu = gpuProcess(browser.child.pid);
  if (gpu === null) {
    console.log('Level 0 left alone: no GPU process found');
    await page.close();
    return;
  }
  const seconds = 10;
  const framesBefore = await page.evaluate('sparkfield.frames');
  const drawnBefore = await page.evaluate('sparkfield.drawn');
  const before = cpuSeconds(gpu);
  await sleep(seconds * 1000);
  const used = cpuSeconds(gpu) - before;
  const frames = (await page.evaluate('sparkfield.frames')) - framesBefore;
  const drawn = (await page.evaluate('sparkfield.drawn')) - drawnBefore;
  console.log(`Level 0 left alone for ${seconds} s (phone 844x390 @3x, software GL): the GPU process ` +
              `${(100 * used / seconds).toFixed(1)} % of a core (target: at most 5 %); ${frames} frames run, ` +
              `${Number.isFinite(drawn) ? drawn : '?'} drawn`);
  await page.close();
}

// Level 0's idle frames and its one move, on a first visit (each sound is made the first time it plays) and on a
// second (the made sounds come from the browser's storage).
async function frameTimes(browser, url) {
  const page = await browser.newPage({isolated: true});
  await page.emulatePhone();
  await page.send('Performance.enable', {timeDomain: 'timeTicks'});
  console.log('A frame of level 0 on the main thread (phone 844x390 @3x; target: under 2 ms)');
  for (const visit of ['first visit', 'second visit']) {
    await page.goto(url + '?dev&level=0');
    await page.waitFor("window.sparkfield && sparkfield.pagePointOf('Flare') !== null", 'the gate to open', 30);
    await sleep(2000);
    report(visit + ', idle, the gate open', await frameWindow(page, 4));
    const gate = await page.evaluate("sparkfield.pagePointOf('TowerButton')");
    const drop = await page.evaluate('sparkfield.pagePointOfWorld(0.1, -0.95)');
    const drag = page.drag(gate, drop);
    report(visit + ', the tower carried, built, its cascade and the win', await frameWindow(page, 2.5));
    await drag;
    await page.waitFor('sparkfield.storage.syncs > 0 && !sparkfield.storage.busy', 'the storage written', 20);
  }
  await page.close();
}

async function main() {
  childProcess.execFileSync(path.join(root, 'scripts', 'web'), {stdio: ['ignore', 'ignore', 'inherit']});
  sizes();
  const server = await serve(site);
  const browser = await Browser.launch();
  try {
    await firstFrames(browser, server.url);
    await frameTimes(browser, server.url);
    await idleGpu(browser, server.url);
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error('bench/web_figures.js: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});

// The web build in a phone-sized headless Chromium, as a player on a phone meets it: the page served on 127.0.0.1,
// level 0 played to its win by touch, the page reloaded and the win found kept (the game goes on at level 1), and
// the game started again with the server gone (the service worker's offline copy); and, in a fresh browser, level 0
// won by touch on a phone held upright, with nothing over the game. Writes a screenshot of level 0 on the phone to
// $SF_SCREENSHOT_DIR (docs/ for the README), else to build/web-test/.
//
//   node tests/web/play_test.js [BUILD_DIR]      (BUILD_DIR defaults to build/web; scripts/web makes it)
'use strict';

const fs = require('fs');
const path = require('path');
const {serve, Browser, sleep, coloursIn} = require('./browser.js');
const {check, status, waitForScene, cellCentre, fingerFor, runTest} = require('./checks.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const shots = process.env.SF_SCREENSHOT_DIR || path.join(root, 'build', 'web-test');

// Level 0's winning move, by touch: once the gate is open (its flare shines, as the player sees), the tower from the
// gate onto the energy at (2,1). Resolves to a screenshot of the tower landed and its power on the way to the house.
async function playLevel0(page) {
  await page.waitFor("sparkfield.pagePointOf('Flare') !== null", 'the gate to open', 30);
  const gate = await page.evaluate("sparkfield.pagePointOf('TowerButton')");
  const target = fingerFor(cellCentre(2, 1));
  const drop = await page.evaluate(`sparkfield.pagePointOfWorld(${target.x}, ${target.y})`);
  check(gate !== null && drop !== null, 'the gate and the board are on the page');
  await page.drag(gate, drop);
  await sleep(900);
  const shot = await page.screenshot();
  await waitForScene(page, 'LVL1', 30);
  return shot;
}

// A phone held upright (its own browser, so its progress starts afresh): the game fills the page in the screen's
// shape, no note covers it, and level 0 is won by touch, the gate under the board.
async function playUpright(url) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.emulatePhone({width: 390, height: 844, ratio: 3});
    await page.goto(url);
    await waitForScene(page, 'LVL0', 30);
    const size = await page.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]');
    check(size[1] > size[0] && Math.abs(size[0] / size[1] - 390 / 844) < 0.01,
          'upright, the canvas takes the screen\'s tall shape (' + size.join('x') + ')');
    const covered = await page.evaluate(`(() => {
      const e = document.elementFromPoint(195, 422);
      return e && e.id !== 'canvas' && e.id !== 'game' ? (e.id || e.tagName) : '';
    })()`);
    check(covered === '', 'nothing covers the game upright' + (covered ? ' (' + covered + ' does)' : ''));
    await page.waitFor("sparkfield.pagePointOf('Flare') !== null", 'the gate to open upright', 30);
    const gate = await page.evaluate("sparkfield.pagePointOf('TowerButton')");
    const cell = await page.evaluate(`sparkfield.pagePointOfWorld(${cellCentre(2, 1).x}, ${cellCentre(2, 1).y})`);
    check(gate !== null && cell !== null && gate.y > cell.y, 'upright, the gate is under the board');
    await playLevel0(page);
    check(true, 'level 0 won by touch on a phone held upright');
    check(page.errors.length === 0, 'no script errors upright' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
  } finally {
    await browser.close();
  }
}

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), 'the web build is in ' + site + ' (scripts/web makes it)');
  let server = await serve(site);
  await playUpright(server.url);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.emulatePhone({width: 844, height: 390, ratio: 3});
    await page.goto(server.url);

    let s = await waitForScene(page, 'LVL0', 30);
    check(s.storage.ready, 'the browser storage was read (' + (s.storage.error || 'IndexedDB') + ')');
    const size = await page.evaluate('[document.getElementById("canvas").width, document.getElementById("canvas").height]');
    // Two canvas pixels to an art pixel, scaled up to the screen's by the page: fewer pixels, the screen's shape.
    check(size[0] < 844 * 3 && size[1] < 390 * 3 && size[1] >= 390 && Math.abs(size[0] / size[1] - 844 / 390) < 0.01,
          'the canvas is drawn at a whole multiple of the art\'s pixels, in the screen\'s shape (' + size.join('x') + ')');

    const shot = await playLevel0(page);
    check(coloursIn(shot) > 50, 'the level is drawn (' + coloursIn(shot) + ' colours on the screenshot)');
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, 'phone-level-0.png'), shot);
    check(true, 'level 0 won by touch; screenshot in ' + path.join(shots, 'phone-level-0.png'));
    s = await status(page);
    check(s.audio === 'running' && s.sounds > 0, 'the first touch let the sound out (' + s.audio + ', ' + s.sounds + ' sounds started)');

    // The win is written to IndexedDB after the save file; wait for the write to finish before leaving.
    await page.waitFor('sparkfield.storage.syncs > 0 && !sparkfield.storage.busy', 'the save written to the browser', 20);
    await page.reload();
    s = await waitForScene(page, 'LVL1', 30);
    check(s.scenes.some((x) => x.name === 'LVL1') && !s.scenes.some((x) => x.name === 'LVL0'),
          'after a reload the game goes on at level 1: the win was kept');

    // The keys play too: an arrow key brings up the board's cursor and moves it.
    await page.waitFor("sparkfield.pagePointOf('Flare') !== null", 'the gate of level 1 to open', 30);
    // Level 1 opens with its lesson card, which takes the keys until Enter puts it away.
    await page.waitFor("sparkfield.pagePointOf('LessonCard') !== null", 'the lesson card of level 1', 30);
    await page.key('Enter', 'Enter', 13);
    await page.waitFor("sparkfield.pagePointOf('LessonCard') === null", 'the lesson card put away', 10);
    await page.key('ArrowRight', 'ArrowRight', 39);
    const cursor = await page.waitFor("sparkfield.pagePointOf('BoardCursor')", 'the board cursor after an arrow key', 10);
    await page.key('ArrowUp', 'ArrowUp', 38);
    await page.waitFor(`(sparkfield.pagePointOf('BoardCursor') || {y: ${cursor.y}}).y < ${cursor.y} - 10`,
                       'the cursor a row up', 10);
    check(true, 'the arrow keys bring up the board cursor and move it');

    // A lost WebGL context (a phone reclaiming the GPU in the background) is made again and drawn on.
    await page.evaluate(`(() => {
      const lose = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 200);
    })()`);
    await page.waitFor('!document.getElementById("canvas").getContext("webgl").isContextLost()', 'the WebGL context back', 20);
    const drawn = await page.evaluate('sparkfield.drawn');
    await page.waitFor(`sparkfield.drawn > ${drawn} + 5`, 'frames drawn after the WebGL context came back', 20);
    const colours = coloursIn(await page.screenshot());
    check(colours > 50, 'after the WebGL context was lost and restored the game draws again (' + colours + ' colours)');

    // Offline: the service worker has every file.
    await page.waitFor('navigator.serviceWorker.ready.then((r) => !!r.active)', 'the service worker', 30);
    await page.waitFor(`caches.keys().then((k) => Promise.all(k.map((n) => caches.open(n).then((c) => c.keys()))))
                          .then((all) => all.some((keys) => keys.some((r) => r.url.endsWith('sparkfield.wasm'))))`,
                       'the offline copy', 30);
    server.stop();
    server = null;
    await page.reload();
    s = await waitForScene(page, 'LVL1', 30);
    check(true, 'with the server gone the game starts from the offline copy, at level 1');

    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    check(manifest.display === 'fullscreen' && manifest.orientation === 'any',
          'the manifest asks for full screen, either way up');
    const {installabilityErrors} = await page.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          'Chromium finds the page installable' +
              (installabilityErrors.length ? ': ' + installabilityErrors.map((e) => e.errorId).join(', ') : ''));
    check(page.errors.length === 0, 'no script errors on the page' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
  } finally {
    await browser.close();
    if (server) server.stop();
  }
}

runTest('Web test', main);

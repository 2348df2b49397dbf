// Level links in the web build, in a phone-sized headless Chromium: the page opened with #level=... plays the level
// the link carries (made here with Node's zlib, as the desktop makes them), by touch, to its win, after which it
// plays again; the player's progress in the browser's storage is never touched (the game itself still starts at
// level 0 afterwards); its Edit control opens it in the level editor; a link that does not decode and one whose level
// has errors say so on the page (the last one's page is kept as share-broken-link.png in $SF_SCREENSHOT_DIR, else
// build/web-test/).
//
//   node tests/web/share_test.js [BUILD_DIR]      (BUILD_DIR defaults to build/web; scripts/web makes it)
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, Browser, sleep, coloursIn} = require('./browser.js');
const {check, status, cellCentre, fingerFor, runTest} = require('./checks.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const shots = process.env.SF_SCREENSHOT_DIR || path.join(root, 'build', 'web-test');

// Level 0 of a player's own (so that a win kept in the player's storage would send the game on to level 1): energy on
// every tile, two arcs, and a house in the corner that needs two sparks. Its line: (0,1), then (1,2).
function level(extra = '') {
  const rows = [0, 1, 2, 3].map((r) => '  ' + [0, 1, 2, 3, 4].map((c) => (r === 0 && c === 0 ? 'H.' : '.+')).join(' '));
  return 'level 0\nname "Shared"\ntowers arc arc\n\nboard\n' + rows.join('\n') + '\nend\n\n(0,3): house needs=E,E size=1\n' +
         extra;
}
const link = (text) => '#level=' + zlib.deflateSync(Buffer.from(text), {level: 9}).toString('base64url');

const count = (s, name) => s.scenes.filter((x) => x.name === name).length;

async function drop(page, x, y) {
  await page.waitFor("sparkfield.pagePointOf('Flare') !== null", 'the gate to open', 30);
  const gate = await page.evaluate("sparkfield.pagePointOf('TowerButton')");
  const target = fingerFor(cellCentre(x, y));
  const to = await page.evaluate(`sparkfield.pagePointOfWorld(${target.x}, ${target.y})`);
  check(gate !== null && to !== null, 'the gate and the cell (' + x + ',' + y + ') are on the page');
  await page.drag(gate, to);
}

// page.waitFor through a reload of the page: a question asked while the page goes is asked again.
async function waitAcrossReload(page, expression, what, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      if (await page.evaluate(expression)) return;
    } catch (e) {
      if (!/navigated|closed|context/i.test(String(e))) throw e;
    }
    if (Date.now() > end) throw new Error('waited ' + seconds + ' s for ' + what);
    await sleep(50);
  }
}

// Opens the page at `fragment` in a first visit's browser context and waits for the game to start or to fail.
async function open(browser, url) {
  const page = await browser.newPage({isolated: true});
  await page.emulatePhone({width: 844, height: 390, ratio: 3});
  await page.goto(url);
  await page.waitFor('window.sparkfield && (window.sparkfield.failed || window.sparkfield.scene)', 'the game to start', 40);
  return page;
}

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), 'the web build is in ' + site + ' (scripts/web makes it)');
  const server = await serve(site);
  const browser = await Browser.launch();
  try {
    // The link's level, played by touch on a page of its own.
    const page = await open(browser, server.url + link(level()));
    let s = await status(page);
    check(!s.failed && s.scene === 'SharedLevel', 'the link opens its level (' + (s.failed || s.scene) + ')');
    check(s.sharedLevel === true, 'the page knows a shared level is in play');
    check(!(await page.evaluate("document.getElementById('edit-level').hidden")),
          'the page shows its Edit control: the game has the level editor');
    const edit = await page.evaluate(
        "(() => { const r = document.getElementById('edit-level').getBoundingClientRect(); return [r.width, r.height]; })()");
    check(edit[0] >= 44 && edit[1] >= 44, 'the Edit control is a finger wide and high (' + edit.join(' x ') + ' CSS px)');
    const shot = await page.screenshot();
    check(coloursIn(shot) > 50, 'the level is drawn (' + coloursIn(shot) + ' colours)');
    await drop(page, 0, 1);
    await drop(page, 1, 2);
    await page.waitFor("sparkfield.scenes.filter((x) => x.name === 'SharedLevel').length >= 2", 'the level to start again after its win', 40);
    s = await status(page);
    check(!s.scenes.some((x) => x.name === 'LVL1'), 'the win plays the shared level again, not the game\'s next level');
    // The browser's storage (emscripten's IDBFS database) holds the made sounds' cache, but no save and no preferences.
    await page.waitFor('!sparkfield.storage.busy', 'the storage to be at rest', 20);
    const stored = await page.evaluate(`new Promise((done, fail) => {
      const open = indexedDB.open('/persistent');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return done([]);
        const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => done(keys.result.map(String));
        keys.onerror = () => fail(keys.error);
      };
    })`);
    const kept = stored.filter((k) => /playerInfo|prefs\.json/.test(k));
    check(kept.length === 0, 'no save or preferences of the shared level in the browser\'s storage (' +
                                 (kept.join(', ') || stored.length + ' other files') + ')');
    check(page.errors.length === 0, 'no script errors' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));

    // Edit: the link's level in the level editor, whose solver finds its win.
    await page.evaluate("document.getElementById('edit-level').click()");
    await page.waitFor("sparkfield.scene === 'EDITOR'", 'the level editor', 30);
    await page.waitFor("sparkfield.textOf('EditorStatus') === 'Opened level link' && " +
                       "sparkfield.textOf('EditorName') === 'name \"Shared\"'", 'the link\'s level in the editor', 10);
    await page.waitFor("sparkfield.textOf('SolverVerdict') === 'Winnable with 2 towers'", 'the solver\'s verdict', 30);
    check(true, 'Edit opens the link\'s level in the level editor');

    // A link pasted into the open page's address starts the page again on its level.
    // (Set after the call returns: the page goes while it answers otherwise.)
    const pasted = link(level().replace('"Shared"', '"Pasted"'));
    await page.evaluate(`setTimeout(() => { location.hash = ${JSON.stringify(pasted)}; }, 50), true`);
    await waitAcrossReload(page, "window.sparkfield && sparkfield.scene === 'SharedLevel' && " +
                                 "sparkfield.scenes.length === 1 && sparkfield.sharedLevel",
                           'the page to start again on the pasted link', 40);
    check(true, 'a link pasted into the open page plays its level');

    // The same browser context opened at the game itself: the player's own progress, which the win did not touch.
    await page.goto(server.url + '?');
    await page.waitFor("window.sparkfield && (sparkfield.failed || sparkfield.scenes.some((x) => /^LVL/.test(x.name)))",
                       'the game\'s own first level', 40);
    s = await status(page);
    check(!s.failed && s.scenes.some((x) => x.name === 'LVL0') && !s.sharedLevel,
          'the game itself still starts at level 0 (' + s.scenes.map((x) => x.name).join(', ') + ')');
    await page.close();

    // Links that cannot be played say why, on the page, instead of a blank canvas.
    const broken = [
      {fragment: '#level=%%%', words: 'level link: the level link is damaged: character 1 of its level is not one of base64url'},
      {fragment: link(level()).slice(0, 42), words: 'level link: the level link is damaged or cut short'},
      {fragment: link(level('(4,0): house needs=X\n')),
       words: "level link:13:20: a requirement is E (energy) or W (water), not 'X'"},
    ];
    for (const b of broken) {
      const p = await open(browser, server.url + b.fragment);
      const st = await status(p);
      check(st.failed.startsWith('This level link cannot be played:') && st.failed.includes(b.words),
            'a broken link says so: ' + JSON.stringify(st.failed));
      const shown = await p.evaluate("(() => { const e = document.getElementById('failure'); " +
                                     "return !e.hidden && e.textContent.includes('This level link cannot be played'); })()");
      check(shown, 'and the page shows it');
      if (b === broken[broken.length - 1]) {
        fs.mkdirSync(shots, {recursive: true});
        fs.writeFileSync(path.join(shots, 'share-broken-link.png'), await p.screenshot());
      }
      await p.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

runTest('Share link test', main);

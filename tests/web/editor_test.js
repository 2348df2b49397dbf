// The level editor in a phone-sized headless Chromium, by touch: a level built on an empty board, the solver's
// verdict and the design warnings worked out between frames, a trial play left with Escape,
// the design saved into the browser's storage and opened again after a reload, and a level file uploaded.
//
//   node tests/web/editor_test.js [BUILD_DIR]      (BUILD_DIR defaults to build/web; scripts/web makes it)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, Browser, sleep} = require('./browser.js');
const {check, status, waitForScene, runTest} = require('./checks.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));

const textOf = (page, name) => page.evaluate(`sparkfield.textOf(${JSON.stringify(name)})`);

// A tap on a control found by name, as a finger gives it.
async function tap(page, name) {
  const p = await page.waitFor(`sparkfield.pagePointOf(${JSON.stringify(name)})`, 'the control ' + name, 10);
  await page.drag(p, p, {steps: 1});
  await sleep(80);
}

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), 'the web build is in ' + site + ' (scripts/web makes it)');
  const server = await serve(site);
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    await page.emulatePhone({width: 844, height: 390, ratio: 2});
    await page.goto(server.url + '?dev&scene=EDITOR');
    await waitForScene(page, 'EDITOR', 30);

    for (const name of ['EditorToolHouse', 'EditorCell2_3', 'EditorNeedEnergy', 'EditorToolEnergy', 'EditorCell2_1',
                        'EditorQueue0', 'EditorQueue1', 'EditorQueue1'])
      await tap(page, name);
    await page.waitFor("sparkfield.textOf('SolverVerdict') === 'Winnable with 2 towers'", 'the solver\'s verdict', 30);
    await page.waitFor("!sparkfield.textOf('SolverProblems').startsWith('Reading')", 'the design warnings', 30);
    check(true, 'built by touch; the solver says: ' + await textOf(page, 'SolverVerdict') + '; ' +
                    (await textOf(page, 'SolverProblems')).split('\n')[0]);

    await tap(page, 'EditorTestPlay');
    await waitForScene(page, 'EDITORTRIAL', 30);
    await page.waitFor("sparkfield.pagePointOf('TowerButton') !== null", 'the trial level\'s gate', 30);
    await sleep(500);
    await page.key('Escape', 'Escape', 27);
    await waitForScene(page, 'EDITOR', 30);
    await page.waitFor("sparkfield.textOf('SolverVerdict') === 'Winnable with 2 towers'", 'the design after the trial', 30);
    check(true, 'a trial play, and Escape back to the editor with the design as it was');

    await tap(page, 'EditorSave');
    await page.waitFor("(sparkfield.textOf('EditorStatus') || '').startsWith('Saved')", 'the design saved', 10);
    await page.waitFor('sparkfield.storage.syncs > 0 && !sparkfield.storage.busy', 'the save written to the browser', 20);
    await page.reload();
    await waitForScene(page, 'EDITOR', 30);
    await tap(page, 'EditorOpen');
    await page.waitFor("sparkfield.textOf('SolverVerdict') === 'Winnable with 2 towers'", 'the saved design opened', 30);
    check(true, 'saved into the browser\'s storage, and opened again after a reload');

    // An upload: the picker's file input gets a level file, as a person choosing one would.
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'sparkfield-editor-')), 'LVL7.lvl');
    fs.copyFileSync(path.join(root, 'levels', 'LVL7.lvl'), file);
    await tap(page, 'EditorUpload');
    const input = await page.waitFor("document.querySelector('input[type=file]') !== null", 'the file picker', 10);
    check(input, 'the upload opens a file picker');
    const {result} = await page.send('Runtime.evaluate', {expression: "document.querySelector('input[type=file]')"});
    await page.send('DOM.setFileInputFiles', {files: [file], objectId: result.objectId});
    await page.waitFor("sparkfield.textOf('EditorStatus') === 'Opened LVL7.lvl'", 'the uploaded level opened', 10);
    await page.waitFor("sparkfield.textOf('SolverVerdict') === 'Winnable with 4 towers'", 'the uploaded level\'s verdict', 30);
    check(true, 'an uploaded level file opens in the editor');
    check(page.errors.length === 0, 'no script errors on the page' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
  } finally {
    await browser.close();
    server.stop();
  }
}

runTest('Editor web test', main);

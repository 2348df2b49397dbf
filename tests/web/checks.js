// What the web tests share besides the browser: the checks each one ticks off and prints at its end, the status the
// game publishes on the page (web_library.js), a wait for a scene, and where a finger goes to drop a tower on a cell.
'use strict';

const checks = [];
function check(ok, what) {
  checks.push((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) throw new Error(what);
}

const status = (page) => page.evaluate('JSON.parse(JSON.stringify(window.sparkfield || null))');

async function waitForScene(page, name, seconds) {
  await page.waitFor(`window.sparkfield && (window.sparkfield.failed || window.sparkfield.scene === ${JSON.stringify(name)})`,
                     'the scene ' + name, seconds);
  const s = await status(page);
  check(!s.failed, 'the game starts (' + (s.failed || 'no failure') + ')');
  return s;
}

// The centre of a board cell in world units (the board spans x -2.9 to 3.1, y -2.5 to 2.3), and where a finger goes
// to drop a tower there: on phones the carried tower rides 0.25 units above the finger.
const cellCentre = (x, y) => ({x: -2.9 + 1.2 * (x + 0.5), y: -2.5 + 1.2 * (y + 0.5)});
const fingerFor = (cell) => ({x: cell.x, y: cell.y - 0.25});

// Runs a test's main and prints its checks; a failure exits 1.
function runTest(name, main) {
  main().then(() => {
    console.log(checks.join('\n'));
    console.log(name + ' passed.');
  }, (e) => {
    console.log(checks.join('\n'));
    console.error(name + ' FAILED: ' + (e && e.stack ? e.stack : e));
    process.exit(1);
  });
}

module.exports = {checks, check, status, waitForScene, cellCentre, fingerFor, runTest};

// The browser's progress sync against a real WebDAV server of the same origin: Debian's Apache serves the web build
// at / and mod_dav with basic authentication at /dav/, on a free 127.0.0.1 port, as nobody when run as root. A
// desktop device (a data folder) wins level 3 and its strawberry and syncs with `sparkfield sync`; the page, in
// headless Chromium, syncs and gets them, wins level 0 by touch, syncs again on its own after the save, and the
// desktop's next round brings level 0 home. A wrong password leaves the page's progress as it was and says so.
//
//   node tests/web/sync_test.js [BUILD_DIR] [SPARKFIELD]   (build/web and build/debug/sparkfield by default)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const net = require('net');
const {execFileSync, spawn} = require('child_process');
const {Browser, sleep} = require('./browser.js');
const {check, runTest} = require('./checks.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const sparkfield = path.resolve(process.argv[3] || path.join(root, 'build', 'debug', 'sparkfield'));
const USER = 'anna', PASSWORD = 'app-password-1';

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

async function startApache(dir) {
  fs.mkdirSync(path.join(dir, 'dav'), {recursive: true});
  fs.mkdirSync(path.join(dir, 'run'), {recursive: true});
  fs.cpSync(site, path.join(dir, 'site'), {recursive: true});
  execFileSync('htpasswd', ['-bcB', path.join(dir, 'users'), USER, PASSWORD], {stdio: 'ignore'});
  const port = await freePort();
  const mods = '/usr/lib/apache2/modules/';
  const conf = [
    `ServerRoot ${dir}`, 'ServerName 127.0.0.1', `Listen 127.0.0.1:${port}`, `PidFile ${dir}/run/httpd.pid`,
    `ErrorLog ${dir}/run/error.log`, 'LogLevel warn', `Mutex file:${dir}/run`, `DefaultRuntimeDir ${dir}/run`,
    ...['mpm_event', 'authn_core', 'authn_file', 'auth_basic', 'authz_core', 'authz_user', 'dav', 'dav_fs', 'mime',
        'dir', 'alias'].map((m) => `LoadModule ${m}_module ${mods}mod_${m}.so`),
    'TypesConfig /etc/mime.types', 'AddType application/wasm .wasm', 'AddType application/manifest+json .webmanifest',
    `DAVLockDB ${dir}/run/davlock`, `DocumentRoot ${dir}/site`, 'DirectoryIndex index.html',
    `Alias /dav ${dir}/dav`,
    `<Directory ${dir}/dav>`, '  Dav On', '  AuthType Basic', '  AuthName "Sparkfield test"',
    `  AuthUserFile ${dir}/users`, '  Require valid-user', '</Directory>',
  ].join('\n') + '\n';
  fs.writeFileSync(path.join(dir, 'httpd.conf'), conf);
  let argv = ['/usr/sbin/apache2', '-f', path.join(dir, 'httpd.conf'), '-DFOREGROUND'];
  if (process.getuid && process.getuid() === 0) {
    execFileSync('chown', ['-R', '65534:65534', dir]);
    fs.chmodSync(path.dirname(dir), 0o755);
    argv = ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups', ...argv];
  }
  const child = spawn(argv[0], argv.slice(1), {stdio: 'ignore', detached: true});
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 300; ++i) {
    const up = await new Promise((resolve) => {
      http.get(url, (r) => { r.resume(); resolve(true); }).on('error', () => resolve(false));
    });
    if (up) return {url, dav: url + 'dav/', stop: () => { try { process.kill(-child.pid, 'SIGTERM'); } catch (e) {} }};
    await sleep(50);
  }
  try { process.kill(-child.pid, 'SIGTERM'); } catch (e) {}
  throw new Error('Apache did not start; see ' + path.join(dir, 'run', 'error.log'));
}

function cli(args) {
  try {
    return {status: 0, out: execFileSync(sparkfield, args, {env: {...process.env, SPARKFIELD_DATA: root}}).toString()};
  } catch (e) {
    return {status: e.status, out: String(e.stdout || ''), err: String(e.stderr || '')};
  }
}
const won = (progress) => progress.towersUsedToWin.map((v, i) => (v > 0 ? i : -1)).filter((i) => i >= 0);

async function main() {
  check(fs.existsSync(path.join(site, 'index.html')), 'the web build is in ' + site);
  check(fs.existsSync(sparkfield), 'the desktop program is ' + sparkfield);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sparkfield-websync-'));
  const desk = path.join(dir, 'desk');
  fs.mkdirSync(desk);
  const passwordFile = path.join(dir, 'password');
  fs.writeFileSync(passwordFile, PASSWORD + '\n', {mode: 0o600});
  const server = await startApache(path.join(dir, 'server'));
  const browser = await Browser.launch();
  try {
    // The desktop wins level 3 and its strawberry and puts its progress on the server.
    check(cli(['run', 'LVL3', '--moves', '3,0;3,1;4,0;3,3;wait:8', '--data-dir', desk]).status === 0, 'the desktop wins level 3');
    const first = cli(['sync', '--data-dir', desk, '--url', server.dav, '--user', USER, '--password-file', passwordFile]);
    check(first.status === 0, 'the desktop syncs (' + (first.err || 'ok') + ')');

    const page = await browser.newPage();
    await page.emulatePhone({width: 844, height: 390, ratio: 3});
    await page.goto(server.url);
    await page.waitFor('window.sparkfield && (window.sparkfield.failed || window.sparkfield.scene === "LVL0")', 'level 0', 30);

    // A wrong password: the round fails, says so, and the page's progress stays.
    await page.evaluate(`Module.sfSync.configure({url: ${JSON.stringify(server.dav)}, user: '${USER}', password: 'wrong'})`);
    await page.evaluate('Module.sfSync.syncNow()');
    await page.waitFor('Module.sfSync.state.failures > 0 && !Module.sfSync.state.running', 'the refused round', 20);
    let state = await page.evaluate('JSON.parse(JSON.stringify(Module.sfSync.state))');
    check(/refused the user name or password \(401\)/.test(state.text), 'a wrong password is told: ' + state.text);
    check(state.summary === null, 'and nothing was merged in');

    // The right one: the page gets the desktop's win and strawberry.
    await page.evaluate(`Module.sfSync.configure({url: ${JSON.stringify(server.dav)}, user: '${USER}', password: '${PASSWORD}'})`);
    await page.evaluate('Module.sfSync.syncNow()');
    await page.waitFor('Module.sfSync.state.lastSynced > 0 && !Module.sfSync.state.running', 'the first round', 20);
    state = await page.evaluate('JSON.parse(JSON.stringify(Module.sfSync.state))');
    check(state.summary.levelsWon === 1 && state.summary.strawberries === 1,
          'the page has the desktop\'s level and strawberry: ' + JSON.stringify(state.summary));
    check(/^Last synced at \d\d:\d\d\.$/.test(state.text), 'the state in words: ' + state.text);

    // Level 0 won by touch; its save starts a round on its own.
    const rounds = state.rounds;
    await page.waitFor("sparkfield.pagePointOf('Flare') !== null", 'the gate to open', 30);
    const gate = await page.evaluate("sparkfield.pagePointOf('TowerButton')");
    const drop = await page.evaluate('sparkfield.pagePointOfWorld(-2.9 + 1.2 * 2.5, -2.5 + 1.2 * 1.5 - 0.25)');
    await page.drag(gate, drop);
    await page.waitFor('sparkfield.scene === "LVL1"', 'level 1 after the win', 30);
    await page.waitFor(`Module.sfSync.state.rounds > ${rounds} && !Module.sfSync.state.running && Module.sfSync.state.summary.levelsWon === 2`,
                       'a round after the save', 20);
    check(true, 'the win on the page was synced after its save');

    const back = cli(['sync', '--data-dir', desk, '--url', server.dav, '--user', USER, '--password-file', passwordFile]);
    check(back.status === 0, 'the desktop syncs again');
    const progress = JSON.parse(cli(['progress', '--json', '--data-dir', desk]).out);
    check(JSON.stringify(won(progress)) === '[0,3]', 'the desktop now has the page\'s level 0 too: ' + JSON.stringify(won(progress)));

    // The dialog as the player sees it.
    await page.evaluate('Module.sfSync.open()');
    await sleep(300);
    const shots = process.env.SF_SCREENSHOT_DIR || path.join(root, 'build', 'web-test');
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, 'sync-dialog-browser.png'), await page.screenshot());
    check(page.errors.length === 0, 'no script errors on the page' + (page.errors.length ? ': ' + page.errors.join('; ') : ''));
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

runTest('Web sync test', main);

// A headless Chromium driven through its DevTools protocol, and the web build served by Python's own HTTP server,
// both on 127.0.0.1 only: what the web test and the web benchmark share. The few protocol calls are written here;
// the WebSocket is Debian's node-ws.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

module.paths.push('/usr/share/nodejs');
const WebSocket = require('ws');

// Starts `python3 -m http.server` on a free port of 127.0.0.1 serving `dir`; resolves to {url, stop}.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', dir],
                                      {stdio: ['ignore', 'pipe', 'pipe']});
    let out = '';
    const timer = setTimeout(() => fail(new Error('the HTTP server did not start within 10 s:\n' + out)), 10000);
    const fail = (e) => {
      clearTimeout(timer);
      server.kill();
      reject(e);
    };
    server.on('error', fail);
    server.on('exit', (code) => fail(new Error('the HTTP server stopped (status ' + code + '):\n' + out)));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /Serving HTTP on 127\.0\.0\.1 port (\d+)/.exec(out);
      if (!m) return;
      clearTimeout(timer);
      server.removeAllListeners('exit');
      // Never left behind, however the script ends.
      const stop = () => server.kill();
      process.once('exit', stop);
      resolve({url: 'http://127.0.0.1:' + m[1] + '/', stop});
    });
    server.stderr.on('data', (chunk) => { out += chunk; });
  });
}

// The Chromium the system has; a test without one fails, it is never skipped.
function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium found (install the chromium package: scripts/deps does)');
}

class Browser {
  // Starts headless Chromium; resolves once its DevTools socket is connected.
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sparkfield-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
      '--user-data-dir=' + profile, '--no-first-run', '--no-default-browser-check', '--disable-extensions',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
      // WebGL on machines without a GPU: Chromium's software GL.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Hidden pages would stop their frames; a headless page is never on screen.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      // Containers often give /dev/shm only a few megabytes.
      '--disable-dev-shm-usage',
    ];
    // Chromium refuses to run as root inside its sandbox (CI runs as root).
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // A process group of its own, so its helpers (the GPU process, the crash handler) go with it.
    const child = childProcess.spawn(chromiumPath(), args, {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    let log = '';
    const endpoint = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('Chromium did not start within 30 s:\n' + log)), 30000);
      child.on('error', (e) => {
        clearTimeout(timer);
        reject(new Error('Chromium cannot be started: ' + e.message));
      });
      child.on('exit', (code) => {
        clearTimeout(timer);
        reject(new Error('Chromium stopped at start (status ' + code + '):\n' + log));
      });
      child.stderr.on('data', (chunk) => {
        log += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(log);
        if (m) {
          clearTimeout(timer);
          child.removeAllListeners('exit');
          resolve(m[1]);
        }
      });
    });
    process.once('exit', () => {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch (e) {
        // gone already
      }
    });
    const browser = new Browser(child, profile);
    await browser.connect(endpoint);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
  }

  connect(endpoint) {
    return new Promise((resolve, reject) => {
      this.socket = new WebSocket(endpoint, {perMessageDeflate: false, maxPayload: 512 * 1024 * 1024});
      this.socket.on('open', resolve);
      this.socket.on('error', reject);
      this.socket.on('message', (data) => this.receive(JSON.parse(data.toString())));
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const w = this.waiting.get(message.id);
      if (!w) return;
      this.waiting.delete(message.id);
      if (message.error) w.reject(new Error(w.method + ': ' + message.error.message));
      else w.resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  // One protocol call; `session` addresses a page attached with flatten.
  send(method, params = {}, session) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (session) message.sessionId = session;
    // A browser that stops answering (a machine under heavy load, a wedged GPU process) fails the test by name
    // instead of holding the suite forever.
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(method + ': no answer from Chromium within ' + CALL_SECONDS + ' s'));
      }, CALL_SECONDS * 1000);
      const settle = (f) => (v) => { clearTimeout(timer); f(v); };
      this.waiting.set(id, {resolve: settle(resolve), reject: settle(reject), method});
      this.socket.send(JSON.stringify(message));
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new tab, attached; resolves to a Page. `isolated` gives it a browser context of its own: no cache, no storage,
  // no service worker from earlier pages (a first visit).
  async newPage({isolated = false} = {}) {
    const params = {url: 'about:blank'};
    if (isolated) params.browserContextId = (await this.send('Target.createBrowserContext')).browserContextId;
    const {targetId} = await this.send('Target.createTarget', params);
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    page.context = params.browserContextId;
    page.target = targetId;
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) {
      // already gone
    }
    if (this.socket) this.socket.terminate();
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const exited = new Promise((r) => this.child.once('exit', r));
      this.child.kill('SIGKILL');
      await exited;
    }
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (e) {
      // the group is gone already
    }
    fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
  }
}

class Page {
  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.console = [];
    this.errors = [];
    browser.on((m) => {
      if (m.sessionId !== session) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.console.push(m.params.type + ': ' + m.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      }
    });
  }

  send(method, params) { return this.browser.send(method, params, this.session); }

  // Closes the tab (and its own browser context, if it has one).
  async close() {
    if (this.context) await this.browser.send('Target.disposeBrowserContext', {browserContextId: this.context});
    else await this.browser.send('Target.closeTarget', {targetId: this.target});
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception ? r.exceptionDetails.exception.description : r.exceptionDetails.text));
    return r.result.value;
  }

  // Polls `expression` until it is truthy; its value, or an error naming `what` after `seconds`.
  async waitFor(expression, what, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await this.evaluate(expression);
      if (v) return v;
      if (this.errors.length) throw new Error('the page failed while waiting for ' + what + ': ' + this.errors.join('\n'));
      if (Date.now() > end) throw new Error('waited ' + seconds + ' s for ' + what);
      await sleep(50);
    }
  }

  // A phone held sideways: its size in CSS pixels, its pixel ratio, touch, and a phone's user agent.
  async emulatePhone({width = 844, height = 390, ratio = 3} = {}) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: ratio, mobile: true,
      screenOrientation: {type: 'landscapePrimary', angle: 90},
    });
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await this.send('Emulation.setUserAgentOverride', {
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                 'Chrome/124.0 Mobile Safari/537.36',
      platform: 'Android',
    });
  }

  async goto(url) {
    await this.send('Page.navigate', {url});
  }

  async reload() {
    await this.send('Page.reload', {ignoreCache: false});
  }

  // One finger: down at `from`, moved to `to` in `steps` moves a frame apart, lifted there (CSS pixels).
  async drag(from, to, {steps = 12, force} = {}) {
    const point = (p) => Object.assign({x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4}, force !== undefined ? {force} : {});
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(from)]});
    await sleep(50);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.send('Input.dispatchTouchEvent', {
        type: 'touchMove',
        touchPoints: [point({x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t})],
      });
      await sleep(17);
    }
    await sleep(50);
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  // A key pressed and let go (a DOM key name: 'ArrowRight', 'Escape', 'h').
  async key(key, code, keyCode) {
    const k = {key, code, windowsVirtualKeyCode: keyCode};
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyDown'}, k));
    await sleep(50);
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, k));
  }

  // The page as PNG bytes.
  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }
}

// The longest one DevTools call may take.
const CALL_SECONDS = 120;

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// How many different colours a PNG (8-bit RGB or RGBA, as Chromium writes them) shows: a blank or one-colour frame
// has one.
function coloursIn(png) {
  const zlib = require('zlib');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6)) throw new Error('not an 8-bit RGB(A) PNG');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + add) & 255;
    }
    for (let x = 0; x < width; x += 4) seen.add(row.readUIntBE(x * channels, 3));
    rows.push(row);
    previous = row;
  }
  return seen.size;
}

module.exports = {serve, Browser, sleep, coloursIn};

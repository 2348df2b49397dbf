// The browser's progress sync (linked with --pre-js): the Sync dialog the options' Sync button opens (server address,
// user name, app password, "sync now", export and import, the state in words) and the rounds, with fetch, against a
// WebDAV server of the same origin or one that allows this page (CORS). The merge is the game's own
// (_sf_web_sync_merge); the settings and the password stay in this origin's localStorage. Rounds run when the game
// has started, after every save (close saves make one round), when the page comes back, and on "sync now"; a failure
// is tried again after 5 s, doubling up to 5 minutes.
Module['sfSync'] = (function() {
  var KEY = 'sparkfield-sync';
  var state = {text: 'Sync is off.', running: false, lastSynced: 0, rounds: 0, failures: 0, problem: '',
               answers: [], summary: null};
  var again = false, timer = null, backoff = 0, started = false, dialog = null;

  function settings() {
    try { return JSON.parse(localStorage.getItem(KEY) || '{}') || {}; } catch (e) { return {}; }
  }
  function keep(s) { localStorage.setItem(KEY, JSON.stringify(s)); }

  // Calls the game with a string and takes its malloc'd answer.
  function call(name, text) {
    var arg = 0;
    if (text !== undefined) {
      var len = lengthBytesUTF8(text) + 1;
      arg = _malloc(len);
      stringToUTF8(text, arg, len);
    }
    var out = Module['_' + name](arg);
    if (arg) _free(arg);
    var s = UTF8ToString(out);
    _free(out);
    return s;
  }
  function callJson(name, text) { return JSON.parse(call(name, text)); }

  function base64(text) {
    var bytes = new TextEncoder().encode(text), bin = '';
    for (var i = 0; i < bytes.length; ++i) bin += String.fromCharCode(bytes[i]);
    return btoa(bin);
  }
  function loopback(url) { return /^http:\/\/(127\.0\.0\.1|localhost|\[::1\])(:\d+)?(\/|$)/i.test(url); }
  function problemOf(s) {
    if (!s.url) return 'no server address';
    if (/[\s]/.test(s.url)) return 'the server address holds a space';
    if (/^[a-z]+:\/\/[^\/?#]*@/i.test(s.url)) return 'the server address holds a user name or password: give them in their own fields';
    if (/^https:\/\//i.test(s.url)) return '';
    if (/^http:\/\//i.test(s.url)) return loopback(s.url) || s.plainHttpAccepted ? '' :
        'the address starts with http://, which sends the password unencrypted to another machine: use https://, or accept plain HTTP for it';
    return 'the server address must start with https://';
  }
  function words(status) {
    var known = {401: 'the server refused the user name or password (401)',
                 403: 'the server does not let this user write there (403)',
                 404: 'the server has no such folder (404)',
                 405: 'the server does not take WebDAV requests at that address (405)',
                 409: "the server's folder for the game could not be made (409)",
                 423: "the server's copy is locked (423)", 507: 'the server has no room left (507)'};
    return known[status] || (status >= 500 ? 'the server failed (' + status + ')' : 'the server answered ' + status);
  }
  function clock(ms) {
    var d = new Date(ms);
    return ('0' + d.getHours()).slice(-2) + ':' + ('0' + d.getMinutes()).slice(-2);
  }
  function show() {
    var s = settings();
    if (!s.url || !s.user) state.text = 'Sync is off.';
    else if (state.running) state.text = 'Syncing...';
    else if (state.problem) state.text = 'Could not sync: ' + state.problem + '.' +
        (timer ? ' Trying again in ' + Math.round(backoff / 1000) + ' s.' : '');
    else state.text = state.lastSynced ? 'Last synced at ' + clock(state.lastSynced) + '.' : 'Not synced yet.';
    if (window['sparkfield']) window['sparkfield'].sync = state;
    if (dialog) dialog.querySelector('.state').textContent = state.text;
  }

  async function send(method, url, headers, body, s) {
    headers['Authorization'] = 'Basic ' + base64(s.user + ':' + (s.password || ''));
    var r = await fetch(url, {method: method, headers: headers, body: body, cache: 'no-store', redirect: 'error',
                              credentials: 'omit'});
    var text = await r.text();
    var answer = {request: method, status: r.status};
    var tag = r.headers.get('ETag') || '';
    if (tag) answer.etag = tag;
    state.answers.push(answer);
    return {status: r.status, etag: tag, body: text};
  }

  // One round; resolves to '' when synced, else why not.
  async function round() {
    var s = settings();
    var problem = problemOf(s);
    if (problem) return problem;
    if (!s.password) return 'no password is kept for ' + s.user + ' on ' + s.url;
    var folder = s.url.replace(/\/?$/, '/') + 'Sparkfield/', file = folder + 'progress.json', madeFolder = false;
    state.answers = [];
    for (var attempt = 1; attempt <= 8; ++attempt) {
      var got = await send('GET', file, {}, undefined, s);
      if (got.status !== 200 && got.status !== 404) return words(got.status);
      var m = callJson('sf_web_sync_merge', got.status === 200 ? got.body : '');
      if (!m.ok) return m.error;
      if (m.write) {
        var headers = {'Content-Type': 'application/json'};
        // If-Match compares strongly; a weak tag (a file changed within the last second, on Apache) goes in WebDAV's If.
        if (got.status === 404) headers['If-None-Match'] = '*';
        else if (/^W\//.test(got.etag)) headers['If'] = '([' + got.etag + '])';
        else headers['If-Match'] = got.etag || '*';
        var put = await send('PUT', file, headers, m.merged, s);
        if ((put.status === 404 || put.status === 409) && !madeFolder) {
          madeFolder = true;
          var made = await send('MKCOL', folder, {}, undefined, s);
          if (made.status !== 201 && made.status !== 405) return words(made.status);
          put = await send('PUT', file, headers, m.merged, s);
        }
        if (put.status === 412) {
          await new Promise(function(done) { setTimeout(done, Math.random() * Math.min(400, 10 << attempt)); });
          continue;
        }
        if (put.status !== 200 && put.status !== 201 && put.status !== 204) return words(put.status);
      }
      var applied = callJson('sf_web_sync_apply', m.merged);
      if (!applied.ok) return applied.error;
      state.summary = applied.summary;
      return '';
    }
    return 'the copy at ' + s.url + ' kept changing: 8 writes in a row were refused (412)';
  }

  async function run() {
    if (state.running) { again = true; return; }
    var s = settings();
    if (!s.url || !s.user) { show(); return; }
    state.running = true;
    show();
    var why;
    try { why = await round(); } catch (e) { why = 'no answer from ' + s.url + ': ' + (e && e.message || e); }
    state.running = false;
    ++state.rounds;
    if (!why) {
      state.problem = '';
      state.lastSynced = Date.now();
      backoff = 0;
    } else {
      ++state.failures;
      state.problem = why;
      backoff = backoff ? Math.min(300000, backoff * 2) : 5000;
      if (timer) clearTimeout(timer);
      timer = setTimeout(function() { timer = null; run(); }, backoff);
    }
    show();
    if (again) { again = false; run(); }
  }
  function now() {
    if (timer) { clearTimeout(timer); timer = null; }
    run();
  }

  function download() {
    var blob = new Blob([call('sf_web_sync_local')], {type: 'application/json'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'sparkfield-progress.json';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 1000);
  }
  function upload(input) {
    var f = input.files && input.files[0];
    if (!f) return;
    f.text().then(function(text) {
      var r = callJson('sf_web_sync_apply', text);
      dialog.querySelector('.state').textContent = r.ok
          ? (r.changed ? 'Imported ' : 'Nothing new in ') + f.name + ': ' + r.summary.levelsWon + ' levels won, ' +
                r.summary.strawberries + ' strawberries now.'
          : 'Could not import ' + f.name + ': ' + r.error + '.';
      input.value = '';
    });
  }

  function open() {
    if (!dialog) {
      dialog = document.createElement('dialog');
      dialog.id = 'sync';
      dialog.innerHTML =
          '<style>#sync [hidden]{display:none}#sync{background:#1d2230;color:#f2ebd6;border:3px solid #0b0d12;font:16px/1.4 "Noto Sans",system-ui,' +
          'sans-serif;max-width:34em}#sync label{display:block;margin:.5em 0}#sync input[type=text],#sync input' +
          '[type=password],#sync input[type=url]{width:100%;box-sizing:border-box;background:#0e1118;color:#f2ebd6;' +
          'border:1px solid #3a4257;padding:.35em}#sync button{margin:.6em .4em 0 0;padding:.35em .9em}#sync .small' +
          '{color:#aaa;font-size:13px}</style>' +
          '<h3>Your progress on every device</h3>' +
          '<label>Server (WebDAV)<input type="url" name="url" placeholder="https://cloud.example/remote.php/dav/files/you/"></label>' +
          '<label>User name<input type="text" name="user" autocomplete="username"></label>' +
          '<label>App password<input type="password" name="password" autocomplete="current-password"></label>' +
          '<label class="plain" hidden><input type="checkbox" name="plain"> Send my password unencrypted over http</label>' +
          '<div><button name="now">Sync now</button><button name="export">Export</button>' +
          '<button name="import">Import</button><button name="close">Close</button>' +
          '<input type="file" name="file" accept=".json,.dat,application/json" hidden></div>' +
          '<p class="state"></p><p class="small">The password is kept in this browser\'s storage for this page.</p>';
      document.body.appendChild(dialog);
      var q = function(n) { return dialog.querySelector('[name=' + n + ']'); };
      var plainRow = dialog.querySelector('.plain');
      q('url').addEventListener('input', function() {
        plainRow.hidden = !(/^http:\/\//i.test(q('url').value) && !loopback(q('url').value));
      });
      q('now').addEventListener('click', function() {
        var s = settings();
        s.url = q('url').value.trim();
        s.user = q('user').value.trim();
        if (q('password').value) s.password = q('password').value;
        s.plainHttpAccepted = q('plain').checked;
        keep(s);
        q('password').value = '';
        q('password').placeholder = '(kept; type to change)';
        now();
      });
      q('export').addEventListener('click', download);
      q('import').addEventListener('click', function() { q('file').click(); });
      q('file').addEventListener('change', function() { upload(q('file')); });
      q('close').addEventListener('click', function() { dialog.close(); });
    }
    var s = settings(), q2 = function(n) { return dialog.querySelector('[name=' + n + ']'); };
    q2('url').value = s.url || '';
    q2('user').value = s.user || '';
    q2('password').value = '';
    q2('password').placeholder = s.password ? '(kept; type to change)' : '';
    q2('plain').checked = !!s.plainHttpAccepted;
    dialog.querySelector('.plain').hidden = !(/^http:\/\//i.test(s.url || '') && !loopback(s.url || ''));
    show();
    if (dialog.showModal) dialog.showModal(); else dialog.setAttribute('open', '');
  }

  document.addEventListener('visibilitychange', function() {
    if (started && document.visibilityState === 'visible') now();
  });
  return {
    start: function() { started = true; now(); },
    saved: function() { if (!timer) run(); },  // a failure's wait goes on; its round takes the new save
    syncNow: now,
    open: open,
    state: state,
    // For scripts and tests: the settings as the dialog would keep them.
    configure: function(s) { keep(s); },
  };
})();

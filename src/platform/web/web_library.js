// The browser half of the web backend (linked with --js-library): the page's canvas drawn through WebGL, text drawn
// by the browser's own canvas (which shapes Arabic and Devanagari and lays out right to left), pointer, touch and key
// events handed to the C++ half, WebAudio voices, the page's visibility, IndexedDB storage and the page's status.
// The C++ half is web_backend.cpp; the functions it calls are the sf_* entries below, those it exports are
// Module._sf_web_*.

mergeInto(LibraryManager.library, {
  // ---- the page ----------------------------------------------------------------------------------------------------

  $sfPage__deps: ['$sfAudio', '$sfStorage', '$sfGL', 'malloc', 'free'],
  $sfPage: {
    canvas: null,
    sizeDirty: true,
    width: 0,
    height: 0,
    platform: 0,         // 0 desktop, 1 Android, 2 iOS
    pressureScale: 1,    // a touch's force (0..1) times this is the engine's pressure, where an average touch is 1
    status: null,
    quitting: false,     // the game asked to quit: the back key no longer comes back to it

    // What a script (a test, a benchmark) reads about the running game.
    makeStatus: function() {
      var s = {
        scene: '',            // the active scene, once its first frame is drawn
        scenes: [],           // every scene load's first drawn frame: {name, ms} (ms since the page's navigation began)
        frames: 0,            // frames run
        drawn: 0,             // frames drawn (a frame that shows nothing new is not)
        frameMs: [],          // main-thread time of the last frames run, oldest first
        audio: 'none',        // the WebAudio context's state
        sounds: 0,            // sounds started on WebAudio
        storage: {ready: false, syncs: 0, busy: false, error: ''},
        failed: '',           // why the game could not start
        sharedLevel: false,   // the level of a link (#level=...) is in play, on progress of its own
        // The page point (CSS pixels from the canvas' top left) of a node, found by name, or of a world point.
        pagePointOf: function(name) { return sfPage.pagePoint(name, 0, 0); },
        pagePointOfWorld: function(x, y) { return sfPage.pagePoint('', x, y); },
        // The text shown by a node found by name (null when it has no text element).
        textOf: function(name) { return sfPage.textOf(name); },
      };
      return s;
    },

    textOf: function(name) {
      var len = lengthBytesUTF8(name) + 1;
      var ptr = _malloc(len);
      stringToUTF8(name, ptr, len);
      var out = Module['_sf_web_text_of'](ptr);
      _free(ptr);
      return out ? UTF8ToString(out) : null;
    },

    pagePoint: function(name, x, y) {
      var len = lengthBytesUTF8(name) + 1;
      var ptr = _malloc(len);
      stringToUTF8(name, ptr, len);
      var out = Module['_sf_web_page_point'](ptr, x, y);
      _free(ptr);
      if (!out) return null;
      var rect = sfPage.canvas.getBoundingClientRect();
      var scale = sfPage.canvas.width > 0 ? rect.width / sfPage.canvas.width : 1;
      var px = HEAPF32[out >> 2], py = HEAPF32[(out >> 2) + 1];
      return {x: px * scale, y: (sfPage.canvas.height - py) * scale};
    },

    // Page pixels of an event to output pixels from the bottom left, as the engine's input takes them.
    toOutput: function(e) {
      var c = sfPage.canvas;
      var rect = c.getBoundingClientRect();
      var sx = rect.width > 0 ? c.width / rect.width : 1;
      var sy = rect.height > 0 ? c.height / rect.height : 1;
      return [(e.clientX - rect.left) * sx, c.height - (e.clientY - rect.top) * sy];
    },

    detectPlatform: function() {
      var ua = navigator.userAgent || '';
      // iPads say they are Macs; a Mac has no touch screen.
      var ios = /iPhone|iPad|iPod/.test(ua) || (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1);
      if (ios) return 2;
      if (/Android/.test(ua)) return 1;
      return 0;
    },

    // Full screen on the first touch, where the browser allows it (not when installed: the manifest asks for it
    // already). The phone may be held either way: the game lays itself out for both.
    goFullScreen: function() {
      var d = document.documentElement;
      if (document.fullscreenElement || !d.requestFullscreen) return;
      if (window.matchMedia('(display-mode: fullscreen)').matches) return;
      d.requestFullscreen({navigationUI: 'hide'}).catch(function() {});
    },

    listen: function() {
      var c = sfPage.canvas;
      var keepCapture = function(e) {
        if (c.setPointerCapture) {
          try { c.setPointerCapture(e.pointerId); } catch (err) {}
        }
      };
      var send = function(e, phase) {
        var touch = e.pointerType === 'touch' || e.pointerType === 'pen';
        if (!touch && phase !== 1 && e.button !== 0) return;  // the left button only
        var p = sfPage.toOutput(e);
        var pressure = 1;
        if (touch) {
          // Screens that sense no force report 0 or 0.5 for every touch (some Android ones 1): an average touch. On
          // an iPhone 1 is the strongest press.
          var f = e.pressure;
          if (f > 0 && f !== 0.5 && (f < 1 || sfPage.platform === 2)) pressure = f * sfPage.pressureScale;
        }
        Module['_sf_web_pointer'](touch ? 1 : 0, phase, e.pointerId, p[0], p[1], pressure,
                                  touch ? sfPage.pressureScale : 1);
      };
      c.addEventListener('pointerdown', function(e) {
        keepCapture(e);
        sfAudio.unlock();
        if (e.pointerType === 'touch') sfPage.goFullScreen();
        send(e, 0);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function(e) {
        // Moves that the browser coalesced arrive as one; the last place is what counts.
        send(e, 1);
        e.preventDefault();
      });
      c.addEventListener('pointerup', function(e) { send(e, 2); e.preventDefault(); });
      c.addEventListener('pointercancel', function(e) { send(e, 3); });
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      c.addEventListener('touchstart', function(e) { sfAudio.unlock(); }, {passive: true});
      c.addEventListener('touchend', function(e) { sfAudio.unlock(); }, {passive: true});

      // The engine's keys in their order (web_backend.cpp reads the numbers); letters whatever the Shift key.
      var keys = {
        'Escape': 0, 'Enter': 1, ' ': 2, 'F11': 3, 'F12': 4, 'ArrowLeft': 5, 'ArrowRight': 6, 'ArrowUp': 7,
        'ArrowDown': 8, 'Backspace': 9, 'Control': 10, 'Shift': 11, 'u': 12, 'y': 13, 'z': 14, 'm': 15, 'Tab': 16,
        'h': 17,
      };
      var onKey = function(e, down) {
        // Keys typed into the page's own fields (the Sync dialog) are theirs, not the game's.
        if (e.target && e.target.closest && e.target.closest('input, button, dialog')) return;
        var k = keys[e.key.length === 1 ? e.key.toLowerCase() : e.key];
        if (k === undefined) return;
        if (down) sfAudio.unlock();
        if (down && e.repeat) return;
        Module['_sf_web_key'](k, down ? 1 : 0, e.ctrlKey ? 1 : 0, e.shiftKey ? 1 : 0);
        // F11 stays the browser's full screen, F12 its tools.
        if (k !== 3 && k !== 4) e.preventDefault();
      };
      window.addEventListener('keydown', function(e) { onKey(e, true); });
      window.addEventListener('keyup', function(e) { onKey(e, false); });

      // The phone's back key walks the page's history: one extra entry turns it into the game's back key (Escape).
      if (window.history && history.pushState) {
        history.pushState({sparkfield: true}, '');
        window.addEventListener('popstate', function() {
          if (sfPage.quitting) return;
          Module['_sf_web_key'](0, 1, 0, 0);
          Module['_sf_web_key'](0, 0, 0, 0);
          history.pushState({sparkfield: true}, '');
        });
      }

      document.addEventListener('visibilitychange', function() {
        var visible = document.visibilityState !== 'hidden';
        Module['_sf_web_visibility'](visible ? 1 : 0);
        if (!visible) sfStorage.sync();
      });
      window.addEventListener('pagehide', function() { sfStorage.sync(); });
      window.addEventListener('resize', function() { sfPage.sizeDirty = true; });
      if (window.visualViewport) window.visualViewport.addEventListener('resize', function() { sfPage.sizeDirty = true; });
      if (window.ResizeObserver) new ResizeObserver(function() { sfPage.sizeDirty = true; }).observe(c);
      // A new devicePixelRatio (the window moved to another screen, the page was zoomed).
      var watchRatio = function() {
        var q = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        var changed = function() {
          sfPage.sizeDirty = true;
          q.removeEventListener('change', changed);
          watchRatio();
        };
        q.addEventListener('change', changed);
      };
      if (window.matchMedia) watchRatio();

      c.addEventListener('webglcontextlost', function(e) { e.preventDefault(); sfGL.lost = true; });
      c.addEventListener('webglcontextrestored', function() {
        // The textures went with the lost context; the C++ half makes them again (ForgetTextures).
        sfGL.textures = [null];
        sfGL.free = [];
        sfGL.setUp();
        sfGL.lost = false;
        Module['_sf_web_context_restored']();
      });
    },
  },

  sf_web_open__deps: ['$sfPage', '$sfGL', '$sfAudio', '$sfStorage', 'malloc', 'free'],
  sf_web_open: function() {
    var c = document.getElementById('canvas') || Module['canvas'];
    if (!c) return 0;
    sfPage.canvas = c;
    sfPage.platform = sfPage.detectPlatform();
    // iOS reports a touch's force against the strongest the screen can sense; 1 is an average touch at 0.15.
    sfPage.pressureScale = sfPage.platform === 2 ? 6.67 : 1;
    sfPage.status = window['sparkfield'] = sfPage.makeStatus();
    var storage = Module['sfStorage'] || {};
    sfPage.status.storage.ready = !!storage.ready;
    sfPage.status.storage.error = storage.error || '';
    if (!sfGL.open(c)) return 0;
    sfPage.listen();
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
    return 1;
  },

  sf_web_platform__deps: ['$sfPage'],
  sf_web_platform: function() { return sfPage.detectPlatform(); },

  // The canvas' size in pixels: its size on the page in device pixels, times the share the game draws at (the page
  // scales it up, pixelated); 1 when it changed since the last call.
  sf_web_canvas_size__deps: ['$sfPage'],
  sf_web_canvas_size: function(outWidth, outHeight) {
    var c = sfPage.canvas;
    var changed = 0;
    if (sfPage.sizeDirty) {
      sfPage.sizeDirty = false;
      var rect = c.getBoundingClientRect();
      var ratio = (window.devicePixelRatio || 1) * (sfPage.canvasScale || 1);
      var w = Math.max(1, Math.round(rect.width * ratio));
      var h = Math.max(1, Math.round(rect.height * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
      if (w !== sfPage.width || h !== sfPage.height) changed = 1;
      sfPage.width = w;
      sfPage.height = h;
    }
    HEAP32[outWidth >> 2] = sfPage.width;
    HEAP32[outHeight >> 2] = sfPage.height;
    return changed;
  },

  sf_web_reduced_motion: function() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  // The share of the device pixels the canvas is drawn at, from the next frame on.
  sf_web_canvas_scale__deps: ['$sfPage'],
  sf_web_canvas_scale: function(scale) {
    if (sfPage.canvasScale === scale) return;
    sfPage.canvasScale = scale;
    sfPage.sizeDirty = true;
  },

  sf_web_language__deps: ['$sfPage'],
  sf_web_language: function(out, size) {
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    stringToUTF8(lang, out, size);
  },

  // The page's address options (?dev&seed=3) as command-line words, one per line.
  sf_web_arguments: function(out, size) {
    var words = [];
    new URLSearchParams(location.search).forEach(function(value, key) {
      words.push('--' + key);
      if (value !== '') words.push(value);
    });
    stringToUTF8(words.join('\n'), out, size);
    return lengthBytesUTF8(words.join('\n'));
  },

  // The address's fragment, where a level link carries its level.
  sf_web_fragment: function(out, size) {
    var fragment = location.hash || '';
    if (size > 0) stringToUTF8(fragment, out, size);
    return lengthBytesUTF8(fragment);
  },

  // A level of a link is in play (its own progress, never the player's): scripts see it in the status, and the
  // page's Edit control shows once an editor takes levels (it hands the level to Module._sf_web_edit_shared_level).
  sf_web_shared_level__deps: ['$sfPage'],
  sf_web_shared_level: function(playing, editable) {
    if (!sfPage.status) sfPage.status = window['sparkfield'] = sfPage.makeStatus();
    sfPage.status.sharedLevel = !!playing;
    var edit = document.getElementById('edit-level');
    if (!edit) return;
    edit.hidden = !(playing && editable);
    edit.onclick = function() { Module['_sf_web_edit_shared_level'](); };
  },

  sf_web_background__deps: ['$sfPage'],
  sf_web_background: function(r, g, b) {
    // The page around the canvas (the safe area's margins) takes the scene's background.
    document.body.style.backgroundColor = 'rgb(' + r + ',' + g + ',' + b + ')';
  },

  sf_web_quit__deps: ['$sfPage', '$sfStorage'],
  sf_web_quit: function() {
    sfPage.quitting = true;
    sfStorage.sync();
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
    // Back out of the page (past the entry that catches the back key); an installed game's window closes.
    if (history.length > 2) history.go(-2);
    else window.close();
  },

  sf_web_failed__deps: ['$sfPage'],
  sf_web_failed: function(message) {
    var text = UTF8ToString(message);
    // The page may not be open yet (a bad address option): scripts still learn why.
    if (!sfPage.status) sfPage.status = window['sparkfield'] = sfPage.makeStatus();
    sfPage.status.failed = text;
    var el = document.getElementById('failure');
    if (el) {
      el.textContent = text;
      el.hidden = false;
    }
  },

  // ---- deflate (level links) ---------------------------------------------------------------------------------------

  // pako, which the page loads before the game, compresses and inflates in zlib's format. Returns a malloc'ed copy of the result
  // and its length in *outLength, or 0 when the stream is not whole or would unpack to more than maxBytes.
  sf_web_deflate__deps: ['malloc'],
  sf_web_deflate: function(data, size, inflate, maxBytes, outLength) {
    var out;
    try {
      var input = HEAPU8.slice(data, data + size);
      if (inflate) {
        var chunks = [], total = 0, over = false;
        var inflater = new pako.Inflate();
        inflater.onData = function(chunk) {
          total += chunk.length;
          if (total > maxBytes) over = true;
          else chunks.push(chunk);
        };
        inflater.onEnd = function(status) { inflater.err = status; };
        inflater.push(input, true);
        if (over || inflater.err || !inflater.ended) return 0;
        out = new Uint8Array(total);
        var at = 0;
        chunks.forEach(function(c) { out.set(c, at); at += c.length; });
      } else {
        out = pako.deflate(input, {level: 9});
      }
    } catch (e) {
      return 0;
    }
    var ptr = _malloc(out.length + 1);
    HEAPU8.set(out, ptr);
    HEAP32[outLength >> 2] = out.length;
    return ptr;
  },

  // The page's own address without its fragment: where a level link made here leads.
  sf_web_page_address: function(out, size) {
    var address = location.origin + location.pathname + location.search;
    stringToUTF8(address, out, size);
    return lengthBytesUTF8(address);
  },

  // ---- files for the person (the level editor's download and upload) --------------------------------------------

  sf_web_download: function(name, data, size) {
    try {
      var blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'text/plain'});
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = UTF8ToString(name);
      document.body.appendChild(a);
      a.click();
      setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // The picker opens from the frame after the tap, within the tap's user activation. The file is read as bytes and
  // waits in sfFiles.picked until the game takes it; a file over 1 MB is refused (named, with no bytes).
  sf_web_pick_file__deps: ['$sfFiles'],
  sf_web_pick_file: function(extension) {
    try {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = UTF8ToString(extension);
      input.style.display = 'none';
      input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        if (file.size > 1048576) { sfFiles.picked = {name: file.name, bytes: null}; return; }
        file.arrayBuffer().then(function(buffer) { sfFiles.picked = {name: file.name, bytes: new Uint8Array(buffer)}; });
      });
      document.body.appendChild(input);
      input.click();
      return 1;
    } catch (e) {
      return 0;
    }
  },

  sf_web_take_file__deps: ['$sfFiles', 'malloc'],
  sf_web_take_file: function(name, nameSize, outLength) {
    var picked = sfFiles.picked;
    if (!picked) return 0;
    sfFiles.picked = null;
    stringToUTF8(picked.name, name, nameSize);
    var bytes = picked.bytes || new Uint8Array(0);
    var ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAP32[outLength >> 2] = picked.bytes ? bytes.length : -1;
    return ptr;
  },

  // ---- status for scripts ------------------------------------------------------------------------------------------

  sf_status_scene__deps: ['$sfPage'],
  sf_status_scene: function(name) {
    var s = sfPage.status;
    if (!s) return;
    s.scene = UTF8ToString(name);
    s.scenes.push({name: s.scene, ms: performance.now()});
  },

  sf_status_frame__deps: ['$sfPage', '$sfAudio'],
  sf_status_frame: function(ms, drawn) {
    var s = sfPage.status;
    if (!s) return;
    s.frames++;
    if (drawn) s.drawn++;
    s.frameMs.push(ms);
    if (s.frameMs.length > 600) s.frameMs.shift();
    s.audio = sfAudio.ctx ? sfAudio.ctx.state : 'none';
  },

  // ---- WebGL -------------------------------------------------------------------------------------------------------

  $sfGL: {
    gl: null,
    lost: false,
    program: null,
    blitProgram: null,
    buffer: null,
    indices: null,
    indexQuads: 0,
    textures: [null],  // by id; 0 is none
    free: [],
    target: null,      // the art's own-resolution target: {fb, tex, width, height}
    maxTexture: 2048,

    open: function(canvas) {
      var attrs = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: true,
                   preserveDrawingBuffer: false};
      var gl = canvas.getContext('webgl', attrs) || canvas.getContext('experimental-webgl', attrs);
      if (!gl) return false;
      sfGL.gl = gl;
      sfGL.setUp();
      return true;
    },

    compile: function(vertexSource, fragmentSource, attributes) {
      var gl = sfGL.gl;
      var shader = function(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost())
          console.error('sparkfield: shader: ' + gl.getShaderInfoLog(s));
        return s;
      };
      var p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vertexSource));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fragmentSource));
      for (var i = 0; i < attributes.length; i++) gl.bindAttribLocation(p, i, attributes[i]);
      gl.linkProgram(p);
      return {program: p, size: gl.getUniformLocation(p, 'uSize'), texture: gl.getUniformLocation(p, 'uTexture')};
    },

    // Programs, buffers and state; again after the context was lost and restored (textures come from the C++ half).
    setUp: function() {
      var gl = sfGL.gl;
      var precision = '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n';
      // Positions in output pixels; the source tinted by the colour, the flash drawn over its shape, premultiplied.
      sfGL.program = sfGL.compile(
          'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor; attribute vec4 aFlash;\n' +
          'uniform vec2 uSize; varying vec2 vUv; varying vec4 vColor; varying vec4 vFlash;\n' +
          'void main() { vUv = aUv; vColor = aColor; vFlash = aFlash;\n' +
          '  vec2 c = aPos / uSize * 2.0 - 1.0; gl_Position = vec4(c.x, -c.y, 0.0, 1.0); }\n',
          precision +
          'uniform sampler2D uTexture; varying vec2 vUv; varying vec4 vColor; varying vec4 vFlash;\n' +
          'void main() { vec4 t = texture2D(uTexture, vUv);\n' +
          '  float a1 = t.a * vColor.a; float a2 = t.a * vFlash.a;\n' +
          '  gl_FragColor = vec4(t.rgb * vColor.rgb * a1 * (1.0 - a2) + vFlash.rgb * a2, a1 + a2 - a1 * a2); }\n',
          ['aPos', 'aUv', 'aColor', 'aFlash']);
      sfGL.blitProgram = null;  // made on first use
      sfGL.buffer = gl.createBuffer();
      sfGL.indices = gl.createBuffer();
      sfGL.indexQuads = 0;
      sfGL.target = null;
      sfGL.maxTexture = Math.min(gl.getParameter(gl.MAX_TEXTURE_SIZE) || 2048, 4096);
      gl.disable(gl.DEPTH_TEST);
      gl.disable(gl.CULL_FACE);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    },

    newId: function(texture) {
      var id = sfGL.free.length ? sfGL.free.pop() : sfGL.textures.length;
      sfGL.textures[id] = texture;
      return id;
    },

    makeTexture: function(linear) {
      var gl = sfGL.gl;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, linear ? gl.LINEAR : gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, linear ? gl.LINEAR : gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return t;
    },

    ensureIndices: function(quads) {
      if (quads <= sfGL.indexQuads) return;
      var gl = sfGL.gl;
      var n = Math.max(quads, 1024, sfGL.indexQuads * 2);
      n = Math.min(n, 16383);  // 16-bit indices
      var data = new Uint16Array(n * 6);
      for (var i = 0; i < n; i++) {
        var v = i * 4;
        data.set([v, v + 1, v + 2, v, v + 2, v + 3], i * 6);
      }
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sfGL.indices);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, data, gl.STATIC_DRAW);
      sfGL.indexQuads = n;
    },

    // The own-resolution target for the art, made again when its size changes.
    artTarget: function(width, height) {
      var gl = sfGL.gl;
      var t = sfGL.target;
      if (t && t.width === width && t.height === height) return t;
      if (t) {
        gl.deleteFramebuffer(t.fb);
        gl.deleteTexture(t.tex);
      }
      var tex = sfGL.makeTexture(false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      var fb = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, tex, 0);
      var ok = gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      sfGL.target = t = {fb: fb, tex: tex, width: width, height: height, ok: ok};
      return t;
    },

    // A texture over the rectangle (left, top, w, h) of an output `width` x `height`, as it is (no tint, no blend).
    blit: function(tex, left, top, w, h, width, height) {
      var gl = sfGL.gl;
      if (!sfGL.blitProgram) {
        sfGL.blitProgram = sfGL.compile(
            'attribute vec2 aPos; attribute vec2 aUv; uniform vec2 uSize; varying vec2 vUv;\n' +
            'void main() { vUv = aUv; vec2 c = aPos / uSize * 2.0 - 1.0; gl_Position = vec4(c.x, -c.y, 0.0, 1.0); }\n',
            'precision mediump float; uniform sampler2D uTexture; varying vec2 vUv;\n' +
            'void main() { gl_FragColor = texture2D(uTexture, vUv); }\n',
            ['aPos', 'aUv']);
        sfGL.blitBuffer = gl.createBuffer();
      }
      var b = sfGL.blitProgram;
      gl.useProgram(b.program);
      gl.uniform1i(b.texture, 0);
      gl.uniform2f(b.size, width, height);
      var r = left + w, d = top + h;
      // A target's first row is the bottom of what was drawn into it: v runs up.
      var data = new Float32Array([left, top, 0, 1, r, top, 1, 1, r, d, 1, 0, left, top, 0, 1, r, d, 1, 0, left, d, 0, 0]);
      gl.bindBuffer(gl.ARRAY_BUFFER, sfGL.blitBuffer);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      gl.disableVertexAttribArray(2);
      gl.disableVertexAttribArray(3);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 16, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 16, 8);
      gl.bindTexture(gl.TEXTURE_2D, tex);
      gl.drawArrays(gl.TRIANGLES, 0, 6);
      gl.enableVertexAttribArray(2);
      gl.enableVertexAttribArray(3);
    },
  },

  sf_gl_max_texture__deps: ['$sfGL'],
  sf_gl_max_texture: function() { return sfGL.maxTexture; },

  // A texture of `width` x `height` RGBA pixels (transparent), nearest or linear filtered; its id.
  sf_gl_texture__deps: ['$sfGL'],
  sf_gl_texture: function(width, height, linear) {
    var gl = sfGL.gl;
    var t = sfGL.makeTexture(linear);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                  new Uint8Array(width * height * 4));
    return sfGL.newId(t);
  },

  // RGBA pixels (rows top to bottom) into a part of a texture.
  sf_gl_upload__deps: ['$sfGL'],
  sf_gl_upload: function(id, x, y, width, height, pixels) {
    var gl = sfGL.gl;
    gl.bindTexture(gl.TEXTURE_2D, sfGL.textures[id]);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, width, height, gl.RGBA, gl.UNSIGNED_BYTE,
                     HEAPU8.subarray(pixels, pixels + width * height * 4));
  },

  sf_gl_delete__deps: ['$sfGL'],
  sf_gl_delete: function(id) {
    if (!sfGL.textures[id]) return;
    sfGL.gl.deleteTexture(sfGL.textures[id]);
    sfGL.textures[id] = null;
    sfGL.free.push(id);
  },

  // Draws one frame. `vertices` holds 4 vertices per quad of 24 bytes (x, y in pixels, u, v, colour RGBA, flash RGBA
  // as bytes); `batches` holds 4 ints per batch (texture id, first quad, quads, pass). Pass 0 draws into the art
  // target (`artWidth` x `artHeight`), which is then scaled up over `artLeft, artTop, artScale` of the output; pass 1
  // draws straight onto the output.
  sf_gl_draw__deps: ['$sfGL'],
  sf_gl_draw: function(vertices, quads, batches, batchCount, r, g, b, width, height, artWidth, artHeight, artLeft,
                       artTop, artScale) {
    var gl = sfGL.gl;
    if (!gl || sfGL.lost) return;
    var p = sfGL.program;
    gl.useProgram(p.program);
    gl.uniform1i(p.texture, 0);
    gl.activeTexture(gl.TEXTURE0);
    sfGL.ensureIndices(Math.max(quads, 1));
    gl.bindBuffer(gl.ARRAY_BUFFER, sfGL.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + quads * 96), gl.STREAM_DRAW);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sfGL.indices);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    gl.enableVertexAttribArray(3);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 24, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 24, 8);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 24, 16);
    gl.vertexAttribPointer(3, 4, gl.UNSIGNED_BYTE, true, 24, 20);

    var list = HEAP32.subarray(batches >> 2, (batches >> 2) + batchCount * 4);
    var target = artWidth > 0 ? sfGL.artTarget(artWidth, artHeight) : null;
    var usesTarget = target && target.ok;
    var pass = -1;
    var begin = function(next) {
      pass = next;
      if (next === 0 && usesTarget) {
        gl.bindFramebuffer(gl.FRAMEBUFFER, target.fb);
        gl.viewport(0, 0, artWidth, artHeight);
        gl.uniform2f(p.size, artWidth, artHeight);
        gl.clearColor(r / 255, g / 255, b / 255, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
      } else {
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.viewport(0, 0, width, height);
        gl.uniform2f(p.size, width, height);
        if (!usesTarget) {
          gl.clearColor(r / 255, g / 255, b / 255, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
        }
      }
    };
    var scaleUp = function() {
      // The art target over the output, nearest filtered, replacing what is there.
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.viewport(0, 0, width, height);
      gl.disable(gl.BLEND);
      sfGL.blit(target.tex, artLeft, artTop, artWidth * artScale, artHeight * artScale, width, height);
      gl.enable(gl.BLEND);
      gl.useProgram(p.program);
      gl.uniform2f(p.size, width, height);
      gl.bindBuffer(gl.ARRAY_BUFFER, sfGL.buffer);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, sfGL.indices);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 24, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 24, 8);
      gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 24, 16);
      gl.vertexAttribPointer(3, 4, gl.UNSIGNED_BYTE, true, 24, 20);
      pass = 1;
    };
    if (usesTarget) begin(0);
    else begin(1);
    var bound = -1;
    for (var i = 0; i < batchCount; i++) {
      var id = list[i * 4], first = list[i * 4 + 1], count = list[i * 4 + 2], batchPass = list[i * 4 + 3];
      if (usesTarget && batchPass === 1 && pass === 0) {
        scaleUp();
        bound = -1;
      }
      if (id !== bound) {
        gl.bindTexture(gl.TEXTURE_2D, sfGL.textures[id]);
        bound = id;
      }
      gl.drawElements(gl.TRIANGLES, count * 6, gl.UNSIGNED_SHORT, first * 12);
    }
    if (usesTarget && pass === 0) scaleUp();
  },

  // ---- text --------------------------------------------------------------------------------------------------------

  $sfText: {
    canvas: null,
    context: null,
    families: '"Noto Sans", "Noto Sans Arabic", "Noto Sans Devanagari", "WenQuanYi Micro Hei", system-ui, sans-serif',
  },

  // Draws a text block in white, `lineHeight` pixels per line, each line aligned in the block (0 left, 1 centre, 2
  // right). `order`: 0 as the browser lays it out, 1 right to left from the logical order (Arabic as written), 2 kept
  // as given (Arabic already joined and in display order). Writes the block's width and height to `outSize`; returns
  // the texture id (0 when nothing was drawn).
  sf_text_make__deps: ['$sfText', '$sfGL'],
  sf_text_make: function(utf8, length, lineHeight, align, order, outSize) {
    var gl = sfGL.gl;
    if (!gl) return 0;
    if (!sfText.canvas) {
      sfText.canvas = document.createElement('canvas');
      sfText.context = sfText.canvas.getContext('2d');
    }
    var c = sfText.canvas, ctx = sfText.context;
    var lines = UTF8ToString(utf8, length).split('\n');
    var em = Math.max(1, Math.round(lineHeight * 0.72));
    // Baselines sit so that a capital letter is centred in its line, whatever the font's own metrics are.
    var baseline = Math.round(lineHeight * 0.5 + em * 0.357);
    var font = em + 'px ' + sfText.families;
    ctx.font = font;
    ctx.direction = order === 1 ? 'rtl' : 'ltr';
    var shown = [], widths = [], widest = 0;
    for (var i = 0; i < lines.length; i++) {
      var line = order === 2 && lines[i] ? '\u202D' + lines[i] + '\u202C' : lines[i];
      var w = line ? Math.ceil(ctx.measureText(line).width) : 0;
      shown.push(line);
      widths.push(w);
      widest = Math.max(widest, w);
    }
    var pad = Math.ceil(em * 0.1);  // glyphs may reach past their advance
    var width = Math.min(widest + 2 * pad, sfGL.maxTexture);
    var height = Math.min(lines.length * lineHeight, sfGL.maxTexture);
    HEAP32[outSize >> 2] = width;
    HEAP32[(outSize >> 2) + 1] = height;
    if (widest === 0) return 0;
    c.width = width;
    c.height = height;
    ctx.clearRect(0, 0, width, height);
    ctx.font = font;
    ctx.direction = order === 1 ? 'rtl' : 'ltr';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#fff';
    for (var j = 0; j < shown.length; j++) {
      if (!shown[j]) continue;
      var x = pad;
      if (align === 1) x = pad + (widest - widths[j]) / 2;
      else if (align === 2) x = pad + widest - widths[j];
      ctx.fillText(shown[j], Math.round(x), j * lineHeight + baseline);
    }
    var t = sfGL.makeTexture(true);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, c);
    return sfGL.newId(t);
  },

  // ---- audio -------------------------------------------------------------------------------------------------------

  $sfAudio: {
    ctx: null,
    buffers: {},
    voices: {},

    // Browsers start sound only from a touch, a click or a key.
    unlock: function() {
      if (!sfAudio.ctx) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          sfAudio.ctx = new Context();
        } catch (e) {
          return;
        }
      }
      if (sfAudio.ctx.state === 'suspended' && !sfAudio.paused) sfAudio.ctx.resume().catch(function() {});
    },

    voice: function(id) {
      var v = sfAudio.voices[id];
      if (!v) {
        v = sfAudio.voices[id] = {gain: sfAudio.ctx.createGain(), source: null};
        v.gain.connect(sfAudio.ctx.destination);
      }
      return v;
    },

    halt: function(v) {
      if (!v.source) return;
      try {
        v.source.stop();
      } catch (e) {}
      v.source.disconnect();
      v.source = null;
    },
  },

  // 1 when sound can be heard: the context exists and runs.
  sf_audio_running__deps: ['$sfAudio'],
  sf_audio_running: function() { return sfAudio.ctx && sfAudio.ctx.state === 'running' ? 1 : 0; },

  sf_audio_clip__deps: ['$sfAudio'],
  // 16-bit mono samples into an audio buffer.
  sf_audio_clip: function(id, samples, frames, rate) {
    var ctx = sfAudio.ctx;
    if (!ctx || frames <= 0) return;
    var buffer = ctx.createBuffer(1, frames, rate);
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames);
    var data = buffer.getChannelData(0);
    for (var i = 0; i < frames; i++) data[i] = pcm[i] / 32768;
    sfAudio.buffers[id] = buffer;
  },

  sf_audio_forget_clip__deps: ['$sfAudio'],
  sf_audio_forget_clip: function(id) { delete sfAudio.buffers[id]; },

  sf_audio_start__deps: ['$sfAudio'],
  sf_audio_start: function(voice, clip, offset, loop, gain) {
    var ctx = sfAudio.ctx, buffer = sfAudio.buffers[clip];
    if (!ctx || !buffer) return;
    var v = sfAudio.voice(voice);
    sfAudio.halt(v);
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(v.gain);
    v.gain.gain.value = gain;
    source.start(0, Math.max(0, Math.min(offset, buffer.duration)));
    v.source = source;
    if (window['sparkfield']) window['sparkfield'].sounds++;
  },

  sf_audio_stop__deps: ['$sfAudio'],
  sf_audio_stop: function(voice) {
    var v = sfAudio.voices[voice];
    if (v) sfAudio.halt(v);
  },

  sf_audio_set__deps: ['$sfAudio'],
  sf_audio_set: function(voice, loop, gain) {
    var v = sfAudio.voices[voice];
    if (!v) return;
    v.gain.gain.value = gain;
    if (v.source) v.source.loop = !!loop;
  },

  sf_audio_forget_voice__deps: ['$sfAudio'],
  sf_audio_forget_voice: function(voice) {
    var v = sfAudio.voices[voice];
    if (!v) return;
    sfAudio.halt(v);
    v.gain.disconnect();
    delete sfAudio.voices[voice];
  },

  sf_audio_pause__deps: ['$sfAudio'],
  sf_audio_pause: function(paused) {
    sfAudio.paused = !!paused;
    var ctx = sfAudio.ctx;
    if (!ctx) return;
    if (paused) ctx.suspend().catch(function() {});
    else ctx.resume().catch(function() {});
  },

  // ---- storage -----------------------------------------------------------------------------------------------------

  // The user folders live in IndexedDB (emscripten's IDBFS), read in before main() (web_pre.js) and written back
  // after every file the game writes.
  $sfStorage__deps: ['$FS'],
  // The file the person picked, until the game takes it.
  $sfFiles: {picked: null},

  $sfStorage: {
    busy: false,
    again: false,
    sync: function() {
      var state = Module['sfStorage'];
      if (!state || !state.ready) return;
      if (sfStorage.busy) {
        sfStorage.again = true;
        return;
      }
      sfStorage.busy = true;
      var status = window['sparkfield'] && window['sparkfield'].storage;
      if (status) status.busy = true;
      FS.syncfs(false, function(err) {
        sfStorage.busy = false;
        if (err) {
          state.error = String(err);
          console.warn('sparkfield: cannot write the browser storage: ' + err);
        }
        if (status) {
          status.syncs++;
          status.error = state.error;
        }
        if (sfStorage.again) {
          sfStorage.again = false;
          sfStorage.sync();
        } else if (status) {
          status.busy = false;
        }
      });
    },
  },

  // The folder the browser storage is mounted on ('' when IndexedDB could not be read: files then last for the page).
  sf_storage_root: function(out, size) {
    var storage = Module['sfStorage'];
    stringToUTF8(storage && storage.ready ? storage.root : '', out, size);
  },

  sf_storage_sync__deps: ['$sfStorage'],
  sf_storage_sync: function() { sfStorage.sync(); },
});

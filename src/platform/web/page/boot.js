// Starts the game in the page: once this tab holds the game (one_writer.js), reads the save from
// IndexedDB and the content before the wasm module's main() runs, sizes the canvas in device pixels, and hands taps, the back key and
// visibility changes to the game.
(function() {
  var canvas = document.getElementById('game');
  var safe = document.getElementById('safe');
  var android = /Android/i.test(navigator.userAgent);

  // What the page says, by its key in texts.js (and what follows it), said again when the
  // game's language is known; placed where it covers no control (notice.js).
  var said = null;
  function say(key, more) {
    said = key ? [key, more || ''] : null;
    showSaid();
  }
  function showSaid() {
    RoomescapeNotice.show(said ? RoomescapeTexts.text(said[0]) + said[1] : '');
  }
  RoomescapeTexts.follow(function() {
    RoomescapeNotice.label(RoomescapeTexts.text('closeNotice'));
    showSaid();
  });

  // The save, read once this tab holds the game (one_writer.js): another tab may have saved
  // while this one waited.
  function openProgress() {
    return new Promise(function(resolve, reject) {
      if (!window.indexedDB) { reject(new Error('no IndexedDB')); return; }
      var open;
      try { open = indexedDB.open('roomescape', 1); } catch (e) { reject(e); return; }
      open.onupgradeneeded = function() { open.result.createObjectStore('progress'); };
      open.onsuccess = function() {
        var db = open.result;
        RoomescapeWriter.read(db).then(function(entries) { resolve({db: db, entries: entries}); }, reject);
      };
      open.onerror = function() { reject(open.error); };
    });
  }

  // The canvas covers what the player sees: on a phone the visual viewport, which the address
  // bar and the toolbars shrink and grow as they come and go; less the line a notice keeps.
  function fit() {
    var dpr = window.devicePixelRatio || 1, view = window.visualViewport, reserved = RoomescapeNotice.reserved();
    if (view) {
      canvas.style.width = view.width + 'px';
      canvas.style.height = (view.height - reserved) + 'px';
    } else {
      canvas.style.height = reserved ? 'calc(100vh - ' + reserved + 'px)' : '';
    }
    var w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }

  function screenInfo() {
    fit();
    var dpr = window.devicePixelRatio || 1, cs = getComputedStyle(safe);
    var top = parseFloat(cs.paddingTop) || 0, right = parseFloat(cs.paddingRight) || 0;
    // A notice's line below the canvas already keeps the bottom inset clear.
    var bottom = Math.max(0, (parseFloat(cs.paddingBottom) || 0) - RoomescapeNotice.reserved()), left = parseFloat(cs.paddingLeft) || 0;
    return {
      width: canvas.width, height: canvas.height, scale: dpr,
      safe: [left * dpr, top * dpr, canvas.width - (left + right) * dpr, canvas.height - (top + bottom) * dpr],
    };
  }

  // The drawing context is made while the module downloads, not once it runs: on a slow phone
  // that takes as long as tens of kilobytes do. The renderer (webgl.js) asks for the same one.
  var glAttributes = {alpha: false, antialias: false, premultipliedAlpha: true, preserveDrawingBuffer: true};
  try { canvas.getContext('webgl2', glAttributes); } catch (e) { /* the renderer says why */ }

  // The module downloads (and compiles, as it streams) from the start, not once roomescape.js
  // has arrived and run: index.html began the download as the page was read.
  var wasm = (window.roomescapeFetches && window.roomescapeFetches.wasm) || fetch('roomescape.wasm', {credentials: 'same-origin'});

  var started = Promise.all([
    RoomescapeWriter.hold().then(openProgress).catch(function(e) {
      console.warn('storage: ' + e);
      say('noStorage');
      return null;
    }),
    RoomescapeContent.load(),
  ]);

  var Module = window.Module = {
    canvas: canvas,
    glAttributes: glAttributes,
    screenInfo: screenInfo,
    savedProgress: [],
    progressDb: null,
    preRun: [function() {
      Module.addRunDependency('progress and content');
      started.then(function(results) {
        if (RoomescapeWriter.gone()) return;  // taken by another tab while this one loaded
        if (results[0]) { Module.progressDb = results[0].db; Module.savedProgress = results[0].entries; }
        RoomescapeContent.install(Module.files, results[1]);
        Module.removeRunDependency('progress and content');
      }).catch(function(e) {
        say('couldNotLoad', e.message);
      });
    }],
    // The tab's icon waits until the game has what it needs: on a slow line it would share the
    // bandwidth with the module.
    postRun: [function() { document.getElementById('icon').href = 'icon-192.png'; }],
    onQuit: function() {
      say(null);
      RoomescapeScreens.ended();
      window.close();
    },
    onAbort: function(what) { say('stopped', what); },
    onCannotDraw: function() { RoomescapeScreens.cannotDraw(); },
    onLanguage: function(tag) { RoomescapeTexts.setLanguage(tag); },
    instantiateWasm: function(imports, receive) {
      WebAssembly.instantiateStreaming(wasm, imports).then(function(result) {
        // The module is in: the rest of the content takes the line now.
        RoomescapeContent.loadRest();
        receive(result.instance, result.module);
      }).catch(function(e) {
        say('couldNotLoad', e.message);
      });
      return {};
    },
  };

  // Another tab took the game: this one stops where it is (no frame, no sound, no save).
  RoomescapeWriter.whenLost(function() {
    say('');
    if (Module.calledRun && Module._re_stop) Module._re_stop();
    if (Module.soundOff) Module.soundOff();
  });

  // For the browser test and for authors at the console; positions in CSS pixels.
  window.roomescape = {
    scene: function() { return Module.calledRun ? Module.UTF8ToString(Module._re_debug_scene()) : ''; },
    active: function(path) {
      var p = Module.allocateUTF8(path), on = Module._re_debug_active(p);
      Module._free(p);
      return !!on;
    },
    stage: function(n) { return !!Module._re_debug_stage(n); },
    // Frames redraw only what changed (true, the default) or all of it; the kept frame's
    // pixels, and the last frame drawn again whole over them (the test compares the two).
    partialRedraw: function(on) { Module._re_debug_partial_redraw(on ? 1 : 0); },
    keptPixels: function() { return Module.keptPixels(); },
    redrawWhole: function() { Module._re_debug_redraw_whole(); },
    // How often the game's loop has woken: animation frames and timers since the start.
    wakes: function() {
      var out = Module._malloc(16);
      Module._re_debug_wakes(out);
      var counts = {frames: Module.HEAPF64[out >> 3], timers: Module.HEAPF64[(out >> 3) + 1]};
      Module._free(out);
      return counts;
    },
    // Bytes the page holds: the JS heap (where the browser tells), the wasm heap, textures,
    // decoded sound (held by the browser outside the JS heap).
    memory: function() {
      return {
        js: performance.memory ? performance.memory.usedJSHeapSize : 0,
        wasm: Module.HEAP8.length,
        textures: Module.textureBytes ? Module.textureBytes() : 0,
        sound: Module.soundBytes ? Module.soundBytes() : 0,
      };
    },
    control: function(handler) {
      var p = Module.allocateUTF8(handler), out = Module._malloc(8), found = Module._re_debug_control(p, out);
      var dpr = window.devicePixelRatio || 1, r = canvas.getBoundingClientRect();
      var at = found ? {x: r.left + Module.HEAPF32[out >> 2] / dpr, y: r.top + Module.HEAPF32[(out >> 2) + 1] / dpr} : null;
      Module._free(p);
      Module._free(out);
      return at;
    },
  };

  // The tap's effect runs inside the event that ends it (re_gesture): links, the clipboard and
  // lasting storage need the player's gesture, and WebKit counts only the event's own call.
  function gesture() { if (Module.calledRun) Module._re_gesture(); }
  document.addEventListener('keyup', gesture);
  document.addEventListener('touchend', gesture);
  document.addEventListener('click', gesture);
  function point(e, phase) {
    var r = canvas.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    if (Module.calledRun) Module._re_pointer(phase, (e.clientX - r.left) * dpr, (e.clientY - r.top) * dpr);
  }
  canvas.addEventListener('pointerdown', function(e) { canvas.setPointerCapture(e.pointerId); point(e, 0); });
  canvas.addEventListener('pointermove', function(e) { if (e.buttons || e.pointerType === 'touch') point(e, 1); });
  canvas.addEventListener('pointerup', function(e) { point(e, 2); gesture(); });
  canvas.addEventListener('wheel', function(e) { if (Module.calledRun) Module._re_scroll(e.deltaY > 0 ? 1 : -1); }, {passive: true});
  document.addEventListener('visibilitychange', function() { if (Module.calledRun) Module._re_visibility(document.hidden ? 1 : 0); });
  // A resting game draws again at once at the new size.
  function resized() {
    fit();
    if (Module.calledRun) Module._re_wake();
  }
  window.addEventListener('resize', resized);
  RoomescapeNotice.onLayout = resized;
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
  // A zoom or a move to another screen changes the pixel scale without always resizing.
  (function watchScale() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function changed() {
      query.removeEventListener('change', changed);
      resized();
      watchScale();
    });
  })();
  window.addEventListener('online', function() { if (Module.calledRun) Module._re_wake(); });
  window.addEventListener('offline', function() { if (Module.calledRun) Module._re_wake(); });
  window.addEventListener('languagechange', function() { if (Module.calledRun) Module._re_wake(); });
  document.addEventListener('keydown', function(e) { if (e.key === "Escape" && Module.calledRun) Module._re_back_key(); });
  // Android's back key (and gesture) goes back in the history: one entry of our own catches it.
  if (android) {
    history.pushState({roomescape: true}, '');
    window.addEventListener('popstate', function() {
      history.pushState({roomescape: true}, '');
      if (Module.calledRun) Module._re_back_key();
    });
  }
})();

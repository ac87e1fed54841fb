// WebAudio for web_audio.cpp. Sound may start only after the player's first tap (pointerup or
// touchend): loops asked for before then start at that moment; one-shots asked for before it are
// dropped, as a sound effect late by seconds would be wrong. Hidden pages are suspended.
// The unlock also decodes a tiny Opus clip: where WebAudio cannot decode Opus (or any Opus
// sound fails to decode), every sound switches to its AAC copy (RoomescapeContent.useAac).
mergeInto(LibraryManager.library, {
  $WebSound: {
    context: null, unlocked: false, clips: {}, sources: {},
    init: function() {
      if (WebSound.context) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      WebSound.context = new Context();
      // For the memory figure: the bytes of decoded sound held (32-bit samples per channel).
      Module['soundBytes'] = function() {
        var bytes = 0;
        for (var url in WebSound.clips) {
          var b = WebSound.clips[url].buffer;
          if (b) bytes += b.length * b.numberOfChannels * 4;
        }
        return bytes;
      };
      // For the browser test: whether sound runs, and the clips of the loops that play.
      Module['soundState'] = function() {
        return {state: WebSound.context.state, unlocked: WebSound.unlocked, loops: Object.keys(WebSound.sources).filter(function(s) {
          return WebSound.sources[s].loop && WebSound.sources[s].node;
        }).map(function(s) { return WebSound.sources[s].url; }),
        decoded: Object.keys(WebSound.clips).filter(function(u) { return WebSound.clips[u].buffer; })};
      };
      if (typeof RoomescapeContent !== 'undefined') {
        // Clips of the other codec are let go; what waits for them is asked again in AAC.
        RoomescapeContent.onSoundFormat(function() {
          WebSound.clips = {};
          for (var s in WebSound.sources) WebSound.start(s);
        });
      }
      // The first tap unlocks sound. Later taps bring it back where the system stopped it: iOS
      // puts the context in an "interrupted" state for a call or an alarm, or leaves it
      // suspended, and lets it resume only inside a touch.
      // A tab whose game stopped (another tab took it) stays silent.
      Module['soundOff'] = function() {
        WebSound.off = true;
        WebSound.context.suspend().catch(function() {});
      };
      var onTap = function() {
        var ctx = WebSound.context;
        if (WebSound.off) return;
        if (!WebSound.checked) {
          WebSound.checked = true;
          WebSound.checkOpus();
        }
        if (WebSound.unlocked && (ctx.state === 'running' || document.hidden)) return;
        ctx.resume().then(function() {
          if (WebSound.unlocked) return;
          WebSound.unlocked = true;
          for (var s in WebSound.sources) WebSound.start(s);
        }).catch(function(e) { console.warn('sound: ' + e); });
      };
      // Sounds whose download failed are asked again when the network returns: the loops that
      // wait for them start then.
      window.addEventListener('online', function() {
        for (var s in WebSound.sources) WebSound.start(s);
      });
      document.addEventListener('pointerup', onTap, true);
      document.addEventListener('touchend', onTap, true);
      document.addEventListener('visibilitychange', function() {
        if (!WebSound.unlocked || WebSound.off) return;
        var ctx = WebSound.context;
        // Out of a gesture a resume may be refused (an interruption not over): the next tap retries.
        (document.hidden ? ctx.suspend() : ctx.resume()).catch(function() {});
      });
    },
    checked: false,
    checkOpus: function() {
      if (typeof RoomescapeContent === 'undefined' || RoomescapeContent.soundFormat() !== 'opus') return;
      fetch(RoomescapeContent.soundCheck).then(function(r) {
        if (!r.ok) throw new Error('sound check: ' + r.status);  // not the codec's fault
        return r.arrayBuffer().then(function(data) {
          return WebSound.decode(data).catch(function(e) {
            console.warn('sound: Opus does not decode here: ' + e);
            RoomescapeContent.useAac();
          });
        });
      }).catch(function(e) { console.warn('sound: ' + e); });
    },
    decode: function(data) {
      return new Promise(function(ok, fail) {
        var p = WebSound.context.decodeAudioData(data, ok, fail);
        if (p && p.catch) p.catch(function() {});  // answered through `fail`
      });
    },
    clip: function(url) {
      // The page picks the file of the codec this browser decodes (content.js).
      if (typeof RoomescapeContent !== 'undefined') url = RoomescapeContent.soundUrl(url);
      var c = WebSound.clips[url];
      if (!c) {
        c = WebSound.clips[url] = {buffer: null, waiting: []};
        var got = typeof RoomescapeContent !== 'undefined' ? RoomescapeContent.fetch(url) : fetch(url);
        got.then(function(r) {
          if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
          return r.arrayBuffer();
        }).catch(function(e) {
          // Not downloaded (no network): the next play of it asks again, and a loop that waited
          // for it when the network returns.
          if (WebSound.clips[url] === c) delete WebSound.clips[url];
          throw e;
        }).then(function(data) {
          return WebSound.decode(data).catch(function(e) {
            if (/\.opus$/.test(url) && typeof RoomescapeContent !== 'undefined') RoomescapeContent.useAac();
            throw e;
          });
        }).then(function(buffer) {
          c.buffer = buffer;
          var waiting = c.waiting;
          c.waiting = [];
          waiting.forEach(function(f) { f(buffer); });
        }).catch(function(e) { console.error('sound ' + url + ': ' + e); });
      }
      return c;
    },
    whenDecoded: function(url, f) {
      var c = WebSound.clip(url);
      if (c.buffer) f(c.buffer); else c.waiting.push(f);
    },
    // Starts what source `s` wants, once sound is unlocked and the clip decoded.
    start: function(s) {
      var want = WebSound.sources[s];
      if (!want || !WebSound.unlocked || want.node) return;
      WebSound.whenDecoded(want.url, function(buffer) {
        if (WebSound.sources[s] !== want || want.node) return;
        var ctx = WebSound.context, node = ctx.createBufferSource(), gain = ctx.createGain();
        node.buffer = buffer;
        node.loop = want.loop;
        gain.gain.value = want.volume;
        node.connect(gain).connect(ctx.destination);
        node.onended = function() { if (WebSound.sources[s] === want && !want.loop) delete WebSound.sources[s]; };
        node.start();
        want.node = node;
        want.gain = gain;
      });
    },
  },

  re_audio_init__deps: ['$WebSound'],
  // The sound device opens once the first picture is on the screen (a sound asked for sooner
  // opens it at once): creating it takes some 80 ms of a slow phone's main thread.
  re_audio_init: function() {
    requestAnimationFrame(function() { requestAnimationFrame(function() { setTimeout(WebSound.init, 0); }); });
  },

  re_audio_one_shot__deps: ['$WebSound'],
  re_audio_one_shot: function(urlPtr, volume) {
    WebSound.init();
    var url = UTF8ToString(urlPtr);
    if (!WebSound.context) return;
    if (!WebSound.unlocked) { WebSound.clip(url); return; }
    WebSound.whenDecoded(url, function(buffer) {
      var ctx = WebSound.context, node = ctx.createBufferSource(), gain = ctx.createGain();
      node.buffer = buffer;
      gain.gain.value = volume;
      node.connect(gain).connect(ctx.destination);
      node.start();
    });
  },

  re_audio_play__deps: ['$WebSound', 're_audio_stop'],
  re_audio_play: function(source, urlPtr, volume, loop) {
    WebSound.init();
    _re_audio_stop(source);
    if (!WebSound.context) return;
    WebSound.sources[source] = {url: UTF8ToString(urlPtr), volume: volume, loop: !!loop, node: null, gain: null};
    WebSound.clip(WebSound.sources[source].url);
    WebSound.start(source);
  },

  re_audio_stop__deps: ['$WebSound'],
  re_audio_stop: function(source) {
    var s = WebSound.sources[source];
    if (!s) return;
    delete WebSound.sources[source];
    if (s.node) { s.node.onended = null; s.node.stop(); }
  },

  re_audio_volume__deps: ['$WebSound'],
  re_audio_volume: function(source, volume) {
    var s = WebSound.sources[source];
    if (!s) return;
    s.volume = volume;
    if (s.gain) s.gain.gain.value = volume;
  },

  // A source that was asked to play and has not ended counts as playing, also while it waits
  // for the unlock or its clip.
  re_audio_playing__deps: ['$WebSound'],
  re_audio_playing: function(source) { return WebSound.sources[source] ? 1 : 0; },
});

// WebAudio for web_audio.cpp. Sound may start only after the player's first tap (pointerup or
// touchend): loops asked for before then start at that moment; one-shots asked for before it are
// dropped, as a sound effect late by seconds would be wrong. Hidden pages are suspended.
// Loops (the music) play their compressed files through a media element routed into the graph,
// which decodes as it plays, and their gain still sets the volume: decoded whole, the room's music
// alone held megabytes of samples. The file is fetched as any other (the service worker's cache
// answers it offline, and the page keeps it for a worker not yet there) and handed to the
// element as a blob, so the element asks nothing of the network or the worker itself. Effects are decoded, and kept within a budget, the least recently played let go
// first (never one that plays).
// The unlock also decodes a tiny Opus clip: where WebAudio cannot decode Opus (or any Opus
// sound fails to decode), every sound switches to its AAC copy (RoomescapeContent.useAac).
mergeInto(LibraryManager.library, {
  $WebSound: {
    context: null, unlocked: false, clips: {}, sources: {},
    budget: 4 * 1024 * 1024,  // decoded effects kept beyond those that play
    plays: 0,                 // a clock for "least recently played"
    init: function() {
      if (WebSound.context) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      WebSound.context = new Context();
      // For the memory figure: the bytes of decoded sound held (32-bit samples per channel).
      Module['soundBytes'] = function() { return WebSound.heldBytes(); };
      // For the browser test: an effect played as the game plays one, and the decoded bytes.
      Module['playEffect'] = function(url, volume) { _re_audio_one_shot_url(url, volume); };
      Module['decodedSoundBytes'] = function() { return WebSound.decodedBytes(); };
      // For the browser test: whether sound runs, and the clips of the loops that play.
      Module['soundState'] = function() {
        return {state: WebSound.context.state, unlocked: WebSound.unlocked, loops: Object.keys(WebSound.sources).filter(function(s) {
          return WebSound.sources[s].loop && WebSound.sources[s].node;
        }).map(function(s) { return WebSound.sources[s].url; }),
        decoded: Object.keys(WebSound.clips).filter(function(u) { return WebSound.clips[u].buffer; }),
        streamed: Object.keys(WebSound.sources).filter(function(s) { return WebSound.sources[s].element; }).map(function(s) {
          var w = WebSound.sources[s];
          return {url: w.streamUrl, playing: !w.element.paused, time: w.element.currentTime, volume: w.gain.gain.value};
        })};
      };
      if (typeof RoomescapeContent !== 'undefined') {
        // Clips of the other codec are let go; what waits for them is asked again in AAC.
        RoomescapeContent.onSoundFormat(function() {
          WebSound.clips = {};
          for (var s in WebSound.sources) {
            if (WebSound.sources[s].element) WebSound.release(WebSound.sources[s]);
            WebSound.start(s);
          }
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
        // Music a strict browser would not start outside a tap starts in this one.
        for (var s in WebSound.sources) {
          var want = WebSound.sources[s];
          if (want.blocked && want.element && !document.hidden) WebSound.resume(want);
        }
        if (WebSound.unlocked && (ctx.state === 'running' || document.hidden)) return;
        ctx.resume().then(function() {
          if (WebSound.unlocked) return;
          WebSound.unlocked = true;
          for (var s in WebSound.sources) WebSound.start(s);
          if (Module['_re_wake']) Module['_re_wake']();  // what the game shows of its sound follows now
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
        for (var s in WebSound.sources) {
          var want = WebSound.sources[s];
          if (!want.element) continue;
          if (document.hidden) want.element.pause(); else WebSound.resume(want);
        }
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
          waiting.forEach(function(f) { f(buffer, c); });
          WebSound.trim();
        }).catch(function(e) { console.error('sound ' + url + ': ' + e); });
      }
      return c;
    },
    whenDecoded: function(url, f) {
      var c = WebSound.clip(url);
      c.used = ++WebSound.plays;
      if (c.buffer) f(c.buffer, c); else c.waiting.push(f);
    },
    // Sound held: decoded clips, and the files the music plays from.
    heldBytes: function() {
      var bytes = WebSound.decodedBytes();
      for (var s in WebSound.sources) bytes += WebSound.sources[s].fileBytes || 0;
      return bytes;
    },
    decodedBytes: function() {
      var bytes = 0;
      for (var url in WebSound.clips) {
        var b = WebSound.clips[url].buffer;
        if (b) bytes += b.length * b.numberOfChannels * 4;  // 32-bit samples per channel
      }
      return bytes;
    },
    // Above the budget the least recently played decoded clips go, never one that plays.
    trim: function() {
      var total = WebSound.decodedBytes();
      if (total <= WebSound.budget) return;
      var urls = Object.keys(WebSound.clips).filter(function(u) {
        var c = WebSound.clips[u];
        return c.buffer && !c.playing;
      }).sort(function(a, b) { return WebSound.clips[a].used - WebSound.clips[b].used; });
      for (var i = 0; i < urls.length && total > WebSound.budget; i++) {
        var b = WebSound.clips[urls[i]].buffer;
        total -= b.length * b.numberOfChannels * 4;
        delete WebSound.clips[urls[i]];
      }
    },
    // A decoded clip played through a new node; the clip counts as playing until it ends.
    playClip: function(buffer, c, volume, loop) {
      var ctx = WebSound.context, node = ctx.createBufferSource(), gain = ctx.createGain();
      node.buffer = buffer;
      node.loop = loop;
      gain.gain.value = volume;
      node.connect(gain).connect(ctx.destination);
      c.playing = (c.playing || 0) + 1;
      node.addEventListener('ended', function() { c.playing--; });
      node.start();
      WebSound.trim();
      return {node: node, gain: gain};
    },
    // A loop from its file, through a media element into the source's gain.
    stream: function(s, want) {
      var ctx = WebSound.context, url = want.url;
      if (typeof RoomescapeContent !== 'undefined') url = RoomescapeContent.soundUrl(url);
      var element = document.createElement('audio');
      element.loop = true;
      element.preload = 'auto';
      var node = ctx.createMediaElementSource(element), gain = ctx.createGain();
      gain.gain.value = want.volume;
      node.connect(gain).connect(ctx.destination);
      want.node = node;
      want.gain = gain;
      want.element = element;
      want.streamUrl = url;
      want.fileBytes = 0;
      if (!want.file || want.fileUrl !== url) WebSound.fetchFile(want, url);
      want.file.then(function(blob) {
        if (want.element !== element) return;
        want.blobUrl = URL.createObjectURL(blob);
        want.fileBytes = blob.size;
        element.src = want.blobUrl;
        if (!document.hidden) WebSound.resume(want);
      }).catch(function(e) {
        // Not downloaded (no network): asked again when it returns ('online').
        console.error('sound ' + url + ': ' + e);
        want.file = null;
        if (want.element === element) WebSound.release(want);
      });
      element.addEventListener('error', function() {
        if (WebSound.sources[s] !== want || want.element !== element) return;
        var code = element.error ? element.error.code : 0;
        console.error('sound ' + url + ': the media element failed (' + code + ')');
        WebSound.release(want);
        // Not playable here though <audio> said it was: the AAC copy plays instead (which
        // starts this source again). A network failure is asked again when it returns.
        if ((code === 3 || code === 4) && /\.opus$/.test(url) && navigator.onLine && typeof RoomescapeContent !== 'undefined')
          RoomescapeContent.useAac();
      });
    },
    // A loop's file, asked for as soon as the loop is (before the first tap, as clips are).
    fetchFile: function(want, url) {
      var got = typeof RoomescapeContent !== 'undefined' ? RoomescapeContent.fetch(url) : fetch(url);
      want.fileUrl = url;
      want.file = got.then(function(r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.blob();
      });
      want.file.catch(function() {});  // told when it plays
    },
    resume: function(want) {
      if (!want.blobUrl) return;  // it plays once its file is in
      want.blocked = false;
      var p = want.element.play();
      if (p && p.catch) p.catch(function(e) {
        if (e && e.name === 'AbortError') return;  // paused or let go meanwhile
        want.blocked = true;  // the next tap starts it
        console.warn('sound: the music waits for a tap: ' + e);
      });
    },
    release: function(want) {
      if (want.element) {
        want.element.pause();
        want.element.removeAttribute('src');
        want.element.load();  // lets go of what it buffered
        want.node.disconnect();
        want.element = null;
        if (want.blobUrl) URL.revokeObjectURL(want.blobUrl);
        want.blobUrl = null;
      } else if (want.node) {
        want.node.onended = null;
        want.node.stop();
      }
      want.node = null;
    },
    // Starts what source `s` wants, once sound is unlocked and the clip decoded.
    start: function(s) {
      var want = WebSound.sources[s];
      if (!want || !WebSound.unlocked || want.node) return;
      if (want.loop) {
        WebSound.stream(s, want);
        return;
      }
      WebSound.whenDecoded(want.url, function(buffer, c) {
        if (WebSound.sources[s] !== want || want.node) return;
        var played = WebSound.playClip(buffer, c, want.volume, false);
        played.node.onended = function() { if (WebSound.sources[s] === want) delete WebSound.sources[s]; };
        want.node = played.node;
        want.gain = played.gain;
      });
    },
  },

  re_audio_init__deps: ['$WebSound', 're_audio_one_shot_url'],
  // The sound device opens once the first picture is on the screen (a sound asked for sooner
  // opens it at once): creating it takes some 80 ms of a slow phone's main thread.
  re_audio_init: function() {
    requestAnimationFrame(function() { requestAnimationFrame(function() { setTimeout(WebSound.init, 0); }); });
  },

  re_audio_one_shot__deps: ['$WebSound', 're_audio_one_shot_url'],
  re_audio_one_shot: function(urlPtr, volume) { _re_audio_one_shot_url(UTF8ToString(urlPtr), volume); },

  re_audio_one_shot_url__deps: ['$WebSound'],
  re_audio_one_shot_url: function(url, volume) {
    WebSound.init();
    if (!WebSound.context) return;
    if (!WebSound.unlocked) { WebSound.clip(url); return; }
    WebSound.whenDecoded(url, function(buffer, c) { WebSound.playClip(buffer, c, volume, false); });
  },

  re_audio_play__deps: ['$WebSound', 're_audio_stop'],
  re_audio_play: function(source, urlPtr, volume, loop) {
    WebSound.init();
    _re_audio_stop(source);
    if (!WebSound.context) return;
    var want = WebSound.sources[source] = {url: UTF8ToString(urlPtr), volume: volume, loop: !!loop, node: null, gain: null};
    if (!loop) WebSound.clip(want.url);
    else WebSound.fetchFile(want, typeof RoomescapeContent !== 'undefined' ? RoomescapeContent.soundUrl(want.url) : want.url);
    WebSound.start(source);
  },

  re_audio_stop__deps: ['$WebSound'],
  re_audio_stop: function(source) {
    var s = WebSound.sources[source];
    if (!s) return;
    delete WebSound.sources[source];
    WebSound.release(s);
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

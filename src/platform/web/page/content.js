// Where the game's content comes from, and how it reaches the game: the one place that knows
// the site's content layout. content/pack.json holds the list of every content file and the
// text of the small ones (scenes, tables), fetched in one go before the game starts and laid
// into the game's file system; pictures and sounds are only named there (empty files), and the
// page fetches them when first drawn or played.
var RoomescapeContent = {
  root: 'content/',
  // Fetched as soon as this script runs, beside the wasm module.
  pack: null,
  load: function() {
    if (!RoomescapeContent.pack) {
      var started = window.roomescapeFetches && window.roomescapeFetches.pack;  // index.html began it
      RoomescapeContent.pack = (started || fetch(RoomescapeContent.root + 'pack.json')).then(function(r) {
        if (!r.ok) throw new Error('content pack: ' + r.status);
        return r.json();
      });
    }
    return RoomescapeContent.pack;
  },
  // Lays the files into emscripten's file system under /content.
  install: function(FS, pack) {
    var made = {}, encoder = new TextEncoder();
    pack.files.forEach(function(path) {
      var parts = ('content/' + path).split('/'), dir = '';
      for (var i = 0; i < parts.length - 1; i++) {
        dir += '/' + parts[i];
        if (made[dir]) continue;
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
        made[dir] = true;
      }
      var text = pack.texts[path];
      FS.writeFile('/content/' + path, text === undefined ? new Uint8Array(0) : encoder.encode(text));
    });
  },
  // Sounds ship as Ogg Opus with an AAC copy for browsers that cannot decode Opus. What <audio>
  // says is only a first guess: WebAudio decodes on a path of its own (on Apple platforms it may
  // refuse Opus that <audio> plays), so the sound code decodes a tiny clip at the unlock and
  // switches every sound to AAC on any Opus decode failure (useAac).
  format: null,
  formatListeners: [],
  soundFormat: function() {
    if (!RoomescapeContent.format) {
      var probe = document.createElement('audio');
      var opus = probe.canPlayType && probe.canPlayType('audio/ogg; codecs="opus"');
      RoomescapeContent.format = opus ? 'opus' : 'm4a';
    }
    return RoomescapeContent.format;
  },
  soundCheck: 'sound-check.opus',
  // Opus failed to decode here: every sound from now on is the AAC copy; the listeners (the
  // service worker's filler, the sound code) hear of it once.
  useAac: function() {
    if (RoomescapeContent.soundFormat() === 'm4a') return;
    RoomescapeContent.format = 'm4a';
    console.warn('sound: this browser cannot decode Opus; the AAC copies play instead');
    RoomescapeContent.formatListeners.forEach(function(f) { f('m4a'); });
  },
  onSoundFormat: function(f) { RoomescapeContent.formatListeners.push(f); },
  soundUrl: function(url) {
    return RoomescapeContent.soundFormat() === 'm4a' ? url.replace(/\.opus$/, '.m4a') : url;
  },
};
RoomescapeContent.load();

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
      RoomescapeContent.pack = (started || RoomescapeContent.fetch(RoomescapeContent.root + 'pack.json')).then(function(r) {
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
  // A picture or a sound, kept for the service worker when none holds the page yet.
  fetch: function(url) {
    return fetch(url).then(function(r) { return window.roomescapeKeep ? window.roomescapeKeep(url, r) : r; });
  },
  // Sounds ship as Ogg Opus with an AAC copy for browsers that cannot decode Opus (older Safari).
  format: null,
  soundFormat: function() {
    if (!RoomescapeContent.format) {
      var probe = document.createElement('audio');
      var opus = probe.canPlayType && probe.canPlayType('audio/ogg; codecs="opus"');
      RoomescapeContent.format = opus ? 'opus' : 'm4a';
    }
    return RoomescapeContent.format;
  },
  soundUrl: function(url) {
    return RoomescapeContent.soundFormat() === 'm4a' ? url.replace(/\.opus$/, '.m4a') : url;
  },
};
RoomescapeContent.load();

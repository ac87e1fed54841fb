// Where the game's content comes from, and how it reaches the game: the one place that knows
// the site's content layout. content/pack.json holds the list of every content file and the
// text of the first scene, fetched before the game starts and laid into the game's files (files.js);
// content/pack-rest.json the text of the other small files (scenes, tables), asked for once the
// module has downloaded and laid out once the game's first frame is shown (the game waits for
// it before it checks the other scenes). Pictures and sounds are only named (empty files), and
// the page fetches them when first drawn or played.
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
  // Lays the files into the game's files under /content (files.js).
  install: function(files, pack) {
    RoomescapeContent.files = files;
    var encoder = new TextEncoder(), none = new Uint8Array(0);
    pack.files.forEach(function(path) {
      var text = pack.texts[path];
      files.add('/content/' + path, text === undefined ? none : encoder.encode(text));
    });
  },
  rest: null, restPack: null, restInstalled: false, retryAt: 0,
  loadRest: function() {
    if (RoomescapeContent.rest || Date.now() < RoomescapeContent.retryAt) return;
    RoomescapeContent.rest = RoomescapeContent.fetch(RoomescapeContent.root + 'pack-rest.json').then(function(r) {
      if (!r.ok) throw new Error('content pack: ' + r.status);
      return r.json();
    }).then(function(pack) {
      RoomescapeContent.restPack = pack;
      // A game resting while it waits for it goes on at once.
      if (window.Module && Module.calledRun && Module._re_wake) Module._re_wake();
    }, function(e) {
      console.warn('content: ' + e + ' (asked again in a while)');
      RoomescapeContent.rest = null;
      RoomescapeContent.retryAt = Date.now() + 3000;
    });
  },
  // Whether the rest of the text content is in the game's files: laid there the first time it
  // is asked after it arrived.
  arrived: function() {
    if (RoomescapeContent.restInstalled) return true;
    var pack = RoomescapeContent.restPack;
    if (!pack || !RoomescapeContent.files) { RoomescapeContent.loadRest(); return false; }
    RoomescapeContent.install(RoomescapeContent.files, pack);
    RoomescapeContent.restPack = null;
    RoomescapeContent.restInstalled = true;
    return true;
  },
  // A picture as the renderer uploads it. Our art is SVG: the browser draws it at its own size
  // through an image element, as createImageBitmap takes no SVG.
  decodePicture: function(url, blob) {
    if (!/\.svg$/.test(url)) return createImageBitmap(blob, {premultiplyAlpha: 'none'});
    var src = URL.createObjectURL(blob), img = new Image();
    img.src = src;
    return img.decode().then(function() {
      var canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      canvas.getContext('2d').drawImage(img, 0, 0);
      return createImageBitmap(canvas, {premultiplyAlpha: 'none'});
    }).finally(function() { URL.revokeObjectURL(src); });
  },
  loadPicture: function(url, fetched) {
    return (fetched || RoomescapeContent.fetch(url)).then(function(r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.blob();
    }).then(function(blob) { return RoomescapeContent.decodePicture(url, blob); });
  },
  // The first scene's pictures, fetched as the page was read (index.html) and decoded while the
  // module downloads: url -> {promise, bitmap once decoded}. Each is taken once.
  early: {},
  takePicture: function(url) {
    var e = RoomescapeContent.early[url];
    delete RoomescapeContent.early[url];
    return e || null;
  },
  // A picture or a sound, kept for the service worker when none holds the page yet.
  fetch: function(url) {
    return fetch(url).then(function(r) { return window.roomescapeKeep ? window.roomescapeKeep(url, r) : r; });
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
(function() {
  var fetched = (window.roomescapeFetches && window.roomescapeFetches.pictures) || {};
  Object.keys(fetched).forEach(function(url) {
    var e = RoomescapeContent.early[url] = {bitmap: null, promise: null};
    e.promise = RoomescapeContent.loadPicture(url, fetched[url]).then(function(b) { e.bitmap = b; return b; });
    e.promise.catch(function() {});  // told when the renderer takes it
  });
})();

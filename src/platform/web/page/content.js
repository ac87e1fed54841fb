// Where the game's content comes from, and how it reaches the game: the one place that knows
// the site's content layout. content/index.json lists every file; the small text files (scenes,
// tables) are fetched before the game starts and laid into the game's file system; pictures and
// sounds are only named there (empty files), and the page fetches them when first drawn or played.
var RoomescapeContent = {
  root: 'content/',
  isText: function(path) { return /\.(json|tsv|txt)$/.test(path); },
  // Resolves to [[path, Uint8Array or null], ...].
  load: function() {
    var root = RoomescapeContent.root;
    return fetch(root + 'index.json').then(function(r) {
      if (!r.ok) throw new Error('content index: ' + r.status);
      return r.json();
    }).then(function(index) {
      return Promise.all(index.files.map(function(path) {
        if (!RoomescapeContent.isText(path)) return [path, null];
        return fetch(root + path).then(function(r) {
          if (!r.ok) throw new Error(path + ': ' + r.status);
          return r.arrayBuffer();
        }).then(function(data) { return [path, new Uint8Array(data)]; });
      }));
    });
  },
  // Lays the files into emscripten's file system under /content.
  install: function(FS, files) {
    files.forEach(function(f) {
      var parts = ('content/' + f[0]).split('/'), dir = '';
      for (var i = 0; i < parts.length - 1; i++) {
        dir += '/' + parts[i];
        try { FS.mkdir(dir); } catch (e) { /* there already */ }
      }
      FS.writeFile('/content/' + f[0], f[1] || new Uint8Array(0));
    });
  },
};

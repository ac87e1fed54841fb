// What both renderers (webgl.js, canvas2d.js) let go at the end of a frame: a decoded picture not
// drawn for 120 frames presented (so a still screen keeps its own) and, above the budget, the
// least recently drawn first; a GUI texture the game has not drawn for 300 (most likely gone).
// `items[handle]` is {used, bytes} or null; `free(handle)` lets one go.
mergeInto(LibraryManager.library, {
  $TextureBudget: {
    // `pictures`: picture id -> handle (0 or -1 while it has none).
    trimPictures: function(pictures, items, free, frame, budget) {
      var total = 0;
      for (var id in pictures) {
        var p = items[pictures[id]];
        if (p && frame - p.used > 120) {
          free(pictures[id]);
          delete pictures[id];
        } else if (p) {
          total += p.bytes;
        }
      }
      if (total <= budget) return;
      var ids = Object.keys(pictures).filter(function(id) {
        var t = items[pictures[id]];
        return t && t.used < frame;
      }).sort(function(a, b) { return items[pictures[a]].used - items[pictures[b]].used; });
      for (var i = 0; i < ids.length && total > budget; i++) {
        total -= items[pictures[ids[i]]].bytes;
        free(pictures[ids[i]]);
        delete pictures[ids[i]];
      }
    },
    // `guiTextures`: serial -> {handle, version}; looked over once a second.
    trimGuiTextures: function(guiTextures, items, free, frame) {
      if (frame % 60 !== 0) return;
      for (var key in guiTextures) {
        var e = guiTextures[key], g = items[e.handle];
        if (!g || frame - g.used > 300) {
          free(e.handle);
          delete guiTextures[key];
        }
      }
    },
  },
});

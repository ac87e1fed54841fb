// IndexedDB for indexeddb_store.cpp. boot.js has read every entry into Module.savedProgress
// before the game started (or set Module.storageProblem where the browser gives no storage).
// Each save is one readwrite transaction with strict durability; the game hears of it when the
// transaction has completed or failed. At the first save the page asks to keep its storage.
mergeInto(LibraryManager.library, {
  re_store_loaded: function() {
    var entries = Module['savedProgress'] || [];
    var text = entries.map(function(e) { return e[0] + '=' + e[1] + '\n'; }).join('');
    return allocateUTF8(text);
  },

  re_store_write: function(request, textPtr) {
    var db = Module['progressDb'];
    if (!db) return 0;
    var lines = UTF8ToString(textPtr).split('\n').filter(function(l) { return l; });
    var finished = function(ok) { Module['_re_store_finished'](request, ok ? 1 : 0); };
    var tx;
    try {
      tx = db.transaction('progress', 'readwrite', {durability: 'strict'});
    } catch (e) {
      console.error('save: ' + e);
      return 0;
    }
    var store = tx.objectStore('progress');
    lines.forEach(function(l) {
      var eq = l.lastIndexOf('=');
      store.put(parseInt(l.substring(eq + 1), 10), l.substring(0, eq));
    });
    // Asked at the first save, which runs inside the player's tap: some browsers grant it only
    // in a gesture.
    if (!Module['persistAsked'] && navigator.storage && navigator.storage.persist) {
      Module['persistAsked'] = true;
      navigator.storage.persist().catch(function() {});
    }
    tx.oncomplete = function() { finished(true); };
    tx.onerror = function(e) { e.preventDefault(); };
    tx.onabort = function() {
      console.error('save: ' + (tx.error || 'aborted'));
      finished(false);
    };
    return 1;
  },
});

// IndexedDB for indexeddb_store.cpp. boot.js has read every entry into Module.savedProgress
// before the game started (or set Module.storageProblem where the browser gives no storage).
// Each save is one readwrite transaction with strict durability, which first checks that this
// tab is still the save's writer (one_writer.js); the game hears of it when the transaction has
// completed or failed, and why it failed. At the first save the page asks to keep its storage.
mergeInto(LibraryManager.library, {
  // The codes of engine::SaveFailure as indexeddb_store.cpp reads them.
  $SaveFailure: {started: 0, failed: 1, full: 2, notAllowed: 3, otherCopy: 4,
    of: function(error) {
      var name = error && error.name;
      if (name === 'QuotaExceededError') return SaveFailure.full;
      if (name === 'SecurityError' || name === 'NotAllowedError' || name === 'InvalidStateError') return SaveFailure.notAllowed;
      return SaveFailure.failed;
    },
  },

  re_store_loaded: function() {
    var entries = Module['savedProgress'] || [];
    var text = entries.map(function(e) { return e[0] + '=' + e[1] + '\n'; }).join('');
    return allocateUTF8(text);
  },

  re_store_write__deps: ['$SaveFailure'],
  re_store_write: function(request, textPtr) {
    var db = Module['progressDb'];
    if (!db) return SaveFailure.notAllowed;  // the browser gave this page no storage
    var lines = UTF8ToString(textPtr).split('\n').filter(function(l) { return l; });
    var finished = function(why) { Module['_re_store_finished'](request, why); };
    var tx;
    try {
      tx = db.transaction('progress', 'readwrite', {durability: 'strict'});
    } catch (e) {
      console.error('save: ' + e);
      return SaveFailure.of(e);
    }
    var store = tx.objectStore('progress'), elsewhere = false;
    RoomescapeWriter.check(store, function() {
      lines.forEach(function(l) {
        var eq = l.lastIndexOf('=');
        store.put(parseInt(l.substring(eq + 1), 10), l.substring(0, eq));
      });
    }, function() {
      elsewhere = true;
      tx.abort();
    });
    // Asked at the first save, which runs inside the player's tap: some browsers grant it only
    // in a gesture.
    if (!Module['persistAsked'] && navigator.storage && navigator.storage.persist) {
      Module['persistAsked'] = true;
      navigator.storage.persist().catch(function() {});
    }
    tx.oncomplete = function() { finished(SaveFailure.started); };
    tx.onerror = function(e) { e.preventDefault(); };
    tx.onabort = function() {
      console.error('save: ' + (elsewhere ? 'the game is open in another tab' : tx.error || 'aborted'));
      finished(elsewhere ? SaveFailure.otherCopy : SaveFailure.of(tx.error));
    };
    return SaveFailure.started;
  },
});

// One tab plays. The first tab of the site holds a Web Lock for its whole life; another tab says
// that the game is open elsewhere and offers to play here, which takes the lock over: the first
// tab then stops and says so. The holder also writes its own mark into the save (the "#writer"
// entry, in the same transaction that reads the save), and every save checks the mark in its own
// transaction, so a tab that lost the game can never write over the progress of the one that
// took it, even in the moment before it hears that it lost.
//
//   RoomescapeWriter.hold().then(function() { ...read the save, start the game... });
var RoomescapeWriter = (function() {
  var LOCK = 'roomescape-game';
  var MARK = '#writer';
  var TAKE_OVER = 'roomescape-take-over';  // set across a reload by "Play here" in a stopped tab

  var TEXTS = {
    en: {elsewhere: 'The game is open in another tab', playHere: 'Play here',
         stopped: 'The game went on in another tab, so this one has stopped.'},
    ja: {elsewhere: 'ゲームは別のタブで開かれています', playHere: 'ここで遊ぶ',
         stopped: 'ゲームは別のタブで続いているため、このタブは停止しました。'},
    ko: {elsewhere: '게임이 다른 탭에서 열려 있습니다', playHere: '여기서 플레이',
         stopped: '게임이 다른 탭에서 계속되어 이 탭은 멈췄습니다.'},
    zh: {elsewhere: '遊戲已在另一個分頁中開啟', playHere: '在這裡玩',
         stopped: '遊戲已在另一個分頁中繼續，因此這個分頁已停止。'},
  };

  // The game's own rule: the first of the browser's languages that the game knows.
  function language() {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    for (var i = 0; i < list.length; ++i) {
      var code = String(list[i]).toLowerCase();
      if (/^ja\b/.test(code)) return 'ja';
      if (/^ko\b/.test(code)) return 'ko';
      if (/^zh\b/.test(code)) return /hant|-tw|-hk|-mo/.test(code) ? 'zh' : 'en';
      if (/^en\b/.test(code)) return 'en';
    }
    return 'en';
  }

  var texts = TEXTS[language()];
  var mark = null;         // this tab's mark in the save, once written
  var gone = false;        // another tab took the game
  var onLost = null;

  // The whole-page screen of a tab that does not play: a line and the "Play here" button.
  function screen(text, onPlayHere) {
    var box = document.getElementById('writer');
    box.textContent = '';
    var line = document.createElement('p');
    line.textContent = text;
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = texts.playHere;
    button.addEventListener('click', function() {
      button.disabled = true;
      onPlayHere();
    });
    box.appendChild(line);
    box.appendChild(button);
    box.style.display = 'flex';
  }

  function hide() { document.getElementById('writer').style.display = 'none'; }

  // Resolves once this tab holds the lock (at once where the browser has no Web Locks).
  function request(options) {
    return new Promise(function(resolve) {
      navigator.locks.request(LOCK, options, function(lock) {
        if (!lock) { resolve(false); return null; }
        resolve(true);
        return new Promise(function() {});  // held until the page goes, or another tab takes it
      }).catch(function(e) {
        // Taken over by another tab ("Play here" there).
        if (e && e.name === 'AbortError' && onLost) onLost();
      });
    });
  }

  function hold() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve();
    var takeOver = false;
    try {
      takeOver = sessionStorage.getItem(TAKE_OVER) === '1';
      sessionStorage.removeItem(TAKE_OVER);
    } catch (e) {}
    return request(takeOver ? {steal: true} : {ifAvailable: true}).then(function(held) {
      if (held) return;
      return new Promise(function(resolve) {
        screen(texts.elsewhere, function() {
          request({steal: true}).then(function() { hide(); resolve(); });
        });
      });
    });
  }

  // The game stopped because another tab took it: this tab says so, and its "Play here" takes
  // the game back with a fresh start (this tab's game is older than the save now).
  function lost(stopGame) {
    gone = true;
    stopGame();
    screen(texts.stopped, function() {
      try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) {}
      location.reload();
    });
  }

  return {
    hold: hold,
    whenLost: function(stopGame) { onLost = function() { lost(stopGame); }; },
    // True once another tab took the game: a game not started yet must not start then.
    gone: function() { return gone; },
    // Reads every entry of the save and writes this tab's mark, in one transaction. Where the
    // mark cannot be written (the storage is full), the save is read as it is and saves are not
    // checked against a mark (the lock alone keeps other tabs out).
    read: function(db) {
      var token = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
      function readAll(mode) {
        return new Promise(function(resolve, reject) {
          var tx = db.transaction('progress', mode), store = tx.objectStore('progress'), entries = [];
          if (mode === 'readwrite') store.put(token, MARK);
          var cursor = store.openCursor();
          cursor.onsuccess = function() {
            var c = cursor.result;
            if (!c) return;
            if (String(c.key) !== MARK) entries.push([String(c.key), c.value | 0]);
            c.continue();
          };
          tx.oncomplete = function() { resolve(entries); };
          tx.onerror = function(e) { e.preventDefault(); };
          tx.onabort = function() { reject(tx.error || new Error('aborted')); };
        });
      }
      return readAll('readwrite').then(function(entries) {
        mark = token;
        return entries;
      }, function(e) {
        console.warn('storage: the save is read without a writer mark: ' + e);
        return readAll('readonly');
      });
    },
    // Inside a save's transaction, before its writes: `write` runs when this tab is still the
    // save's writer; else the transaction is aborted and `elsewhere` is told.
    check: function(store, write, elsewhere) {
      if (gone) { elsewhere(); return; }
      if (!mark) { write(); return; }
      var own = mark, got = store.get(MARK);
      got.onsuccess = function() {
        if (got.result === own && !gone) { write(); return; }
        elsewhere();
      };
    },
    texts: texts,
  };
})();

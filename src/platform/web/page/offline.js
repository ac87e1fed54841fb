// Makes the site a game that plays offline: registers the service worker and, once it is in
// charge, asks it to cache the rest of the game in the sound format this browser plays.
// window.roomescapeOffline tells the browser test (and a curious player at the console) how far
// that has come.
(function() {
  var state = window.roomescapeOffline = {version: '', filled: false};
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', function(e) {
    var data = e.data || {};
    if (data.version) state.version = data.version;
    if (data.filled) { state.version = data.filled; state.filled = true; }
  });
  var asked = null;
  function ask(worker) {
    asked = worker;
    worker.postMessage({version: true});
    worker.postMessage({fill: RoomescapeContent.soundFormat()});
  }
  // A fill cut short by a lost network goes on when it returns.
  window.addEventListener('online', function() {
    if (navigator.serviceWorker.controller && !state.filled) ask(navigator.serviceWorker.controller);
  });
  // The sounds turned out to need the AAC copies: the worker keeps those instead.
  RoomescapeContent.onSoundFormat(function(format) {
    state.filled = false;
    if (asked) asked.postMessage({fill: format});
  });
  function register() {
    navigator.serviceWorker.register('service-worker.js').then(function() {
      // A page of the first visit is taken over as the worker activates; later pages start under it.
      if (navigator.serviceWorker.controller) { ask(navigator.serviceWorker.controller); return; }
      navigator.serviceWorker.addEventListener('controllerchange', function() {
        if (navigator.serviceWorker.controller) ask(navigator.serviceWorker.controller);
      });
    }).catch(function(e) { console.warn('offline play unavailable: ' + e); });
  }
  // The worker's own downloads wait until the game has what it needs to start, so on a slow
  // line they do not hold up the first visit: once the title shows, or after a while.
  var registered = false, began = Date.now();
  (function wait() {
    var scene = window.Module && Module.calledRun && window.roomescape ? window.roomescape.scene() : '';
    if (scene === 'title' || scene === 'room1' || Date.now() - began > 15000) {
      if (!registered) { registered = true; register(); }
      return;
    }
    setTimeout(wait, 250);
  })();
})();

// The site's service worker: the game plays with no network after one visit.
// Installing caches what the start screens need (the page, the wasm, the text pack, the
// splash, consent and title pictures); once active it fills in the rest in the background.
// Every file comes from this worker's own cache, so a game never mixes two builds. A new
// build installs beside the running one and waits: the browser switches to it only when no
// page of the old one is open, that is at the next start, never in the middle of a game.
var VERSION = /*VERSION*/;
var START = /*START*/;
var REST = /*REST*/;
var CACHE = 'roomescape-' + VERSION;
var SOUND = /\.(opus|m4a)$/;

function put(cache, path) {
  return fetch(path, {cache: 'no-store'}).then(function(r) {
    if (!r.ok) throw new Error(path + ': ' + r.status);
    return cache.put(path, r);
  });
}

// Only the sounds of the codec the page plays (it says which): the other set is never asked for.
function fill(codec) {
  return caches.open(CACHE).then(function(cache) {
    return cache.keys().then(function(have) {
      var cached = {};
      have.forEach(function(req) { cached[new URL(req.url).pathname] = true; });
      var base = new URL(self.registration.scope).pathname;
      // The other codec's sounds are never asked for here (the page switched to AAC): let them go.
      var drop = have.filter(function(req) {
        var m = SOUND.exec(req.url);
        return m && m[1] !== codec && new URL(req.url).pathname.indexOf(base + 'content/') === 0;
      });
      drop.forEach(function(req) { cache.delete(req); });
      var want = REST.filter(function(path) {
        var m = SOUND.exec(path);
        return (!m || m[1] === codec) && !cached[base + path];
      });
      // A few at a time, so the game's own fetches are not starved on a slow line.
      var next = 0;
      function worker() {
        if (next >= want.length) return Promise.resolve();
        var path = want[next++];
        return put(cache, path).catch(function(e) { console.warn('cache: ' + e); }).then(worker);
      }
      return Promise.all([worker(), worker(), worker(), worker()]);
    });
  }).then(function() {
    return self.clients.matchAll().then(function(clients) {
      clients.forEach(function(c) { c.postMessage({filled: VERSION}); });
    });
  });
}

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return Promise.all(START.map(function(path) { return put(cache, path); }));
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) {
      return n.indexOf('roomescape-') === 0 && n !== CACHE;
    }).map(function(n) { return caches.delete(n); }));
  }).then(function() {
    // Only pages that have no worker yet (the first visit) are taken over; a page of an older
    // build is never running when this one activates.
    return self.clients.claim();
  }));
});

self.addEventListener('message', function(event) {
  var data = event.data || {};
  if (data.fill) event.waitUntil(fill(data.fill === 'm4a' ? 'm4a' : 'opus'));
  if (data.version && event.source) event.source.postMessage({version: VERSION});
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : url.href.split('#')[0].split('?')[0];
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(key).then(function(hit) {
      if (hit) return hit;
      // Not cached yet (the background fill is still going): from the network, and kept.
      return fetch(request).then(function(r) {
        if (r.ok && r.type === 'basic') cache.put(key, r.clone());
        return r;
      });
    });
  }));
});

// The site's service worker: the game plays with no network after one visit, and an update never
// breaks a start without network.
// Each build keeps its files in a cache of its own, named by its version, and serves every file
// from there, so a game never mixes two builds. A new build installs beside the running one and
// is complete before it can take over: each file whose content did not change (by its hash) is
// copied from an older build's cache, or from what a page fetched before any worker held it
// (content.js keeps those), and only the others come from the network. The browser switches to
// it only when no page of the old one is open, that is at the next start, never in the middle of
// a game; an older build's cache is deleted only once this one holds the whole game.
// A first visit knows no sound codec yet: it installs the start screens (the page, the wasm, the
// text pack, the splash, consent and title pictures) and fills in the rest once the page says
// which codec it plays.
var VERSION = /*VERSION*/;
var START = /*START*/;
var REST = /*REST*/;
var HASHES = /*HASHES*/;  // site path -> the first 16 hex digits of the SHA-256 of its bytes
var CACHE = 'roomescape-' + VERSION;
var PAGE = 'roomescape-page';          // what pages fetched before a worker held them
var SETTINGS = 'roomescape-settings';  // the sound codec this browser plays
var SOUND = /\.(opus|m4a)$/;

function url(path) { return new URL(path, self.registration.scope).href; }

function olderBuild(name) {
  return name.indexOf('roomescape-') === 0 && name !== CACHE && name !== PAGE && name !== SETTINGS;
}

function hashOf(bytes) {
  return crypto.subtle.digest('SHA-256', bytes).then(function(d) {
    return Array.prototype.map.call(new Uint8Array(d).subarray(0, 8), function(b) {
      return (b < 16 ? '0' : '') + b.toString(16);
    }).join('');
  });
}

// A response to keep: the bytes, and the type the page needs (the wasm must say it is wasm).
function kept(bytes, from) {
  return new Response(bytes, {headers: {'Content-Type': from.headers.get('Content-Type') || 'application/octet-stream'}});
}

function storedCodec() {
  return caches.open(SETTINGS).then(function(c) { return c.match(url('codec')); }).then(function(r) {
    return r ? r.text() : null;
  });
}

function storeCodec(codec) {
  return caches.open(SETTINGS).then(function(c) { return c.put(url('codec'), new Response(codec)); });
}

// Every file a browser of `codec` plays from; the start screens alone while it is not known.
function wanted(codec) {
  if (!codec) return START;
  return START.concat(REST.filter(function(path) {
    var m = SOUND.exec(path);
    return !m || m[1] === codec;
  }));
}

// This build's copy of `path` from another cache, when one there has the same content.
function reuse(path) {
  return caches.keys().then(function(names) {
    var from = names.filter(olderBuild).concat(names.indexOf(PAGE) >= 0 ? [PAGE] : []);
    function next(i) {
      if (i >= from.length) return null;
      return caches.open(from[i]).then(function(c) { return c.match(url(path)); }).then(function(hit) {
        if (!hit || !hit.ok) return next(i + 1);
        return hit.arrayBuffer().then(function(bytes) {
          return hashOf(bytes).then(function(h) { return h === HASHES[path] ? kept(bytes, hit) : next(i + 1); });
        });
      });
    }
    return next(0);
  });
}

// From the network, but first from the browser's HTTP cache, which holds what the page loaded
// itself (its scripts, the wasm): a copy of another build there fails the hash and is fetched
// again.
function download(path) {
  function get(mode) {
    return fetch(url(path), {cache: mode}).then(function(r) {
      if (!r.ok) throw new Error(path + ': ' + r.status);
      return r.arrayBuffer().then(function(bytes) {
        return hashOf(bytes).then(function(h) { return h === HASHES[path] ? kept(bytes, r) : null; });
      });
    });
  }
  return get('force-cache').catch(function() { return null; }).then(function(cached) {
    return cached || get('no-store').then(function(fresh) {
      // The server already holds another build: keeping its file here would mix the two.
      if (!fresh) throw new Error(path + ': the server has another build of it');
      return fresh;
    });
  });
}

// Puts `path` into this build's cache unless it is there. The fill and the page's own fetches
// share one download of a file.
var pending = {};
function obtain(path) {
  if (!pending[path]) {
    pending[path] = caches.open(CACHE).then(function(cache) {
      return cache.match(url(path)).then(function(hit) {
        if (hit) return;
        return reuse(path).then(function(found) { return found || download(path); }).then(function(r) {
          return cache.put(url(path), r);
        });
      });
    }).finally(function() { delete pending[path]; });
  }
  return pending[path];
}

// A few at a time, so the game's own fetches are not starved on a slow line. Resolves to the
// paths that could not be had; with `strict` the first failure rejects.
function obtainAll(paths, strict) {
  var next = 0, failed = [];
  function worker() {
    if (next >= paths.length) return Promise.resolve();
    var path = paths[next++];
    return obtain(path).catch(function(e) {
      if (strict) throw e;
      console.warn('cache: ' + e);
      failed.push(path);
    }).then(worker);
  }
  return Promise.all([worker(), worker(), worker(), worker()]).then(function() { return failed; });
}

// Which of `paths` this build's cache does not hold yet.
function missing(paths) {
  return caches.open(CACHE).then(function(cache) { return cache.keys(); }).then(function(keys) {
    var have = {};
    keys.forEach(function(k) { have[k.url] = true; });
    return paths.filter(function(path) { return !have[url(path)]; });
  });
}

// Whether this build's cache holds the whole game for the stored codec.
function complete() {
  return storedCodec().then(function(codec) {
    return codec ? missing(wanted(codec)).then(function(left) { return left.length === 0; }) : false;
  });
}

// A build installing or waiting beside this one: its cache is not an older build's but the next
// one's, which the next start plays from.
function nextBuildAround() {
  var r = self.registration;
  return !!(r.installing || r.waiting);
}

// Older builds and the page's own copies go once this build has everything, never before: a
// start without network may still need them. Nothing goes while a newer build installs or
// waits (a page reloaded under this one still asks it to fill): that build tidies when it
// takes over.
function tidy() {
  return complete().then(function(whole) {
    if (!whole || nextBuildAround()) return whole;
    return caches.keys().then(function(names) {
      if (nextBuildAround()) return;
      return Promise.all(names.filter(function(n) { return olderBuild(n) || n === PAGE; }).map(function(n) {
        return caches.delete(n);
      }));
    }).then(function() { return true; });
  });
}

// The other codec's sounds are never asked for here (the page switched to AAC): let them go.
function dropOtherCodec(codec) {
  return caches.open(CACHE).then(function(cache) {
    return cache.keys().then(function(keys) {
      return Promise.all(keys.filter(function(k) {
        var m = SOUND.exec(k.url);
        return m && m[1] !== codec;
      }).map(function(k) { return cache.delete(k); }));
    });
  });
}

function fill(codec) {
  return storeCodec(codec).then(function() {
    return dropOtherCodec(codec);
  }).then(function() {
    return missing(wanted(codec));
  }).then(function(left) { return obtainAll(left, false); }).then(tidy).then(function(whole) {
    if (!whole) return;
    return self.clients.matchAll().then(function(clients) {
      clients.forEach(function(c) { c.postMessage({filled: VERSION}); });
    });
  });
}

self.addEventListener('install', function(event) {
  // An update knows the codec: it installs the whole game, or fails and leaves the running
  // build as it is (the browser tries again at a later start).
  // It checks its cache once more at the end: a build that waits with files missing would fail
  // the next start without network.
  event.waitUntil(storedCodec().then(function(codec) {
    return missing(wanted(codec)).then(function(left) {
      return obtainAll(left, true);
    }).then(function() { return missing(wanted(codec)); });
  }).then(function(left) {
    if (left.length) throw new Error('cache: ' + left.length + ' files went missing while installing, ' + left[0] + ' first');
  }));
});

self.addEventListener('activate', function(event) {
  // Only pages that have no worker yet (the first visit) are taken over; a page of an older
  // build is never running when this one activates.
  event.waitUntil(self.clients.claim().then(tidy));
});

self.addEventListener('message', function(event) {
  var data = event.data || {};
  if (data.fill) event.waitUntil(fill(data.fill === 'm4a' ? 'm4a' : 'opus'));
  if (data.version && event.source) event.source.postMessage({version: VERSION});
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var address = new URL(request.url), scope = self.registration.scope;
  if (address.origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? scope : address.href.split('#')[0].split('?')[0];
  var path = key === scope ? './' : key.slice(scope.length);
  if (key.indexOf(scope) !== 0 || !HASHES[path]) return;  // not a file of this build
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(key).then(function(hit) {
      if (hit) return hit;
      // Not cached yet (the fill is still going): fetched now and kept. What this build cannot
      // have (no network, another build on the server) is the network's answer, as without a
      // worker.
      return obtain(path).then(function() { return cache.match(key); }).then(function(r) {
        return r || fetch(request);
      }, function() { return fetch(request); });
    });
  }));
});

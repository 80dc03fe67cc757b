// The site kept whole for playing offline: every file of one version in a
// cache of its own, filled before this worker takes over and dropped when a
// newer version's worker takes over, which happens only once no page of the
// old version is open, so a page never mixes two versions' files.
'use strict';
var VERSION = '@VERSION@';
var FILES = [@FILES@];
var CACHE = 'kvizotek-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(name) { return new Request(name, {cache: 'reload'}); }));
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(key) { return key.indexOf('kvizotek-') === 0 && key !== CACHE; })
      .map(function(key) { return caches.delete(key); }));
  }).then(function() { return self.clients.claim(); }));
});

// The game's own page and files from the cache; anything else of the
// origin from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var scope = self.registration.scope;
  var url = request.url.split('#')[0];
  var page = request.mode === 'navigate' && (url.split('?')[0] === scope || url.split('?')[0] === scope + 'index.html');
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(page ? scope : request).then(function(hit) { return hit || fetch(request); });
  }));
});

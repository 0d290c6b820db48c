// sw.js: the page's worker, which keeps the page, the program and its data
// so that the editor opens with the network gone once it has been loaded.
//
// The build writes the list of files and the cache's name (a digest of them
// all) in place of the two marks below (worker.cmake): a new build is a new
// cache, taken on install, and the old one goes when the new worker starts.
// Every request of the page is answered from the cache first.

'use strict';

const CACHE = 'marrowby-@WEB_DIGEST@';
const FILES = [@WEB_FILES@];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself (any address of it, ?set=NAME too) is index.html.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const asked = e.request.mode === 'navigate' ? 'index.html' : e.request;
  e.respondWith(caches.open(CACHE)
    .then((c) => c.match(asked, { ignoreSearch: true }))
    .then((kept) => kept || fetch(e.request)));
});

'use strict';
// Keeps the folder site's files so that the page reloads with no network. The cache's name comes
// from the files' contents, so every build brings a new one and the old copy is dropped.
const cacheName = 'citac-@HASH@';
const files = @FILES@;

self.addEventListener('install', (event) => {
    // Past the browser's own cache: the files of this build, not what it kept of an older one.
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'reload'}))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name.startsWith('citac-') &&
            name !== cacheName).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
        .then((kept) => kept || fetch(event.request)));
});

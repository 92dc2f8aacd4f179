// The service worker: keeps the files of its build in a cache of that build's own, so the game starts
// with no network after one visit. Installing keeps the page and the program (CORE_FILES); every other
// file of the build is kept as the page fetches it, so the page decides what comes when (its own
// language's packs, the pack a screen waits for first) and nothing is fetched twice. A new build's
// worker fills its cache beside the old one and waits; it takes over when no page of the old build is
// open any more (the next launch), so a game in progress never changes build and a page never mixes the
// files of two builds. BUILD_ID, BUILD_FILES and CORE_FILES are written above by tools/web/package.py.
'use strict';

const CACHE = 'glimmo-' + BUILD_ID;
const CACHE_PREFIX = 'glimmo-';
const PAGE = './';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE_FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
      }
      // The first visit's page is this build's own: it may be served from now on.
      await self.clients.claim();
    })()
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page, whatever its options, is this build's index.html.
      const key = request.mode === 'navigate' ? PAGE : request;
      const kept = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      const response = await fetch(request);
      // A file of this build that was not kept yet is kept now, once its body has come whole.
      const path = new URL(request.url).pathname.split('/').pop();
      if (response.ok && BUILD_FILES.includes(path)) cache.put(request, response.clone()).catch(() => {});
      return response;
    })()
  );
});

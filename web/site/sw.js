// The page's service worker: keeps every file one release of the show needs,
// so that a second visit plays it whole, picture and sound, with no network.
// make_site.py fills in the release (the page's own hash) and the files (the
// names the page gives them, with their content's hash).
//
// The page comes from the network while there is one (a new release is seen
// at once) and from the copy when there is none or it is too slow. Every
// other file is named by its content and so comes from the copy when the
// copy has it. A new release is kept whole in a cache of its own before it
// takes over; the old one goes then, so two releases never mix.
'use strict';

const release = '{{release}}';
const files = {{files}};
const cacheName = 'qvx-' + release;
const pageName = 'index.html';
// A network this slow to answer is as good as none (a train, a crowded hall).
const networkWaitMs = 4000;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // The page asked of the server, the others from the browser's cache,
    // where the visit that brought this worker left them.
    const page = await fetch(pageName, { cache: 'no-cache' });
    if (!page.ok || !(await hex(await page.clone().arrayBuffer())).startsWith(release))
      throw new Error('the page on the server is not of release ' + release);
    await cache.addAll(files);
    await cache.put(pageName, page);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('qvx-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

function isPage(url) {
  const scope = new URL(self.registration.scope);
  return url.origin === scope.origin &&
         (url.pathname === scope.pathname || url.pathname === scope.pathname + pageName);
}

async function fromCache(request) {
  const cache = await caches.open(cacheName);
  return cache.match(request, { ignoreVary: true });
}

async function page(request) {
  const network = fetch(request);
  const late = new Promise((resolve) => setTimeout(resolve, networkWaitMs, null));
  try {
    const response = await Promise.race([network, late]);
    if (response !== null) return response;
  } catch (error) {
    // no network: the copy
  }
  const kept = await (await caches.open(cacheName)).match(pageName);
  return kept || network;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (request.mode === 'navigate' && isPage(url)) {
    event.respondWith(page(request));
  } else if (url.origin === self.location.origin) {
    event.respondWith(fromCache(request).then((kept) => kept || fetch(request)));
  }
});

// Keeps the page's files, so that once played here the game starts without
// the server. Each build keeps its files under a name of its own, within
// the worker's own folder: a new build drops the old one of its folder and
// leaves another folder's build alone.
'use strict';

const SCOPE = new URL(self.registration.scope).pathname;
const PREFIX = `blackjack:${SCOPE}:`;
const STAMP = '@STAMP@';
const CACHE = `${PREFIX}${STAMP}`;
const FILES = @FILES@;

// The page by the address it was opened at, as the browser keeps it so.
async function pageAddress() {
  const pages = await self.clients.matchAll({ includeUncontrolled: true, type: 'window' });
  return pages.map((page) => page.url).find((url) => [SCOPE, `${SCOPE}index.html`].includes(new URL(url).pathname)) ?? './';
}
// The page has just loaded these files: they are taken as the browser
// keeps them, not downloaded again. The game's parts are named for their
// build, so a kept one is the right one; the page is taken again only if
// the kept one is of another build.
async function keep(cache, file) {
  let response = await fetch(new Request(file === './' ? await pageAddress() : file, { cache: 'force-cache' }));
  if (file === './' && !(await response.clone().text()).includes(STAMP)) response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  await cache.put(file, response);
}

// A folder's address without its slash ("/stable") is outside the
// worker's reach: the server's redirect to the folder, asked for once
// here, is what the browser keeps to lead there offline.
const leadIn = () => (SCOPE === '/' ? null : fetch(SCOPE.slice(0, -1), { redirect: 'manual' }).catch(() => null));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all([...FILES.map((file) => keep(cache, file)), leadIn()]))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page by any of its addresses: its folder or index.html, any query.
const kept = (url) => (url.pathname === `${SCOPE}index.html` ? new Request(SCOPE) : url.href);

// The kept file first; a page reloaded "fresh", for a mismatch of builds,
// takes everything from the server, the kept file only when it is away.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const client = event.clientId ? await self.clients.get(event.clientId) : null;
    const fresh = [event.request.url, client?.url].some((url) => url && new URL(url).searchParams.has('fresh'));
    const cache = await caches.open(CACHE);
    const match = () => cache.match(kept(new URL(event.request.url)), { ignoreSearch: true });
    if (fresh) return fetch(event.request).catch(async () => (await match()) ?? Response.error());
    return (await match()) ?? fetch(event.request);
  })());
});

// The page's service worker: keeps one version of the page's files, so that the game
// installed on a home screen starts and plays without a network.
//
// The packaging step (web/package.py) writes VERSION (a hash of every file) and FILES
// (the page's own files, most of them under content-hashed names). A new version is
// fetched and kept beside the running one when the browser finds this file changed; it
// takes over when no page of the game is open any more (the browser's own rule for a
// waiting worker), so the next start has it and a running game never changes under the
// player.
const VERSION = "development";
const FILES = ["./"];
const CACHE = "velkaro-" + VERSION;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith("velkaro-") && k !== CACHE)
                .map((k) => caches.delete(k))))
            .then(() => self.clients.claim()));
});

// The kept files first (a repeat visit downloads nothing); the page itself for any
// address of it; the network for everything else.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin) return;
    event.respondWith(caches.open(CACHE).then(async (cache) => {
        const kept = await cache.match(request, {ignoreSearch: request.mode === "navigate"}) ||
            (request.mode === "navigate" ? await cache.match("./") : undefined);
        return kept || fetch(request);
    }));
});

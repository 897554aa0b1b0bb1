// The site's service worker. It keeps its own build of the page, the manifest and the icons, so
// that the installed app starts without a network, and gives way to the next build: the site's
// maker writes the build's name into this file, so a new build is a new worker to the browser,
// which installs it beside this one and lets it take over.
//
// The maker puts two constants in front of this text:
//   build  the build's name (a hash of what it serves)
//   files  the folder's files to keep, the page first: {file (relative to this worker), size
//          (bytes), sha256 (hex)}
const scope = self.registration.scope;
// One cache per copy of the site: a school may keep two folders of it on one server.
const cachePrefix = `pythagoras-drill ${scope} `;
const cacheName = cachePrefix + build;
const kept = files.map(({ file }) => new URL(file, scope).href);
const page = kept[0];
// The page's own addresses: the folder and the page's file, with any query.
const pageAddresses = new Set([scope, page]);
// How long a start waits for the server before the kept page answers: a classroom's network
// can take a request and never answer it.
const serverWait = 4000; // ms
// Only a whole page of this program, of some build, is taken from the server: a network's
// log-in page or an error page answered in its place is not, nor a page cut short (a copy still
// being made, a connection lost), which lacks the build's name at its end.
const pageMark = '<meta name="pythagoras-drill-build" content="';
const pageEnd = (name) => `<!-- pythagoras-drill-build ${name} -->`;

// A new build is kept only when every one of its files comes whole and is this build's: the
// install fails otherwise, and the build kept before stays in use, its copy untouched, until the
// next visit tries again.
self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        try {
            const whole = await Promise.all(files.map((file, i) => thisBuilds(file, kept[i])));
            const cache = await caches.open(cacheName);
            for (const [i, response] of whole.entries())
                await cache.put(kept[i], response);
        } catch (error) {
            await caches.delete(cacheName);
            throw error;
        }
        await self.skipWaiting();
    })());
});

// The file at url from the server as this build has it, or a rejection: an error, a redirect (a
// log-in page), or bytes of another size or hash (another build's file, one cut short).
async function thisBuilds({ file, size, sha256 }, url) {
    // Past the browser's HTTP cache: the files of this build, never of an older one.
    const response = await fetch(new Request(url, { cache: 'reload', redirect: 'error' }));
    if (!response.ok)
        throw new Error(`${file}: ${response.status}`);
    const bytes = await response.arrayBuffer();
    const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
        (b) => b.toString(16).padStart(2, '0')).join('');
    if (bytes.byteLength !== size || digest !== sha256)
        throw new Error(`${file} is not this build's (${bytes.byteLength} bytes)`);
    return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') ?? '' } });
}

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(cachePrefix) && name !== cacheName)
                await caches.delete(name);
        }
        await self.clients.claim();
    })());
});

self.addEventListener('fetch', (event) => {
    const { request } = event;
    if (request.method !== 'GET')
        return;
    const url = new URL(request.url);
    url.hash = '';
    url.search = '';
    if (request.mode === 'navigate' && pageAddresses.has(url.href))
        event.respondWith(pageFor(request));
    else if (kept.includes(url.href))
        event.respondWith(keptOrServed(request, url.href));
    // Anything else in the folder goes to the server as if there were no worker.
});

// The page as the server has it now, so that a new build shows at once; the kept page when the
// server cannot be reached, is too slow or answers with something else.
async function pageFor(request) {
    try {
        const served = await fromServer(request.url);
        if (served)
            return served;
    } catch {
        // No network, or no server: the kept page.
    }
    const cache = await caches.open(cacheName);
    const keptPage = await cache.match(page);
    return keptPage ?? fetch(request);
}

// The server's page if it is this program's, else null; rejects when there is no answer in time.
async function fromServer(url) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), serverWait);
    try {
        const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin', signal: abort.signal });
        const text = response.ok ? await response.text() : '';
        const at = text.indexOf(pageMark);
        const name = at < 0 ? '' : text.slice(at + pageMark.length, text.indexOf('"', at + pageMark.length));
        if (name === '' || !text.trimEnd().endsWith(pageEnd(name)))
            return null;
        // A new response: one that came through a redirect cannot answer a navigation in Safari.
        return new Response(text, { status: response.status, statusText: response.statusText, headers: response.headers });
    } finally {
        clearTimeout(timer);
    }
}

async function keptOrServed(request, url) {
    const cache = await caches.open(cacheName);
    return (await cache.match(url)) ?? fetch(request);
}

// The site folder (build-web/site) served by a web server of the test's own on 127.0.0.1, in
// Debian's Chromium, headless: installed as an app, started again with the network cut, replaced
// by a new build; and the copy as Safari wants it, with its download where the copy is refused.
// Run: node --test tests/web/site_test.mjs (after scripts/build-web.sh).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { launch, pageFile } from './browser.mjs';
import { pngChunks } from './png.mjs';

const siteDir = resolve(process.env.DRILL_WEB_SITE || 'build-web/site');
const iconDir = resolve('build-web/icons');
const scratch = mkdtempSync(join(tmpdir(), 'drill-site-test-'));

let browser;
before(async () => {
    if (!existsSync(join(siteDir, 'index.html')))
        throw new Error(`no site at ${siteDir}: scripts/build-web.sh builds it`);
    browser = await launch();
});
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

const buildOf = (dir) => readFileSync(join(dir, 'index.html'), 'utf8')
    .match(/<meta name="pythagoras-drill-build" content="([0-9a-f]+)">/)[1];

// Another build of the site, as the next release would be: the same page with one change.
function anotherBuild(name) {
    const single = join(scratch, `${name}.html`);
    writeFileSync(single, readFileSync(pageFile, 'utf8').replace('</body>', `<!-- ${name} -->\n</body>`));
    const dir = join(scratch, name);
    execFileSync(process.execPath, ['web/site/make-site.mjs', single, iconDir, dir], { stdio: 'pipe' });
    return dir;
}

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
// A static web server as a school has one. `folders` maps a path ("/", "/one/") to a site
// folder; `answer` is what it does: "files", "login" (a network's log-in page for every
// address), "error" (503 for every address) or "silent" (takes requests and never answers).
async function siteServer(folders = { '/': siteDir }) {
    // `page`, when set, answers the page's own addresses ("/", "/index.html") in place of the
    // folder: (response, folder) => void.
    const state = { folders, answer: 'files', requests: [], page: null };
    const server = createServer((request, response) => {
        const path = decodeURIComponent(request.url.split('?')[0]);
        state.requests.push(path);
        if (state.answer === 'silent')
            return;
        if (path === '/login.html') {
            response.writeHead(200, { 'Content-Type': types['.html'] });
            response.end('<!DOCTYPE html><title>Wi-Fi</title><p>ネットワークにログインしてください</p>');
            return;
        }
        if (state.page && (path === '/' || path === '/index.html')) {
            state.page(response, state.folders['/']);
            return;
        }
        if (state.answer === 'login' || state.answer === 'error') {
            response.writeHead(state.answer === 'login' ? 200 : 503, { 'Content-Type': types['.html'] });
            response.end('<!DOCTYPE html><title>Wi-Fi</title><p>ネットワークにログインしてください</p>');
            return;
        }
        const prefix = Object.keys(state.folders).filter((p) => path.startsWith(p)).sort((a, b) => b.length - a.length)[0];
        const file = prefix && join(state.folders[prefix], path.slice(prefix.length) || 'index.html');
        if (!file || !existsSync(file) || file.endsWith('/')) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
        response.end(readFileSync(file));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const port = server.address().port;
    return {
        state,
        origin: `http://127.0.0.1:${port}`,
        // The server gone, as when the network is cut: the port refuses connections.
        stop: () => new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
        }),
        // Back on the same port (the same origin), for the next build.
        restart: () => new Promise((done, fail) => {
            server.once('error', fail);
            server.listen(port, '127.0.0.1', done);
        }),
    };
}

// A page of the default profile (an incognito context cannot install an app), with the errors
// it reports.
async function openSite(url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            errors.push(message.text());
    });
    await load(page, () => page.goto(url, { waitUntil: 'load' }));
    // The worker installed, active, and the page in its hands.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    return { page, errors };
}

// Loads the page and waits for its first problem; returns the response and the build shown.
async function load(page, go) {
    const response = await go();
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1', { timeout: 15000 });
    const build = await page.$eval('meta[name="pythagoras-drill-build"]', (meta) => meta.content);
    return { response, build };
}
const reload = (page) => load(page, () => page.reload({ waitUntil: 'load' }));

async function pressNew(page) {
    const before = await page.evaluate(() => JSON.stringify(drill.problem()));
    let after = before;
    // A new problem may, rarely, be the same one again; a few presses cannot all be.
    for (let i = 0; i < 5 && after === before; ++i) {
        await page.click('#Command1');
        after = await page.evaluate(() => JSON.stringify(drill.problem()));
    }
    return { before, after, answer: await page.$eval('#answerText', (e) => e.textContent) };
}

describe('the site folder', () => {
    test('holds the one file\'s page with only what a served app needs added, and its worker keeps every file', async () => {
        const single = readFileSync(pageFile, 'utf8');
        const site = readFileSync(join(siteDir, 'index.html'), 'utf8');
        const page = await browser.newPage();
        const parts = await page.evaluate((texts) => texts.map((text) => {
            const doc = new DOMParser().parseFromString(text, 'text/html');
            const policyTag = doc.querySelector('meta[http-equiv="Content-Security-Policy"]');
            const policy = Object.fromEntries(policyTag.content.split(';').map((d) => d.trim().split(/\s+/))
                .map(([name, ...sources]) => [name, sources]));
            policyTag.remove();
            return {
                policy,
                head: [...doc.head.children].map((e) => e.outerHTML),
                body: doc.body.outerHTML,
                manifest: doc.querySelector('link[rel="manifest"]')?.getAttribute('href'),
                touchIcon: doc.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
            };
        }), [single, site]);
        await page.close();
        const [one, served] = parts;
        assert.equal(served.body, one.body, 'the same page, script and all');
        assert.ok(site.endsWith(`</html><!-- pythagoras-drill-build ${buildOf(siteDir)} -->\n`),
            'the page ends with its build\'s name, which a page cut short lacks');
        // What the head gains: the build's name, the manifest, the iPad's icon, the worker's start.
        const added = served.head.filter((e) => !one.head.includes(e));
        assert.deepEqual(one.head.filter((e) => !served.head.includes(e)), [], 'nothing of the page\'s head is lost');
        assert.equal(added.length, 4, added.join('\n'));
        assert.match(added[0], /^<meta name="pythagoras-drill-build" content="[0-9a-f]{16}">$/);
        assert.equal(served.manifest, 'manifest.webmanifest');
        assert.match(served.touchIcon, /^icons\/icon-180\.png$/);
        assert.match(added[3], /^<script>[^]*serviceWorker\.register\('\.\/sw\.js'/);
        // The policy: the one file's, with the site itself let in for the worker, manifest and icons.
        const self = ["'self'"];
        assert.deepEqual(served.policy, {
            ...one.policy,
            'img-src': [...one.policy['img-src'], ...self],
            'worker-src': self, 'child-src': self, 'manifest-src': self, 'frame-src': ["'none'"],
        });
        assert.deepEqual(served.policy['default-src'], ["'none'"]);
        assert.equal(one.policy['worker-src'], undefined, 'the one file lets no worker in');

        // The worker keeps every file of the folder but itself, the page first, each with its
        // size and hash.
        const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
        const list = JSON.parse(worker.match(/^const files = (\[.*\]);$/m)[1]);
        for (const { file, size, sha256 } of list) {
            const bytes = readFileSync(join(siteDir, file));
            assert.deepEqual([size, sha256], [bytes.length, createHash('sha256').update(bytes).digest('hex')], file);
        }
        const files = list.map(({ file }) => file);
        const inFolder = readdirSync(siteDir, { recursive: true, withFileTypes: true }).filter((e) => e.isFile())
            .map((e) => join(e.parentPath ?? e.path, e.name).slice(siteDir.length + 1)).filter((f) => f !== 'sw.js');
        assert.equal(files[0], 'index.html');
        assert.deepEqual([...files].sort(), inFolder.sort());
        assert.ok(worker.includes(`const build = '${buildOf(siteDir)}';`), 'the worker names the build of its page');
    });

    test('a new build is a new worker; the same build made again is the same site', () => {
        const again = anotherBuild('again');
        // The same page made into a site twice gives the same files.
        const same = join(scratch, 'same');
        execFileSync(process.execPath, ['web/site/make-site.mjs', pageFile, iconDir, same], { stdio: 'pipe' });
        for (const file of ['index.html', 'sw.js', 'manifest.webmanifest'])
            assert.ok(readFileSync(join(same, file)).equals(readFileSync(join(siteDir, file))), `${file} made again is the same`);
        assert.notEqual(buildOf(again), buildOf(siteDir));
        assert.notEqual(readFileSync(join(again, 'sw.js'), 'utf8'), readFileSync(join(siteDir, 'sw.js'), 'utf8'));
    });
});

describe('the site served', () => {
    test('installs as an app: its manifest parsed, its icons the desktop\'s, its worker active', async () => {
        const server = await siteServer();
        const { page, errors } = await openSite(`${server.origin}/`);
        const cdp = await page.createCDPSession();
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        assert.equal(manifest.url, `${server.origin}/manifest.webmanifest`);
        const data = JSON.parse(manifest.data);
        assert.equal(data.name, '三平方の定理のドリル作成');
        assert.equal(data.lang, 'ja');
        assert.equal(data.display, 'standalone');
        assert.equal(new URL(data.start_url, manifest.url).href, `${server.origin}/`);
        assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [],
            'Chrome would offer to install it');
        // Each icon is the desktop's icon, drawn at its size: its ground and its title strip.
        const icons = await page.evaluate(async (list) => Promise.all(list.map(async ({ src, sizes }) => {
            // As the browser takes it: the page's policy lets it load images, not fetch them.
            const image = new Image();
            image.src = src;
            await image.decode();
            const canvas = new OffscreenCanvas(image.width, image.height);
            const ctx = canvas.getContext('2d');
            ctx.drawImage(image, 0, 0);
            const at = (x, y) => Array.from(ctx.getImageData(Math.floor(x * image.width / 32), Math.floor(y * image.height / 32), 1, 1).data);
            return { sizes, size: `${image.width}x${image.height}`, ground: at(0.5, 0.5), title: at(16, 4.5), page: at(10, 11.5) };
        })), data.icons);
        assert.ok(icons.some((icon) => icon.sizes === '512x512') && icons.some((icon) => icon.sizes === '192x192'));
        for (const icon of icons) {
            assert.equal(icon.size, icon.sizes);
            assert.deepEqual([icon.ground, icon.title, icon.page], [[255, 176, 200, 255], [0, 40, 200, 255], [255, 248, 214, 255]]);
        }
        const registration = await page.evaluate(async () => {
            const r = await navigator.serviceWorker.ready;
            return { state: r.active.state, script: r.active.scriptURL, scope: r.scope };
        });
        assert.deepEqual(registration, { state: 'activated', script: `${server.origin}/sw.js`, scope: `${server.origin}/` });
        assert.deepEqual(errors, [], 'no error, no refusal of its security policy');
        await page.close();
        await server.stop();
    });

    // Each way a classroom's network fails the next start: the kept page answers, and works.
    for (const [name, cut] of [
        ['the server stopped', (server) => server.stop()],
        ['a network\'s log-in page answering every address', (server) => { server.state.answer = 'login'; }],
        ['the server failing (503)', (server) => { server.state.answer = 'error'; }],
        ['the server taking the request and never answering', (server) => { server.state.answer = 'silent'; }],
    ]) {
        // A start that waits on the network for ever fails here instead of holding the run.
        test(`with ${name}, a reload shows the kept page and 出題 works`, { timeout: 60000 }, async () => {
            const server = await siteServer();
            const { page, errors } = await openSite(`${server.origin}/`);
            await cut(server);
            const asked = server.state.requests.length;
            const { response, build } = await reload(page);
            assert.ok(response.fromServiceWorker(), 'the worker answered');
            assert.equal(build, buildOf(siteDir));
            if (name.startsWith('the server stopped'))
                assert.equal(server.state.requests.length, asked, 'nothing reached the server');
            const { before, after, answer } = await pressNew(page);
            assert.notEqual(after, before, '出題 makes a new problem');
            assert.match(answer, /^答え χ=/);
            // The picture and its download work without the network too.
            assert.ok((await page.evaluate(async () => (await drill.figurePng()).length)) > 100);
            assert.deepEqual(errors, []);
            await page.close();
            await server.stop();
        });
    }

    test('a new build served replaces the old one at the next reload, and is kept in its place', async () => {
        const next = anotherBuild('next');
        const server = await siteServer();
        const { page, errors } = await openSite(`${server.origin}/`);
        const cacheNames = () => page.evaluate(() => caches.keys());
        assert.ok((await cacheNames()).some((n) => n.endsWith(buildOf(siteDir))));

        server.state.folders = { '/': next };
        const { build } = await reload(page);
        assert.equal(build, buildOf(next), 'the server\'s new build shows at once');
        // Its worker takes over and the old build's copy goes.
        await page.waitForFunction(async (want) => {
            const names = await caches.keys();
            return names.length === 1 && names[0].endsWith(want);
        }, { timeout: 15000, polling: 100 }, buildOf(next));
        assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state), 'activated');

        await server.stop();
        const offline = await reload(page);
        assert.ok(offline.response.fromServiceWorker());
        assert.equal(offline.build, buildOf(next), 'offline, the new build starts');
        const { before, after } = await pressNew(page);
        assert.notEqual(after, before);
        assert.deepEqual(errors, []);
        await page.close();
    });

    // What a server may answer for the page while a new build is put up, or through a
    // network in the way: each would have become the copy kept for use without a network.
    const third = (bytes) => bytes.subarray(0, Math.floor(bytes.length / 3));
    const badPages = [
        ['a third of the page (a copy still being made)', (response, folder) => {
            response.writeHead(200, { 'Content-Type': types['.html'] });
            response.end(third(readFileSync(join(folder, 'index.html'))));
        }],
        ['the old build\'s page', (response) => {
            response.writeHead(200, { 'Content-Type': types['.html'] });
            response.end(readFileSync(join(siteDir, 'index.html')));
        }],
        ['a 302 to a log-in page', (response) => {
            response.writeHead(302, { Location: '/login.html' });
            response.end();
        }],
    ];
    for (const [name, answer] of badPages) {
        test(`a new build whose page comes as ${name} is not kept: the good build stays, offline too`, { timeout: 60000 }, async () => {
            const next = anotherBuild(`refused-${badPages.findIndex(([n]) => n === name)}`);
            const server = await siteServer();
            const { page, errors } = await openSite(`${server.origin}/`);
            const before = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL);

            server.state.folders = { '/': next };
            server.state.page = answer;
            const asked = server.state.requests.length;
            const online = await reload(page);
            assert.equal(online.build, buildOf(siteDir), 'what shows is a whole page of a build');
            // The new worker is fetched, tries its files, and is given up.
            await page.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                await registration.update().catch(() => {});
            });
            await page.waitForFunction(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                return registration.installing === null && registration.waiting === null;
            }, { timeout: 15000, polling: 100 });
            const tried = server.state.requests.slice(asked);
            assert.ok(tried.includes('/sw.js') && tried.includes('/index.html'), `the new build was tried: ${tried}`);
            assert.deepEqual(await page.evaluate(() => caches.keys()),
                [`pythagoras-drill ${server.origin}/ ${buildOf(siteDir)}`], 'only the good build is kept');
            assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL), before);

            await server.stop();
            const offline = await reload(page);
            assert.ok(offline.response.fromServiceWorker());
            assert.equal(offline.build, buildOf(siteDir), 'offline, the good build starts');
            const { before: problem, after: next_ } = await pressNew(page);
            assert.notEqual(next_, problem, '出題 makes a new problem');
            assert.deepEqual(errors, []);
            await page.close();
        });
    }

    // Online, a page that comes cut short is never shown: the kept page answers instead.
    for (const [name, answer] of [
        ['a third of the page', (response, folder) => {
            response.writeHead(200, { 'Content-Type': types['.html'] });
            response.end(third(readFileSync(join(folder, 'index.html'))));
        }],
        ['the connection lost after a third of the page', (response, folder) => {
            const bytes = readFileSync(join(folder, 'index.html'));
            response.writeHead(200, { 'Content-Type': types['.html'], 'Content-Length': bytes.length });
            response.write(third(bytes), () => response.destroy());
        }],
    ]) {
        test(`online, ${name} is not shown: the kept page is`, { timeout: 60000 }, async () => {
            const server = await siteServer();
            const { page, errors } = await openSite(`${server.origin}/`);
            server.state.page = answer;
            const { response, build } = await reload(page);
            assert.ok(response.fromServiceWorker());
            assert.equal(build, buildOf(siteDir));
            assert.ok(await page.evaluate(() => document.documentElement.outerHTML.includes('</body>')), 'the page is whole');
            const { before, after } = await pressNew(page);
            assert.notEqual(after, before, '出題 makes a new problem');
            assert.deepEqual(errors, []);
            await page.close();
            await server.stop();
        });
    }

    test('two copies on one server, in two folders, each keep their own build', async () => {
        const next = anotherBuild('second');
        const server = await siteServer({ '/one/': siteDir, '/two/': siteDir });
        const one = await openSite(`${server.origin}/one/`);
        const two = await openSite(`${server.origin}/two/`);
        server.state.folders = { '/one/': siteDir, '/two/': next };
        assert.equal((await reload(two.page)).build, buildOf(next));
        await two.page.waitForFunction(async (origin, want) => {
            const names = await caches.keys();
            return names.some((n) => n.includes(`${origin}/two/`) && n.endsWith(want))
                && !names.some((n) => n.includes(`${origin}/two/`) && !n.endsWith(want));
        }, { timeout: 15000, polling: 100 }, server.origin, buildOf(next));
        await server.stop();
        assert.equal((await reload(one.page)).build, buildOf(siteDir), 'the first folder\'s copy is still there');
        assert.equal((await reload(two.page)).build, buildOf(next));
        assert.deepEqual([...one.errors, ...two.errors], []);
        await one.page.close();
        await two.page.close();
    });
});

// Runs before the page: records each ClipboardItem and write, and holds the write to Safari's
// rule, which refuses it unless it comes inside the press itself (the event still being
// dispatched), not after the page has waited for something.
function safariClipboard() {
    window.copies = [];
    const Item = window.ClipboardItem;
    window.ClipboardItem = class extends Item {
        constructor(items, options) {
            super(items, options);
            const values = Object.values(items);
            const entry = { types: Object.keys(items), promises: values.every((v) => v instanceof Promise), pending: null };
            // Still unsettled when given: the picture is made after the write has begun.
            Promise.race([...values, Promise.resolve('pending')]).then((first) => { entry.pending = first === 'pending'; });
            window.copies.push(entry);
        }
    };
    let pressed = null;
    for (const type of ['click', 'keydown'])
        window.addEventListener(type, (event) => { pressed = event; }, true);
    const write = navigator.clipboard.write.bind(navigator.clipboard);
    navigator.clipboard.write = (items) => {
        const inside = pressed !== null && window.event === pressed && pressed.isTrusted;
        window.copies.push({ write: true, inside, event: window.event?.type ?? null });
        return inside ? write(items) : Promise.reject(new DOMException('not inside the press', 'NotAllowedError'));
    };
}

// The figure's pixels on the page against a PNG's, in the page.
function figureAgainst(pngBytes) {
    return (async () => {
        const image = await createImageBitmap(new Blob([new Uint8Array(pngBytes)], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(image.width, image.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(image, 0, 0);
        const got = ctx.getImageData(0, 0, image.width, image.height).data;
        const figure = drill.figureLayers(1).whole;
        const want = figure.getContext('2d').getImageData(0, 0, figure.width, figure.height).data;
        let differing = 0, ink = 0;
        for (let i = 0; i < want.length; ++i) {
            differing += got[i] !== want[i] ? 1 : 0;
            ink += want[i] < 255 ? 1 : 0;
        }
        return { width: image.width, height: image.height, differing, ink };
    })();
}

describe('コピー on the site', () => {
    for (const [name, press] of [
        ['a tap on コピー', (page) => page.click('#Command2')],
        ['Ctrl+C', async (page) => {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyC');
            await page.keyboard.up('Control');
        }],
    ]) {
        test(`${name} hands the clipboard a promise of the PNG inside the press, as Safari wants`, async () => {
            const server = await siteServer();
            const cdp = await browser.target().createCDPSession();
            for (const permission of ['clipboard-read', 'clipboard-write'])
                await cdp.send('Browser.setPermission', { permission: { name: permission }, setting: 'granted', origin: server.origin });
            const page = await browser.newPage();
            await page.evaluateOnNewDocument(safariClipboard);
            await load(page, () => page.goto(`${server.origin}/`, { waitUntil: 'load' }));
            await press(page);
            await page.waitForFunction(() => document.getElementById('copyStatus').textContent !== '');
            assert.equal(await page.$eval('#copyStatus', (e) => e.textContent), '図をコピーしました。ワープロソフトに貼り付けられます。');
            const copies = await page.evaluate(() => window.copies);
            assert.deepEqual(copies, [
                { types: ['image/png'], promises: true, pending: true },
                { write: true, inside: true, event: name === 'Ctrl+C' ? 'keydown' : 'click' },
            ]);
            const pasted = await page.evaluate(async () => {
                const items = await navigator.clipboard.read();
                return Array.from(new Uint8Array(await (await items[0].getType('image/png')).arrayBuffer()));
            });
            const against = await page.evaluate(figureAgainst, pasted);
            assert.deepEqual(against, { ...against, width: 120, height: 120, differing: 0 });
            assert.ok(against.ink > 0);
            await page.close();
            await cdp.detach();
            await server.stop();
        });
    }

    // Where the copy is refused, the same figure is saved as a file instead. (A permission set
    // through the browser's session lasts while that session does.)
    for (const [name, refuse] of [
        ['the browser denies the clipboard', (cdp, page, origin) =>
            cdp.send('Browser.setPermission', { permission: { name: 'clipboard-write' }, setting: 'denied', origin })],
        ['the browser has no ClipboardItem', (cdp, page) => page.evaluateOnNewDocument(() => { delete window.ClipboardItem; })],
    ]) {
        test(`when ${name}, 「画像を保存」 appears and saves the figure as a PNG`, async () => {
            const server = await siteServer();
            const page = await browser.newPage();
            const cdp = await browser.target().createCDPSession();
            await refuse(cdp, page, server.origin);
            await load(page, () => page.goto(`${server.origin}/`, { waitUntil: 'load' }));
            const downloads = mkdtempSync(join(scratch, 'downloads-'));
            await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
            const saved = new Promise((done) => {
                let suggested = null;
                cdp.on('Browser.downloadWillBegin', (event) => { suggested = event.suggestedFilename; });
                cdp.on('Browser.downloadProgress', (event) => {
                    if (event.state === 'completed')
                        done(suggested);
                });
            });
            assert.equal(await page.$eval('#saveImage', (e) => e.hidden), true, 'no download before a copy is refused');
            await page.click('#Command2');
            await page.waitForFunction(() => !document.getElementById('saveImage').hidden);
            assert.equal(await page.$eval('#copyStatus', (e) => e.textContent),
                'このブラウザーでは図をクリップボードにコピーできません。「画像を保存」で保存してから挿入してください。');
            assert.equal(await page.$eval('#saveImage', (e) => e.textContent), '画像を保存');
            await page.click('#saveImage');
            const file = await saved;
            assert.equal(file, '三平方の定理_図.png');
            const png = readFileSync(join(downloads, file));
            const chunks = pngChunks(png);
            const phys = chunks.find((c) => c.type === 'pHYs');
            assert.deepEqual([phys.data.readUInt32BE(0), phys.data.readUInt32BE(4), phys.data[8]], [3780, 3780, 1]);
            const against = await page.evaluate(figureAgainst, Array.from(png));
            assert.deepEqual(against, { ...against, width: 120, height: 120, differing: 0 });
            assert.ok(against.ink > 0);
            await cdp.send('Browser.setDownloadBehavior', { behavior: 'default' });
            await cdp.detach();
            await page.close();
            await server.stop();
        });
    }
});

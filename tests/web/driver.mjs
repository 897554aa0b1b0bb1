// The one interface the page's browser tests drive a browser through, in each of the three
// engines DRILL_BROWSER names: chromium (the default) and firefox through puppeteer-core
// (tests/web/browser.mjs), webkit through WebKitWebDriver and MiniBrowser on the X server in
// DISPLAY (tests/web/webdriver.mjs). A test file starts the engine once and opens pages on it:
//
//   const browser = await start();
//   const page = await browser.open({ width, height, ratio, touch, hash, clipboard });
//   page.evaluate(fn, ...args)          fn run in the page, its result (a promise waited for)
//   page.read(selector, fn, ...args)    fn(the first element that matches, ...args) in the page
//   page.readAll(selector, fn, ...args) fn(every element that matches, ...args) in the page
//   page.waitFor(fn, ...args)           until fn gives a true value in the page (30 s at most)
//   page.press(key, held)               one key ('Enter', 'a', 'ArrowLeft', ' ', ...), held keys
//                                       ('Control', 'Shift') down around it
//   page.type(text)                     each character pressed on the keyboard
//   page.click(selector) / tap(selector) / longPress(selector) / clickAt(x, y) / tapAt(x, y)
//   page.setClipboard(text)             the text put on the clipboard by the page
//   page.paste(text)                    the same, then Ctrl+V
//   page.select(selector, value)        a select's value set, its input and change events
//                                       fired, as puppeteer's select does in every engine
//   page.accessibility()                the accessibility tree's nodes ({ role, name,
//                                       description }), where the engine gives it
//   page.back() / forward()             the browser's own back and forward
//   page.reload()                       the page loaded again, and ready
//   page.requests()                     the addresses the page has asked for since it opened
//   page.resize(width, height)          the screen turned or resized, its ratio kept
//   page.screenshot(file)               the screen as a PNG file
//   page.pdf(file, paper)               the page printed to a PDF file
//   page.errors()                       the page's uncaught errors and console errors so far
//   page.close()
//   page.engine, page.ratio, page.touch what the page was opened as, in this engine
//
// What an engine cannot do, and what is done instead, is said here and nowhere else:
// - Touch screens are CDP's touch emulation, in Chromium alone. Firefox's BiDi emulates none:
//   there a page opened with touch is the same screen with a mouse, and a tap or a long press
//   goes in as BiDi's touch pointer. WebKit's pages are driven with a mouse: there a tap is a
//   click, and a long press the right click the page answers as it answers a long press.
// - WebKitWebDriver sets no device pixel ratio: WebKit's pages have the X server's ratio of 1
//   (page.ratio says which a page got), and MiniBrowser's window cannot be made narrower than
//   its toolbar: a screen smaller than the window is a frame of that size at the top left of a
//   page of the driver's own server, and the commands go into the frame.
// - Chromium's pages are offline; Firefox's BiDi has no offline mode: there the page's requests
//   are listed as puppeteer sees them, as in Chromium. WebKitWebDriver sees none: WebKit's list is
//   the page's own record of the resources it fetched (its Resource Timing entries).
// - WebKitWebDriver passes on no console messages: a hook set in the page as it opens keeps its
//   uncaught errors and rejections (an error before the hook is set is not seen).
// - WebKit lets a page write the clipboard only inside a click: the driver adds a button of its
//   own for a moment and clicks it. Chromium's pages get the clipboard's permissions for
//   file:// in a browser context of their own; Firefox's test profile lets the page at it
//   without the prompt a user would answer. GTK's clipboard holds a text only up to its first
//   NUL: in WebKit a text with a NUL is pasted as the paste event the browser fires, the text in
//   its clipboardData. Chromium's headless keyboard runs the editing command a real Ctrl+V runs
//   only when told to.
// - A framed screen's screenshot in WebKit is the window's, the frame at its top left.
// - WebKitWebDriver has no print command: WebKitGTK's own print operation prints, in a view of
//   its own (tests/web/webkit_print.py), the page's document as it stands, its scripts left out
//   (the page prints its sheets from the document: nothing of its own runs when it is printed),
//   on the paper its @page asks for. Chromium and Firefox print the page itself.
// - Only Chromium's CDP reads the accessibility tree (page.accessibility() is null elsewhere):
//   there the tests read the elements' roles and ARIA attributes, as they do everywhere.
// - Firefox's BiDi has no "Space" key name: the space bar is pressed as " " in every engine.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import { promisify } from 'node:util';
import { launch, newContext, openPage, pageFile, pageUrl } from './browser.mjs';
import { Keys, startWebKit } from './webdriver.mjs';

export const engine = process.env.DRILL_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine))
    throw new Error(`DRILL_BROWSER=${engine}: the engines are chromium, firefox and webkit`);

export const timeout = 30000;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Starts the engine: `open` opens pages on it, `close` ends it.
export function start() {
    return engine === 'webkit' ? WebKitBrowser.start() : PuppeteerBrowser.start();
}

class PuppeteerBrowser {
    static async start() {
        return new PuppeteerBrowser(await launch());
    }

    constructor(browser) {
        this.browser = browser;
    }

    async open({ width = 1024, height = 768, ratio = 1, touch = false, hash = '', clipboard = false } = {}) {
        const chromium = engine === 'chromium';
        let context = null;
        if (clipboard && chromium) {
            context = await newContext(this.browser);
            await context.overridePermissions('file://', ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        }
        const { page, errors, requests } = await openPage(context ?? this.browser, { width, height, ratio, hash });
        const emulated = touch && chromium;
        if (emulated) {
            // A change to touch loads the page again.
            await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
            await page.waitForFunction((w) => innerWidth === w && document.documentElement.dataset.ready === '1',
                { timeout }, width);
            assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true, 'a touch screen');
        }
        return new PuppeteerPage(page, errors, requests, context, { ratio, touch: emulated });
    }

    close() {
        return this.browser.close();
    }
}

class PuppeteerPage {
    constructor(page, errors, requests, context, { ratio, touch }) {
        this.page = page;
        this.seen = errors;
        this.asked = requests;
        this.context = context;
        this.engine = engine;
        this.ratio = ratio;
        this.touch = touch;
    }

    evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
    read(selector, fn, ...args) { return this.page.$eval(selector, fn, ...args); }
    readAll(selector, fn, ...args) { return this.page.$$eval(selector, fn, ...args); }
    async waitFor(fn, ...args) {
        return (await this.page.waitForFunction(fn, { timeout }, ...args)).jsonValue();
    }

    async press(key, held = []) {
        for (const k of held)
            await this.page.keyboard.down(k);
        // Chromium's headless keyboard runs the editing command only when told to.
        const paste = engine === 'chromium' && key.toLowerCase() === 'v' && held.includes('Control');
        await this.page.keyboard.press(key, paste ? { commands: ['paste'] } : {});
        for (const k of [...held].reverse())
            await this.page.keyboard.up(k);
    }

    type(text) { return this.page.keyboard.type(text); }
    click(selector) { return this.page.click(selector); }
    async select(selector, value) { await this.page.select(selector, value); }
    clickAt(x, y) { return this.page.mouse.click(x, y); }

    async centre(selector) {
        const box = await (await this.page.$(selector)).boundingBox();
        return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
    }

    // Firefox's touch input through BiDi's own actions.
    touchActions(x, y, held) {
        return this.page.mainFrame().browsingContext.performActions([{
            type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
            actions: [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
                ...(held ? [{ type: 'pause', duration: held }] : []), { type: 'pointerUp', button: 0 }],
        }]);
    }

    async tapAt(x, y) {
        if (engine === 'chromium') {
            if (this.touch)
                await this.page.touchscreen.tap(x, y);
            else
                await this.page.mouse.click(x, y);
            return;
        }
        await this.touchActions(x, y, 0);
    }

    async tap(selector) {
        if (engine === 'chromium' && this.touch) {
            await (await this.page.$(selector)).tap();
            return;
        }
        if (engine === 'chromium') {
            await this.page.click(selector);
            return;
        }
        await this.tapAt(...await this.centre(selector));
    }

    async longPress(selector) {
        const [x, y] = await this.centre(selector);
        if (engine === 'chromium') {
            await this.page.touchscreen.touchStart(x, y);
            await sleep(800);
            await this.page.touchscreen.touchEnd();
            return;
        }
        await this.touchActions(x, y, 800);
    }

    setClipboard(text) { return this.page.evaluate((t) => navigator.clipboard.writeText(t), text); }

    async paste(text) {
        await this.setClipboard(text);
        await this.press('v', ['Control']);
    }

    async accessibility() {
        if (engine !== 'chromium')
            return null;
        const client = await this.page.createCDPSession();
        try {
            return (await client.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored)
                .map((n) => ({ role: n.role?.value ?? '', name: n.name?.value ?? '', description: n.description?.value ?? '' }));
        } finally {
            await client.detach();
        }
    }

    back() { return this.page.goBack(); }
    forward() { return this.page.goForward(); }

    async reload() {
        await this.page.reload({ waitUntil: 'load' });
        await this.page.waitForFunction(() => document.documentElement.dataset.ready === '1', { timeout });
    }

    async requests() { return [...this.asked]; }

    async resize(width, height) {
        await this.page.setViewport({ width, height, deviceScaleFactor: this.ratio, hasTouch: this.touch, isMobile: this.touch });
        await this.page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, { timeout }, width, height);
    }

    screenshot(file) { return this.page.screenshot({ path: file }); }

    async pdf(file, paper) {
        writeFileSync(file, await this.page.pdf({ ...(paper ? { format: paper } : {}), preferCSSPageSize: !paper,
            printBackground: true }));
    }

    async errors() { return [...this.seen]; }

    async close() {
        await this.page.close();
        await this.context?.close();
    }
}

// WebKitGTK's paper names for the papers the tests print on.
const gtkPaper = { a4: 'iso_a4', letter: 'na_letter', a3: 'iso_a3', b4: 'jis_b4', b5: 'jis_b5' };
const printer = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, 'webkit_print.py');

// The window MiniBrowser is kept at; a page opened smaller is a frame in it.
const least = { width: 1024, height: 768 };

class WebKitBrowser {
    static async start() {
        if (!existsSync(pageFile))
            throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
        // The page, and a page of a screen's size holding it in a frame at the top left.
        const server = createServer((request, response) => {
            const url = new URL(request.url, 'http://127.0.0.1');
            if (url.pathname === '/pythagoras-drill.html') {
                response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
                response.end(readFileSync(pageFile));
            } else if (url.pathname === '/frame.html') {
                const width = Number(url.searchParams.get('width')), height = Number(url.searchParams.get('height'));
                response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
                response.end(`<!doctype html><html><body style="margin:0">
<iframe id="screen" src="/pythagoras-drill.html${url.searchParams.get('hash') ?? ''}" style="border:0;display:block;width:${width}px;height:${height}px"></iframe>
</body></html>`);
            } else {
                response.writeHead(404);
                response.end();
            }
        });
        await new Promise((done) => server.listen(0, '127.0.0.1', done));
        const session = await startWebKit();
        return new WebKitBrowser(session, server, `http://127.0.0.1:${server.address().port}`);
    }

    constructor(session, server, base) {
        this.session = session;
        this.server = server;
        this.base = base;
        this.page = null;
    }

    // One page at a time: MiniBrowser's one window. A page opened while another is open
    // replaces it.
    async open({ width = 1024, height = 768, hash = '' } = {}) {
        // A MiniBrowser whose page's process died has ended its session with it: the test that
        // was using it has failed, and the next page opens in a MiniBrowser of its own.
        const lost = await this.session.command('GET', '/url').then(() => false, (error) => error.error === 'invalid session id');
        if (lost) {
            await this.session.quit();
            this.session = await startWebKit();
        }
        const wk = this.session;
        const framed = width < least.width || height < least.height;
        await wk.command('POST', '/frame', { id: null }).catch(() => {});
        await wk.setViewport(framed ? Math.max(least.width, width + 20) : width,
            framed ? Math.max(least.height, height + 20) : height);
        await wk.navigate('about:blank');
        if (framed) {
            await wk.navigate(`${this.base}/frame.html?width=${width}&height=${height}&hash=${encodeURIComponent(hash)}`);
            await wk.command('POST', '/frame', { id: 0 });
        } else {
            await wk.navigate(pageUrl + hash);
        }
        const page = new WebKitPage(wk, framed, { width, height });
        await page.settle();
        assert.deepEqual(await wk.run(() => [innerWidth, innerHeight]), [width, height], 'the screen\'s size');
        this.page = page;
        return page;
    }

    async close() {
        await this.session.quit();
        this.server.close();
    }
}

// WebDriver's key values for the keys that are not characters.
const webdriverKey = (key) => Keys[key] ?? key;

class WebKitPage {
    constructor(session, framed, size) {
        this.wk = session;
        this.framed = framed;
        this.size = size;
        this.engine = engine;
        this.ratio = 1;
        this.touch = false;
    }

    // Waits for the page to say it is ready, and sets the hook that keeps its errors.
    async settle() {
        await this.wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page is ready', timeout });
        await this.wk.run(() => {
            if (window.seenErrors)
                return;
            window.seenErrors = [];
            addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
            addEventListener('unhandledrejection', (event) => window.seenErrors.push(String(event.reason)));
        });
    }

    evaluate(fn, ...args) { return this.wk.run(fn, ...args); }

    read(selector, fn, ...args) {
        return this.wk.run(`const element = document.querySelector(arguments[0]);
            if (!element) throw new Error('no element ' + arguments[0]);
            return (${fn}).apply(null, [element, ...[...arguments].slice(1)]);`, selector, ...args);
    }

    readAll(selector, fn, ...args) {
        return this.wk.run(`return (${fn}).apply(null, [[...document.querySelectorAll(arguments[0])], ...[...arguments].slice(1)]);`,
            selector, ...args);
    }

    waitFor(fn, ...args) { return this.wk.waitFor(fn, { args, timeout }); }

    press(key, held = []) { return this.wk.press([webdriverKey(key)], held.map(webdriverKey)); }
    type(text) { return this.wk.press([...text]); }
    click(selector) { return this.wk.click(selector); }

    // As puppeteer's select makes the choice: the value set in the page, its events fired.
    select(selector, value) {
        return this.read(selector, (e, v) => {
            e.value = v;
            e.dispatchEvent(new Event('input', { bubbles: true }));
            e.dispatchEvent(new Event('change', { bubbles: true }));
        }, value);
    }
    clickAt(x, y) { return this.wk.tap(x, y); }
    tapAt(x, y) { return this.wk.tap(x, y); }
    tap(selector) { return this.wk.click(selector); }

    async centre(selector) {
        const r = await this.read(selector, (e) => e.getBoundingClientRect().toJSON());
        return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
    }

    async longPress(selector) {
        const [x, y] = await this.centre(selector);
        await this.wk.pointer([{ type: 'pointerMove', x, y, origin: 'viewport' },
            { type: 'pointerDown', button: 2 }, { type: 'pointerUp', button: 2 }]);
    }

    async setClipboard(text) {
        await this.wk.run((t) => {
            const copier = document.createElement('button');
            copier.id = 'driverCopier';
            copier.textContent = 'copy';
            copier.style = 'position: fixed; left: 0; top: 0; z-index: 2147483647; width: 8px; height: 8px; padding: 0';
            // Back to the field that had the focus, the copy done.
            const focused = document.activeElement;
            copier.addEventListener('pointerdown', (event) => event.preventDefault());
            copier.onclick = () => navigator.clipboard.writeText(t).then(() => {
                copier.remove();
                focused?.focus({ preventScroll: true });
                document.documentElement.dataset.driverCopied = '1';
            });
            document.body.append(copier);
        }, text);
        await this.wk.click('#driverCopier');
        await this.wk.waitFor(() => document.documentElement.dataset.driverCopied === '1', { what: 'the clipboard written', timeout });
        await this.wk.run(() => { delete document.documentElement.dataset.driverCopied; });
    }

    async paste(text) {
        if (text.includes('\0')) {
            // GTK's clipboard holds text up to its first NUL.
            await this.wk.run((t) => {
                const data = new DataTransfer();
                data.setData('text/plain', t);
                document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
            }, text);
            return;
        }
        await this.setClipboard(text);
        await this.press('v', ['Control']);
    }

    async accessibility() { return null; }

    // WebDriver's back and forward are the top level's: a framed page's own entries are in it.
    async back() {
        await this.wk.command('POST', '/back', {});
        await this.reenter();
    }

    async forward() {
        await this.wk.command('POST', '/forward', {});
        await this.reenter();
    }

    async reload() {
        if (this.framed)
            await this.evaluate(() => { location.reload(); });
        else
            await this.wk.reload();
        await this.reenter();
        await this.settle();
    }

    requests() {
        return this.wk.run(() => performance.getEntriesByType('resource').map((entry) => entry.name));
    }

    async reenter() {
        if (this.framed) {
            await this.wk.command('POST', '/frame', { id: null });
            await this.wk.command('POST', '/frame', { id: 0 });
        }
    }

    async resize(width, height) {
        if (this.framed) {
            await this.wk.command('POST', '/frame/parent', {});
            await this.wk.setViewport(Math.max(least.width, width + 20), Math.max(least.height, height + 20));
            await this.wk.run((w, h) => Object.assign(document.getElementById('screen').style, { width: `${w}px`, height: `${h}px` }),
                width, height);
            await this.wk.command('POST', '/frame', { id: 0 });
        } else {
            await this.wk.setViewport(width, height);
        }
        this.size = { width, height };
        await this.wk.waitFor((w, h) => innerWidth === w && innerHeight === h, { args: [width, height], timeout });
    }

    // A framed screen's picture is the window's, the frame at its top left: WebKitWebDriver's
    // picture of the frame element alone comes with its top blacked out.
    async screenshot(file) {
        if (!this.framed) {
            writeFileSync(file, await this.wk.screenshot());
            return;
        }
        await this.wk.command('POST', '/frame/parent', {});
        try {
            writeFileSync(file, await this.wk.screenshot());
        } finally {
            await this.wk.command('POST', '/frame', { id: 0 });
        }
    }

    async pdf(file, paper) {
        const { html, asked } = await this.evaluate(() => {
            const copy = document.documentElement.cloneNode(true);
            for (const script of copy.querySelectorAll('script'))
                script.remove();
            const rule = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules])
                .find((r) => r instanceof CSSPageRule);
            return { html: `<!doctype html>\n${copy.outerHTML}`, asked: rule?.style.getPropertyValue('size') ?? '' };
        });
        const document = `${file}.html`;
        writeFileSync(document, html);
        try {
            const name = (paper ?? asked.split(' ')[0] ?? 'a4').toLowerCase();
            const { stdout } = await promisify(execFile)('/usr/bin/python3', [printer, `file://${resolve(document)}`, file, gtkPaper[name] ?? name],
                { encoding: 'utf8', timeout: 90000 });
            const said = JSON.parse(stdout.trim().split('\n').at(-1));
            assert.equal(said.error, undefined, 'WebKit printed the page');
        } finally {
            rmSync(document, { force: true });
        }
    }

    errors() { return this.wk.run(() => window.seenErrors ?? []); }

    async close() {
        await this.wk.navigate('about:blank').catch(() => {});
    }
}

// The page in Debian's Chromium or Firefox ESR, headless, opened from file:// (with the network
// off in Chromium) and over http://127.0.0.1.
// Run: [DRILL_BROWSER=firefox] node --test tests/web/page_test.mjs (after scripts/build-web.sh).
// Firefox is driven over WebDriver BiDi, which has no CDP session: where a test reads what only
// CDP gives (the accessibility tree, the clipboard's permissions, touch), Firefox's run reads the
// same thing another way, said at the test.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, engine, launch, newContext, openPage, pageFile } from './browser.mjs';
import { assertPlacementsBesideTheDesktop, everyFigure, expectedSpoken, figuresInAll, labelFaults, placements } from './figures.mjs';
import { headerFacts } from './headers.mjs';
import { pageColours, pageSizes, rasterImages, sheetCells, squareOf } from './pdf.mjs';
import { pngChunks } from './png.mjs';
import { desktopProgram } from './desktop.mjs';

// The desktop program, for its sheets: DRILL_DESKTOP, or the one scripts/test-web.sh builds, or
// the native build's. Without it the tests that need it fail.
const stated = headerFacts();
const scratch = mkdtempSync(join(tmpdir(), 'drill-web-test-'));

let browser;
before(async () => { browser = await launch(); });
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// Requests other than the page's own file; data: URIs are parts of the file itself.
const outside = (requests) => requests.filter((url) => !url.startsWith('data:') && !url.startsWith('blob:')
    && url.replace(/#.*/, '') !== `file://${pageFile}`);

const problemOf = (page) => page.evaluate(() => JSON.stringify(drill.problem()));
function pixelsOf(canvas) {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0, ink = 0;
    for (let i = 0; i < data.length; i += 4) {
        hash = (hash * 31 + data[i]) >>> 0;
        ink += data[i] < 255 ? 1 : 0;
    }
    return { hash, ink, width: canvas.width };
}
const figurePixels = (page) => page.$eval('#Picture1', pixelsOf);
// The problem and its figure read in one go: a press still on its way cannot come between them.
const shownNow = (page) => page.evaluate(`({ problem: JSON.stringify(drill.problem()),
    figure: (${pixelsOf})(document.getElementById('Picture1')) })`);

describe('the page opened from a file, offline', () => {
    test('shows a first problem at once and asks nothing of the network or of storage', async () => {
        const { page, requests, errors } = await openPage(browser);
        const figure = await figurePixels(page);
        assert.ok(figure.ink > 100, 'a figure is drawn on opening');
        assert.match(await page.evaluate(() => drill.answer()), /^χ=/);
        assert.deepEqual(outside(requests), []);
        assert.deepEqual(errors, []);
        assert.deepEqual(await browser.cookies(), []);
        const stored = await page.evaluate(async () => ({
            cookie: document.cookie,
            local: localStorage.length,
            session: sessionStorage.length,
            databases: (await indexedDB.databases()).length,
        }));
        assert.deepEqual(stored, { cookie: '', local: 0, session: 0, databases: 0 });
        // A press and a copy do not change that either.
        await page.click('#Command1');
        await page.click('#Command2');
        assert.deepEqual(outside(requests), []);
        await page.close();
    });

    test('served by a web server, asks it for nothing but itself', async () => {
        const asked = [];
        const server = createServer((request, response) => {
            asked.push(request.url);
            if (request.url === '/pythagoras-drill.html') {
                response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
                response.end(readFileSync(pageFile));
            } else {
                response.writeHead(404);
                response.end();
            }
        });
        await new Promise((done) => server.listen(0, '127.0.0.1', done));
        try {
            const page = await browser.newPage();
            const requests = [];
            page.on('request', (request) => requests.push(request.url()));
            await page.goto(`http://127.0.0.1:${server.address().port}/pythagoras-drill.html`, { waitUntil: 'networkidle0' });
            await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
            await page.click('#Command1');
            assert.deepEqual(asked, ['/pythagoras-drill.html']);
            assert.deepEqual(requests.filter((url) => !url.startsWith('data:')),
                [`http://127.0.0.1:${server.address().port}/pythagoras-drill.html`]);
            await page.close();
        } finally {
            server.close();
        }
    });

    test('sets its faces, text sizes and the options\' limits and defaults as the program states them', async () => {
        const { page } = await openPage(browser);
        const shown = await page.evaluate(() => {
            const style = (id) => getComputedStyle(document.getElementById(id));
            const count = document.getElementById('sheetCount');
            return {
                faces: getComputedStyle(document.body).fontFamily,
                instruction: style('Label2').fontSize,
                command: style('Command1').fontSize,
                count: [count.min, count.max, count.value],
                title: document.getElementById('sheetTitle').value,
            };
        });
        const faces = shown.faces.split(',').map((face) => face.trim().replace(/^"(.*)"$/, '$1'));
        assert.deepEqual(faces, [...stated.faces, 'sans-serif']);
        assert.equal(shown.instruction, `${stated.textPixels.instruction}px`);
        assert.equal(shown.command, `${stated.textPixels.figure}px`);
        const { fewestProblems, mostProblems, defaultProblems, defaultTitle } = stated.sheet;
        assert.deepEqual(shown.count, [fewestProblems, mostProblems, defaultProblems].map(String));
        assert.equal(shown.title, defaultTitle);
        await page.close();
    });

    test('names the problem for a screen reader and announces the answer', async () => {
        const { page } = await openPage(browser);
        // The figures named 図 with their descriptions, and the texts of the polite, atomic live
        // regions: in Chromium as it gives them to a screen reader (its accessibility tree,
        // through CDP); in Firefox, which BiDi gives no such tree, from the roles and ARIA
        // attributes of the elements shown.
        const client = chromium ? await page.createCDPSession() : null;
        const readout = async () => {
            if (!chromium) {
                return page.evaluate(() => {
                    const shown = (e) => e.checkVisibility({ visibilityProperty: false }) || e.classList.contains('unseen');
                    const figures = [...document.querySelectorAll('[role=img][aria-label="図"]')]
                        .filter((e) => e.getClientRects().length > 0 && shown(e))
                        .map((e) => document.getElementById(e.getAttribute('aria-describedby'))?.textContent);
                    const live = [...document.querySelectorAll('[aria-live=polite][aria-atomic=true]')]
                        .filter((e) => !e.closest('[hidden]'))
                        .map((e) => [...e.childNodes].filter((c) => c.nodeType === Node.TEXT_NODE
                            || c.getAttribute('aria-hidden') !== 'true').map((c) => c.textContent).join(''));
                    return { figures, live };
                });
            }
            const nodes = (await client.send('Accessibility.getFullAXTree')).nodes;
            const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
            const figures = nodes.filter((n) => !n.ignored && n.role?.value === 'image' && n.name?.value === '図')
                .map((n) => n.description?.value);
            const live = nodes.filter((n) => property(n, 'live') === 'polite' && property(n, 'atomic') === true)
                .map((n) => nodes.filter((c) => c.parentId === n.nodeId).map((c) => c.name?.value).join(''));
            return { figures, live };
        };
        for (let i = 0; i < 40; ++i) {
            const p = JSON.parse(await problemOf(page));
            const { figures, live } = await readout();
            assert.equal(figures.length, 1, 'one figure named 図');
            assert.equal(figures[0], expectedSpoken(p), JSON.stringify(p));
            const answer = '答え ' + (await page.evaluate(() => drill.answer())).replace('√', 'ルート');
            assert.ok(live.includes(answer), `the answer "${answer}" is in a live region: ${JSON.stringify(live)}`);
            await page.click('#Command1');
        }
        await page.close();
    });
});

describe('出題', () => {
    test('changes the problem, its figure and its answer', async () => {
        const { page } = await openPage(browser);
        const answers = new Set();
        let changes = 0;
        for (let i = 0; i < 20; ++i) {
            const before = await shownNow(page);
            answers.add(await page.evaluate(() => drill.answer()));
            await page.click('#Command1');
            const now = await shownNow(page);
            // Two kinds can ask the same of the same triangle (a 30-60-90 triangle's kind
            // leaves its layout and χ to the special kind): a new figure is owed where what
            // the figure shows changed.
            const shows = ({ problem }) => {
                const p = JSON.parse(problem);
                return JSON.stringify([p.layout, p.unknown, p.legA, p.legB]);
            };
            if (now.problem !== before.problem)
                ++changes;
            if (shows(now) !== shows(before))
                assert.notEqual(now.figure.hash, before.figure.hash, 'a new problem has a new figure');
        }
        assert.ok(changes >= 18, `${changes} of 20 presses gave a new problem`);
        assert.ok(answers.size >= 5, `${answers.size} different answers in 20 presses`);
        await page.close();
    });

    // The figure drawn in layers, the lines alone and each label alone, at the device's ratio:
    // no label's ink may share a pixel with a line's or another label's, or reach the edge.
    for (const ratio of [1, 2]) {
        test(`keeps every label clear of the lines over 200 presses (pixel ratio ${ratio})`, async () => {
            const { page } = await openPage(browser, { ratio });
            assert.deepEqual(await page.evaluate(labelFaults, Array(200).fill(null)), []);
            await page.close();
        });
    }
});

describe('every figure the program can draw', () => {
    // The page's own choice of face at two pixel ratios, then other Japanese faces a device may
    // have: a monospaced one, whose digits are wider still, and another proportional one.
    for (const [ratio, face] of [[1, null], [2, null], [1, 'IPAGothic'], [1, 'VL PGothic']]) {
        test(`keeps its labels clear of the lines, the edge and each other (${face ?? 'the page\'s face'}, pixel ratio ${ratio})`, async () => {
            const { page } = await openPage(browser, { ratio });
            if (face) {
                const found = await page.evaluate((f) => document.fonts.check(`12px "${f}"`)
                    && (() => {
                        const ctx = document.createElement('canvas').getContext('2d');
                        ctx.font = `12px "${f}", monospace`;
                        const own = ctx.measureText('0123456789χ').width;
                        ctx.font = '12px monospace';
                        return own !== ctx.measureText('0123456789χ').width;
                    })(), face);
                assert.ok(found, `the face ${face} is installed (scripts/install-deps.sh web)`);
                await page.evaluate((f) => drill.useFace(`"${f}"`), face);
            }
            const faults = await page.evaluate(labelFaults, everyFigure);
            assert.deepEqual(faults, []);
            const drawn = await page.evaluate(() => window.figuresChecked);
            assert.equal(drawn, figuresInAll, 'every figure was drawn');
            await page.close();
        });
    }
});

// Lets the page write the clipboard and the test read it back, and puts readClipboard() in the
// page. Chromium grants the permissions and reads the system clipboard back; headless Firefox's
// clipboard keeps text alone and BiDi grants no clipboard permission, so there the items the page
// hands to navigator.clipboard.write (which still writes) are what is read back.
const allowClipboard = (context) => async (page) => {
    if (chromium)
        await context.overridePermissions('file://', ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.evaluateOnNewDocument((system) => {
        if (system) {
            window.readClipboard = () => navigator.clipboard.read();
            return;
        }
        let written = [];
        const write = navigator.clipboard.write.bind(navigator.clipboard);
        navigator.clipboard.write = (items) => {
            written = items;
            return write(items);
        };
        window.readClipboard = async () => written;
    }, chromium);
};

describe('every figure beside the desktop\'s', () => {
    test('puts its labels where the desktop does, or moves them where the desktop does', async (t) => {
        const { page } = await openPage(browser);
        assertPlacementsBesideTheDesktop(t, assert, await page.evaluate(placements, everyFigure), engine);
        await page.close();
    });
});

describe('コピー', () => {
    test('leaves the figure on the clipboard as a 120 x 120 PNG', async () => {
        const context = await newContext(browser);
        const { page } = await openPage(context, { ratio: 2, prepare: allowClipboard(context) });
        await page.click('#Command2');
        await page.waitForFunction(() => document.getElementById('copyStatus').textContent !== '');
        assert.equal(await page.$eval('#copyStatus', (e) => e.textContent), '図をコピーしました。ワープロソフトに貼り付けられます。');
        assert.equal(await page.$eval('#saveImage', (e) => e.hidden), true);
        const result = await page.evaluate(async () => {
            const items = await readClipboard();
            const blob = await items[0].getType('image/png');
            const pasted = await createImageBitmap(blob);
            const canvas = new OffscreenCanvas(pasted.width, pasted.height);
            const ctx = canvas.getContext('2d');
            ctx.drawImage(pasted, 0, 0);
            const got = ctx.getImageData(0, 0, pasted.width, pasted.height).data;
            const figure = drill.figureLayers(1).whole;
            const want = figure.getContext('2d').getImageData(0, 0, figure.width, figure.height).data;
            let differing = 0, ink = 0;
            for (let i = 0; i < want.length; ++i) {
                differing += got[i] !== want[i] ? 1 : 0;
                ink += want[i] < 255 ? 1 : 0;
            }
            return { types: items[0].types, width: pasted.width, height: pasted.height, differing, ink };
        });
        assert.deepEqual(result.types, ['image/png']);
        assert.equal(result.width, 120);
        assert.equal(result.height, 120);
        assert.ok(result.ink > 0);
        assert.equal(result.differing, 0, 'the pasted picture is the figure, pixel for pixel');
        await context.close();
    });

    test('makes a PNG marked 96 dpi', async () => {
        const { page } = await openPage(browser);
        const png = Buffer.from(await page.evaluate(async () => Array.from(await drill.figurePng())));
        const chunks = pngChunks(png);
        assert.equal(chunks[0].type, 'IHDR');
        assert.equal(chunks[0].data.readUInt32BE(0), 120);
        assert.equal(chunks[0].data.readUInt32BE(4), 120);
        const phys = chunks.filter((c) => c.type === 'pHYs');
        assert.equal(phys.length, 1);
        assert.equal(phys[0].data.readUInt32BE(0), 3780);
        assert.equal(phys[0].data.readUInt32BE(4), 3780);
        assert.equal(phys[0].data[8], 1);
        assert.ok(chunks.every((c) => c.crcOk), 'every chunk has a sound CRC');
        await page.close();
    });

    test('where the browser refuses, says so and offers the PNG as a download', async () => {
        const context = await newContext(browser);
        // A browser without image copy: the write is refused.
        const { page: opened } = await openPage(context, {
            prepare: (page) => page.evaluateOnNewDocument(() => {
                navigator.clipboard.write = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
            }),
        });
        await opened.click('#Command2');
        await opened.waitForFunction(() => !document.getElementById('saveImage').hidden);
        const shown = await opened.evaluate(async () => {
            const link = document.getElementById('saveImage');
            // The page may fetch nothing, not even its own blob: the link is read as an image.
            const image = new Image();
            image.src = link.href;
            await image.decode();
            return {
                status: document.getElementById('copyStatus').textContent,
                text: link.textContent,
                download: link.download,
                href: link.href.slice(0, 5),
                size: [image.naturalWidth, image.naturalHeight],
            };
        });
        assert.equal(shown.status, 'このブラウザーでは図をクリップボードにコピーできません。「画像を保存」で保存してから挿入してください。');
        assert.equal(shown.text, '画像を保存');
        assert.match(shown.download, /\.png$/);
        assert.equal(shown.href, 'blob:');
        assert.deepEqual(shown.size, [120, 120]);
        // A new problem takes away the old figure's download and what was said of its copy.
        await opened.click('#Command1');
        assert.deepEqual(await opened.evaluate(() => ({
            link: document.getElementById('saveImage').hidden,
            status: document.getElementById('copyStatus').textContent,
        })), { link: true, status: '' });
        await context.close();
    });
});

describe('a copy that fails', () => {
    // Each way the figure's picture can fail: said in the status line, with no promise left
    // rejected; once the browser can again, the next press offers the download.
    for (const [name, broken] of [
        ['its PNG cannot be made and the clipboard refuses it', { png: 'none', clipboard: 'refuses' }],
        ['its PNG cannot be made and there is no clipboard', { png: 'none', clipboard: 'none' }],
        ['its PNG comes out cut short', { png: 'cut', clipboard: 'refuses' }],
        ['its download cannot be offered', { url: true, clipboard: 'refuses' }],
    ]) {
        test(`says so when ${name}`, async () => {
            const { page, errors } = await openPage(browser, {
                prepare: (p) => p.evaluateOnNewDocument((b) => {
                    window.unhandled = [];
                    window.addEventListener('unhandledrejection', (event) => window.unhandled.push(String(event.reason)));
                    window.broken = true;
                    if (b.png) {
                        const toBlob = HTMLCanvasElement.prototype.toBlob;
                        HTMLCanvasElement.prototype.toBlob = function (done, ...rest) {
                            if (!window.broken)
                                return toBlob.call(this, done, ...rest);
                            setTimeout(() => done(b.png === 'cut' ? new Blob([new Uint8Array(10)]) : null));
                        };
                    }
                    if (b.url) {
                        const createObjectURL = URL.createObjectURL;
                        URL.createObjectURL = (blob) => {
                            if (window.broken)
                                throw new DOMException('refused', 'SecurityError');
                            return createObjectURL(blob);
                        };
                    }
                    if (b.clipboard === 'refuses' && navigator.clipboard)
                        navigator.clipboard.write = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
                    else if (b.clipboard === 'none')
                        Object.defineProperty(navigator, 'clipboard', { value: undefined });
                }, broken),
            });
            const status = () => page.$eval('#copyStatus', (e) => e.textContent);
            await page.click('#Command2');
            await page.waitForFunction(() => document.getElementById('copyStatus').textContent.startsWith('図の画像を')
                || window.unhandled.length > 0, { timeout: 10000 });
            // Two turns of the event loop: a rejection left unhandled would be reported by now.
            await page.evaluate(() => new Promise((done) => setTimeout(done)).then(() => new Promise((done) => setTimeout(done))));
            assert.deepEqual(await page.evaluate(() => window.unhandled), [], 'no promise is left rejected');
            assert.equal(await status(), '図の画像を用意できませんでした。もう一度「コピー」を押してください。');
            assert.deepEqual(errors, []);
            assert.equal(await page.$eval('#saveImage', (e) => e.hidden), true, 'no download of a picture that is not there');

            await page.evaluate(() => { window.broken = false; });
            await page.click('#Command2');
            await page.waitForFunction(() => !document.getElementById('saveImage').hidden);
            assert.equal(await status(), 'このブラウザーでは図をクリップボードにコピーできません。「画像を保存」で保存してから挿入してください。');
            await page.close();
        });
    }
});

describe('a view or the options over the window', () => {
    const ctrl = (key) => async (page) => {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    };
    const press = (key) => (page) => page.keyboard.press(key);
    // Each opened from the keyboard with the focus on `from`, the controls that Tab goes round in
    // it, the first of them focused on opening (none: the view itself keeps the focus).
    for (const layer of [
        { name: 'the options', id: 'sheetDialog', from: 'Picture1', open: [ctrl('KeyP')],
            stops: ['sheetCount', 'sheetTitle', 'kindHypotenuse', 'kindLeg', 'kindSpecial', 'sheetPerPage',
                'sheetVersions', 'sheetAnswers', 'sheetKey', 'sheetKeyPlace', 'sheetSeed', 'sheetNewSeed', 'make',
                'sheetCancel'] },
        { name: 'the sheet view', id: 'sheetView', from: 'Command2', open: [ctrl('KeyP'), press('Enter')],
            stops: ['printSheet', 'closeSheet', 'sheetLink'] },
        { name: '大きく表示', id: 'stage', from: 'showBig', open: [press('Enter')], stops: [] },
    ]) {
        test(`${layer.name} holds the focus while open, and Ctrl+N does not act under it`, async () => {
            const { page, errors } = await openPage(browser);
            const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('value'));
            const uninert = () => page.evaluate(() => [...document.body.children].filter((e) => !e.inert).map((e) => e.id));
            const isOpen = () => page.evaluate((i) => {
                const e = document.getElementById(i);
                return e.tagName === 'DIALOG' ? e.open : !e.hidden;
            }, layer.id);
            const ctrlN = ctrl('KeyN');
            await page.evaluate(() => drill.choose(3, 4, 3));
            const chosen = await problemOf(page);
            await page.focus(`#${layer.from}`);
            for (const step of layer.open)
                await step(page);
            assert.equal(await isOpen(), true);

            assert.deepEqual(await uninert(), [layer.id], 'everything under it is inert');
            const round = layer.stops.length === 0 ? [layer.id] : layer.stops;
            assert.equal(await focused(), round[0]);
            let at = 0;
            for (const [key, step] of [['Tab', 1], ['Shift+Tab', -1]]) {
                const went = [], want = [];
                for (let i = 1; i <= round.length + 1; ++i) {
                    if (key === 'Tab') {
                        await page.keyboard.press('Tab');
                    } else {
                        await page.keyboard.down('Shift');
                        await page.keyboard.press('Tab');
                        await page.keyboard.up('Shift');
                    }
                    went.push(await focused());
                    at = (at + step + round.length) % round.length;
                    want.push(round[at]);
                }
                assert.deepEqual(went, want, `${key} goes round within it`);
            }
            for (let i = 0; i < 3; ++i)
                await ctrlN(page);
            assert.equal(await problemOf(page), chosen, 'Ctrl+N gives no new problem under it');
            assert.equal(await isOpen(), true);

            await page.keyboard.press('Escape');
            await page.waitForFunction((id) => {
                const e = document.getElementById(id);
                const closed = e.tagName === 'DIALOG' ? !e.open : e.hidden;
                return closed && ![...document.body.children].some((c) => c.inert);
            }, {}, layer.id);
            assert.equal(await focused(), layer.from, 'the focus is back where it was');
            let changed = false;
            for (let i = 0; i < 3 && !changed; ++i) {
                await ctrlN(page);
                changed = (await problemOf(page)) !== chosen;
            }
            assert.ok(changed, 'Ctrl+N gives a new problem again');
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('the keyboard', () => {
    test('works as on the desktop', async () => {
        const context = await newContext(browser);
        const { page } = await openPage(context, { prepare: allowClipboard(context) });
        const focused = () => page.evaluate(() => document.activeElement.id);
        assert.equal(await focused(), 'Command1', '出題 has the focus at first');
        for (const key of ['Enter', ' ']) {
            const before = await problemOf(page);
            let changed = false;
            for (let i = 0; i < 3 && !changed; ++i) {
                await page.keyboard.press(key);
                changed = (await problemOf(page)) !== before;
            }
            assert.ok(changed, `${key} on 出題 gives a new problem`);
        }
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'Command2');
        await page.keyboard.press('Tab');
        assert.equal(await focused(), 'Picture1');

        const before = await problemOf(page);
        let changed = false;
        for (let i = 0; i < 3 && !changed; ++i) {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyN');
            await page.keyboard.up('Control');
            changed = (await problemOf(page)) !== before;
        }
        assert.ok(changed, 'Ctrl+N gives a new problem');
        assert.equal(await focused(), 'Picture1', 'the focus stays where it was');

        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        await page.waitForFunction(() => document.getElementById('copyStatus').textContent !== '');
        const copied = await page.evaluate(async () => (await readClipboard())[0].types);
        assert.deepEqual(copied, ['image/png'], 'Ctrl+C on the figure copies it');
        await context.close();
    });
});

describe('the screen', () => {
    test('a rotation or a change of pixel ratio keeps the problem and redraws it sharp', async () => {
        const { page } = await openPage(browser, { width: 768, height: 1024, ratio: 1 });
        const before = await problemOf(page);
        // The window scaled to the screen, its figure drawn at the pixels it covers.
        const drawn = () => page.$eval('#Picture1', (c) => [c.width, c.getBoundingClientRect().width * devicePixelRatio]);
        const upright = await drawn();
        assert.equal(upright[0], Math.round(upright[1]));
        assert.ok(upright[0] > 120, `the figure is ${upright[0]} pixels`);
        await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2 });
        await page.waitForFunction((w) => document.getElementById('Picture1').width > 1.5 * w, {}, upright[0]);
        assert.equal(await problemOf(page), before);
        const turned = await drawn();
        assert.equal(turned[0], Math.round(turned[1]), 'as many canvas pixels as device pixels');
        await page.close();
    });

    for (const [width, height] of [[375, 667], [1024, 768], [768, 1024], [1366, 768], [1920, 1080]]) {
        test(`fits a ${width} x ${height} screen`, async () => {
            const { page } = await openPage(browser, { width, height, ratio: 2 });
            const fit = await page.evaluate(() => {
                const box = document.getElementById('Form1').getBoundingClientRect();
                return {
                    left: box.left, right: box.right, bottom: box.bottom,
                    scroll: document.scrollingElement.scrollWidth, width: innerWidth,
                    bigButton: document.getElementById('showBig').getBoundingClientRect().bottom,
                };
            });
            assert.ok(fit.left >= 0 && fit.right <= fit.width, JSON.stringify(fit));
            assert.ok(fit.scroll <= fit.width, 'no sideways scrolling');
            assert.ok(fit.bigButton <= height, '大きく表示 is on the first screen');
            await page.screenshot({ path: `build-web/${engine}-page-${width}x${height}.png` });
            await page.close();
        });
    }
});

describe('プリントを作成', () => {
    // Prints the page as the browser's print would (CDP's Page.printToPDF in Chromium, BiDi's
    // browsingContext.print in Firefox), given US Letter, as a printer's default may be: the
    // page's own A4 must win.
    const printed = async (page, name) => {
        const file = join(scratch, name);
        writeFileSync(file, await page.pdf({ format: 'letter', preferCSSPageSize: true, printBackground: true }));
        return file;
    };
    const desktopSheet = (args, name) => {
        const file = join(scratch, name);
        execFileSync(desktopProgram(), [...args, '--output', file], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        return file;
    };
    // Every problem of a key page: its labels are two lengths and χ, and with the answer they
    // make a right triangle.
    const assertFitsTheKey = (cells) => {
        for (const cell of cells) {
            assert.equal(cell.labels.length, 3, JSON.stringify(cell));
            assert.equal(cell.labels.filter((l) => l === 'χ').length, 1, JSON.stringify(cell));
            assert.ok(cell.answer, `problem ${cell.number} has its answer`);
            const squares = cell.labels.map((l) => (l === 'χ' ? squareOf(cell.answer) : squareOf(l)))
                .sort((a, b) => a - b);
            assert.ok(squares.every(Number.isFinite), JSON.stringify(cell));
            assert.ok(Math.abs(squares[0] + squares[1] - squares[2]) < 1e-9,
                `problem ${cell.number}: ${JSON.stringify(cell)}`);
        }
    };

    test('the link prints A4 vector pages with the problems of the desktop sheet for that seed', async () => {
        const { page, requests } = await openPage(browser, { hash: '#sheet=12&seed=4242' });
        const web = await printed(page, 'web-4242.pdf');
        assert.deepEqual(outside(requests), []);
        const sizes = pageSizes(web);
        assert.equal(sizes.length, 2, 'one page of twelve problems and its key');
        for (const [w, h] of sizes)
            assert.ok(Math.abs(w - 595.28) < 1 && Math.abs(h - 841.89) < 1, `A4, not ${w} x ${h}`);
        assert.deepEqual(rasterImages(web), [], 'no raster image');
        const text = execFileSync('pdftotext', [web, '-'], { encoding: 'utf8' });
        assert.match(text, /次の直角三角形で、χ の値を求めなさい。/);
        assert.match(text, /No\. 4242/);

        const [problems, key] = sheetCells(web);
        assert.deepEqual(problems.map((c) => c.number), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
        assert.ok(problems.every((c) => c.labels.length === 3 && c.blank && c.answer === null),
            'the problem page has the figures and empty blanks');
        // Poppler reads a cell's labels in an order of its own: a label is what it says.
        const labelsOf = (c) => [...c.labels].sort();
        assert.deepEqual(key.map(labelsOf), problems.map(labelsOf));
        assertFitsTheKey(key);

        const [deskProblems, deskKey] = sheetCells(desktopSheet(['--sheet', '12', '--seed', '4242'], 'desk-4242.pdf'));
        // A 30-60-90 triangle's angles marked as the desktop marks them, on the sheet and its key.
        const problemOfCell = (c) => ({ number: c.number, labels: [...c.labels].sort(), angles: c.angles, answer: c.answer });
        assert.ok(problems.some((c) => c.angles.length === 2), 'a 30-60-90 triangle among them');
        assert.ok(problems.every((c) => c.angles.length === 0 || c.angles.join() === '30°,60°'), JSON.stringify(problems));
        assert.deepEqual(key.map((c) => c.angles), problems.map((c) => c.angles));
        assert.deepEqual(key.map(problemOfCell), deskKey.map(problemOfCell));
        assert.deepEqual(problems.map(problemOfCell), deskProblems.map(problemOfCell));
        await page.close();
    });

    test('prints its pages in the desktop\'s colours: the key\'s red', async () => {
        const { page } = await openPage(browser, { hash: '#sheet=12&seed=4242' });
        const web = pageColours(await printed(page, 'web-colours.pdf'), scratch);
        await page.close();
        const desk = pageColours(desktopSheet(['--sheet', '12', '--seed', '4242'], 'desk-colours.pdf'), scratch);
        // Beside the paper and the black ink, the colours of each page.
        const key = (rgb) => rgb.join(', ');
        const inks = (pages) => pages.map((colours) => colours.map((c) => key(c.rgb))
            .filter((c) => c !== '255, 255, 255' && c !== key(stated.rgb.black)).sort());
        const { red } = stated.rgb;
        assert.deepEqual(inks(desk), [[], [key(red)]],
            'the desktop prints the key\'s answers in red, and the rest in black');
        assert.deepEqual(inks(web), inks(desk));
    });

    test('follows the link\'s count, title and answer page', async () => {
        const title = '第3章 確認テスト';
        const hash = `#sheet=30&seed=20261218&title=${encodeURIComponent(title)}&answers=0`;
        const { page } = await openPage(browser, { hash });
        const shown = await page.evaluate(() => drill.sheet());
        assert.equal(shown.message, '');
        assert.equal(shown.problems.length, 30);
        const web = await printed(page, 'web-30.pdf');
        const cells = sheetCells(web);
        assert.equal(cells.length, 3, 'three pages of problems and no key');
        assert.deepEqual(cells.flat().map((c) => c.number), Array.from({ length: 30 }, (_, i) => i + 1));
        assert.ok(cells.flat().every((c) => c.answer === null));
        assert.match(execFileSync('pdftotext', [web, '-'], { encoding: 'utf8' }), new RegExp(title));
        const desk = sheetCells(desktopSheet(['--sheet', '30', '--seed', '20261218', '--title', title,
            '--no-answers'], 'desk-30.pdf'));
        assert.deepEqual(cells.flat().map((c) => [...c.labels].sort()), desk.flat().map((c) => [...c.labels].sort()));
        await page.close();
    });

    for (const [hash, message] of [
        // A number that cannot be read is replaced by a new one, named.
        ['#sheet=99&seed=abc&answers=2', (seed) => `リンクの問題の数・番号・解答が読み取れなかったため、標準の設定と新しい番号 ${seed} でプリントを作りました。`],
        ['#sheet=&seed=-5', (seed) => `リンクの問題の数・番号が読み取れなかったため、標準の設定と新しい番号 ${seed} でプリントを作りました。`],
        ['#sheet=12&seed=18446744073709551616', (seed) => `リンクの番号が読み取れなかったため、新しい番号 ${seed} でプリントを作りました。`],
    ]) {
        test(`a bad link (${hash}) gets one Japanese line and the defaults`, async () => {
            const { page, errors } = await openPage(browser, { hash });
            const shown = await page.evaluate(() => ({
                sheet: drill.sheet(),
                line: document.getElementById('sheetMessage').textContent,
                visible: !document.getElementById('sheetMessage').hidden,
                pages: document.querySelectorAll('#sheetPages svg').length,
            }));
            assert.equal(shown.line, message(shown.sheet.choices.seed));
            assert.ok(shown.visible);
            assert.equal(shown.sheet.problems.length, 12);
            assert.equal(shown.pages, 2, 'the default sheet with its key');
            assert.deepEqual(errors, []);
            await page.close();
        });
    }

    test('a title too long for the page gets its line and the default title', async () => {
        const { page } = await openPage(browser, { hash: `#sheet=6&seed=7&title=${encodeURIComponent('長い題名'.repeat(40))}` });
        const shown = await page.evaluate(() => drill.sheet());
        assert.equal(shown.message, '題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください。題名は「三平方の定理」にしました。');
        assert.equal(shown.choices.title, '三平方の定理');
        assert.equal(shown.problems.length, 6);
        await page.close();
    });

    test('the options make the sheet asked for, and its link opens it again', async () => {
        const { page } = await openPage(browser);
        await page.click('#makeSheet');
        await page.waitForSelector('#sheetDialog[open]');
        // A count out of range is said in Japanese, and the options stay open.
        for (const wrong of ['31', '0', '']) {
            await page.$eval('#sheetCount', (e) => { e.value = ''; });
            await page.type('#sheetCount', wrong);
            await page.click('#sheetDialog button[value=make]');
            const state = await page.evaluate(() => ({
                open: document.getElementById('sheetDialog').open,
                line: document.getElementById('sheetDialogError').textContent,
                sheet: !document.getElementById('sheetView').hidden,
            }));
            assert.deepEqual(state, { open: true, line: '問題の数は 1 から 30 までの整数で入れてください。', sheet: false }, `count "${wrong}"`);
        }
        await page.$eval('#sheetCount', (e) => { e.value = ''; });
        await page.type('#sheetCount', '5');
        await page.$eval('#sheetTitle', (e) => { e.value = ''; });
        await page.type('#sheetTitle', '小テスト');
        await page.click('#sheetAnswers');
        await page.click('#sheetDialog button[value=make]');
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        assert.equal(shown.sheet.problems.length, 5);
        assert.equal(shown.sheet.choices.title, '小テスト');
        assert.equal(shown.sheet.choices.answers, false);
        assert.match(shown.sheet.choices.seed, /^\d{1,9}$/);
        assert.equal(shown.hash, `#sheet=5&seed=${shown.sheet.choices.seed}&title=${encodeURIComponent('小テスト')}&answers=0`);

        const again = await openPage(browser, { hash: shown.hash });
        assert.deepEqual(await again.page.evaluate(() => drill.sheet().problems), shown.sheet.problems);
        await again.page.close();

        assert.equal(await page.evaluate(() => document.activeElement.id), 'printSheet');
        await page.click('#closeSheet');
        assert.equal(await page.evaluate(() => document.getElementById('sheetView').hidden), true);
        assert.equal(await page.evaluate(() => location.hash), '');
        await page.close();
    });
});

describe('解き方', () => {
    // Chosen problems (drill.choose's draws): the hypotenuse asked, whole and as a root, a leg
    // asked with the hypotenuse a root, and a 30-60-90 triangle, whose working goes on with the
    // ratio of its sides.
    const { kindCount } = stated.problem;
    const chosen = [
        { draws: [3, 4, 3], lines: ['χ² ＝ 3² ＋ 4²', '＝ 9 ＋ 16 ＝ 25', 'χ ＞ 0 より χ ＝ 5'] },
        { draws: [5, 5, 3], lines: ['χ² ＝ 5² ＋ 5²', '＝ 25 ＋ 25 ＝ 50', 'χ ＞ 0 より χ ＝ √50 ＝ 5√2'] },
        { draws: [2, 5, 1], lines: ['χ² ＋ 5² ＝ (√29)²', 'χ² ＝ (√29)² − 5²', '＝ 29 − 25', '＝ 4', 'χ ＞ 0 より χ ＝ 2'] },
        { draws: [3, 4, kindCount, 2, 2] },
        { draws: [3, 4, kindCount, 5, 7] },
    ];
    const choose = (page, draws) => page.evaluate((d) => drill.choose(...d), draws);
    // The working as the page shows it: hidden or not, the button's state and each line's name.
    const shownWorking = (page) => page.evaluate(() => {
        const list = document.getElementById('working');
        const button = document.getElementById('showWorking');
        return {
            hidden: list.hidden || list.getClientRects().length === 0,
            expanded: button.getAttribute('aria-expanded'),
            controls: button.getAttribute('aria-controls'),
            names: [...list.querySelectorAll('li > canvas')].map((c) => c.getAttribute('aria-label')),
            inked: [...list.querySelectorAll('li > canvas')].every((c) => {
                const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
                return data.some((v, i) => i % 4 === 3 && v > 0);
            }),
        };
    });

    // The WebAssembly core run under Node: the working of the same draws, from the core itself.
    let core;
    before(async () => {
        const { createRequire } = await import('node:module');
        const loader = resolve(process.env.DRILL_WEB_CORE || 'build-web/wasm/drill-module.js');
        core = await createRequire(import.meta.url)(loader)({
            wasmBinary: readFileSync(loader.replace(/\.js$/, '.wasm')),
            print: () => {},
            printErr: () => {},
        });
    });
    const coreWorking = (draws) => {
        const [legA, legB, kind, unit = 1, special = 1] = draws;
        core._drill_choose_problem(legA, legB, kind, unit, special);
        return JSON.parse(core.UTF8ToString(core._drill_working()));
    };

    test('the core writes each problem\'s working, and says which line gives the answer', async () => {
        const { page } = await openPage(browser);
        for (const { draws, lines } of chosen) {
            const worked = coreWorking(draws);
            await choose(page, draws);
            assert.deepEqual(await page.evaluate(() => drill.working()), worked, 'the page\'s core is the same');
            if (lines)
                assert.deepEqual(worked.lines.map((l) => l.text), lines);
            const answer = await page.evaluate(() => drill.answer());
            const [, value] = answer.split('=');
            const answerLine = worked.lines[worked.answerLine].text;
            assert.ok(answerLine.startsWith('χ ＞ 0 より χ ＝ ') && answerLine.endsWith(` ${value}`),
                `${JSON.stringify(worked)} gives ${answer}`);
            for (const line of worked.lines)
                assert.ok(line.spoken.length > 0 && !/[²√＝＋−×＞]/.test(line.spoken), line.spoken);
        }
        assert.deepEqual(coreWorking([3, 4, 3]).lines.map((l) => l.spoken), [
            'χ の 2 乗 イコール 3 の 2 乗 たす 4 の 2 乗', 'イコール 9 たす 16 イコール 25', 'χ は 0 より大きいから χ イコール 5',
        ]);
        assert.equal(coreWorking([7, 17, 1]).lines[1].spoken, 'χ の 2 乗 イコール かっこ 13 ルート 2 かっことじ の 2 乗 ひく 17 の 2 乗');
        const special = coreWorking([3, 4, kindCount, 2, 2]);
        assert.equal(special.lines.length, special.answerLine + 3, 'the ratio of the sides and this triangle\'s');
        const unitOne = coreWorking([3, 4, kindCount, 1, 2]);
        assert.deepEqual(unitOne.lines.slice(unitOne.answerLine + 1).map((l) => l.text), ['辺の比は 1 : 2 : √3'], 'the ratio once');
        await page.close();
    });

    test('the button shows the working under the window and hides it again; 出題 hides it and changes it', async () => {
        const { page, errors } = await openPage(browser, { width: 1366, height: 768 });
        for (const { draws } of chosen) {
            await choose(page, draws);
            const spoken = (await page.evaluate(() => drill.working())).lines.map((l) => l.spoken);
            let shown = await shownWorking(page);
            assert.equal(shown.hidden, true, 'hidden at first');
            assert.equal(shown.expanded, 'false');
            assert.equal(shown.controls, 'working');
            await page.click('#showWorking');
            shown = await shownWorking(page);
            assert.deepEqual(shown, { hidden: false, expanded: 'true', controls: 'working', names: spoken, inked: true },
                JSON.stringify(draws));
            await page.click('#showWorking');
            shown = await shownWorking(page);
            assert.equal(shown.hidden, true, 'a second press hides it');
            assert.equal(shown.expanded, 'false');
        }
        await page.click('#showWorking');
        const before = await page.evaluate(() => drill.working());
        let now = before;
        for (let i = 0; i < 5 && JSON.stringify(now) === JSON.stringify(before); ++i) {
            await page.click('#Command1');
            now = await page.evaluate(() => drill.working());
            assert.equal((await shownWorking(page)).hidden, true, '出題 hides it');
            // Shown again, it is the new problem's.
            await page.click('#showWorking');
            const shown = await shownWorking(page);
            assert.deepEqual([shown.hidden, shown.names], [false, now.lines.map((l) => l.spoken)], '出題 changes it');
            await page.click('#showWorking');
        }
        assert.notDeepEqual(now, before, '出題 gave a problem with other working');
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('comes after the other controls on Tab, and Enter and Space press it', async () => {
        const { page } = await openPage(browser);
        await page.evaluate(() => drill.choose(3, 4, 3));
        await page.focus('#makeSheet');
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'showWorking');
        await page.keyboard.press('Enter');
        assert.equal((await shownWorking(page)).hidden, false, 'Enter shows it');
        await page.keyboard.press(' ');
        assert.equal((await shownWorking(page)).hidden, true, 'Space hides it');
        await page.close();
    });

    test('sets a line that goes on with 「＝」 under the first 「＝」 of the line above, read from the pixels', async () => {
        const { page } = await openPage(browser, { width: 1366, height: 768 });
        for (const draws of [[3, 4, 3], [7, 17, 1], [3, 4, kindCount, 4, 1]]) {
            await choose(page, draws);
            await page.click('#showWorking');
            // Each line's canvas: where it stands, and which of its columns have ink.
            const lines = await page.evaluate(() => [...document.querySelectorAll('#working canvas')].map((c) => {
                const { data, width, height } = c.getContext('2d').getImageData(0, 0, c.width, c.height);
                const scale = c.width / c.getBoundingClientRect().width;
                const inked = [];
                for (let x = 0; x < width; ++x) {
                    let any = false;
                    for (let y = 0; y < height && !any; ++y)
                        any = data[(y * width + x) * 4 + 3] > 100;
                    inked.push(any);
                }
                return { left: c.getBoundingClientRect().left, scale, inked };
            }));
            const texts = (await page.evaluate(() => drill.working())).lines.map((l) => l.text);
            assert.equal(lines.length, texts.length);
            // Columns in CSS pixels from the list's left edge.
            const at = (line, x) => line.inked[Math.round((x - line.left) * line.scale)] ?? false;
            const firstInk = (line) => line.left + line.inked.indexOf(true) / line.scale;
            let goingOn = 0;
            for (let l = 1; l < lines.length; ++l) {
                if (!texts[l].startsWith('＝'))
                    continue;
                ++goingOn;
                const x0 = firstInk(lines[l]);
                const above = lines[l - 1];
                const starts = [-0.5, 0, 0.5].some((d) => at(above, x0 + d));
                const blank = [1.5, 2.5, 3.5].every((d) => !at(above, x0 - d));
                assert.ok(starts && blank, `${texts[l]}: its 「＝」 at ${x0} under no 「＝」 of 「${texts[l - 1]}」`);
            }
            assert.equal(goingOn, draws[2] === 3 ? 1 : 2, texts.join(' / '));
            await page.click('#showWorking');
        }
        await page.close();
    });

    test('a screen reader reads each line in words', async () => {
        const { page } = await openPage(browser);
        // The images of the working: all but the figure, the banner and the credit strip; as
        // Chromium's accessibility tree names them, or in Firefox (no CDP) as the roles, alt
        // texts and ARIA labels of the elements shown name them.
        const others = ['図', ...await page.$$eval('img', (all) => all.map((i) => i.alt))];
        const client = chromium ? await page.createCDPSession() : null;
        const images = async () => (chromium ? (await client.send('Accessibility.getFullAXTree')).nodes
            .filter((n) => !n.ignored && n.role?.value === 'image' && !others.includes(n.name?.value))
            .map((n) => n.name?.value)
            : (await page.evaluate(() => [...document.querySelectorAll('img, [role=img]')]
                .filter((e) => e.getClientRects().length > 0 && e.checkVisibility() && !e.closest('[aria-hidden=true]'))
                .map((e) => e.getAttribute('aria-label') ?? e.alt))).filter((name) => !others.includes(name)));
        for (const { draws } of chosen.slice(1, 4)) {
            await choose(page, draws);
            const spoken = (await page.evaluate(() => drill.working())).lines.map((l) => l.spoken);
            assert.deepEqual(await images(), [], 'nothing read while hidden');
            await page.click('#showWorking');
            assert.deepEqual(await images(), spoken);
            await page.click('#showWorking');
        }
        await page.close();
    });

    for (const [width, height] of [[1366, 768], [375, 667]]) {
        test(`moves nothing on the page when shown or hidden, and fits a ${width} x ${height} screen`, async () => {
            const { page } = await openPage(browser, { width, height, ratio: 2 });
            await page.evaluate(() => drill.choose(5, 5, 3));
            // Where each stands on the page (the page may scroll to bring the working into view).
            const placed = () => page.evaluate(() => ({
                boxes: ['Form1', 'Picture1', 'Label1', 'Command1', 'showBig', 'makeSheet', 'showWorking']
                    .map((id) => {
                        const r = document.getElementById(id).getBoundingClientRect();
                        // To a hundredth of a pixel: a scrolled page adds the scroll in floating point.
                        return JSON.stringify([r.left + scrollX, r.top + scrollY, r.width, r.height].map((v) => Math.round(v * 100) / 100));
                    }),
                scrollHeight: document.scrollingElement.scrollHeight,
                scrollWidth: document.scrollingElement.scrollWidth,
            }));
            const figure = await figurePixels(page);
            const before = await placed();
            await page.click('#showWorking');
            const lines = await page.$$eval('#working canvas', (all) => all.map((c) => c.getBoundingClientRect().toJSON()));
            const box = await page.$eval('#working', (list) => list.getBoundingClientRect().toJSON());
            assert.equal(lines.length, 3);
            assert.ok(box.left >= 0 && box.right <= width, `the working fits across: ${JSON.stringify(box)}`);
            for (const [i, line] of lines.entries()) {
                assert.ok(line.left >= box.left && line.right <= box.right, `line ${i} stays in its box: ${JSON.stringify(line)}`);
                if (i > 0)
                    assert.ok(line.top >= lines[i - 1].bottom, `line ${i} is under line ${i - 1}`);
            }
            await page.screenshot({ path: `build-web/${engine}-working-${width}x${height}.png`, fullPage: true });
            const shown = await placed();
            assert.deepEqual(shown.boxes, before.boxes, 'showing it moves nothing');
            assert.ok(shown.scrollWidth <= width, 'no sideways scrolling');
            await page.evaluate(() => window.scrollTo(0, 0));
            await page.click('#showWorking');
            assert.deepEqual(await placed(), before, 'hiding it leaves the page as it was');
            assert.deepEqual(await figurePixels(page), figure, 'the figure stays as it was');
            await page.close();
        });
    }
    test('a narrower screen sets the working shown smaller, inside its box', async () => {
        const { page } = await openPage(browser, { width: 1366, height: 768 });
        await page.evaluate(() => drill.choose(25, 25, 3)); // χ ＞ 0 より χ ＝ √1250 ＝ 25√2
        await page.click('#showWorking');
        const widest = () => page.evaluate(() => {
            const box = document.getElementById('working').getBoundingClientRect();
            const lines = [...document.querySelectorAll('#working canvas')].map((c) => c.getBoundingClientRect());
            return { box: box.toJSON(), right: Math.max(...lines.map((l) => l.right)), widths: lines.map((l) => l.width) };
        });
        const wide = await widest();
        await page.setViewport({ width: 320, height: 640 });
        await page.waitForFunction((w) => Math.max(...[...document.querySelectorAll('#working canvas')]
            .map((c) => c.getBoundingClientRect().width)) < w, {}, Math.max(...wide.widths));
        const narrow = await widest();
        assert.ok(narrow.box.right <= 320 && narrow.right <= narrow.box.right, JSON.stringify(narrow));
        assert.equal((await shownWorking(page)).hidden, false, 'still shown');
        await page.close();
    });
});

describe('解き方つき', () => {
    // The working as the desktop program writes it for a sheet: {number: [line, ...]}.
    const desktopWorking = (count, seed) => {
        const text = execFileSync(desktopProgram(), ['--sheet', String(count), '--seed', String(seed), '--working-text'],
            { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        const working = {};
        let lines;
        for (const line of text.split('\n')) {
            const number = /^\((\d+)\)$/.exec(line);
            if (number)
                working[Number(number[1])] = lines = [];
            else if (line && !line.startsWith('No. '))
                lines.push(line);
        }
        return working;
    };
    // Runs in the page: each key page's cells, {number, lines}, read from the SVG's texts. A line
    // of the working is the red texts on one baseline of its half of the page, with the text
    // "√" (paper white, under the drawn sign) of its roots.
    const workingOnPages = (red) => {
        const column = (t) => (Number(t.getAttribute('x')) < 1050 ? 0 : 1);
        return [...document.querySelectorAll('#sheetPages svg')].filter((svg) => svg.getAttribute('aria-label').startsWith('解答'))
            .map((svg) => {
                const texts = [...svg.children].filter((e) => e.tagName === 'text');
                const numbers = texts.filter((t) => /^\(\d+\)$/.test(t.textContent));
                const written = texts.filter((t) => t.getAttribute('fill') === red || t.textContent === '√');
                return numbers.map((number) => {
                    const top = Number(number.getAttribute('y'));
                    const below = numbers.filter((n) => column(n) === column(number) && Number(n.getAttribute('y')) > top)
                        .map((n) => Number(n.getAttribute('y')));
                    const bottom = below.length ? Math.min(...below) : Infinity;
                    const mine = written.filter((t) => column(t) === column(number)
                        && Number(t.getAttribute('y')) > top && Number(t.getAttribute('y')) < bottom);
                    const baselines = [...new Set(mine.map((t) => Number(t.getAttribute('y'))))].sort((a, b) => a - b);
                    return {
                        number: Number(number.textContent.slice(1, -1)),
                        lines: baselines.map((y) => mine.filter((t) => Number(t.getAttribute('y')) === y)
                            .sort((a, b) => Number(a.getAttribute('x')) - Number(b.getAttribute('x')))
                            .map((t) => t.textContent).join('')),
                    };
                });
            });
    };
    const squeezed = (lines) => lines.map((line) => line.replaceAll(' ', ''));
    const red = `rgb(${stated.rgb.red.join(', ')})`;

    test('a link with key=working shows each figure with its working, six to a key page', async () => {
        const { page, errors } = await openPage(browser, { hash: '#sheet=12&seed=4242&key=working' });
        const shown = await page.evaluate(() => drill.sheet());
        assert.equal(shown.message, '');
        assert.equal(shown.choices.key, 'working');
        const keyPages = await page.evaluate(workingOnPages, red);
        assert.equal(await page.evaluate(() => document.querySelectorAll('#sheetPages svg').length), 3,
            'one page of problems, two of the working');
        assert.deepEqual(keyPages.map((cells) => cells.map((c) => c.number)), [[1, 2, 3, 4, 5, 6], [7, 8, 9, 10, 11, 12]]);
        const desk = desktopWorking(12, 4242);
        for (const cell of keyPages.flat()) {
            assert.ok(desk[cell.number].length >= 3, JSON.stringify(desk[cell.number]));
            assert.deepEqual(squeezed(cell.lines), squeezed(desk[cell.number]), `problem ${cell.number}`);
            assert.ok(cell.lines[0].startsWith('χ²'), cell.lines[0]);
        }
        // As on the board: 「−」 drawn as wide as 「＋」, and a line that begins with 「＝」 has it
        // where the line above has its first, each measured on the glyphs the browser drew.
        const board = await page.evaluate((colour) => {
            const found = { minus: [], plus: [], equals: [] };
            for (const svg of document.querySelectorAll('#sheetPages svg')) {
                const texts = [...svg.children].filter((e) => e.tagName === 'text' && e.getAttribute('fill') === colour);
                const x = (t) => Number(t.getAttribute('x'));
                // The lines: texts on one baseline of one half of the page, left to right.
                const lines = new Map();
                for (const t of texts) {
                    // The glyph's box as set, times the stretch the element is drawn with.
                    if (t.textContent === '−')
                        found.minus.push(t.getExtentOfChar(0).width * (t.transform.baseVal.consolidate()?.matrix.a ?? 1));
                    const plus = t.textContent.indexOf('＋');
                    if (plus >= 0)
                        found.plus.push(t.getExtentOfChar(plus).width);
                    const key = `${x(t) < 1050 ? 0 : 1} ${t.getAttribute('y')}`;
                    lines.set(key, [...(lines.get(key) ?? []), t]);
                }
                const rows = [...lines.entries()].map(([key, line]) => {
                    line.sort((a, b) => x(a) - x(b));
                    const holder = line.find((t) => t.textContent.includes('＝'));
                    return {
                        column: key.split(' ')[0], y: Number(key.split(' ')[1]), startsWithEquals: line[0].textContent.startsWith('＝'),
                        equals: holder ? holder.getStartPositionOfChar(holder.textContent.indexOf('＝')).x : null,
                    };
                }).sort((a, b) => a.y - b.y);
                for (const row of rows.filter((r) => r.startsWithEquals)) {
                    const above = rows.filter((r) => r.column === row.column && r.y < row.y).at(-1);
                    found.equals.push([row.equals, above?.equals ?? null]);
                }
            }
            return found;
        }, red);
        assert.ok(board.minus.length > 0 && board.plus.length > 0 && board.equals.length > 0, JSON.stringify(board));
        for (const width of board.minus)
            assert.ok(Math.abs(width - board.plus[0]) <= 0.1 * board.plus[0], `「−」 ${width} wide, 「＋」 ${board.plus[0]}`);
        for (const [x, above] of board.equals)
            assert.ok(above !== null && Math.abs(x - above) <= 1.8, `a 「＝」 at ${x} under the line above's at ${above}`);
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('the options offer 解き方つき, and the sheet they make and its link keep it', async () => {
        const { page } = await openPage(browser);
        await page.click('#makeSheet');
        await page.waitForSelector('#sheetDialog[open]');
        const offered = await page.$$eval('#sheetKey option', (options) => options.map((o) => o.textContent));
        assert.deepEqual(offered, ['問題のページに赤で答え', '答えの一覧', '解き方つき', 'すべての版の答えの表']);
        await page.$eval('#sheetCount', (e) => { e.value = ''; });
        await page.type('#sheetCount', '7');
        await page.select('#sheetKey', 'working');
        await page.click('#sheetDialog button[value=make]');
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        assert.equal(shown.sheet.choices.key, 'working');
        assert.equal(shown.hash, `#sheet=7&seed=${shown.sheet.choices.seed}&key=working`);
        const keyPages = await page.evaluate(workingOnPages, red);
        assert.deepEqual(keyPages.map((cells) => cells.length), [6, 1]);
        const desk = desktopWorking(7, shown.sheet.choices.seed);
        for (const cell of keyPages.flat())
            assert.deepEqual(squeezed(cell.lines), squeezed(desk[cell.number]), `problem ${cell.number}`);
        await page.close();
    });

    test('a link with a key form the page does not know gets its line and the problem pages\' key', async () => {
        const { page } = await openPage(browser, { hash: '#sheet=6&seed=7&key=steps' });
        const shown = await page.evaluate(() => drill.sheet());
        assert.equal(shown.message, 'リンクの解答の形が読み取れなかったため、標準の設定でプリントを作りました。');
        assert.equal(shown.choices.key, 'sheet');
        assert.equal(await page.evaluate(() => document.querySelectorAll('#sheetPages svg').length), 2,
            'the problem page and its key as the problem page');
        await page.close();
    });
});

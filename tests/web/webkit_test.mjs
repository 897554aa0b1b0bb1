// The page in WebKitGTK (the engine of every browser on an iPad), MiniBrowser driven by
// WebKitWebDriver over W3C WebDriver, on the X server in DISPLAY, opened from file:// and over
// http://127.0.0.1 from a server of the test's own.
// Run: node --test tests/web/webkit_test.mjs (after scripts/build-web.sh, under an X server).
//
// What WebKitWebDriver cannot do, and this file does another way: it has no print command (the
// sheets are printed by WebKitGTK's own print operation, tests/web/webkit_print.py), passes on
// no console messages (a hook in the page keeps its errors), sets no device pixel ratio (the
// figures are checked at the screen's ratio of 1) and cannot make MiniBrowser's window narrower
// than its toolbar (small screens are frames of their size in a page of the test server's).
// The big view is pressed here as on an iPad where full-screen keys may be withheld: by taps on
// the view as well as by keys. The files on tests/web/driver.mjs (the devices, the slips, the
// practice) run whole in WebKit too, and are not repeated here.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pageFile, pageUrl } from './browser.mjs';
import { assertPlacementsBesideTheDesktop, everyFigure, expectedSpoken, figuresInAll, labelFaults, placements } from './figures.mjs';
import { pageSizes, rasterImages, sheetCells } from './pdf.mjs';
import { pngChunks } from './png.mjs';
import { Keys, startWebKit } from './webdriver.mjs';
import { desktopProgram } from './desktop.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'drill-webkit-test-'));
const printer = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, 'webkit_print.py');

// The desktop program, whose sheets the page's must match (as in page_test.mjs).

let wk, server, base;
const asked = [];
before(async () => {
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    server = createServer((request, response) => {
        asked.push(request.url);
        const url = new URL(request.url, 'http://127.0.0.1');
        if (url.pathname === '/pythagoras-drill.html') {
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end(readFileSync(pageFile));
        } else if (url.pathname === '/frame.html') {
            // The page in a frame of a screen's size, at the top left.
            const width = Number(url.searchParams.get('width')), height = Number(url.searchParams.get('height'));
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end(`<!doctype html><html><body style="margin:0">
<iframe id="screen" src="/pythagoras-drill.html" style="border:0;display:block;width:${width}px;height:${height}px"></iframe>
</body></html>`);
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    base = `http://127.0.0.1:${server.address().port}`;
    wk = await startWebKit();
    await wk.setViewport(1024, 768);
});
after(async () => {
    await wk?.quit();
    server?.close();
});

const origins = [['file://', () => pageUrl], ['http://127.0.0.1', () => `${base}/pythagoras-drill.html`]];

// Opens the page afresh (a new hash alone would not load it again) and hooks its errors.
async function open(url, hash = '') {
    await wk.navigate('about:blank');
    await wk.navigate(url + hash);
    await wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page is ready' });
    await wk.run(() => {
        window.seenErrors = [];
        addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
        addEventListener('unhandledrejection', (event) => window.seenErrors.push(String(event.reason)));
        const error = console.error;
        console.error = (...all) => {
            window.seenErrors.push(all.join(' '));
            error(...all);
        };
    });
}
const errors = () => wk.run(() => window.seenErrors);

// The figure's pixels: a hash and the number of inked ones.
function pixelsOf() {
    const canvas = document.getElementById('Picture1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0, ink = 0;
    for (let i = 0; i < data.length; i += 4) {
        hash = (hash * 31 + data[i]) >>> 0;
        ink += data[i] < 255 ? 1 : 0;
    }
    return { hash, ink, problem: JSON.stringify(drill.problem()) };
}

for (const [origin, address] of origins) {
    describe(`the page in WebKit from ${origin}`, () => {
        test('opens with a figure and its answer, and asks for nothing past itself', async () => {
            asked.length = 0;
            await open(address());
            const shown = await wk.run(pixelsOf);
            assert.ok(shown.ink > 100, 'a figure is drawn on opening');
            assert.match(await wk.run(() => drill.answer()), /^χ=/);
            assert.deepEqual(await wk.run(() => performance.getEntriesByType('resource').map((e) => e.name)), []);
            await wk.click('#Command1');
            assert.deepEqual(await wk.run(() => performance.getEntriesByType('resource').map((e) => e.name)), []);
            if (origin.startsWith('http'))
                assert.deepEqual(asked.filter((url) => url !== '/favicon.ico'), ['/pythagoras-drill.html']);
            assert.deepEqual(await errors(), []);
        });

        test('出題 changes the problem, its figure and its answer, said in words', async () => {
            await open(address());
            const answers = new Set();
            let changes = 0;
            for (let i = 0; i < 20; ++i) {
                const before = await wk.run(pixelsOf);
                await wk.click('#Command1');
                const now = await wk.run(pixelsOf);
                const shows = ({ problem }) => {
                    const p = JSON.parse(problem);
                    return JSON.stringify([p.layout, p.unknown, p.legA, p.legB]);
                };
                if (now.problem !== before.problem)
                    ++changes;
                if (shows(now) !== shows(before))
                    assert.notEqual(now.hash, before.hash, 'a new problem has a new figure');
                const said = await wk.run(() => ({
                    answer: drill.answer(),
                    live: document.getElementById('answerText').textContent,
                    spoken: document.getElementById('spoken').textContent,
                    art: document.getElementById('answerArt').width,
                }));
                answers.add(said.answer);
                assert.equal(said.live, `答え ${said.answer.replace('√', 'ルート')}`);
                assert.equal(said.spoken, expectedSpoken(JSON.parse(now.problem)));
                assert.ok(said.art > 0, 'the answer is drawn');
            }
            assert.ok(changes >= 18, `${changes} of 20 presses gave a new problem`);
            assert.ok(answers.size >= 5, `${answers.size} different answers in 20 presses`);
            assert.deepEqual(await errors(), []);
        });

        test('コピー hands the clipboard the figure as a 120 x 120 PNG', async () => {
            await open(address());
            // What the page gives the clipboard, kept on the way (the write itself goes on).
            await wk.run(() => {
                window.written = null;
                const write = navigator.clipboard.write.bind(navigator.clipboard);
                navigator.clipboard.write = (items) => {
                    window.written = items;
                    return write(items);
                };
            });
            await wk.click('#Command2');
            await wk.waitFor(() => document.getElementById('copyStatus').textContent !== '');
            assert.equal(await wk.run(() => document.getElementById('copyStatus').textContent),
                '図をコピーしました。ワープロソフトに貼り付けられます。');
            const png = await wk.run(async () => {
                const blob = await window.written[0].getType('image/png');
                return Array.from(new Uint8Array(await blob.arrayBuffer()));
            });
            const chunks = pngChunks(Buffer.from(png));
            assert.equal(chunks[0].type, 'IHDR');
            assert.deepEqual([chunks[0].data.readUInt32BE(0), chunks[0].data.readUInt32BE(4)], [120, 120]);
            assert.ok(chunks.every((c) => c.crcOk));
            assert.deepEqual(await errors(), []);
        });

        test('where the clipboard refuses, says so and offers 画像を保存', async () => {
            await open(address());
            await wk.run(() => {
                navigator.clipboard.write = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
            });
            await wk.click('#Command2');
            await wk.waitFor(() => !document.getElementById('saveImage').hidden);
            const shown = await wk.run(async () => {
                const link = document.getElementById('saveImage');
                const image = new Image();
                image.src = link.href;
                await image.decode();
                return {
                    status: document.getElementById('copyStatus').textContent,
                    text: link.textContent,
                    size: [image.naturalWidth, image.naturalHeight],
                };
            });
            assert.deepEqual(shown, {
                status: 'このブラウザーでは図をクリップボードにコピーできません。「画像を保存」で保存してから挿入してください。',
                text: '画像を保存', size: [120, 120],
            });
        });

        // What the big view shows, as a user or a screen reader meets it.
        const bigView = () => wk.run(() => {
            const shown = (id) => document.getElementById(id).getClientRects().length > 0;
            return {
                open: shown('stage'),
                fullscreen: document.fullscreenElement?.id ?? null,
                problem: JSON.stringify(drill.problem()),
                revealed: document.getElementById('bigSaid').textContent === `答え ${drill.answer().replace('√', 'ルート')}`,
                count: document.getElementById('bigCount').textContent,
                covers: (() => {
                    const box = document.getElementById('stage').getBoundingClientRect();
                    return box.left <= 0 && box.top <= 0 && box.right >= innerWidth && box.bottom >= innerHeight;
                })(),
                figure: document.getElementById('bigFigure').getBoundingClientRect().toJSON(),
                size: [innerWidth, innerHeight],
            };
        });
        const seen = (v) => ({ problem: v.problem, revealed: v.revealed, count: v.count });

        test('大きく表示: full screen, the answer on Space, the next on →, back on ← as it was, a clicker\'s steps, a tap and a swipe, Esc', async () => {
            await open(address());
            await wk.click('#showBig');
            await wk.waitFor(() => document.fullscreenElement !== null, { what: 'full screen' });
            let v = await bigView();
            assert.deepEqual([v.open, v.fullscreen, v.revealed, v.count], [true, 'stage', false, '1 問目']);
            await wk.press([Keys.Space]);
            const first = seen(await bigView());
            assert.equal(first.revealed, true, 'Space shows the answer');
            await wk.press([Keys.ArrowRight]);
            const second = seen(await bigView());
            assert.deepEqual([second.revealed, second.count], [false, '2 問目'], '→ gives the next problem, its answer hidden');
            await wk.press([Keys.ArrowLeft]);
            assert.deepEqual(seen(await bigView()), first, '← gives back the problem before, as it was shown');
            await wk.press([Keys.PageDown]);
            assert.deepEqual(seen(await bigView()), second, 'forward again, the same problem');
            // A clicker's steps: Page Down on a veiled answer shows it, Page Up veils it again.
            await wk.press([Keys.PageDown]);
            assert.deepEqual(seen(await bigView()), { ...second, revealed: true }, 'Page Down shows the answer');
            await wk.press([Keys.PageUp]);
            assert.deepEqual(seen(await bigView()), second, 'Page Up veils it again');
            const [width, height] = v.size;
            await wk.tap(Math.round(width / 2), Math.round(height / 2));
            assert.deepEqual(seen(await bigView()), { ...second, revealed: true }, 'a tap shows the answer');
            const swipeRight = () => wk.swipe([Math.round(width * 0.3), Math.round(height / 2)], [Math.round(width * 0.7), Math.round(height / 2) + 10]);
            await swipeRight();
            assert.deepEqual(seen(await bigView()), second, 'a swipe to the right veils the answer');
            await swipeRight();
            assert.deepEqual(seen(await bigView()), first, 'and then goes back');
            await wk.press([Keys.Escape]);
            await wk.waitFor(() => document.getElementById('stage').hidden && !document.fullscreenElement, { what: 'the view closed' });
            assert.equal(await wk.run(() => document.activeElement.id), 'showBig');
            assert.equal(await wk.run(() => JSON.stringify(drill.problem())), first.problem, 'the window shows the last problem seen');
            assert.deepEqual(await errors(), []);
        });

        test('大きく表示 where full screen is refused still fills the window and works by taps', async () => {
            await open(address());
            await wk.run(() => {
                Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('refused'));
            });
            await wk.click('#showBig');
            await wk.waitFor(() => !document.getElementById('stage').hidden, { what: 'the view open' });
            const v = await bigView();
            assert.deepEqual([v.fullscreen, v.covers, v.revealed], [null, true, false], JSON.stringify(v));
            const [width, height] = v.size;
            const fill = Math.max((v.figure.right - v.figure.left) / width, (v.figure.bottom - v.figure.top) / height);
            assert.ok(fill >= 0.5, `the figure takes ${fill} of the window`);
            await wk.tap(Math.round(width / 2), Math.round(height / 2));
            assert.equal((await bigView()).revealed, true, 'a tap shows the answer');
            await wk.tap(Math.round(width / 2), Math.round(height / 2));
            const next = await bigView();
            assert.deepEqual([next.revealed, next.count], [false, '2 問目'], 'a tap again gives the next problem');
            await wk.press([Keys.Escape]);
            await wk.waitFor(() => document.getElementById('stage').hidden, { what: 'the view closed' });
            assert.deepEqual(await errors(), []);
        });
    });
}

describe('every figure the program can draw, in WebKit', () => {
    // The page's own face, then the other Japanese faces a device may have (as in
    // page_test.mjs), at the screen's pixel ratio.
    for (const face of [null, 'IPAGothic', 'VL PGothic']) {
        test(`keeps its labels clear of the lines, the edge and each other, each beside its side (${face ?? 'the page\'s face'})`, async () => {
            await open(pageUrl);
            if (face) {
                assert.ok(await wk.run((f) => document.fonts.check(`12px "${f}"`), face), `the face ${face} is installed`);
                await wk.run((f) => drill.useFace(`"${f}"`), face);
            }
            assert.deepEqual(await wk.run(labelFaults, everyFigure), []);
            assert.equal(await wk.run(() => window.figuresChecked), figuresInAll, 'every figure was drawn');
        });
    }
});

describe('every figure in WebKit beside the desktop\'s', () => {
    test('puts its labels where the desktop does, or moves them where the desktop does', async (t) => {
        await open(pageUrl);
        assertPlacementsBesideTheDesktop(t, assert, await wk.run(placements, everyFigure), 'webkit');
    });
});

describe('a sheet printed by WebKit', () => {
    // Prints the address with the paper given, through WebKitGTK's print operation (while this
    // process goes on serving the page).
    const print = async (url, paper, name) => {
        const file = join(scratch, name);
        const { stdout } = await promisify(execFile)('/usr/bin/python3', [printer, url, file, paper], { encoding: 'utf8', timeout: 90000 });
        return { file, said: JSON.parse(stdout) };
    };
    const desktopSheet = (args, name) => {
        const file = join(scratch, name);
        execFileSync(desktopProgram(), [...args, '--output', file], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        return file;
    };
    const problemOfCell = (c) => ({ number: c.number, labels: [...c.labels].sort(), answer: c.answer });
    const [a4, letter] = [[595.28, 841.89], [612, 792]];

    // WebKit prints on the paper its print dialog gives, whatever the page's @page asks: on A4
    // the pages are A4; on another paper each sheet page is set whole on one sheet of it.
    for (const [origin, address] of origins) {
        for (const [paper, size] of [['iso_a4', a4], ['na_letter', letter]]) {
            test(`from ${origin} on ${paper}: exactly the sheet's pages, none blank, the desktop's problems`, async () => {
                const { file, said } = await print(`${address()}#sheet=12&seed=4242`, paper, `webkit-${paper}-${origin.length}.pdf`);
                assert.equal(said.pages, 2, 'the page showed one page of problems and its key');
                const sizes = pageSizes(file);
                assert.equal(sizes.length, 2, 'two pages printed');
                for (const [w, h] of sizes)
                    assert.ok(Math.abs(w - size[0]) < 1 && Math.abs(h - size[1]) < 1, `${paper}, not ${w} x ${h}`);
                assert.deepEqual(rasterImages(file), [], 'no raster image');
                const [problems, key] = sheetCells(file);
                assert.deepEqual(problems.map((c) => c.number), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
                assert.deepEqual(key.map((c) => [...c.labels].sort()), problems.map((c) => [...c.labels].sort()));
                const [deskProblems, deskKey] = sheetCells(desktopSheet(['--sheet', '12', '--seed', '4242'], 'desk-4242.pdf'));
                assert.deepEqual(key.map(problemOfCell), deskKey.map(problemOfCell));
                assert.deepEqual(problems.map(problemOfCell), deskProblems.map(problemOfCell));
            });
        }
    }

    test('thirty problems without a key: three A4 pages, none blank', async () => {
        const { file } = await print(`${pageUrl}#sheet=30&seed=20261218&answers=0`, 'iso_a4', 'webkit-30.pdf');
        const sizes = pageSizes(file);
        assert.equal(sizes.length, 3);
        const cells = sheetCells(file);
        assert.deepEqual(cells.map((page) => page.length), [12, 12, 6]);
        assert.deepEqual(cells.flat().map((c) => c.number), Array.from({ length: 30 }, (_, i) => i + 1));
    });
});

// Texts far longer than the core holds, in links (as tests/web/limits_test.mjs does in the
// other engines): each gets its line, and the page goes on making problems after it.
describe('links with texts longer than the core holds, in WebKit', () => {
    const huge = 70_000;
    const stillMakesProblems = async () => {
        const answers = new Set();
        for (let i = 0; i < 5; ++i) {
            await wk.click('#Command1');
            answers.add(await wk.run(() => drill.answer()));
        }
        assert.ok(answers.size > 1, `出題 still makes problems: ${[...answers]}`);
        for (const answer of answers)
            assert.match(answer, /^χ=\d*(√\d+)?$/);
    };

    test('a title of 70,000 characters gets its line and the default title', async () => {
        await open(pageUrl, `#sheet=6&seed=7&title=${encodeURIComponent('あ'.repeat(huge))}`);
        const shown = await wk.run(() => drill.sheet());
        assert.equal(shown.message,
            '題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください。題名は「三平方の定理」にしました。');
        assert.equal(shown.problems.length, 6);
        await wk.press([Keys.Escape]);
        await stillMakesProblems();
        assert.deepEqual(await errors(), []);
    });

    test('a practice number of 70,000 digits starts with a new number, and says so', async () => {
        await open(pageUrl, `#practice=10&seed=${'7'.repeat(huge)}&kinds=leg`);
        await wk.waitFor(() => document.getElementById('practiceProgress').textContent === '1 / 10',
            { what: 'the practice starts' });
        assert.match(await wk.run(() => document.getElementById('practiceLinkMessage').textContent),
            /^リンクの番号が読み取れなかったため、新しい番号 \d+ で練習を始めました。$/);
        assert.deepEqual(await errors(), []);
    });
});

describe('the page in WebKit on a screen of a phone, a tablet and a laptop', () => {
    for (const [width, height] of [[375, 667], [768, 1024], [1366, 768]]) {
        test(`fits a ${width} x ${height} screen`, async () => {
            await wk.setViewport(Math.max(1024, width + 20), Math.max(768, height + 20));
            try {
                await wk.navigate(`${base}/frame.html?width=${width}&height=${height}`);
                await wk.command('POST', '/frame', { id: 0 }); // the one frame of the page
                await wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page in its frame' });
                const fit = await wk.run(() => {
                    const box = document.getElementById('Form1').getBoundingClientRect();
                    return {
                        width: innerWidth, height: innerHeight, left: box.left, right: box.right,
                        scroll: document.scrollingElement.scrollWidth,
                        bigButton: document.getElementById('showBig').getBoundingClientRect().bottom,
                    };
                });
                assert.deepEqual([fit.width, fit.height], [width, height]);
                assert.ok(fit.left >= 0 && fit.right <= fit.width, JSON.stringify(fit));
                assert.ok(fit.scroll <= fit.width, 'no sideways scrolling');
                assert.ok(fit.bigButton <= height, '大きく表示 is on the first screen');
                await wk.command('POST', '/frame/parent', {});
                // The window's view, the screen's frame at its top left (WebKitWebDriver's
                // picture of the frame element alone comes with its top blacked out).
                writeFileSync(`build-web/webkit-page-${width}x${height}.png`, await wk.screenshot());
            } finally {
                await wk.command('POST', '/frame', { id: null }).catch(() => {});
                await wk.setViewport(1024, 768);
            }
        });
    }
});

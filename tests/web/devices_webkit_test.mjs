// The page on the devices students use, in WebKitGTK (the engine of every browser on an iPad):
// MiniBrowser driven by WebKitWebDriver on the X server in DISPLAY, the page served by the
// test's own server in a frame of each screen's size (MiniBrowser's window cannot be made as
// narrow as a phone). The checks of tests/web/devices_test.mjs: the main page's window scaled
// to the screen and drawn at its resolution, and in a sheet check and a practice, the field
// being answered, its figure and its marking on the screen and clear of the keypad at every turn.
// WebKitWebDriver sends a mouse and keeps a device pixel ratio of 1: the screens here are those
// sizes at a ratio of 1, pressed by its keys and clicks.
// Run: node --test tests/web/devices_webkit_test.mjs (after scripts/build-web.sh, under an X server).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageFile } from './browser.mjs';
import {
    assertWindowFits, caretOf, copySize, focusedCard, marksLined, printedSheet, problemWordsAsText, questionInView, screens,
    smallTargets, windowFit,
} from './devices.mjs';
import { Keys, startWebKit } from './webdriver.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'drill-devices-webkit-test-'));

let wk, server, base;
before(async () => {
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    server = createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        if (url.pathname === '/pythagoras-drill.html') {
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end(readFileSync(pageFile));
        } else if (url.pathname === '/frame.html') {
            // The page in a frame of a screen's size, at the top left.
            const width = Number(url.searchParams.get('width')), height = Number(url.searchParams.get('height'));
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end(`<!doctype html><html><body style="margin:0">
<iframe id="screen" src="/pythagoras-drill.html${url.hash}" style="border:0;display:block;width:${width}px;height:${height}px"></iframe>
</body></html>`);
        } else {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    base = `http://127.0.0.1:${server.address().port}`;
    wk = await startWebKit();
});
after(async () => {
    await wk?.quit();
    server?.close();
});

// The page in a frame of width x height, the driver's commands going into the frame; `use`
// runs there, and the driver comes out again after it.
async function onScreen(width, height, use) {
    await wk.setViewport(Math.max(1024, width + 20), Math.max(768, height + 20));
    try {
        await wk.navigate('about:blank');
        await wk.navigate(`${base}/frame.html?width=${width}&height=${height}`);
        await wk.command('POST', '/frame', { id: 0 });
        await wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page in its frame' });
        await wk.run(() => {
            window.seenErrors = [];
            addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
            addEventListener('unhandledrejection', (event) => window.seenErrors.push(String(event.reason)));
        });
        assert.deepEqual(await wk.run(() => [innerWidth, innerHeight]), [width, height]);
        await use();
        assert.deepEqual(await wk.run(() => window.seenErrors), []);
    } finally {
        await wk.command('POST', '/frame', { id: null }).catch(() => {});
    }
}

// What is typed, a character at a time, "r" for the root sign as the keyboard has it.
const typing = (text) => [...text.replace('√', 'r')];

describe('the main page in WebKit', () => {
    for (const [width, height] of screens) {
        test(`fills a ${width} x ${height} screen, the figure drawn at its resolution, the copy still 120 x 120`, async () => {
            await onScreen(width, height, async () => {
                assertWindowFits(await wk.run(windowFit), `webkit ${width} x ${height}`);
                assert.deepEqual(await wk.run(copySize), [120, 120]);
            });
            // The screen's frame at the window's top left.
            writeFileSync(`build-web/webkit-devices-page-${width}x${height}.png`, await wk.screenshot());
        });
    }
});

describe('a sheet check of 12 in WebKit', () => {
    const sheet = printedSheet(scratch, ['--sheet', '12', '--seed', '4242']);

    for (const [width, height] of screens) {
        test(`at ${width} x ${height}, each field, its figure and its marking in view and clear of the keypad at its turn`, async () => {
            await onScreen(width, height, async () => {
                await wk.click('#checkSheetButton');
                await wk.waitFor(() => document.activeElement.id === 'checkCodeInput');
                await wk.press([...sheet.code, Keys.Enter]);
                await wk.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length === 12);
                const said = (text) => wk.waitFor((t) => document.getElementById('sheetCheckSaid').textContent === t,
                    { args: [text], what: text });
                for (let n = 1; n <= 12; ++n) {
                    let card = await wk.run(focusedCard);
                    assert.equal(card.label, `(${n}) の答え`);
                    assert.deepEqual(card.faults, [], `(${n}) at ${width} x ${height}`);
                    if (n === 1 || n === 12) {
                        await wk.press([Keys.Enter]);
                        await said(`(${n}) 答えを入力してください`);
                        card = await wk.run(focusedCard);
                        assert.deepEqual(card.faults, [], `(${n}) marked empty at ${width} x ${height}`);
                    }
                    if (n === 6) {
                        await wk.command('POST', '/frame/parent', {});
                        writeFileSync(`build-web/webkit-devices-check-${width}x${height}.png`, await wk.screenshot());
                        await wk.command('POST', '/frame', { id: 0 });
                    }
                    await wk.press([...typing(n % 3 === 0 ? '1234' : sheet.keyAnswers[n - 1]), Keys.Enter]);
                    await said(`(${n}) ${n % 3 === 0 ? 'ちがいます' : '正解'}`);
                }
                assert.equal(await wk.run(() => document.activeElement.id), 'sheetCheckDone');
                for (const f of await wk.run(() => [...document.querySelectorAll('#sheetCheckProblems > li > canvas[role=img]')]
                    .map((c) => ({ css: c.getBoundingClientRect().width, pixels: c.width })))) {
                    assert.ok(f.css >= 0.3 * Math.min(width, height), `a figure of ${f.css} px at ${width} x ${height}`);
                    assert.equal(f.pixels, Math.round(f.css));
                }
            });
        });
    }
});

describe('a practice in WebKit', () => {
    for (const [width, height] of screens) {
        test(`at ${width} x ${height}, the figure, the field and its marking in view at each problem`, async () => {
            await onScreen(width, height, async () => {
                await wk.click('#practiceButton');
                await wk.waitFor(() => document.activeElement.id === 'practiceStart');
                await wk.press([Keys.Enter]);
                for (let n = 1; n <= 3; ++n) {
                    await wk.waitFor(() => document.activeElement.id === 'practiceField'
                        && document.getElementById('practiceField').getAttribute('aria-readonly') === 'false');
                    assert.deepEqual((await wk.run(questionInView)).faults, [], `problem ${n}`);
                    await wk.press([...typing('1234'), Keys.Enter]);
                    await wk.waitFor(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
                    assert.deepEqual((await wk.run(questionInView)).faults, [], `problem ${n} wrong, its working shown`);
                    await wk.press([Keys.Enter]);
                }
            });
        });
    }
});

describe('fingers\' targets, the result, a screen reader and paste in WebKit', () => {
    test('every control of the main page, the options, the sheet and the result is at least 44 x 44', async () => {
        await onScreen(768, 1024, async () => {
            const none = async (what) => {
                const found = await wk.run(smallTargets);
                assert.ok(found.count > 0, `controls on ${what}`);
                assert.deepEqual(found.small, [], what);
            };
            await none('the main page');
            await wk.click('#makeSheet');
            await wk.waitFor(() => document.getElementById('sheetDialog').open);
            await none('the options');
            await wk.click('#sheetDialog button[value=make]');
            await wk.waitFor(() => !document.getElementById('sheetView').hidden);
            await none('the sheet');
            await wk.click('#closeSheet');
            await wk.click('#practiceButton');
            await wk.waitFor(() => document.activeElement.id === 'practiceStart');
            await none('the practice\'s choices');
            await wk.press([Keys.Enter]);
            await wk.waitFor(() => document.activeElement.id === 'practiceField');
            await none('a problem');
            await wk.press([...typing('1234'), Keys.Enter]);
            await wk.waitFor(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
            const caret = await wk.run(caretOf, 'practiceField');
            assert.deepEqual([caret.focused, caret.content], [true, 'none'], 'no caret in the locked field');
        });
    });

    test('the result\'s ○ and × line up, its kinds apart by 「、」, the answer typed read in words; each problem heard once', async () => {
        await onScreen(390, 844, async () => {
            await wk.run(() => { location.hash = '#practice=12&seed=4242&kinds=hypotenuse,leg,special'; });
            await wk.waitFor(() => document.getElementById('practiceProgress').textContent === '1 / 12');
            const once = await wk.run(problemWordsAsText, 'practiceFigure');
            assert.deepEqual(once.read, [], 'the problem read as text');
            assert.equal(once.described, 'practiceSpoken');
            for (let n = 1; n <= 12; ++n) {
                await wk.waitFor((p) => document.getElementById('practiceProgress').textContent === p && document.activeElement.id === 'practiceField',
                    { args: [`${n} / 12`] });
                const p = await wk.run(() => JSON.parse(document.getElementById('practiceFigure').dataset.problem));
                const right = p.rootRadicand === 1 ? String(p.rootCoefficient) : `${p.rootCoefficient === 1 ? '' : p.rootCoefficient}r${p.rootRadicand}`;
                await wk.press([...(n === 12 ? '23r2' : n % 3 === 0 ? '1234' : right), Keys.Enter]);
                await wk.waitFor(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
                await wk.press([Keys.Enter]);
            }
            await wk.waitFor(() => !document.getElementById('practiceResult').hidden);
            const columns = await wk.run(marksLined);
            assert.equal(columns.flat().length, 12);
            for (const column of columns)
                assert.equal(new Set(column).size, 1, `the signs stand one under the other: ${JSON.stringify(columns)}`);
            assert.match(await wk.run(() => document.getElementById('practiceSetName').textContent),
                /種類：斜辺を求める、直角をはさむ辺を求める、30°・60°・90° の三角形$/);
            assert.equal(await wk.run(() => document.querySelector('#practiceMarks li:last-child .typed').textContent), 'あなたの答え 23ルート2');
        });
    });

    test('Ctrl+V puts the clipboard\'s answer in the focused field; a right click offers 「貼り付け」', async () => {
        await onScreen(1024, 768, async () => {
            await wk.run(() => { location.hash = '#practice=1&seed=4242'; });
            await wk.waitFor(() => document.activeElement.id === 'practiceField');
            // The clipboard written inside a click, which WebKit asks of a page.
            await wk.run(() => {
                const copier = document.createElement('button');
                copier.id = 'copier';
                copier.textContent = 'copy';
                copier.style = 'position: fixed; right: 0; bottom: 0; z-index: 99';
                copier.onclick = () => navigator.clipboard.writeText('5√2').then(() => { copier.dataset.done = 'yes'; });
                document.body.append(copier);
            });
            await wk.click('#copier');
            await wk.waitFor(() => document.getElementById('copier').dataset.done === 'yes');
            await wk.click('#practiceField');
            await wk.press(['v'], [Keys.Control]);
            await wk.waitFor(() => document.getElementById('practiceField').textContent === '5ルート2');
            const r = await wk.run(() => document.getElementById('practiceField').getBoundingClientRect().toJSON());
            await wk.pointer([{ type: 'pointerMove', x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2), origin: 'viewport' },
                { type: 'pointerDown', button: 2 }, { type: 'pointerUp', button: 2 }]);
            await wk.waitFor(() => !document.getElementById('practicePaste').hidden);
            await wk.press([Keys.Escape]);
            await wk.waitFor(() => document.getElementById('practicePaste').hidden);
        });
    });
});

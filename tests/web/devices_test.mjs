// The page on the devices students use, in Debian's Chromium or Firefox ESR, headless: phones,
// an iPad upright and sideways and a Chromebook, at their device pixel ratios. The main page's
// window scaled to the screen and drawn at its resolution; in a sheet check, the field being
// answered, its figure and its marking on the screen and clear of the keypad at every turn.
// Run: [DRILL_BROWSER=firefox] node --test tests/web/devices_test.mjs (after scripts/build-web.sh).
// Chromium's phones and tablets are touch screens (CDP's touch emulation); BiDi gives Firefox
// none, and its runs are the same screens with a mouse.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, engine, launch, newContext, openPage } from './browser.mjs';
import {
    assertWindowFits, bigClearance, caretOf, copySize, focusedCard, marksLined, printedSheet, problemWordsAsText, questionInView,
    screens, smallTargets, windowFit,
} from './devices.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const scratch = mkdtempSync(join(tmpdir(), 'drill-devices-test-'));

// The ratio of each screen's kind of device, and whether it is touched.
const deviceOf = (width, height) => (Math.min(width, height) < 500 ? { ratio: 3, touch: true }
    : width === 1366 ? { ratio: 1, touch: false } : { ratio: 2, touch: true });

async function openOn(width, height, hash = '') {
    const { ratio, touch } = deviceOf(width, height);
    const opened = await openPage(browser, { width, height, ratio, hash });
    if (touch && chromium) {
        // A change to touch loads the page again.
        await opened.page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
        await opened.page.waitForFunction((w) => innerWidth === w && document.documentElement.dataset.ready === '1', {}, width);
        assert.equal(await opened.page.evaluate(() => matchMedia('(pointer: coarse)').matches), true, 'a touch screen');
    }
    return opened;
}

describe('the main page', () => {
    for (const [width, height] of screens) {
        test(`fills a ${width} x ${height} screen, the figure drawn at its resolution, the copy still 120 x 120`, async () => {
            const { page, errors } = await openOn(width, height);
            // The figure settles after a touch emulation's resize.
            await page.waitForFunction(() => document.getElementById('Picture1').width
                === Math.round(document.getElementById('Picture1').getBoundingClientRect().width * devicePixelRatio));
            assertWindowFits(await page.evaluate(windowFit), `${engine} ${width} x ${height}`);
            assert.deepEqual(await page.evaluate(copySize), [120, 120]);
            await page.screenshot({ path: `build-web/${engine}-devices-page-${width}x${height}.png` });
            // Turned the other way, fitted again, the same problem drawn anew.
            const problem = await page.evaluate(() => JSON.stringify(drill.problem()));
            const { ratio, touch } = deviceOf(width, height);
            await page.setViewport({ width: height, height: width, deviceScaleFactor: ratio, hasTouch: touch && chromium, isMobile: touch && chromium });
            await page.waitForFunction((w) => innerWidth === w && document.getElementById('Picture1').width
                === Math.round(document.getElementById('Picture1').getBoundingClientRect().width * devicePixelRatio), {}, height);
            assertWindowFits(await page.evaluate(windowFit), `${engine} ${height} x ${width}, turned`);
            assert.equal(await page.evaluate(() => JSON.stringify(drill.problem())), problem);
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('a sheet check of 12 on every screen', () => {
    const sheet = printedSheet(scratch, ['--sheet', '12', '--seed', '4242']);

    for (const [width, height] of screens) {
        test(`at ${width} x ${height}, each field, its figure and its marking in view and clear of the keypad at its turn`, async () => {
            const { page, errors } = await openOn(width, height);
            await page.click('#checkSheetButton');
            await page.waitForFunction(() => document.activeElement.id === 'checkCodeInput');
            await page.keyboard.type(sheet.code);
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => document.querySelectorAll('#sheetCheckProblems > li').length === 12);
            const said = (text) => page.waitForFunction((t) => document.getElementById('sheetCheckSaid').textContent === t, {}, text);
            for (let n = 1; n <= 12; ++n) {
                let card = await page.evaluate(focusedCard);
                assert.equal(card.label, `(${n}) の答え`);
                assert.deepEqual(card.faults, [], `(${n}) at ${width} x ${height}`);
                if (n === 1 || n === 12) {
                    // Nothing typed: said in the card, which stays in view for another try.
                    await page.keyboard.press('Enter');
                    await said(`(${n}) 答えを入力してください`);
                    card = await page.evaluate(focusedCard);
                    assert.equal(card.label, `(${n}) の答え`);
                    assert.deepEqual(card.faults, [], `(${n}) marked empty at ${width} x ${height}`);
                }
                if (n === 6)
                    await page.screenshot({ path: `build-web/${engine}-devices-check-${width}x${height}.png` });
                // Every third one wrong: its answer and working open in its card.
                await page.keyboard.type(n % 3 === 0 ? '1234' : sheet.keyAnswers[n - 1].replace('√', 'r'));
                await page.keyboard.press('Enter');
                await said(`(${n}) ${n % 3 === 0 ? 'ちがいます' : '正解'}`);
            }
            assert.equal(await page.evaluate(() => document.activeElement.id), 'sheetCheckDone');
            const figures = await page.$$eval('#sheetCheckProblems > li > canvas[role=img]', (all) => all.map((c) => ({
                css: c.getBoundingClientRect().width, pixels: c.width,
            })));
            const ratio = deviceOf(width, height).ratio;
            for (const f of figures) {
                assert.ok(f.css >= 0.3 * Math.min(width, height), `a figure of ${f.css} px at ${width} x ${height}`);
                assert.equal(f.pixels, Math.round(f.css * ratio));
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('a practice on every screen', () => {
    for (const [width, height] of screens) {
        test(`at ${width} x ${height}, the figure, the field and its marking in view at each problem, a wrong answer's working too`, async () => {
            const { page, errors } = await openOn(width, height, '#practice=5&seed=4242');
            await page.waitForFunction(() => !document.getElementById('practiceQuestion').hidden);
            for (let n = 1; n <= 5; ++n) {
                await page.waitForFunction((p) => document.getElementById('practiceProgress').textContent === p, {}, `${n} / 5`);
                assert.deepEqual(await page.evaluate(questionInView), { focused: 'practiceField', faults: [] }, `problem ${n}`);
                await page.keyboard.type(n % 2 ? '1234' : '');
                await page.keyboard.press('Enter');
                await page.waitForFunction(() => document.getElementById('practiceMarking').textContent !== '');
                assert.deepEqual((await page.evaluate(questionInView)).faults, [], `problem ${n} marked`);
                if (n % 2 === 0) {
                    await page.keyboard.type('1234');
                    await page.keyboard.press('Enter');
                }
                await page.waitForFunction(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
                assert.deepEqual((await page.evaluate(questionInView)).faults, [], `problem ${n} wrong, its working shown`);
                await page.keyboard.press('Enter');
            }
            await page.waitForFunction(() => !document.getElementById('practiceResult').hidden);
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('the big view on phones and tablets', () => {
    // A problem's labels stand where they stand: many problems, each kind among them.
    const problems = 24;
    for (const [width, height] of screens) {
        test(`at ${width} x ${height}, the menu and the key help clear of the figure, its labels and the answer line`, async () => {
            const { page, errors } = await openOn(width, height);
            await page.click('#showBig');
            await page.waitForFunction(() => !document.getElementById('stage').hidden);
            const touch = chromium && deviceOf(width, height).touch;
            for (let n = 0; n < problems; ++n) {
                const clear = await page.evaluate(bigClearance, 2);
                assert.deepEqual(clear.faults, [], `problem ${n + 1} at ${width} x ${height}: ${await page.evaluate(() => JSON.stringify(drill.problem()))}`);
                assert.ok(clear.onScreen, 'the menu and the help inside the screen');
                assert.equal(clear.drawn, 5, 'the lines, three labels and the answer line drawn');
                if (touch)
                    assert.doesNotMatch(clear.hint, /Space|Enter|PageDown|PageUp|Esc|→|←|[0-9A-Z] で/, 'a touch screen\'s help names no keys');
                else
                    assert.match(clear.hint, /Esc/);
                if (n === 0)
                    await page.screenshot({ path: `build-web/${engine}-devices-big-${width}x${height}.png` });
                await page.evaluate(() => drill.newProblem());
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('on a phone: fingers\' targets, the result and a screen reader', () => {
    test('every control of the main page, the options, the sheet and the result is at least 44 x 44', async () => {
        const { page, errors } = await openOn(375, 667);
        const none = async (what) => {
            const found = await page.evaluate(smallTargets);
            assert.ok(found.count > 0, `controls on ${what}`);
            assert.deepEqual(found.small, [], what);
        };
        await none('the main page');
        await page.click('#makeSheet');
        await page.waitForFunction(() => document.getElementById('sheetDialog').open);
        await none('the options');
        await page.click('#sheetDialog button[value=make]');
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        await none('the sheet');
        await page.click('#closeSheet');
        await page.click('#practiceButton');
        await page.waitForFunction(() => !document.getElementById('practiceSetup').hidden);
        await none('the practice\'s choices');
        await page.click('#practiceStart');
        await page.waitForFunction(() => !document.getElementById('practiceQuestion').hidden);
        await none('a problem');
        await page.evaluate(() => document.getElementById('practiceClose').click());
        await page.evaluate(() => { location.hash = '#practice=1&seed=4242'; });
        await page.waitForFunction(() => document.getElementById('practiceProgress').textContent === '1 / 1');
        await page.keyboard.type('1234');
        await page.keyboard.press('Enter');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('practiceResult').hidden);
        await none('the result');
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('a locked field shows no caret; the result\'s ○ and × line up, its kinds apart by 「、」, the answer typed read in words', async () => {
        const { page, errors } = await openOn(390, 844, '#practice=12&seed=4242&kinds=hypotenuse,leg,special');
        await page.waitForFunction(() => !document.getElementById('practiceQuestion').hidden);
        assert.deepEqual(await page.evaluate(caretOf, 'practiceField'), { content: '""', width: '2px', focused: true });
        for (let n = 1; n <= 12; ++n) {
            // Every third one wrong; the last one 23√2.
            const answer = await page.$eval('#practiceFigure', (c) => JSON.parse(c.dataset.problem));
            const right = answer.rootRadicand === 1 ? String(answer.rootCoefficient)
                : `${answer.rootCoefficient === 1 ? '' : answer.rootCoefficient}r${answer.rootRadicand}`;
            await page.keyboard.type(n === 12 ? '23r2' : n % 3 === 0 ? '1234' : right);
            await page.keyboard.press('Enter');
            await page.waitForFunction(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
            const caret = await page.evaluate(caretOf, 'practiceField');
            assert.equal(caret.focused, true);
            assert.equal(caret.content, 'none', `no caret in the locked field at ${n}`);
            await page.keyboard.press('Enter');
        }
        await page.waitForFunction(() => !document.getElementById('practiceResult').hidden);
        const columns = await page.evaluate(marksLined);
        assert.equal(columns.flat().length, 12);
        for (const column of columns)
            assert.equal(new Set(column).size, 1, `the signs stand one under the other: ${JSON.stringify(columns)}`);
        assert.match(await page.$eval('#practiceSetName', (e) => e.textContent),
            /種類：斜辺を求める、直角をはさむ辺を求める、30°・60°・90° の三角形$/);
        const last = await page.$eval('#practiceMarks li:last-child', (li) => ({
            typed: li.querySelector('.typed').textContent,
            drawn: li.querySelector('.typed canvas')?.getAttribute('aria-hidden'),
        }));
        assert.deepEqual(last, { typed: 'あなたの答え 23ルート2', drawn: 'true' });
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('a screen reader hears each problem once: as its figure\'s description, not again as text', async () => {
        const sheet = printedSheet(scratch, ['--sheet', '4', '--seed', '77']);
        const { page, errors } = await openOn(375, 667);
        const client = chromium ? await page.createCDPSession() : null;
        // In Chromium, as its accessibility tree gives the words to a screen reader.
        const heard = async (words) => {
            if (!client)
                return null;
            const nodes = (await client.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored);
            return nodes.filter((n) => n.name?.value?.includes(words) || n.description?.value === words)
                .map((n) => (n.description?.value === words ? `${n.role.value} described` : `${n.role.value} named`));
        };
        const once = async (figure, what) => {
            const found = await page.evaluate(problemWordsAsText, figure);
            assert.ok(found.words.length > 10, what);
            assert.deepEqual(found.read, [], `${what}: read as text`);
            const ax = await heard(found.words);
            if (ax)
                assert.deepEqual(ax, ['image described'], what);
        };
        await once('Picture1', 'the main page');
        await page.evaluate(() => { location.hash = '#practice=1&seed=4242'; });
        await page.waitForFunction(() => !document.getElementById('practiceQuestion').hidden);
        await once('practiceFigure', 'a practice');
        await page.click('#practiceClose');
        await page.click('#checkSheetButton');
        await page.waitForFunction(() => document.activeElement.id === 'checkCodeInput');
        await page.keyboard.type(sheet.code);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelectorAll('#sheetCheckProblems > li').length === 4);
        for (let n = 1; n <= 4; ++n)
            await once(`#sheetCheckProblems > li:nth-child(${n}) > canvas`, `(${n}) of the sheet`);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('paste into an answer field', () => {
    // The clipboard holds an answer; Chromium's context may read and write it (Firefox's test
    // profile lets the page do so without the prompt a user would answer).
    async function withClipboard(hash, width, height) {
        const context = await newContext(browser);
        if (chromium)
            await context.overridePermissions('file://', ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const { ratio, touch } = deviceOf(width, height);
        const opened = await openPage(context, { width, height, ratio, hash });
        if (touch && chromium) {
            await opened.page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
            await opened.page.waitForFunction(() => document.documentElement.dataset.ready === '1'
                && document.activeElement?.classList.contains('answerField'));
        }
        await opened.page.waitForFunction(() => document.activeElement?.classList.contains('answerField'));
        return { ...opened, context };
    }
    const fieldText = (page, selector) => page.$eval(selector, (e) => e.textContent);
    // A press held still on the screen for a while, through the browser's own touch input.
    async function longPress(page, selector) {
        const box = await (await page.$(selector)).boundingBox();
        const [x, y] = [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
        if (chromium) {
            await page.touchscreen.touchStart(x, y);
            await new Promise((done) => setTimeout(done, 800));
            await page.touchscreen.touchEnd();
            return;
        }
        await page.mainFrame().browsingContext.performActions([{
            type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
            actions: [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 800 },
                { type: 'pointerUp', button: 0 }],
        }]);
    }
    async function tap(page, selector) {
        if (chromium) {
            await (await page.$(selector)).tap();
            return;
        }
        const box = await (await page.$(selector)).boundingBox();
        await page.mainFrame().browsingContext.performActions([{
            type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
            actions: [{ type: 'pointerMove', x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) },
                { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }]);
    }

    test('Ctrl+V puts the clipboard\'s answer in the focused field, of a practice and of a sheet check', async () => {
        const { page, errors, context } = await withClipboard('#practice=1&seed=4242', 1366, 768);
        await page.evaluate(() => navigator.clipboard.writeText('5√2'));
        const paste = async () => {
            await page.keyboard.down('Control');
            // Chromium's headless keyboard runs the editing command a real Ctrl+V runs.
            await page.keyboard.press('KeyV', chromium ? { commands: ['paste'] } : {});
            await page.keyboard.up('Control');
        };
        await paste();
        await page.waitForFunction(() => document.getElementById('practiceField').textContent === '5ルート2');
        // Marked, the field takes no more.
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
        await paste();
        await new Promise((done) => setTimeout(done, 200));
        assert.equal(await fieldText(page, '#practiceField'), '5ルート2');

        const sheet = printedSheet(scratch, ['--sheet', '4', '--seed', '77']);
        // An answer is given: 「やめる」 asks first.
        await page.click('#practiceClose');
        await page.waitForSelector('#practiceQuit:not([hidden])');
        await page.click('#practiceQuit .quitYes');
        await page.click('#checkSheetButton');
        await page.waitForFunction(() => document.activeElement.id === 'checkCodeInput');
        await page.keyboard.type(sheet.code);
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelectorAll('#sheetCheckProblems > li').length === 4);
        await page.keyboard.press('Enter'); // (1) left empty; on to (2) by Tab
        await page.keyboard.press('Tab');
        await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === '(2) の答え');
        await paste();
        const texts = await page.$$eval('#sheetCheckProblems .answerField', (all) => all.map((e) => e.textContent));
        assert.deepEqual(texts, ['', '5ルート2', '', '']);
        assert.deepEqual(errors, []);
        await page.close();
        await context.close();
    });

    test('a long press on a phone offers 「貼り付け」, which puts the clipboard\'s answer in that field', async () => {
        const { page, errors, context } = await withClipboard('#practice=1&seed=4242', 375, 667);
        await page.evaluate(() => navigator.clipboard.writeText('3√5'));
        assert.equal(await page.$eval('#practicePaste', (b) => b.hidden), true);
        await longPress(page, '#practiceField');
        await page.waitForFunction(() => !document.getElementById('practicePaste').hidden);
        const offered = await page.$eval('#practicePaste', (b) => ({ text: b.textContent, height: b.getBoundingClientRect().height,
            over: document.elementFromPoint(b.getBoundingClientRect().left + 4, b.getBoundingClientRect().top + 4) === b }));
        assert.deepEqual({ ...offered, height: offered.height >= 44 }, { text: '貼り付け', height: true, over: true });
        await tap(page, '#practicePaste');
        await page.waitForFunction(() => document.getElementById('practiceField').textContent === '3ルート5');
        assert.equal(await page.$eval('#practicePaste', (b) => b.hidden), true);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'practiceField');
        // A short tap offers nothing.
        await tap(page, '#practiceField');
        await new Promise((done) => setTimeout(done, 700));
        assert.equal(await page.$eval('#practicePaste', (b) => b.hidden), true);
        assert.deepEqual(errors, []);
        await page.close();
        await context.close();
    });
});

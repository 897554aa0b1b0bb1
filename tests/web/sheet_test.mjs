// The page's drill sheets against the desktop program's: every option, from the options dialog
// and from a link, printed by Chromium and read back with Poppler beside the desktop's PDF for
// the same options and number.
// Run: node --test tests/web/sheet_test.mjs (after scripts/build-web.sh; DRILL_DESKTOP names
// the desktop program, as scripts/test-web.sh sets it).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch, openPage } from './browser.mjs';
import { pageSizes, rasterImages, sheetCells } from './pdf.mjs';

function desktopProgram() {
    const candidates = process.env.DRILL_DESKTOP ? [process.env.DRILL_DESKTOP]
        : ['build-web/host/window/pythagoras-drill', 'build/window/pythagoras-drill'];
    const found = candidates.map((file) => resolve(file)).find((file) => existsSync(file));
    if (!found)
        throw new Error(`no desktop program at ${candidates.join(' or ')}: scripts/test-web.sh or scripts/build.sh builds it`);
    return found;
}
const scratch = mkdtempSync(join(tmpdir(), 'drill-sheet-test-'));
let printedFiles = 0;
const fileNamed = (stem) => join(scratch, `${stem}-${++printedFiles}.pdf`);

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Prints the page (Page.printToPDF) as the browser's print would.
async function printed(page) {
    const file = fileNamed('web');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    return file;
}

// The desktop program's PDF for these command-line options.
function desktopSheet(args) {
    const file = fileNamed('desk');
    execFileSync(desktopProgram(), [...args, '--output', file],
        { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'ignore', 'pipe'] });
    return file;
}

const run = (tool, args) => execFileSync(tool, args, { encoding: 'utf8', maxBuffer: 64 << 20 });

// Each page's words with their boxes (points from the top-left).
function pageWords(file) {
    return run('pdftotext', ['-bbox', file, '-']).split('<page ').slice(1).map((page) => [...page.matchAll(
        /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
        .map((m) => ({ x: +m[1], y: +m[2], xMax: +m[3], yMax: +m[4],
            text: m[5].replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&') })));
}

// Everything written on each page, as a sorted list of its pieces: runs of digits and single
// other characters. Poppler may cut a root or a line into words differently for the two
// programs' faces; the pieces stay the same.
const pagePieces = (file) => pageWords(file)
    .map((words) => words.flatMap((w) => w.text.match(/\d+|./gu)).sort());

// Each problem of each page as its cell holds it: the number, the figure's labels in any
// order and, on a key, the answer in its blank; on a list of answers, the answer beside each
// number.
function pageProblems(file) {
    const cells = sheetCells(file);
    return pageWords(file).map((words, i) => {
        if (cells[i].some((c) => c.blank))
            return cells[i].map((c) => ({ number: c.number, labels: [...c.labels].sort(), answer: c.answer }));
        // A list: the words on a number's line up to the next number to its right.
        const anchors = words.filter((w) => /^\(\d+\)$/.test(w.text));
        return anchors.map((a) => {
            const next = Math.min(...anchors.filter((b) => b !== a && Math.abs(b.y - a.y) < 3 && b.x > a.x)
                .map((b) => b.x), Infinity);
            const answer = words.filter((w) => w !== a && Math.abs(w.y - a.y) < 3 && w.x > a.x && w.x < next)
                .sort((p, q) => p.x - q.x).map((w) => w.text).join('');
            return { number: Number(a.text.slice(1, -1)), answer };
        }).sort((p, q) => p.number - q.number);
    });
}

// The web's printed pages hold what the desktop's hold, page for page and cell for cell.
function assertSamePages(web, desk, what) {
    const webSizes = pageSizes(web);
    assert.equal(webSizes.length, pageSizes(desk).length, `${what}: as many pages as the desktop's`);
    for (const [w, h] of webSizes)
        assert.ok(Math.abs(w - 595.28) < 1 && Math.abs(h - 841.89) < 1, `${what}: A4, not ${w} x ${h}`);
    assert.deepEqual(rasterImages(web), [], `${what}: no raster image`);
    assert.deepEqual(pageProblems(web), pageProblems(desk), `${what}: the problems of every page`);
    assert.deepEqual(pagePieces(web), pagePieces(desk), `${what}: every text of every page`);
}

// The desktop's options for what a link asks.
function desktopArgs(hash) {
    const params = new URLSearchParams(hash.slice(1));
    const args = ['--sheet', params.get('sheet'), '--seed', params.get('seed')];
    const named = { title: '--title', kinds: '--kinds', 'per-page': '--per-page', versions: '--versions', key: '--key' };
    for (const [name, option] of Object.entries(named))
        if (params.has(name))
            args.push(option, params.get(name));
    if (params.get('answers') === '0')
        args.push('--no-answers');
    return args;
}

const shownSheet = (page) => page.evaluate(() => ({
    sheet: drill.sheet(),
    message: document.getElementById('sheetMessage').textContent,
    pages: document.querySelectorAll('#sheetPages svg').length,
}));

describe('a link with every option', () => {
    for (const [name, hash, expected] of [
        ['two kinds, six to a page, three versions and a list key',
            '#sheet=12&seed=4242&kinds=hypotenuse,special&per-page=6&versions=3&key=list',
            { pages: 9, kinds: ['hypotenuse', 'special'], perPage: 6, versions: 3, key: 'list' }],
        ['thirty of one kind, nine to a page, two versions, the key in red',
            '#sheet=30&seed=77&kinds=special&per-page=9&versions=2',
            { pages: 16, kinds: ['special'], perPage: 9, versions: 2, key: 'sheet' }],
        ['legs only, four versions with the working',
            '#sheet=7&seed=5&kinds=leg&versions=4&key=working',
            { pages: 12, kinds: ['leg'], perPage: 12, versions: 4, key: 'working' }],
        ['a title, two versions and no key',
            `#sheet=8&seed=90210&title=${encodeURIComponent('第2回 小テスト')}&answers=0&versions=2`,
            { pages: 2, kinds: ['hypotenuse', 'leg', 'special'], perPage: 12, versions: 2, key: 'sheet' }],
    ]) {
        test(`${name}: the desktop's pages`, async () => {
            const { page, errors } = await openPage(browser, { hash });
            const shown = await shownSheet(page);
            assert.equal(shown.message, '');
            const { kinds, perPage, versions, key } = shown.sheet.choices;
            assert.deepEqual({ pages: shown.pages, kinds, perPage, versions, key }, expected);
            const web = await printed(page);
            assert.deepEqual(errors, []);
            await page.close();
            assertSamePages(web, desktopSheet(desktopArgs(hash)), name);
        });
    }

    for (const [hash, line] of [
        ['#sheet=12&seed=1&kinds=hypotenuse,triangle', 'リンクの問題の種類が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&kinds=', 'リンクの問題の種類が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&per-page=8', 'リンクの1 ページの問題の数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&per-page=06&versions=0', 'リンクの1 ページの問題の数・枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&versions=46&kinds=leg', 'リンクの枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&versions=2.5&key=table2', 'リンクの解答の形・枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
    ]) {
        test(`a bad value (${hash}) gets its Japanese line, and the rest is kept`, async () => {
            const { page, errors } = await openPage(browser, { hash });
            const shown = await shownSheet(page);
            assert.equal(shown.message, line);
            const params = new URLSearchParams(hash.slice(1));
            const { choices } = shown.sheet;
            // What was read stays; what was not is the default.
            assert.deepEqual(choices.kinds, params.get('kinds') === 'leg' ? ['leg'] : ['hypotenuse', 'leg', 'special']);
            assert.equal(choices.perPage, 12);
            assert.equal(choices.versions, 1);
            assert.equal(choices.seed, '1');
            assert.equal(shown.sheet.problems.length, 12);
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('the options', () => {
    const openOptions = async (page) => {
        await page.click('#makeSheet');
        await page.waitForSelector('#sheetDialog[open]');
    };
    const retype = async (page, selector, text) => {
        await page.click(selector, { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.type(selector, text);
    };
    const make = async (page) => {
        await page.click('#sheetDialog button[value=make]');
    };

    test('every option chosen in the dialog makes the desktop\'s sheet, and its link makes it again', async () => {
        const { page, errors } = await openPage(browser);
        await openOptions(page);
        await retype(page, '#sheetCount', '10');
        await retype(page, '#sheetTitle', '三平方 練習');
        await page.click('#kindLeg');
        await page.select('#sheetPerPage', '6');
        await retype(page, '#sheetVersions', '3');
        await page.select('#sheetKey', 'list');
        await make(page);
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        const { seed } = shown.sheet.choices;
        assert.equal(shown.hash, `#sheet=10&seed=${seed}&title=${encodeURIComponent('三平方').concat('+', encodeURIComponent('練習'))}&answers=1`
            + '&key=list&kinds=hypotenuse,special&per-page=6&versions=3');
        assert.deepEqual(shown.sheet.pages.map((p) => [p.version, p.key]),
            [[0, false], [0, false], [0, true], [1, false], [1, false], [1, true], [2, false], [2, false], [2, true]]);
        const web = await printed(page);
        assert.deepEqual(errors, []);
        await page.close();
        assertSamePages(web, desktopSheet(['--sheet', '10', '--seed', seed, '--title', '三平方 練習',
            '--kinds', 'hypotenuse,special', '--per-page', '6', '--versions', '3', '--key', 'list']), 'the dialog');

        const again = await openPage(browser, { hash: shown.hash });
        assert.deepEqual(await again.page.evaluate(() => drill.sheet().problems), shown.sheet.problems);
        await again.page.close();
    });

    test('the last kind left on stays on', async () => {
        const { page } = await openPage(browser);
        await openOptions(page);
        const state = () => page.$$eval('#sheetKinds input', (boxes) => boxes.map((b) => [b.value, b.checked, b.disabled]));
        await page.click('#kindHypotenuse');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, false], ['special', true, false]]);
        await page.click('#kindSpecial');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, true], ['special', false, false]]);
        await page.click('#kindLeg'); // disabled: nothing changes
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, true], ['special', false, false]]);
        await page.click('#kindSpecial');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, false], ['special', true, false]]);
        await make(page);
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        const { kinds, problems } = await page.evaluate(() => ({ kinds: drill.sheet().choices.kinds, problems: drill.sheet().problems }));
        assert.deepEqual(kinds, ['leg', 'special']);
        assert.ok(problems.every((p) => p.problemKind >= 13 || p.unknown !== 'hypotenuse'),
            `no problem asks for a generic hypotenuse: ${JSON.stringify(problems)}`);
        await page.close();
    });

    test('offers the core\'s choices of problems to a page and its range of versions', async () => {
        const { page } = await openPage(browser);
        await openOptions(page);
        const offered = await page.evaluate(() => ({
            perPage: [...document.querySelectorAll('#sheetPerPage option')].map((o) => [o.value, o.textContent, o.selected]),
            versions: ['min', 'max', 'value'].map((a) => document.getElementById('sheetVersions').getAttribute(a)),
            kinds: [...document.querySelectorAll('#sheetKinds label')].map((l) => l.textContent.trim()),
        }));
        assert.deepEqual(offered, {
            perPage: [['6', '6 問', false], ['9', '9 問', false], ['12', '12 問', true]],
            versions: ['1', '45', '1'],
            kinds: ['斜辺を求める', '直角をはさむ辺を求める', '30°・60°・90° の三角形'],
        });
        await page.close();
    });

    for (const wrong of ['0', '46', '', '2.5']) {
        test(`a number of versions "${wrong}" is refused in Japanese, and the options stay open`, async () => {
            const { page } = await openPage(browser);
            await openOptions(page);
            await retype(page, '#sheetVersions', wrong);
            await make(page);
            const state = await page.evaluate(() => ({
                open: document.getElementById('sheetDialog').open,
                line: document.getElementById('sheetDialogError').textContent,
                sheet: !document.getElementById('sheetView').hidden,
            }));
            assert.deepEqual(state, { open: true, line: '枚数は 1 から 45 までの整数で入れてください。', sheet: false });
            await page.close();
        });
    }
});

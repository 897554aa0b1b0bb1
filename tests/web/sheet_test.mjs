// The page's drill sheets against the desktop program's: every option, from the options dialog
// and from a link, printed by the browser and read back with Poppler beside the desktop's PDF for
// the same options and number.
// Run: DRILL_BROWSER=chromium|firefox|webkit node --test tests/web/sheet_test.mjs (after
// scripts/build-web.sh, WebKit under an X server; DRILL_DESKTOP names the desktop program, as
// scripts/test-web.sh sets it). How each engine prints is tests/web/driver.mjs's. A field is
// emptied before it is typed into as a user does with the keyboard: Ctrl+A, then Backspace.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { start } from './driver.mjs';
import { pageSizes, rasterImages, sheetCells } from './pdf.mjs';
import { desktopProgram } from './desktop.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'drill-sheet-test-'));
let printedFiles = 0;
const fileNamed = (stem) => join(scratch, `${stem}-${++printedFiles}.pdf`);

let browser;
before(async () => { browser = await start(); });
after(async () => {
    await browser?.close();
    // The printed sheets are large: a run leaves none behind.
    rmSync(scratch, { recursive: true, force: true });
});

// Prints the page as the browser's print would, on the paper its @page asks for.
async function printed(page) {
    const file = fileNamed('web');
    await page.pdf(file);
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

// The table of every version's answers on a page: a row a version, headed "No. N", its answers
// under the problems' numbers "(k)" of the head row; null when the page has no table.
function tableRows(words) {
    const heads = words.filter((w) => /^\(\d+\)$/.test(w.text));
    const rowHeads = words.filter((w) => w.text === 'No.' && heads.length > 0 && w.y > heads[0].y + 1
        && w.x < heads[0].x);
    if (heads.length === 0 || rowHeads.length === 0 || heads.some((h) => Math.abs(h.y - heads[0].y) > 1))
        return null;
    const columns = [...heads].sort((a, b) => a.x - b.x);
    return rowHeads.sort((a, b) => a.y - b.y).map((head) => {
        const line = words.filter((w) => Math.abs(w.y - head.y) < 3 && w !== head).sort((a, b) => a.x - b.x);
        const number = line.find((w) => w.x < columns[0].x - 1)?.text;
        const answers = columns.map((column, i) => line
            .filter((w) => w.x >= column.x - 1 && (i + 1 === columns.length || w.x < columns[i + 1].x - 1))
            .map((w) => w.text).join(''));
        return { number, answers };
    });
}

// Each problem of each page as its cell holds it: the number, the figure's labels in any
// order and, on a key, the answer in its blank; on a list of answers, the answer beside each
// number; on a table, each version's row.
function pageProblems(file) {
    const cells = sheetCells(file);
    return pageWords(file).map((words, i) => {
        if (cells[i].some((c) => c.blank))
            return cells[i].map((c) => ({ number: c.number, labels: [...c.labels].sort(), answer: c.answer }));
        const table = tableRows(words);
        if (table)
            return table;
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

// The desktop's PDF for what a link asks; with the keys apart, its students' sheets and its
// keys in two files.
function desktopFor(hash) {
    const args = desktopArgs(hash);
    if (new URLSearchParams(hash.slice(1)).get('keys') !== 'apart')
        return { all: desktopSheet(args) };
    const keys = fileNamed('desk-keys');
    return { problems: desktopSheet([...args, '--key-file', keys]), keys };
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

const answersOf = (problems) => problems.map((p) => p.answer.replace(/^χ[=＝]/, ''));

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
        ['a class of 35 with one table of their answers',
            '#sheet=12&seed=501&versions=35&key=table',
            { pages: 36, kinds: ['hypotenuse', 'leg', 'special'], perPage: 12, versions: 35, key: 'table' }],
        ['a title broken where the teacher broke it, with the working',
            `#sheet=9&seed=31&per-page=9&key=working&title=${encodeURIComponent('三平方の定理\n練習')}`,
            { pages: 3, kinds: ['hypotenuse', 'leg', 'special'], perPage: 9, versions: 1, key: 'working' }],
    ]) {
        test(`${name}: the desktop's pages`, async () => {
            const page = await browser.open({ hash });
            const shown = await shownSheet(page);
            assert.equal(shown.message, '');
            const { kinds, perPage, versions, key } = shown.sheet.choices;
            assert.deepEqual({ pages: shown.pages, kinds, perPage, versions, key }, expected);
            const web = await printed(page);
            assert.deepEqual(await page.errors(), []);
            await page.close();
            assertSamePages(web, desktopFor(hash).all, name);
        });
    }

    test('the table\'s rows are each version\'s answers, headed by its number', async () => {
        const page = await browser.open({ hash: '#sheet=12&seed=501&versions=35&key=table' });
        const shown = await shownSheet(page);
        const web = await printed(page);
        await page.close();
        const problems = shown.sheet.problems;
        assert.equal(problems.length, 35 * 12);
        const rows = pageProblems(web).at(-1);
        assert.deepEqual(rows, Array.from({ length: 35 }, (_, v) => ({
            number: String(501 + v), answers: answersOf(problems.slice(v * 12, v * 12 + 12)),
        })));
    });

    for (const [name, hash, split] of [
        ['35 versions and their table', '#sheet=12&seed=501&versions=35&key=table&keys=apart', [35, 1]],
        ['three versions, six to a page, keys in red', '#sheet=10&seed=64&versions=3&per-page=6&keys=apart', [6, 6]],
        ['two versions and their lists', '#sheet=12&seed=7&versions=2&key=list&keys=apart', [2, 2]],
    ]) {
        test(`keys printed on their own (${name}): the desktop's sheets, then its key file`, async () => {
            const page = await browser.open({ hash });
            const desk = desktopFor(hash);
            const part = () => page.evaluate(() => ({
                shown: drill.sheet().shownPages,
                pressed: ['showProblems', 'showKeys'].map((id) => document.getElementById(id).getAttribute('aria-pressed')),
                offered: !document.getElementById('sheetPart').hidden,
            }));
            const [problems, keys] = split;
            const range = (from, n) => Array.from({ length: n }, (_, i) => from + i);
            assert.deepEqual(await part(), { shown: range(0, problems), pressed: ['true', 'false'], offered: true });
            assertSamePages(await printed(page), desk.problems, `${name}, the students' sheets`);
            await page.click('#showKeys');
            assert.deepEqual(await part(), { shown: range(problems, keys), pressed: ['false', 'true'], offered: true });
            assertSamePages(await printed(page), desk.keys, `${name}, the keys`);
            await page.click('#showProblems');
            assert.deepEqual((await part()).shown, range(0, problems));
            assert.deepEqual(await page.errors(), []);
            await page.close();
        });
    }

    test('keys after the sheets print in one go, every student\'s sheet first', async () => {
        const page = await browser.open({ hash: '#sheet=12&seed=501&versions=35' });
        const shown = await page.evaluate(() => ({
            pages: drill.sheet().pages, shownPages: drill.sheet().shownPages,
            offered: !document.getElementById('sheetPart').hidden,
        }));
        await page.close();
        assert.equal(shown.offered, false);
        assert.equal(shown.shownPages.length, 70);
        assert.deepEqual(shown.pages.map((p) => [p.key, p.version]),
            [...Array.from({ length: 35 }, (_, v) => [false, v]), ...Array.from({ length: 35 }, (_, v) => [true, v])]);
    });

    for (const [hash, line] of [
        ['#sheet=12&seed=1&kinds=hypotenuse,triangle', 'リンクの問題の種類が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&kinds=', 'リンクの問題の種類が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&per-page=8', 'リンクの1 ページの問題の数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&per-page=06&versions=0', 'リンクの1 ページの問題の数・枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&versions=46&kinds=leg', 'リンクの枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&versions=2.5&key=table2', 'リンクの解答の形・枚数が読み取れなかったため、標準の設定でプリントを作りました。'],
        ['#sheet=12&seed=1&keys=separate', 'リンクの解答の置き場所が読み取れなかったため、標準の設定でプリントを作りました。'],
    ]) {
        test(`a bad value (${hash}) gets its Japanese line, and the rest is kept`, async () => {
            const page = await browser.open({ hash });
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
            assert.deepEqual(await page.errors(), []);
            await page.close();
        });
    }
});

describe('the figures on a sheet page', () => {
    test('print a number with its blanks, as wide as it was measured where the labels were placed', async () => {
        const page = await browser.open({ hash: '#sheet=30&seed=8&answers=0' });
        const numbers = await page.evaluate(() => {
            const ctx = document.createElement('canvas').getContext('2d');
            return [...document.querySelectorAll('.sheetPage g text')].filter((t) => /^ \d+ $/.test(t.textContent))
                .map((t) => {
                    ctx.font = `${t.getAttribute('font-size')}px ${getComputedStyle(t).fontFamily}`;
                    return { text: t.textContent, drawn: t.getComputedTextLength(), measured: ctx.measureText(t.textContent).width };
                });
        });
        await page.close();
        assert.ok(numbers.length > 20, `the sheet's figures have numbers: ${numbers.length}`);
        for (const n of numbers)
            assert.ok(Math.abs(n.drawn - n.measured) < n.measured * 0.01, JSON.stringify(n));
    });
});

describe('the options', () => {
    const openOptions = async (page) => {
        await page.click('#makeSheet');
        await page.waitFor((s) => document.querySelector(s) !== null, '#sheetDialog[open]');
    };
    const retype = async (page, selector, text) => {
        await page.click(selector);
        await page.press('a', ['Control']);
        await page.press('Backspace');
        assert.equal(await page.read(selector, (e) => e.value), '', `${selector} is emptied before it is typed into`);
        await page.type(text);
    };
    const make = async (page) => {
        await page.click('#sheetDialog button[value=make]');
    };

    test('every option chosen in the dialog makes the desktop\'s sheet, and its link makes it again', async () => {
        const page = await browser.open();
        await openOptions(page);
        await retype(page, '#sheetCount', '10');
        await retype(page, '#sheetTitle', '三平方 練習');
        await page.click('#kindLeg');
        await page.select('#sheetPerPage', '6');
        await retype(page, '#sheetVersions', '3');
        await page.select('#sheetKey', 'list');
        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        const { seed } = shown.sheet.choices;
        assert.equal(shown.hash, `#sheet=10&seed=${seed}&title=${encodeURIComponent('三平方').concat('+', encodeURIComponent('練習'))}`
            + '&key=list&kinds=hypotenuse,special&per-page=6&versions=3');
        assert.deepEqual(shown.sheet.pages.map((p) => [p.version, p.key]),
            [[0, false], [0, false], [1, false], [1, false], [2, false], [2, false], [0, true], [1, true], [2, true]]);
        const web = await printed(page);
        assert.deepEqual(await page.errors(), []);
        await page.close();
        assertSamePages(web, desktopSheet(['--sheet', '10', '--seed', seed, '--title', '三平方 練習',
            '--kinds', 'hypotenuse,special', '--per-page', '6', '--versions', '3', '--key', 'list']), 'the dialog');

        const again = await browser.open({ hash: shown.hash });
        assert.deepEqual(await again.evaluate(() => drill.sheet().problems), shown.sheet.problems);
        await again.close();
    });

    test('the number: a new one of five digits at most, another on 「別の問題にする」, one typed in, kept on reopening', async () => {
        const page = await browser.open();
        await openOptions(page);
        const number = () => page.read('#sheetSeed', (e) => e.value);
        const first = await number();
        assert.match(first, /^[1-9]\d{0,4}$/);
        let drawn = first;
        for (let i = 0; i < 3 && drawn === first; ++i) {
            await page.click('#sheetNewSeed');
            drawn = await number();
        }
        assert.notEqual(drawn, first, '「別の問題にする」 draws another number');
        assert.match(drawn, /^[1-9]\d{0,4}$/);

        // Typed in full width, as a Japanese input method may give it.
        await retype(page, '#sheetSeed', '２０２６');
        await retype(page, '#sheetVersions', '35');
        await page.select('#sheetKey', 'table');
        await page.select('#sheetKeyPlace', 'apart');
        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        assert.equal(shown.sheet.choices.seed, '2026');
        assert.equal(shown.hash, '#sheet=12&seed=2026'
            + '&key=table&keys=apart&versions=35');
        const desk = desktopFor(shown.hash);
        assertSamePages(await printed(page), desk.problems, 'the students\' sheets');
        await page.click('#showKeys');
        assertSamePages(await printed(page), desk.keys, 'the table');

        // Opened again, the options keep the number, and make the same sheet.
        await page.click('#closeSheet');
        await openOptions(page);
        assert.equal(await number(), '2026');
        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        assert.deepEqual(await page.evaluate(() => drill.sheet().problems), shown.sheet.problems);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('a link\'s sheet fills the options, for the next opening', async () => {
        const hash = '#sheet=9&seed=123&title=%E7%A2%BA%E8%AA%8D&key=working&keys=apart&kinds=leg&per-page=9&versions=4';
        const page = await browser.open({ hash });
        await page.click('#closeSheet');
        await openOptions(page);
        const options = await page.evaluate(() => ({
            count: document.getElementById('sheetCount').value,
            title: document.getElementById('sheetTitle').value,
            kinds: [...document.querySelectorAll('#sheetKinds input')].map((b) => [b.checked, b.disabled]),
            perPage: document.getElementById('sheetPerPage').value,
            versions: document.getElementById('sheetVersions').value,
            key: document.getElementById('sheetKey').value,
            keys: document.getElementById('sheetKeyPlace').value,
            seed: document.getElementById('sheetSeed').value,
        }));
        assert.deepEqual(options, { count: '9', title: '確認', kinds: [[false, false], [true, true], [false, false]],
            perPage: '9', versions: '4', key: 'working', keys: 'apart', seed: '123' });
        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        assert.equal(await page.evaluate(() => location.hash), hash);
        await page.close();
    });

    for (const [typed, line] of [
        ['12a', 'プリントの番号は 0 以上の整数です。'],
        ['', 'プリントの番号は 0 以上の整数です。'],
        ['18446744073709551616', 'プリントの番号は 0 以上の整数です。'],
        ['18446744073709551615', '2 枚のプリントの番号は 8576917433 までです。'],
        ['8576917434', '2 枚のプリントの番号は 8576917433 までです。'],
    ]) {
        test(`a number "${typed}" is refused in Japanese, and the options stay open`, async () => {
            const page = await browser.open();
            await openOptions(page);
            await retype(page, '#sheetVersions', '2');
            await retype(page, '#sheetSeed', typed);
            await make(page);
            const state = await page.evaluate(() => ({
                open: document.getElementById('sheetDialog').open,
                line: document.getElementById('sheetDialogError').textContent,
                sheet: !document.getElementById('sheetView').hidden,
            }));
            assert.deepEqual(state, { open: true, line, sheet: false });
            await page.close();
        });
    }

    test('a title broken with Shift+Enter keeps its break on every page, as the desktop\'s; Enter makes the sheet', async () => {
        const page = await browser.open();
        await openOptions(page);
        await retype(page, '#sheetTitle', '三平方の定理');
        await page.press('Enter', ['Shift']);
        await page.type('確認テスト');
        assert.equal(await page.evaluate(() => document.getElementById('sheetDialog').open), true,
            'Shift+Enter breaks the title and makes nothing');
        await retype(page, '#sheetVersions', '2');
        await page.select('#sheetKey', 'list');
        await page.read('#sheetTitle', (e) => e.focus());
        await page.press('Enter');
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        assert.equal(shown.sheet.choices.title, '三平方の定理\n確認テスト');
        assert.equal(new URLSearchParams(shown.hash.slice(1)).get('title'), '三平方の定理\n確認テスト');
        const web = await printed(page);
        assert.deepEqual(await page.errors(), []);
        await page.close();
        const heads = pageWords(web).map((words) => words.filter((w) => w.y < 60).map((w) => w.text).join(' '));
        assert.deepEqual(heads.map((head) => /三平方の定理/.test(head) && /確認テスト/.test(head)), [true, true, true, true],
            `each page is headed by both lines: ${JSON.stringify(heads)}`);
        assertSamePages(web, desktopFor(shown.hash).all, 'the broken title');
    });

    test('the title field refuses, whole, an addition that does not fit the page, and says why', async () => {
        const page = await browser.open();
        await openOptions(page);
        const typed = '三平方の定理の確認テスト・第三章の復習と応用問題をまとめて解いてみよう'.repeat(3);
        await retype(page, '#sheetTitle', typed);
        const field = await page.evaluate(() => ({
            value: document.getElementById('sheetTitle').value,
            line: document.getElementById('sheetTitleRefused').textContent,
        }));
        assert.ok(field.value.length > 20 && field.value.length < typed.length, JSON.stringify(field));
        assert.equal(typed.slice(0, field.value.length), field.value, 'what stays is what was typed, nothing left out');
        assert.equal(field.line, '題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください。');

        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({ sheet: drill.sheet(), hash: location.hash }));
        const title = field.value;
        assert.equal(shown.sheet.choices.title, title);
        assert.equal(shown.sheet.message, '');
        const web = await printed(page);
        assert.deepEqual(await page.errors(), []);
        await page.close();
        assertSamePages(web, desktopFor(shown.hash).all, 'the longest title');

        // One character more is too long for the page.
        const longer = new URLSearchParams(shown.hash.slice(1));
        longer.set('title', title + typed[field.value.length]);
        const again = await browser.open({ hash: `#${longer}` });
        assert.match((await shownSheet(again)).message, /^題名が長すぎます。/);
        await again.close();
    });

    test('a title the options have made too long can still be shortened, and only shortened', async () => {
        const page = await browser.open();
        await openOptions(page);
        const title = () => page.read('#sheetTitle', (e) => e.value);
        const line = () => page.read('#sheetTitleRefused', (e) => e.textContent);
        // Without a key there is more room: the key's heading stands beside the title.
        await page.click('#sheetAnswers');
        await retype(page, '#sheetTitle', '三平方の定理の確認テスト・第三章の復習と応用問題をまとめて解いてみよう'.repeat(3));
        const roomy = await title();
        await page.click('#sheetAnswers');
        await page.read('#sheetTitle', (e) => e.focus());
        await page.press('End');
        await page.press('Backspace');
        assert.equal(await title(), roomy.slice(0, -1), 'a deletion is taken');
        assert.equal(await line(), '題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください。', 'and the title is still too long');
        await page.type('x');
        assert.equal(await title(), roomy.slice(0, -1), 'an addition is refused');
        await make(page);
        assert.equal(await page.read('#sheetDialogError', (e) => e.textContent),
            '題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください。');
        await page.close();
    });

    test('the last kind left on stays on', async () => {
        const page = await browser.open();
        await openOptions(page);
        const state = () => page.readAll('#sheetKinds input', (boxes) => boxes.map((b) => [b.value, b.checked, b.disabled]));
        await page.click('#kindHypotenuse');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, false], ['special', true, false]]);
        await page.click('#kindSpecial');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, true], ['special', false, false]]);
        await page.click('#kindLeg'); // disabled: nothing changes
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, true], ['special', false, false]]);
        await page.click('#kindSpecial');
        assert.deepEqual(await state(), [['hypotenuse', false, false], ['leg', true, false], ['special', true, false]]);
        await make(page);
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const { kinds, problems } = await page.evaluate(() => ({ kinds: drill.sheet().choices.kinds, problems: drill.sheet().problems }));
        assert.deepEqual(kinds, ['leg', 'special']);
        assert.ok(problems.every((p) => p.problemKind >= 13 || p.unknown !== 'hypotenuse'),
            `no problem asks for a generic hypotenuse: ${JSON.stringify(problems)}`);
        await page.close();
    });

    test('offers the core\'s choices of problems to a page and its range of versions', async () => {
        const page = await browser.open();
        await openOptions(page);
        const offered = await page.evaluate(() => ({
            perPage: [...document.querySelectorAll('#sheetPerPage option')].map((o) => [o.value, o.textContent, o.selected]),
            versions: ['min', 'max', 'value'].map((a) => document.getElementById('sheetVersions').getAttribute(a)),
            keyForms: [...document.querySelectorAll('#sheetKey option')].map((o) => [o.value, o.textContent]),
            keyPlaces: [...document.querySelectorAll('#sheetKeyPlace option')].map((o) => [o.value, o.textContent]),
            kinds: [...document.querySelectorAll('#sheetKinds label')].map((l) => l.textContent.trim()),
        }));
        assert.deepEqual(offered, {
            perPage: [['6', '6 問', false], ['9', '9 問', false], ['12', '12 問', true]],
            versions: ['1', '45', '1'],
            keyForms: [['sheet', '問題のページに赤で答え'], ['list', '答えの一覧'], ['working', '解き方つき'],
                ['table', 'すべての版の答えの表']],
            keyPlaces: [['after', 'すべてのプリントのあとに'], ['apart', '別に印刷する']],
            kinds: ['斜辺を求める', '直角をはさむ辺を求める', '30°・60°・90° の三角形'],
        });
        await page.close();
    });

    for (const wrong of ['0', '46', '', '2.5']) {
        test(`a number of versions "${wrong}" is refused in Japanese, and the options stay open`, async () => {
            const page = await browser.open();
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

// A page's ink read back at 600 dots per inch without smoothing: its width, height and, for each
// pixel, whether it has ink.
const clearanceDpi = 600;
function inkPages(file) {
    const prefix = file.replace(/\.pdf$/, '');
    run('pdftoppm', ['-r', String(clearanceDpi), '-aa', 'no', '-aaVector', 'no', '-gray', file, prefix]);
    const pages = [];
    const count = pageSizes(file).length;
    for (let n = 1; n <= count; ++n) {
        const digits = String(count).length;
        const pgm = readFileSync(`${prefix}-${String(n).padStart(digits, '0')}.pgm`);
        const header = pgm.toString('latin1', 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
        const width = Number(header[1]), height = Number(header[2]);
        const ink = new Uint8Array(width * height);
        for (let i = 0; i < ink.length; ++i)
            ink[i] = pgm[header[0].length + i] < 128 ? 1 : 0;
        pages.push({ width, height, ink });
    }
    return pages;
}

// The least distance on a page, in millimetres, between a pixel of label ink and one of line ink
// (measured between pixel centres, less one pixel for the two halves), looked for within `within`
// millimetres; Infinity when none is that near.
function leastWhite(labels, lines, within) {
    const perMm = clearanceDpi / 25.4;
    const reach = Math.ceil(within * perMm) + 1;
    let least = Infinity;
    const { width, height } = labels;
    // Which blocks of the page have line ink near them, so that labels far from any line are
    // passed over.
    const block = 32;
    const across = Math.ceil(width / block), down = Math.ceil(height / block);
    const near = new Uint8Array(across * down);
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            if (lines.ink[y * width + x])
                for (let by = Math.max(0, Math.floor((y - reach) / block)); by <= Math.min(down - 1, Math.floor((y + reach) / block)); ++by)
                    for (let bx = Math.max(0, Math.floor((x - reach) / block)); bx <= Math.min(across - 1, Math.floor((x + reach) / block)); ++bx)
                        near[by * across + bx] = 1;
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x) {
            if (!labels.ink[y * width + x] || !near[Math.floor(y / block) * across + Math.floor(x / block)])
                continue;
            for (let dy = -reach; dy <= reach; ++dy) {
                const yy = y + dy;
                if (yy < 0 || yy >= height)
                    continue;
                for (let dx = -reach; dx <= reach; ++dx) {
                    const xx = x + dx;
                    if (xx >= 0 && xx < width && lines.ink[yy * width + xx])
                        least = Math.min(least, (Math.hypot(dx, dy) - 1) / perMm);
                }
            }
        }
    return least;
}

describe('the figures on a sheet page', () => {
    // Printed twice, the figures' lines alone and their labels alone, so that each ink is known
    // wherever the two come close.
    const layers = {
        lines: '.sheetPage text, .sheetPage polyline, .sheetPage > line { visibility: hidden; }',
        labels: '.sheetPage line { visibility: hidden; }',
    };
    for (const perPage of [6, 9, 12]) {
        test(`keep 0.25 mm of white between every label and every line, ${perPage} to a page`, async () => {
            const least = [];
            for (const seed of [1, 8]) {
                const page = await browser.open({ hash: `#sheet=30&seed=${seed}&per-page=${perPage}` });
                const files = {};
                for (const [layer, css] of Object.entries(layers)) {
                    await page.evaluate((text) => {
                        document.getElementById('layer')?.remove();
                        const style = document.createElement('style');
                        style.id = 'layer';
                        style.textContent = `@media print { ${text} }`;
                        document.head.append(style);
                    }, css);
                    files[layer] = await printed(page);
                }
                await page.close();
                const labels = inkPages(files.labels), lines = inkPages(files.lines);
                assert.equal(labels.length, lines.length);
                for (let i = 0; i < labels.length; ++i) {
                    assert.ok(labels[i].ink.some((v) => v) && lines[i].ink.some((v) => v), `page ${i + 1} has labels and lines`);
                    least.push({ seed, page: i + 1, white: leastWhite(labels[i], lines[i], 0.5) });
                }
            }
            const close = least.filter((p) => p.white < 0.25);
            assert.deepEqual(close, [], `pages with less than 0.25 mm of white: ${JSON.stringify(close)}`);
        });
    }
});

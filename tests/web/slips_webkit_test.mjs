// A pupil's slips in WebKitGTK (the engine of every browser on an iPad), MiniBrowser driven by
// WebKitWebDriver on the X server in DISPLAY, as tests/web/slips_test.mjs checks them in
// Chromium and Firefox: the marking's words for answers left unfinished, begun with 0 or given as
// a decimal, tapped on the keypad; the field showing what is marked; the browser's back and
// forward inside the practice; 「やめる」; a retry's numbers; bad links; and the largest sheet
// number's codes.
// Run: node --test tests/web/slips_webkit_test.mjs (after scripts/build-web.sh, under an X server).
// What WebKitWebDriver cannot do, and this file does another way: it has no clipboard to paste
// from, so a paste is the paste event WebKit fires, its text in the event's clipboardData; back
// and forward are WebDriver's own commands, as the browser's buttons.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageFile, pageUrl } from './browser.mjs';
import { sheetCells } from './pdf.mjs';
import { Keys, startWebKit } from './webdriver.mjs';
import { desktopProgram } from './desktop.mjs';

const words = {
    right: '正解',
    notSimplest: '正しい値ですが、もっと簡単な形にできます',
    decimal: '√ を使って、正確な値で答えましょう',
    wrong: 'ちがいます',
    unfinished: '答えを最後まで入力してください',
    leadingZero: '数のはじめに 0 は つけません',
    refusedLink: 'リンクに使えない文字（NUL）が入っているため、リンクを開けませんでした。',
    quit: '練習をやめますか？ ここまでの答えは消えます',
};
const largestSeed = 8576917434;
const scratch = mkdtempSync(join(tmpdir(), 'drill-slips-webkit-'));

let wk;
before(async () => {
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    wk = await startWebKit();
    await wk.setViewport(1024, 768);
});
after(async () => { await wk?.quit(); });

// Opens the page afresh (a new hash alone would not load it again) and hooks its errors.
async function open(hash = '') {
    await wk.navigate('about:blank');
    await wk.navigate(pageUrl + hash);
    await wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page is ready' });
    await wk.run(() => {
        window.seenErrors = [];
        addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
        addEventListener('unhandledrejection', (event) => window.seenErrors.push(String(event.reason)));
    });
}
const errors = () => wk.run(() => window.seenErrors);
const back = () => wk.command('POST', '/back', {});
const forward = () => wk.command('POST', '/forward', {});

function parts(answer) {
    const m = answer.match(/^χ=(\d*)(?:√(\d+))?$/);
    assert.ok(m, `an answer the test can read: ${answer}`);
    const c = m[1] === '' ? 1 : Number(m[1]), r = m[2] ? Number(m[2]) : 1;
    return { c, r, written: m[1], value: c * Math.sqrt(r), right: r === 1 ? String(c) : `${m[1]}r${r}`,
        spoken: answer.slice(2).replace('√', 'ルート') };
}

const shownNow = () => wk.run(() => {
    const field = document.getElementById('practiceField');
    const canvas = document.getElementById('practiceFigure');
    const message = document.getElementById('practiceLinkMessage');
    return {
        open: !document.getElementById('practiceView').hidden,
        question: !document.getElementById('practiceQuestion').hidden,
        result: !document.getElementById('practiceResult').hidden,
        setup: !document.getElementById('practiceSetup').hidden,
        heading: document.getElementById('practiceHeading').textContent,
        problem: canvas.dataset.problem ? JSON.parse(canvas.dataset.problem) : null,
        progress: document.getElementById('practiceProgress').textContent,
        marking: document.getElementById('practiceMarking').textContent,
        field: field.textContent,
        locked: field.getAttribute('aria-readonly') === 'true',
        message: message && !message.hidden ? message.textContent : '',
        numbers: [...document.querySelectorAll('#practiceMarks li .number')].map((s) => s.textContent),
        score: document.getElementById('practiceScore').textContent,
    };
});
const says = (text) => wk.waitFor((t) => document.getElementById('practiceMarking').textContent === t,
    { args: [text], what: `the live region says ${text}` });

// Taps the keys of an answer on the keypad ("r" for the root sign; the point, which the keypad
// has not, on the keyboard), then 答え合わせ.
async function tapAndMark(typed, expected) {
    for (const key of typed) {
        if (key === '.')
            await wk.press(['.']);
        else
            await wk.click(`#practiceKeypad button[aria-label="${key === 'r' ? 'ルート' : key}"]`);
    }
    await wk.click('#practiceKeypad .mark');
    await says(expected);
    const final = expected === words.right || expected === words.wrong;
    assert.equal((await shownNow()).locked, final, `「${typed}」 ${final ? 'is done with' : 'gets another try'}`);
    if (!final)
        while ((await shownNow()).field !== '')
            await wk.click('#practiceKeypad .erase');
}
const moveOn = () => wk.press([Keys.Enter]);

async function toARoot() {
    for (;;) {
        const now = await shownNow();
        if (parts(now.problem.answer).r > 1)
            return now;
        await wk.press([...parts(now.problem.answer).right, Keys.Enter]);
        await says(words.right);
        await moveOn();
    }
}

const paste = (text) => wk.run((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
}, text);

function printedSheet(args) {
    const pdf = join(scratch, `${args.join('_').replace(/[^\w]/g, '')}.pdf`);
    execFileSync(desktopProgram(), [...args, '--output', pdf], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    return {
        codes: [...text.matchAll(/答え合わせ番号\s*([0-9A-Z]{10})/g)].map((m) => m[1]),
        answers: sheetCells(pdf).flat().map((c) => c.answer).filter((a) => a !== null),
    };
}

async function openCode(code) {
    if (await wk.run(() => document.getElementById('sheetCheck').hidden))
        await wk.click('#checkSheetButton');
    else
        await wk.click('#checkCodeInput');
    await wk.waitFor(() => document.activeElement.id === 'checkCodeInput', { what: 'the code field' });
    await wk.run(() => { document.getElementById('checkCodeInput').value = ''; });
    await wk.press([...code, Keys.Enter]);
    await wk.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length > 0, { what: 'the sheet open' });
    return wk.run(() => [...document.querySelectorAll('#sheetCheckProblems > li canvas[role=img]')]
        .map((c) => JSON.parse(c.dataset.problem).answer.replace('χ=', '')));
}

describe('in WebKit', () => {
    test('the keypad\'s unfinished, zero-led and decimal answers get the core\'s words', async () => {
        await open('#practice=20&seed=4242');
        const a = parts((await toARoot()).problem.answer);
        for (const [typed, expected] of [
            [`${a.written}r`, words.unfinished],
            [`${Math.floor(a.value)}.`, words.unfinished],
            [`0${a.c}r${a.r}`, words.leadingZero],
            [`${a.written}r0${a.r}`, words.leadingZero],
            [a.value.toFixed(3), words.decimal],
            [(Math.floor(a.value * 100) / 100).toFixed(2), words.decimal],
            [(a.value + 1.5).toFixed(2), words.wrong],
        ])
            await tapAndMark(typed, expected);
        assert.deepEqual(await errors(), []);
    });

    test('what the field shows is what is marked, pasted', async () => {
        await open('#practice=20&seed=4242');
        for (const [form, expected] of [
            [(a) => `${a.c}×√${a.r}`, words.notSimplest],
            [(a) => `x=x=${a.written}√${a.r}`, words.right],
            [(a) => `\u200b${a.written}\u0000ルート(\u202e${a.r})cm`, words.right],
        ]) {
            const a = parts((await toARoot()).problem.answer);
            await paste(form(a));
            assert.equal((await shownNow()).field, expected === words.right ? a.spoken : `${a.c}×ルート${a.r}`);
            await wk.press([Keys.Enter]);
            await says(expected);
            if (expected === words.right)
                await moveOn();
            else
                while ((await shownNow()).field !== '')
                    await wk.click('#practiceKeypad .erase');
        }
        assert.deepEqual(await errors(), []);
    });

    test('back and forward stay inside the practice; 「やめる」 asks once', async () => {
        await open();
        await wk.click('#practiceButton');
        await wk.click('#practiceCounts input[value="5"]');
        await wk.click('#practiceStart');
        const first = await shownNow();
        await wk.press([...parts(first.problem.answer).right, Keys.Enter]);
        await says(words.right);
        await moveOn();
        await wk.press(['3']);
        await back();
        let now = await shownNow();
        assert.deepEqual([now.open, now.progress, now.problem, now.marking, now.locked],
            [true, '1 / 5', first.problem, words.right, true]);
        await forward();
        now = await shownNow();
        assert.deepEqual([now.progress, now.field], ['2 / 5', '3']);
        await back();
        await back();
        await back();
        assert.equal((await shownNow()).open, false, 'back from the first screen: the window');
        assert.match(await wk.url(), /pythagoras-drill\.html$/);
        await forward();
        await forward();
        await forward();
        assert.deepEqual([(await shownNow()).progress, (await shownNow()).field], ['2 / 5', '3']);

        await wk.click('#practiceClose');
        assert.ok((await wk.run(() => document.getElementById('practiceQuit').textContent)).startsWith(words.quit));
        await wk.click('#practiceQuit .quitNo');
        assert.deepEqual([(await shownNow()).open, (await shownNow()).field], [true, '3']);
        await wk.click('#practiceClose');
        await wk.click('#practiceQuit .quitYes');
        await wk.waitFor(() => document.getElementById('practiceView').hidden && history.state === null, { what: 'the window' });
        assert.deepEqual(await errors(), []);
    });

    test('a retry of a sheet check keeps the sheet\'s numbers and its heading', async () => {
        const sheet = printedSheet(['--sheet', '4', '--seed', '77']);
        await open();
        const answers = await openCode(sheet.codes[0]);
        assert.deepEqual(answers, sheet.answers);
        for (const [i, answer] of answers.entries()) {
            await wk.press([...(i === 1 || i === 2 ? '1234' : answer.replace('√', 'r')), Keys.Enter]);
            await wk.waitFor((t) => document.getElementById('sheetCheckSaid').textContent === t,
                { args: [`(${i + 1}) ${i === 1 || i === 2 ? words.wrong : words.right}`] });
        }
        await wk.click('#sheetCheckDone');
        await wk.click('#practiceAgain');
        for (let n = 0; n < 2; ++n) {
            const now = await shownNow();
            assert.equal(now.heading, 'プリントの答え合わせ　No. 77');
            await wk.press([...parts(now.problem.answer).right, Keys.Enter]);
            await says(words.right);
            await moveOn();
        }
        assert.deepEqual((await shownNow()).numbers, ['(2)', '(3)']);
    });

    test('bad links are read one way, and a NUL refuses the link', async () => {
        await open('#practice=9999&seed=4242&kinds=foo');
        let now = await shownNow();
        assert.deepEqual([now.progress, now.message],
            ['1 / 10', 'リンクの問題の数・問題の種類が読み取れなかったため、標準の設定で練習を始めました。']);
        await open('#practice=5&seed=-1');
        now = await shownNow();
        assert.match(now.message, /^リンクの番号が読み取れなかったため、新しい番号 \d+ で練習を始めました。$/);
        await open('#practice=5&seed=1%00');
        assert.equal(await wk.run(() => document.getElementById('practiceSetupMessage').textContent), words.refusedLink);
        await open('#sheet=6&seed=5&seed=6');
        const sheet = await wk.run(() => ({ seed: drill.sheet().choices.seed, line: document.getElementById('sheetMessage').textContent }));
        assert.equal(sheet.line, `リンクの番号が読み取れなかったため、新しい番号 ${sheet.seed} でプリントを作りました。`);
        assert.deepEqual(await errors(), []);
    });

    test('the largest number the command line takes prints on each version a code the page opens', async () => {
        const sheet = printedSheet(['--sheet', '6', '--seed', String(largestSeed - 1), '--versions', '2']);
        assert.equal(sheet.codes.length, 2);
        await open();
        for (const [v, code] of sheet.codes.entries())
            assert.deepEqual(await openCode(code), sheet.answers.slice(v * 6, v * 6 + 6), `version ${v + 1}`);
    });
});

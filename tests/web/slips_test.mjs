// The practice and the sheet check against a pupil's slips: the marking's words for answers left unfinished, begun with 0 or given as a decimal,
// the field showing only what is marked, the browser's back and forward inside the practice,
// 「やめる」 asking before answers are lost, a retry keeping its problems' numbers, every bad link
// read one way, and the largest sheet number each front end takes opening its problems.
// Run: DRILL_BROWSER=chromium|firefox|webkit node --test tests/web/slips_test.mjs (after
// scripts/build-web.sh; WebKit under an X server). A paste is the browser's own Ctrl+V of what the
// page put on the clipboard, back and forward the browser's own (tests/web/driver.mjs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { start } from './driver.mjs';
import { sheetCells } from './pdf.mjs';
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
// The largest sheet number whose check code fits, for one version.
const largestSeed = 8576917434;

let browser;
before(async () => { browser = await start(); });
after(async () => { await browser?.close(); });
const scratch = mkdtempSync(join(tmpdir(), 'drill-slips-test-'));

// The answer c√r of a problem as the page states it ("χ=5√2"): its parts and its value.
function parts(answer) {
    const m = answer.match(/^χ=(\d*)(?:√(\d+))?$/);
    assert.ok(m, `an answer the test can read: ${answer}`);
    const c = m[1] === '' ? 1 : Number(m[1]), r = m[2] ? Number(m[2]) : 1;
    return {
        c, r, written: m[1], value: c * Math.sqrt(r),
        right: r === 1 ? String(c) : `${m[1]}r${r}`,
        spoken: answer.slice(2).replace('√', 'ルート'),
    };
}

const shownNow = (page) => page.evaluate(() => {
    const field = document.getElementById('practiceField');
    const canvas = document.getElementById('practiceFigure');
    return {
        open: !document.getElementById('practiceView').hidden,
        question: !document.getElementById('practiceQuestion').hidden,
        result: !document.getElementById('practiceResult').hidden,
        setup: !document.getElementById('practiceSetup').hidden,
        check: !document.getElementById('sheetCheck').hidden,
        heading: document.getElementById('practiceHeading').textContent,
        problem: canvas.dataset.problem ? JSON.parse(canvas.dataset.problem) : null,
        progress: document.getElementById('practiceProgress').textContent,
        marking: document.getElementById('practiceMarking').textContent,
        field: field.textContent,
        locked: field.getAttribute('aria-readonly') === 'true',
        message: document.getElementById('practiceLinkMessage')?.hidden === false
            ? document.getElementById('practiceLinkMessage').textContent : '',
    };
});

const says = (page, text) => page.waitFor((t) => document.getElementById('practiceMarking').textContent === t, text);

async function clearField(page) {
    for (let i = 0; i < 16; ++i)
        await page.press('Backspace');
    assert.equal((await shownNow(page)).field, '');
}

// Typed, marked, and its words waited for; the field emptied again unless the answer is final.
async function typeAndMark(page, typed, expected) {
    await page.type(typed);
    await page.press('Enter');
    await says(page, expected).catch((error) => {
        throw new Error(`「${typed}」: waited for ${expected}: ${error.message}`);
    });
    const now = await shownNow(page);
    const final = expected === words.right || expected === words.wrong;
    assert.equal(now.locked, final, `「${typed}」 ${final ? 'is done with' : 'gets another try'}`);
    if (!final)
        await clearField(page);
}

// A paste into the focused answer field: the text put on the clipboard, then Ctrl+V, and a
// frame for the page to take it.
async function paste(page, text) {
    await page.paste(text);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(true))));
}

const result = (page) => page.evaluate(() => ({
    score: document.getElementById('practiceScore').textContent,
    heading: document.getElementById('practiceHeading').textContent,
    setName: document.getElementById('practiceSetName').textContent,
    numbers: [...document.querySelectorAll('#practiceMarks li .number')].map((s) => s.textContent),
    linkShown: !document.getElementById('practiceLink').hidden,
    link: document.getElementById('practiceLink').getAttribute('href'),
}));

// Moves on from a marked problem to the next screen.
async function moveOn(page) {
    await page.press('Enter');
}

// Answers problems right until one whose answer is a root comes; it is left unanswered.
async function toARoot(page) {
    for (;;) {
        const now = await shownNow(page);
        if (parts(now.problem.answer).r > 1)
            return now;
        await typeAndMark(page, parts(now.problem.answer).right, words.right);
        await moveOn(page);
    }
}

// The desktop's sheet and every version's check code as Poppler reads them, with each version's
// answers from its key.
function printedSheet(args) {
    const pdf = join(scratch, `${args.join('_').replace(/[^\w]/g, '')}.pdf`);
    execFileSync(desktopProgram(), [...args, '--output', pdf], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    const codes = [...text.matchAll(/答え合わせ番号\s*([0-9A-Z]{10})/g)].map((m) => m[1]);
    const answers = sheetCells(pdf).flat().map((c) => c.answer).filter((a) => a !== null);
    return { codes, answers };
}

// Opens 「プリントの答え合わせ」 with a code, and gives the answers of its problems in order.
async function openCode(page, code) {
    if ((await shownNow(page)).check === false) {
        await page.click('#checkSheetButton');
        await page.waitFor(() => document.activeElement.id === 'checkCodeInput');
    }
    await page.read('#checkCodeInput', (e) => { e.value = ''; });
    await page.read('#checkCodeInput', (e) => e.focus());
    await page.type(code);
    await page.press('Enter');
    await page.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length > 0
        || !document.getElementById('checkCodeError').hidden);
    return page.readAll('#sheetCheckProblems > li canvas[role=img]',
        (canvases) => canvases.map((c) => JSON.parse(c.dataset.problem).answer.replace('χ=', '')));
}

// Slips on the way to the root answer a, each with the words it gets; the last, a decimal far
// from the answer, is wrong, and final.
function slips(a) {
    const places = (digits, cut) => (cut ? Math.floor(a.value * 10 ** digits) / 10 ** digits : a.value).toFixed(digits);
    return [
        [`${a.written}r`, words.unfinished],
        ['r', words.unfinished],
        [`${Math.floor(a.value)}.`, words.unfinished],
        [`0${a.c}r${a.r}`, words.leadingZero],
        [`${a.written}r0${a.r}`, words.leadingZero],
        [places(3, false), words.decimal],
        [places(2, true), words.decimal],
        [places(4, false), words.decimal],
        [(a.value + 1.5).toFixed(2), words.wrong],
    ];
}

// Taps the keys of an answer on the keypad ("r" for the root sign; the point, which the keypad
// has not, on the keyboard), then 答え合わせ, and waits for its words; the field emptied by the
// keypad's eraser unless the answer is final.
async function tapAndMark(page, typed, expected) {
    for (const key of typed) {
        if (key === '.')
            await page.press('.');
        else
            await page.tap(`#practiceKeypad button[aria-label="${key === 'r' ? 'ルート' : key}"]`);
    }
    await page.tap('#practiceKeypad .mark');
    await says(page, expected).catch((error) => {
        throw new Error(`「${typed}」 on the keypad: waited for ${expected}: ${error.message}`);
    });
    const final = expected === words.right || expected === words.wrong;
    assert.equal((await shownNow(page)).locked, final, `「${typed}」 ${final ? 'is done with' : 'gets another try'}`);
    if (!final) {
        for (let i = 0; i < 16 && (await shownNow(page)).field !== ''; ++i)
            await page.tap('#practiceKeypad .erase');
        assert.equal((await shownNow(page)).field, '');
    }
}

describe('marking', () => {
    test('an answer left unfinished or begun with 0 gets another try, and only the answer\'s own decimal the decimal hint', async () => {
        const page = await browser.open({ hash: '#practice=20&seed=4242' });
        const a = parts((await toARoot(page)).problem.answer);
        for (const [typed, expected] of slips(a))
            await typeAndMark(page, typed, expected);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('tapped on the keypad, the same slips get the same words', async () => {
        const page = await browser.open({ hash: '#practice=20&seed=4242' });
        const a = parts((await toARoot(page)).problem.answer);
        for (const [typed, expected] of slips(a))
            await tapAndMark(page, typed, expected);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('what the field shows is what is marked: pasted forms read, invisible characters and NUL dropped as they come', async () => {
        const page = await browser.open({ hash: '#practice=20&seed=4242', clipboard: true });
        for (const [form, expected] of [
            [(a) => `${a.c}×√${a.r}`, words.notSimplest],
            [(a) => `x=x=${a.written}√${a.r}`, words.right],
            [(a) => `${a.written}ルート(${a.r})cm`, words.right],
            [(a) => `\u200b${a.written}\u0000√\u202e${a.r}\ufeff`, words.right],
        ]) {
            const a = parts((await toARoot(page)).problem.answer);
            const pasted = form(a);
            await paste(page, pasted);
            const shows = expected === words.right ? a.spoken : `${a.c}×ルート${a.r}`;
            assert.equal((await shownNow(page)).field, shows, `${JSON.stringify(pasted)} shows as it is read`);
            await page.press('Enter');
            await says(page, expected);
            if (expected === words.right)
                await moveOn(page);
            else
                await clearField(page);
        }
        // Nothing unseen is kept: the invisible characters take no room, and a visible one past
        // what the field holds is refused.
        await paste(page, `${'\u200b'.repeat(20)}1234567890123456`);
        assert.equal((await shownNow(page)).field, '1234567890123456');
        await paste(page, '7');
        assert.equal((await shownNow(page)).field, '1234567890123456');
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });
});

describe('links', () => {
    test('a NUL anywhere in a link refuses it, whole, in one line', async () => {
        const practice = await browser.open({ hash: '#practice=5&seed=42%00' });
        const shown = await shownNow(practice);
        assert.ok(shown.setup && !shown.question, 'no set is made from the link');
        assert.equal(await practice.read('#practiceSetupMessage', (e) => e.textContent), words.refusedLink);
        await practice.close();

        const sheet = await browser.open({ hash: '#sheet=12&seed=1&title=%E4%B8%89%00%E5%B9%B3' });
        const state = await sheet.evaluate(() => ({
            fault: document.getElementById('pageError').textContent,
            sheet: !document.getElementById('sheetView').hidden,
        }));
        assert.deepEqual(state, { fault: words.refusedLink, sheet: false });
        await sheet.close();
    });

    // Each bad field named in the same kind of line, its default in its place; a number that
    // cannot be read replaced by a new one, named.
    for (const [hash, names, progress] of [
        ['#practice=9999&seed=4242', ['問題の数'], '1 / 10'],
        ['#practice=abc&seed=4242', ['問題の数'], '1 / 10'],
        ['#practice=0&seed=4242', ['問題の数'], '1 / 10'],
        ['#practice=5&practice=6&seed=4242', ['問題の数'], '1 / 10'],
        ['#practice=5&seed=4242&kinds=foo', ['問題の種類'], '1 / 5'],
        ['#practice=5&seed=4242&kinds=leg&kinds=special', ['問題の種類'], '1 / 5'],
        ['#practice=5&seed=-1', ['番号'], '1 / 5'],
        ['#practice=5&seed=', ['番号'], '1 / 5'],
        ['#practice=5&seed=1&seed=2', ['番号'], '1 / 5'],
        ['#practice=abc&seed=x&kinds=foo', ['問題の数', '番号', '問題の種類'], '1 / 10'],
    ]) {
        test(`a practice link ${hash} is read one way`, async () => {
            const page = await browser.open({ hash });
            const shown = await shownNow(page);
            assert.ok(shown.question, 'the practice starts');
            assert.equal(shown.progress, progress);
            const newSeed = names.includes('番号') ? shown.message.match(/新しい番号 (\d+) で/)?.[1] : null;
            const instead = [names.some((n) => n !== '番号') ? '標準の設定' : null, newSeed ? `新しい番号 ${newSeed} ` : null]
                .filter(Boolean).join('と');
            assert.equal(shown.message, `リンクの${names.join('・')}が読み取れなかったため、${instead}で練習を始めました。`);
            assert.deepEqual(await page.errors(), []);
            await page.close();
            // The number named is the set's: its link gives the same first problem.
            if (newSeed) {
                const count = progress.split(' / ')[1];
                const same = await browser.open({ hash: `#practice=${count}&seed=${newSeed}` });
                assert.deepEqual((await shownNow(same)).problem, shown.problem);
                assert.equal((await shownNow(same)).message, '', 'a good link has no message');
                await same.close();
            }
        });
    }

    for (const [hash, message, seed] of [
        ['#sheet=12&sheet=6&seed=5', () => 'リンクの問題の数が読み取れなかったため、標準の設定でプリントを作りました。', '5'],
        ['#sheet=6&seed=5&seed=6', (seed) => `リンクの番号が読み取れなかったため、新しい番号 ${seed} でプリントを作りました。`, null],
        [`#sheet=6&seed=${largestSeed}&versions=2`, (seed) => `リンクの番号が読み取れなかったため、新しい番号 ${seed} でプリントを作りました。`, null],
    ]) {
        test(`a sheet link ${hash} names what it gets wrong, and a new number it draws`, async () => {
            const page = await browser.open({ hash });
            const shown = await page.evaluate(() => ({ sheet: drill.sheet(), line: document.getElementById('sheetMessage').textContent }));
            assert.ok(shown.sheet.problems.length > 0);
            assert.equal(shown.line, message(shown.sheet.choices.seed));
            if (seed === null)
                assert.ok(!['5', '6', String(largestSeed)].includes(shown.sheet.choices.seed), 'a new number');
            else
                assert.equal(shown.sheet.choices.seed, seed);
            await page.close();
        });
    }
});

describe('a retry', () => {
    test('「まちがえた問題をもう一度」 lists the problems by their numbers in the first round', async () => {
        const page = await browser.open({ hash: '#practice=10&seed=808' });
        for (let n = 1; n <= 10; ++n) {
            const a = parts((await shownNow(page)).problem.answer);
            await typeAndMark(page, n === 2 || n === 9 ? String(a.c * a.c * a.r + 1) : a.right, n === 2 || n === 9 ? words.wrong : words.right);
            await moveOn(page);
        }
        assert.deepEqual((await result(page)).numbers, [...Array(10).keys()].map((i) => `(${i + 1})`));
        await page.click('#practiceAgain');
        for (let n = 0; n < 2; ++n) {
            const now = await shownNow(page);
            assert.equal(now.heading, '練習');
            await typeAndMark(page, parts(now.problem.answer).right, words.right);
            await moveOn(page);
        }
        const shown = await result(page);
        assert.deepEqual(shown.numbers, ['(2)', '(9)']);
        assert.equal(shown.score, '2 問中 2 問正解');
        assert.match(shown.setName, /^まちがえた問題をもう一度　問題の番号 808/);
        await page.close();
    });

    test('a retry of a sheet check is the sheet\'s, headed with its number, its problems by their numbers on the sheet', async () => {
        const sheet = printedSheet(['--sheet', '4', '--seed', '77']);
        const page = await browser.open({ width: 1366, height: 768 });
        const answers = await openCode(page, sheet.codes[0]);
        assert.deepEqual(answers, sheet.answers);
        for (const [i, answer] of answers.entries()) {
            const typed = i === 1 || i === 2 ? '1234' : answer.replace('√', 'r');
            await page.type(typed);
            await page.press('Enter');
            await page.waitFor((t) => document.getElementById('sheetCheckSaid').textContent === t,
                `(${i + 1}) ${i === 1 || i === 2 ? words.wrong : words.right}`);
        }
        await page.click('#sheetCheckDone');
        await page.click('#practiceAgain');
        for (let n = 0; n < 2; ++n) {
            const now = await shownNow(page);
            assert.equal(now.heading, 'プリントの答え合わせ　No. 77');
            await typeAndMark(page, parts(now.problem.answer).right, words.right);
            await moveOn(page);
        }
        const shown = await result(page);
        assert.deepEqual([shown.numbers, shown.heading, shown.linkShown], [['(2)', '(3)'], 'プリントの答え合わせ', false]);
        assert.match(shown.setName, /プリント No\. 77/);
        await page.close();
    });
});

describe('slips', () => {
    test('back and forward move between the practice\'s screens inside the page, and leave nothing out', async () => {
        const page = await browser.open();
        const start = await page.evaluate(() => location.href);
        await page.click('#practiceButton');
        await page.waitFor(() => !document.getElementById('practiceSetup').hidden);
        await page.click('#practiceCounts input[value="5"]');
        await page.click('#practiceStart');
        const first = await shownNow(page);
        await typeAndMark(page, parts(first.problem.answer).right, words.right);
        await moveOn(page);
        const second = await shownNow(page);
        assert.equal(second.progress, '2 / 5');
        await page.type('3');

        await page.back();
        let now = await shownNow(page);
        assert.deepEqual([now.open, now.progress, now.problem, now.marking, now.locked],
            [true, '1 / 5', first.problem, words.right, true], 'back: the problem before, as it was marked');
        await page.forward();
        now = await shownNow(page);
        assert.deepEqual([now.progress, now.problem, now.field, now.locked], ['2 / 5', second.problem, '3', false],
            'forward: where the pupil was, the answer typed so far still there');
        await page.back();
        await page.back();
        assert.ok((await shownNow(page)).setup, 'back to the choices of the practice');
        await page.back();
        now = await shownNow(page);
        assert.equal(now.open, false, 'back from the first screen: the window');
        assert.equal(await page.evaluate(() => location.href), start, 'still the page');
        await page.forward();
        await page.forward();
        await page.forward();
        now = await shownNow(page);
        assert.deepEqual([now.open, now.progress, now.field], [true, '2 / 5', '3']);

        // To the result and back: the last problem, then the result again.
        await clearField(page);
        for (let n = 2; n <= 5; ++n) {
            await typeAndMark(page, parts((await shownNow(page)).problem.answer).right, words.right);
            await moveOn(page);
        }
        assert.equal((await result(page)).score, '5 問中 5 問正解');
        await page.back();
        now = await shownNow(page);
        assert.deepEqual([now.question, now.progress, now.locked], [true, '5 / 5', true]);
        await page.forward();
        assert.equal((await result(page)).score, '5 問中 5 問正解');

        // 「この問題のリンク」 copies or shows the link, and the result stays.
        await page.click('#practiceLink');
        await page.waitFor(() => !document.getElementById('practiceLinkSaid').hidden);
        const said = await page.read('#practiceLinkSaid', (e) => e.textContent);
        const link = (await result(page)).link;
        assert.match(link, /^#practice=5&seed=\d+$/, 'the link leaves out the default kinds');
        assert.ok(said.endsWith(link) && /^(リンクをコピーしました|このリンクを送ってください)：/.test(said), said);
        assert.equal((await shownNow(page)).result, true);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('back from a sheet check\'s result comes to its problems as they were answered', async () => {
        const sheet = printedSheet(['--sheet', '3', '--seed', '91']);
        const page = await browser.open({ width: 1366, height: 768 });
        await openCode(page, sheet.codes[0]);
        for (const answer of sheet.answers) {
            await page.type(answer.replace('√', 'r'));
            await page.press('Enter');
        }
        await page.waitFor(() => document.activeElement.id === 'sheetCheckDone');
        await page.press('Enter');
        assert.equal((await result(page)).score, '3 問中 3 問正解');
        await page.back();
        const markings = await page.readAll('#sheetCheckProblems .marking', (all) => all.map((m) => m.textContent));
        assert.deepEqual([(await shownNow(page)).check, markings], [true, Array(3).fill(words.right)]);
        await page.forward();
        assert.equal((await result(page)).score, '3 問中 3 問正解');
        await page.close();
    });

    test('「やめる」 with answers given asks once; kept on, nothing is lost, and after it back does not open the practice again', async () => {
        const page = await browser.open({ hash: '#practice=5&seed=31' });
        const first = await shownNow(page);
        await typeAndMark(page, parts(first.problem.answer).right, words.right);
        const asked = () => page.evaluate(() => {
            const box = document.getElementById('practiceQuit');
            return box.hidden ? null : box.textContent;
        });
        await page.click('#practiceClose');
        assert.ok((await asked()).startsWith(words.quit));
        assert.equal((await shownNow(page)).open, true);
        await page.click('#practiceQuit .quitNo');
        assert.equal(await asked(), null);
        let now = await shownNow(page);
        assert.deepEqual([now.open, now.marking, now.locked], [true, words.right, true]);
        await page.click('#practiceClose');
        await page.click('#practiceQuit .quitYes');
        await page.waitFor(() => document.getElementById('practiceView').hidden && history.state === null);
        // Opened from a link, the practice gives the focus back where it was: on 出題.
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1');
        await page.forward().catch(() => {});
        now = await shownNow(page);
        assert.equal(now.open, false, 'what was let go stays gone');
        // Nothing typed yet: 「やめる」 closes at once.
        await page.click('#practiceButton');
        await page.click('#practiceStart');
        await page.click('#practiceClose');
        await page.waitFor(() => document.getElementById('practiceView').hidden);
        await page.close();
    });
});

describe('the largest sheet number', () => {
    test('the largest number the web form takes prints on each version a code that opens its problems', async () => {
        const page = await browser.open({ width: 1366, height: 768 });
        await page.click('#makeSheet');
        await page.waitFor((s) => document.querySelector(s) !== null, '#sheetDialog[open]');
        // Emptied as a user empties a field, then typed into.
        const set = async (selector, text) => {
            await page.click(selector);
            await page.press('a', ['Control']);
            await page.press('Backspace');
            await page.type(text);
        };
        await set('#sheetCount', '6');
        await set('#sheetVersions', '2');
        await set('#sheetSeed', String(largestSeed));
        await page.click('#sheetDialog button[value=make]');
        assert.equal(await page.read('#sheetDialogError', (e) => e.textContent),
            `2 枚のプリントの番号は ${largestSeed - 1} までです。`);
        await set('#sheetSeed', String(largestSeed - 1));
        await page.click('#sheetDialog button[value=make]');
        await page.waitFor(() => !document.getElementById('sheetView').hidden);
        const shown = await page.evaluate(() => ({
            problems: drill.sheet().problems.map((p) => p.answer.replace('χ=', '')),
            codes: [...document.querySelectorAll('#sheetPages text')].map((t) => t.textContent)
                .filter((t) => t.startsWith('答え合わせ番号')).map((t) => t.split(' ').at(-1)),
        }));
        assert.equal(shown.codes.length, 2, 'every version has its code');
        await page.click('#closeSheet');
        for (const [v, code] of shown.codes.entries())
            assert.deepEqual(await openCode(page, code), shown.problems.slice(v * 6, v * 6 + 6), `version ${v + 1}`);
        await page.close();
    });

    test('the largest number the command line takes prints on each version a code the page opens', async () => {
        const sheet = printedSheet(['--sheet', '6', '--seed', String(largestSeed - 1), '--versions', '2']);
        assert.equal(sheet.codes.length, 2);
        const page = await browser.open({ width: 1366, height: 768 });
        for (const [v, code] of sheet.codes.entries())
            assert.deepEqual(await openCode(page, code), sheet.answers.slice(v * 6, v * 6 + 6), `version ${v + 1}`);
        await page.close();
    });
});

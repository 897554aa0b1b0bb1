// The practice: problems answered through the keyboard and through the keypad by
// taps, the marking said in its live region, the result and the wrong problems again, a link's
// set the same everywhere, nothing asked of the network or kept, and a printed sheet opened by
// the check code read off its PDF.
// Run: DRILL_BROWSER=chromium|firefox|webkit node --test tests/web/practice_test.mjs (after
// scripts/build-web.sh; WebKit under an X server). How each engine taps and lists the page's
// requests is tests/web/driver.mjs's.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { start } from './driver.mjs';
import { sheetCells, squareOf } from './pdf.mjs';
import { desktopProgram } from './desktop.mjs';

const words = {
    right: '正解',
    notSimplest: '正しい値ですが、もっと簡単な形にできます',
    decimal: '√ を使って、正確な値で答えましょう',
    wrong: 'ちがいます',
    empty: '答えを入力してください',
};

let browser;
before(async () => { browser = await start(); });
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

const scratch = mkdtempSync(join(tmpdir(), 'drill-practice-test-'));


// The page's requests past its own file and what it makes itself.
const outside = (requests) => requests.filter((url) => !url.startsWith('data:') && !url.startsWith('blob:')
    && !/\/pythagoras-drill\.html(#.*)?$/.test(url));

// The answer c√r of a problem as the page states it ("χ=5√2"), and the ways a pupil types it.
function forms(answer) {
    const m = answer.match(/^χ=(\d*)(?:√(\d+))?$/);
    assert.ok(m, `an answer the test can read: ${answer}`);
    const r = m[2] ? Number(m[2]) : 1;
    const c = m[1] === '' ? 1 : Number(m[1]);
    const square = c * c * r;
    return {
        square,
        // As written, with "r" for the root sign.
        right: r === 1 ? String(c) : `${c === 1 ? '' : c}r${r}`,
        // The same value, not simplest: the whole square under the root, or a coefficient of 1.
        unsimplified: r === 1 || c > 1 ? `r${square}` : `1r${r}`,
        decimal: r === 1 ? null : (c * Math.sqrt(r)).toFixed(2),
        // A whole number whose square is not the answer's.
        wrong: String(square + 1),
    };
}

// What the practice shows now.
const shownNow = (page) => page.evaluate(() => {
    const canvas = document.getElementById('practiceFigure');
    const field = document.getElementById('practiceField');
    const right = document.getElementById('practiceRight');
    return {
        problem: canvas.dataset.problem ? JSON.parse(canvas.dataset.problem) : null,
        spoken: document.getElementById('practiceSpoken').textContent,
        progress: document.getElementById('practiceProgress').textContent,
        marking: document.getElementById('practiceMarking').textContent,
        field: field.textContent,
        locked: field.getAttribute('aria-readonly') === 'true',
        rightShown: !right.hidden,
        rightText: right.textContent,
        workingLines: [...right.querySelectorAll('.working canvas')].map((c) => c.getAttribute('aria-label')),
        questionShown: !document.getElementById('practiceQuestion').hidden,
        resultShown: !document.getElementById('practiceResult').hidden,
    };
});

// The live region says these words (put back after a moment when they are the same as before).
async function saysNow(page, expected) {
    await page.waitFor((text) => document.getElementById('practiceMarking').textContent === text, expected);
}

const result = (page) => page.evaluate(() => ({
    score: document.getElementById('practiceScore').textContent,
    setName: document.getElementById('practiceSetName').textContent,
    marks: [...document.querySelectorAll('#practiceMarks li .sign')].map((s) => s.textContent),
    again: !document.getElementById('practiceAgain').hidden,
    link: document.getElementById('practiceLink').getAttribute('href'),
}));

// Answers every problem of the round with `typed(problem)`, each marked final, and returns the
// problems in order.
async function answerAll(page, typed) {
    const problems = [];
    for (;;) {
        const now = await shownNow(page);
        if (!now.questionShown)
            return problems;
        problems.push(now.problem);
        await page.type(typed(now.problem));
        await page.press('Enter');
        await page.waitFor(() => document.getElementById('practiceField').getAttribute('aria-readonly') === 'true');
        await page.press('Enter');
    }
}

// The desktop's sheet, and its check code as Poppler reads it beside the number.
function printedSheet(args) {
    const pdf = join(scratch, `${args.join('_').replace(/[^\w]/g, '')}.pdf`);
    execFileSync(desktopProgram(), [...args, '--output', pdf], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    const code = text.match(/答え合わせ番号\s*([0-9A-Z]+)/);
    assert.ok(code, 'the sheet prints its check code');
    const cells = sheetCells(pdf).flat();
    return { code: code[1], keyAnswers: cells.map((c) => c.answer).filter((a) => a !== null) };
}

describe('practice', () => {
    test('a practice of 10 answered through the keyboard: right, wrong, unsimplified and as a decimal, marked in the live region', async () => {
        const page = await browser.open({ hash: '#practice=10&seed=4242' });
        const region = await page.read('#practiceMarking', (e) => [e.getAttribute('role'), e.getAttribute('aria-live')]);
        assert.deepEqual(region, ['status', 'polite']);
        assert.equal(await page.read('#practiceField', (e) => [e.getAttribute('role'), e.getAttribute('aria-label')].join(' ')), 'textbox 答え');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'practiceField');

        // Nothing typed: said, and nothing counted.
        await page.press('Enter');
        await saysNow(page, words.empty);
        let now = await shownNow(page);
        assert.equal(now.progress, '1 / 10');
        assert.equal(now.locked, false);

        const wrongAt = [];
        for (let i = 0; i < 10; ++i) {
            now = await shownNow(page);
            assert.equal(now.progress, `${i + 1} / 10`);
            assert.match(now.spoken, /^直角三角形。直角をはさむ辺は .+、斜辺は .+。$/);
            const f = forms(now.problem.answer);
            if (i % 3 === 1) {
                await page.type(f.wrong);
                await page.press('Enter');
                await saysNow(page, words.wrong);
                now = await shownNow(page);
                assert.ok(now.rightShown, 'the right answer is shown after a wrong one');
                assert.ok(now.rightText.includes(now.problem.answer.replace('√', 'ルート')), now.rightText);
                assert.ok(now.workingLines.length >= 3, 'and the working under it');
                assert.ok(now.workingLines.at(-1).includes('χ'), now.workingLines.at(-1));
                wrongAt.push(i);
            } else {
                if (i % 3 === 0) {
                    await page.type(f.unsimplified);
                    await page.press('Enter');
                    await saysNow(page, words.notSimplest);
                    assert.equal((await shownNow(page)).locked, false, 'another try after an unsimplified root');
                    for (const _ of f.unsimplified)
                        await page.press('Backspace');
                    if (f.decimal) {
                        await page.type(f.decimal);
                        await page.press('Enter');
                        await saysNow(page, words.decimal);
                        assert.equal((await shownNow(page)).locked, false, 'another try after a decimal');
                        for (const _ of f.decimal)
                            await page.press('Backspace');
                    }
                }
                assert.equal((await shownNow(page)).field, '');
                // "/" reads as the root sign as "r" does.
                await page.type(i % 2 === 0 ? f.right : f.right.replace('r', '/'));
                assert.equal((await shownNow(page)).field, f.right.replace('r', 'ルート'));
                await page.press('Enter');
                await saysNow(page, words.right);
                assert.equal((await shownNow(page)).rightShown, false);
            }
            // Done with: more keys change nothing, Enter moves on.
            await page.type('9');
            assert.equal((await shownNow(page)).locked, true);
            await page.press('Enter');
        }
        now = await shownNow(page);
        assert.ok(now.resultShown);
        const shown = await result(page);
        assert.equal(shown.score, `10 問中 ${10 - wrongAt.length} 問正解`);
        assert.deepEqual(shown.marks, [...Array(10).keys()].map((i) => (wrongAt.includes(i) ? '×' : '○')));
        assert.match(shown.setName, /4242/);
        assert.equal(shown.link, '#practice=10&seed=4242');
        assert.ok(shown.again);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('opens from 練習する by keyboard, 10 problems by default, the figure described, and やめる gives the focus back', async () => {
        const page = await browser.open();
        await page.read('#practiceButton', (e) => e.focus());
        await page.press('Enter');
        await page.waitFor(() => document.activeElement.id === 'practiceStart');
        const setup = await page.evaluate(() => ({
            counts: [...document.querySelectorAll('#practiceCounts input')].map((r) => [r.value, r.checked]),
            kinds: [...document.querySelectorAll('#practiceKinds input')].map((c) => [c.value, c.checked]),
            windowInert: document.getElementById('Form1').inert,
        }));
        assert.deepEqual(setup.counts, [['5', false], ['10', true], ['20', false]]);
        assert.deepEqual(setup.kinds, [['hypotenuse', true], ['leg', true], ['special', true]]);
        assert.equal(setup.windowInert, true, 'the window under the practice is out of reach');
        await page.press('Enter');
        await page.waitFor(() => document.activeElement.id === 'practiceField');
        const figure = await page.evaluate(() => {
            const canvas = document.getElementById('practiceFigure');
            return {
                role: canvas.getAttribute('role'),
                label: canvas.getAttribute('aria-label'),
                described: document.getElementById(canvas.getAttribute('aria-describedby')).textContent,
            };
        });
        const { problem, progress } = await shownNow(page);
        assert.equal(progress, '1 / 10');
        assert.equal(figure.role, 'img');
        assert.equal(figure.label, '図');
        // The problem in words, as the page's own figure is described: χ for the side asked.
        const said = figure.described.match(/^直角三角形。直角をはさむ辺は (.+) と (.+)、斜辺は (.+)。$/);
        assert.ok(said, figure.described);
        assert.equal(said.slice(1).indexOf('χ'), ['legA', 'legB', 'hypotenuse'].indexOf(problem.unknown), figure.described);
        assert.equal(said.slice(1).filter((side) => side === 'χ').length, 1, figure.described);
        await page.read('#practiceClose', (e) => e.focus());
        await page.press('Enter');
        await page.waitFor(() => document.getElementById('practiceView').hidden);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'practiceButton');
        assert.equal(await page.evaluate(() => document.getElementById('Form1').inert), false);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('「まちがえた問題をもう一度」 gives exactly the wrong ones, in order', async () => {
        const page = await browser.open({ hash: '#practice=10&seed=808' });
        let n = 0;
        const first = await answerAll(page, (p) => {
            const f = forms(p.answer);
            return n++ % 2 === 0 ? f.wrong : f.right;
        });
        assert.equal(first.length, 10);
        const wrong = first.filter((_, i) => i % 2 === 0);
        assert.equal((await result(page)).score, '10 問中 5 問正解');

        await page.click('#practiceAgain');
        const again = await answerAll(page, (p) => forms(p.answer).right);
        assert.deepEqual(again, wrong);
        const shown = await result(page);
        assert.equal(shown.score, '5 問中 5 問正解');
        assert.deepEqual(shown.marks, ['○', '○', '○', '○', '○']);
        assert.equal(shown.again, false, 'nothing left to try again');
        assert.match(shown.setName, /^まちがえた問題をもう一度/);

        // 「新しい練習」: as many problems again, of a new set.
        await page.click('#practiceNew');
        const fresh = await answerAll(page, (p) => forms(p.answer).right);
        assert.equal(fresh.length, 10);
        assert.notDeepEqual(fresh, first);
        await page.close();
    });

    test('the keypad by taps on a phone: digits, the root sign, 消す, 答え合わせ and 次の問題', async () => {
        const page = await browser.open({ width: 375, height: 667, touch: true, hash: '#practice=5&seed=31' });
        await page.waitFor(() => !document.getElementById('practiceQuestion').hidden);
        const key = async (label) => {
            // The key of that text shown, in view, at its middle.
            const at = await page.evaluate((text) => {
                const button = [...document.querySelectorAll('#practiceKeypad button')]
                    .find((b) => b.textContent === text && b.getClientRects().length > 0);
                if (!button)
                    return null;
                button.scrollIntoView({ block: 'nearest' });
                const r = button.getBoundingClientRect();
                return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
            }, label);
            assert.ok(at, `a key 「${label}」 on screen`);
            await page.tapAt(...at);
        };
        const tapIn = async (typed) => {
            for (const c of typed)
                await key(c === 'r' ? '√' : c);
        };
        const boxes = await page.readAll('#practiceKeypad button', (buttons) => buttons.map((b) => {
            const r = b.getBoundingClientRect();
            return { text: b.textContent, width: r.width, height: r.height, right: r.right };
        }));
        assert.equal(boxes.length, 13);
        for (const b of boxes) {
            assert.ok(b.width >= 44 && b.height >= 44, `「${b.text}」 is ${b.width} x ${b.height}`);
            assert.ok(b.right <= 375, `「${b.text}」 within the screen`);
        }

        const wrongAt = [];
        for (let i = 0; i < 5; ++i) {
            const f = forms((await shownNow(page)).problem.answer);
            // A slip of the finger, taken back.
            await key('7');
            await key('消す');
            if (i === 1) {
                await tapIn(f.wrong);
                await key('答え合わせ');
                await saysNow(page, words.wrong);
                wrongAt.push(i);
            } else {
                if (i === 0) {
                    await tapIn(f.unsimplified);
                    await key('答え合わせ');
                    await saysNow(page, words.notSimplest);
                    for (const _ of f.unsimplified)
                        await key('消す');
                }
                await tapIn(f.right);
                assert.equal((await shownNow(page)).field, f.right.replace('r', 'ルート'));
                await key('答え合わせ');
                await saysNow(page, words.right);
            }
            await key(i < 4 ? '次の問題' : '結果を見る');
        }
        assert.equal((await result(page)).score, '5 問中 4 問正解');
        assert.deepEqual((await result(page)).marks, ['○', '×', '○', '○', '○']);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('no sideways scrolling on a phone, a tablet either way up and a Chromebook', async () => {
        const sheet = printedSheet(['--sheet', '12', '--seed', '4242']);
        for (const [width, height] of [[375, 667], [768, 1024], [1024, 768], [1366, 768]]) {
            const page = await browser.open({ width, height, hash: '#practice=1&seed=4242' });
            const overflow = () => page.evaluate(() => {
                const view = document.getElementById('practiceView');
                return [document.documentElement.scrollWidth > innerWidth, view.scrollWidth > view.clientWidth];
            });
            assert.deepEqual(await overflow(), [false, false], `question at ${width} x ${height}`);
            // A wrong answer brings its working.
            await page.type('1234567890');
            await page.press('Enter');
            await saysNow(page, words.wrong);
            assert.deepEqual(await overflow(), [false, false], `working at ${width} x ${height}`);
            await page.press('Enter');
            assert.equal((await result(page)).score, '1 問中 0 問正解');
            assert.deepEqual(await overflow(), [false, false], `result at ${width} x ${height}`);
            // A sheet of twelve to check, one answered wrong.
            await page.click('#practiceClose');
            await page.click('#checkSheetButton');
            await page.waitFor(() => document.activeElement.id === 'checkCodeInput');
            await page.type(sheet.code);
            await page.press('Enter');
            await page.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length === 12);
            await page.type('1234567890');
            await page.press('Enter');
            await page.waitFor(() => document.getElementById('sheetCheckSaid').textContent === '(1) ちがいます');
            assert.deepEqual(await overflow(), [false, false], `sheet at ${width} x ${height}`);
            await page.close();
        }
    });

    test('the same link gives the same problems in the same order, and names its set', async () => {
        const link = '#practice=10&seed=4242&kinds=leg';
        const runs = [];
        for (let i = 0; i < 2; ++i) {
            const page = await browser.open({ hash: link });
            runs.push(await answerAll(page, (p) => forms(p.answer).right));
            const shown = await result(page);
            assert.equal(shown.score, '10 問中 10 問正解');
            assert.match(shown.setName, /4242/);
            assert.match(shown.setName, /直角をはさむ辺を求める/);
            assert.doesNotMatch(shown.setName, /斜辺を求める|30°/);
            assert.equal(shown.link, link);
            await page.close();
        }
        assert.equal(runs[0].length, 10);
        assert.deepEqual(runs[1], runs[0]);
        for (const p of runs[0])
            assert.ok(p.layout.startsWith('G') && p.unknown !== 'hypotenuse', JSON.stringify(p));

        // The same problems as the desktop's sheet of that number, count and kinds: its key's
        // answers, in order.
        const pdf = join(scratch, 'leg.pdf');
        execFileSync(desktopProgram(), ['--sheet', '10', '--seed', '4242', '--kinds', 'leg', '--output', pdf],
            { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        const keyAnswers = sheetCells(pdf).flat().map((cell) => cell.answer).filter((a) => a !== null);
        assert.deepEqual(runs[0].map((p) => p.answer.replace('χ=', '')), keyAnswers);

        // Without a seed, each device its own set.
        const sets = [];
        for (let i = 0; i < 2; ++i) {
            const page = await browser.open({ hash: '#practice=10' });
            const problems = await answerAll(page, (p) => forms(p.answer).right);
            sets.push({ problems, setName: (await result(page)).setName });
            await page.close();
        }
        assert.notEqual(sets[0].setName, sets[1].setName);
        assert.notDeepEqual(sets[0].problems, sets[1].problems);
    });

    test('asks nothing of the network, keeps nothing, keeps the security policy, and a reload starts afresh', async () => {
        const page = await browser.open({ width: 375, height: 667 });
        await page.click('#practiceButton');
        await page.waitFor(() => !document.getElementById('practiceSetup').hidden);
        // 5 problems, the 30-60-90 triangles left out.
        await page.click('#practiceCounts input[value="5"]');
        await page.click('#practiceKinds input[value="special"]');
        await page.click('#practiceStart');
        const problems = await answerAll(page, (p) => forms(p.answer).wrong);
        assert.equal(problems.length, 5);
        assert.ok(problems.every((p) => p.layout.startsWith('G')));
        assert.equal((await result(page)).score, '5 問中 0 問正解');
        assert.match((await result(page)).link, /^#practice=5&seed=\d+&kinds=hypotenuse,leg$/);

        const html = readFileSync('web/page.html', 'utf8');
        const policy = html.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];
        const kept = await page.evaluate(async () => ({
            local: localStorage.length,
            session: sessionStorage.length,
            cookie: document.cookie,
            databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
            policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
            hash: location.hash,
        }));
        assert.deepEqual(kept, { local: 0, session: 0, cookie: '', databases: 0, policy, hash: '' });
        assert.deepEqual(outside(await page.requests()), []);
        assert.deepEqual(await page.errors(), []);
        await page.close();

        // A practice half done, then a reload: the page as it opens, nothing carried over.
        const again = await browser.open({ hash: '#practice=10&seed=5' });
        await again.type('3');
        await again.press('Enter');
        await again.press('Enter');
        assert.equal((await shownNow(again)).progress, '2 / 10');
        await again.reload();
        const now = await shownNow(again);
        assert.equal(now.progress, '1 / 10');
        assert.equal(now.field, '');
        assert.equal(now.marking, '');
        assert.deepEqual(outside(await again.requests()), []);
        assert.deepEqual(await again.errors(), []);
        await again.close();
    });
});

describe('a printed sheet checked by its code', () => {
    const cardsNow = (page) => page.readAll('#sheetCheckProblems > li', (items) => items.map((li) => ({
        problem: JSON.parse(li.querySelector('canvas[role=img]').dataset.problem),
        name: li.querySelector('[role=textbox]').getAttribute('aria-label'),
        marking: li.querySelector('.marking').textContent,
    })));

    test('the code read from the PDF opens the same problems, and the key\'s answers typed in score every one 正解', async () => {
        const sheet = printedSheet(['--sheet', '12', '--seed', '501', '--kinds', 'hypotenuse,special']);
        assert.equal(sheet.code.length, 10);
        assert.equal(sheet.keyAnswers.length, 12);

        const page = await browser.open({ width: 1366, height: 768 });
        await page.click('#checkSheetButton');
        await page.waitFor(() => document.activeElement.id === 'checkCodeInput');
        assert.equal(await page.read('#checkCodeInput', (e) => e.labels[0].textContent.trim()), '答え合わせ番号');
        // As a pupil might type it: lower case, in two halves.
        const typed = `${sheet.code.slice(0, 5).toLowerCase()}-${sheet.code.slice(5).toLowerCase()}`;
        await page.type(typed);
        await page.press('Enter');
        await page.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length > 0);
        let cards = await cardsNow(page);
        assert.deepEqual(cards.map((c) => c.name), [...Array(12).keys()].map((i) => `(${i + 1}) の答え`));
        assert.deepEqual(cards.map((c) => c.problem.answer.replace('χ=', '')), sheet.keyAnswers);
        assert.match(await page.read('#sheetCheckName', (e) => e.textContent), /No\. 501/);

        // Each answer typed where the focus goes, the key's √ typed as "r"; Enter marks it and
        // moves on.
        for (const [i, answer] of sheet.keyAnswers.entries()) {
            assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), `(${i + 1}) の答え`);
            await page.type(answer.replace('√', 'r'));
            await page.press('Enter');
            await page.waitFor((text) => document.getElementById('sheetCheckSaid').textContent === text, `(${i + 1}) 正解`);
        }
        cards = await cardsNow(page);
        assert.deepEqual(cards.map((c) => c.marking), Array(12).fill(words.right));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'sheetCheckDone');
        await page.press('Enter');
        const shown = await result(page);
        assert.equal(shown.score, '12 問中 12 問正解');
        assert.deepEqual(shown.marks, Array(12).fill('○'));
        assert.match(shown.setName, new RegExp(sheet.code));
        assert.deepEqual(outside(await page.requests()), []);
        assert.deepEqual(await page.errors(), []);
        await page.close();
    });

    test('marks each answer as a practice does, and a mistyped code gets one clear line', async () => {
        const sheet = printedSheet(['--sheet', '4', '--seed', '77']);
        const page = await browser.open({ width: 375, height: 667 });
        await page.click('#checkSheetButton');
        await page.waitFor(() => document.activeElement.id === 'checkCodeInput');
        // One character changed.
        const alphabet = '23456789ACEFHJKMNPRTWXY';
        const changed = alphabet[(alphabet.indexOf(sheet.code[3]) + 1) % alphabet.length];
        await page.type(sheet.code.slice(0, 3) + changed + sheet.code.slice(4));
        await page.press('Enter');
        await page.waitFor(() => !document.getElementById('checkCodeError').hidden);
        const refused = await page.evaluate(() => ({
            role: document.getElementById('checkCodeError').getAttribute('role'),
            text: document.getElementById('checkCodeError').textContent,
            problems: document.querySelectorAll('#sheetCheckProblems > li').length,
        }));
        assert.equal(refused.role, 'alert');
        assert.equal(refused.text.split('\n').length, 1);
        assert.match(refused.text, /^答え合わせ番号が正しくありません。/);
        assert.equal(refused.problems, 0);

        await page.read('#checkCodeInput', (e) => { e.value = ''; });
        await page.read('#checkCodeInput', (e) => e.focus());
        await page.type(sheet.code);
        await page.press('Enter');
        await page.waitFor(() => document.querySelectorAll('#sheetCheckProblems > li').length === 4);
        assert.equal(await page.evaluate(() => document.getElementById('checkCodeError').hidden), true);
        const f = sheet.keyAnswers.map((a) => forms(`χ=${a}`));
        // (1) empty, then unsimplified, then right; (2) wrong; (3) a decimal or wrong, (4) right.
        const said = (n, text) => page.waitFor((t) => document.getElementById('sheetCheckSaid').textContent === t, `(${n}) ${text}`);
        await page.press('Enter');
        await said(1, words.empty);
        await page.type(f[0].unsimplified);
        await page.press('Enter');
        await said(1, words.notSimplest);
        for (const _ of f[0].unsimplified)
            await page.press('Backspace');
        await page.type(f[0].right);
        await page.press('Enter');
        await said(1, words.right);
        await page.type(f[1].wrong);
        await page.press('Enter');
        await said(2, words.wrong);
        await page.type(f[2].decimal ?? f[2].wrong);
        await page.press('Enter');
        await said(3, f[2].decimal ? words.decimal : words.wrong);
        if (f[2].decimal) {
            for (const _ of f[2].decimal)
                await page.press('Backspace');
            await page.type(f[2].wrong);
            await page.press('Enter');
            await said(3, words.wrong);
        }
        await page.type(f[3].right);
        await page.press('Enter');
        await said(4, words.right);
        const cards = await cardsNow(page);
        assert.deepEqual(cards.map((c) => c.marking), [words.right, words.wrong, words.wrong, words.right]);
        await page.click('#sheetCheckDone');
        const shown = await result(page);
        assert.equal(shown.score, '4 問中 2 問正解');
        assert.deepEqual(shown.marks, ['○', '×', '×', '○']);
        // The wrong ones again: (2) and (3) of the sheet.
        await page.click('#practiceAgain');
        const again = await answerAll(page, (p) => forms(p.answer).right);
        assert.deepEqual(again.map((p) => p.answer.replace('χ=', '')), [sheet.keyAnswers[1], sheet.keyAnswers[2]]);
        await page.close();
    });
});

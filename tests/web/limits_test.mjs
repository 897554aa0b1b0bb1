// Texts far longer than the core holds, as a hostile link or a careless paste hands them over:
// each is refused with its field's or its link's line, and the page goes on working after it
// (a text of some 65,000 characters carried into the core overran its stack, and every later
// call then failed until the page was reloaded). And a title holding a character that prints
// otherwise than it reads, refused in the field with the core's line naming it.
// Run: node --test tests/web/limits_test.mjs (after scripts/build-web.sh); DRILL_BROWSER picks
// the engine.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { insertText, launch, openPage } from './browser.mjs';
import { headerFacts } from './headers.mjs';

const { titleTooLong } = headerFacts();
const huge = 70_000;

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The core still answers: 出題 makes a new problem with its answer.
async function assertCoreWorks(page) {
    const answers = new Set();
    for (let i = 0; i < 5; ++i) {
        await page.click('#Command1');
        answers.add(await page.evaluate(() => drill.answer()));
    }
    assert.ok(answers.size > 1, `出題 still makes problems: ${[...answers]}`);
    for (const answer of answers)
        assert.match(answer, /^χ=\d*(√\d+)?$/);
}

describe('texts longer than the core holds', () => {
    test('a link with a title of 70,000 characters gets its line and the default title', async () => {
        const { page, errors } = await openPage(browser,
            { hash: `#sheet=6&seed=7&title=${encodeURIComponent('あ'.repeat(huge))}` });
        const shown = await page.evaluate(() => drill.sheet());
        assert.equal(shown.message, `${titleTooLong}。題名は「三平方の定理」にしました。`);
        assert.equal(shown.choices.title, '三平方の定理');
        assert.equal(shown.problems.length, 6);
        await page.keyboard.press('Escape');
        await assertCoreWorks(page);
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('a practice link with a number of 70,000 digits starts with a new number, and says so', async () => {
        const { page, errors } = await openPage(browser, { hash: `#practice=10&seed=${'7'.repeat(huge)}&kinds=leg` });
        await page.waitForFunction(() => document.getElementById('practiceProgress').textContent !== '');
        assert.equal(await page.$eval('#practiceProgress', (e) => e.textContent), '1 / 10');
        assert.match(await page.$eval('#practiceLinkMessage', (e) => e.textContent),
            /^リンクの番号が読み取れなかったため、新しい番号 \d+ で練習を始めました。$/);
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('a practice link with kinds of 70,000 characters gets its line', async () => {
        for (const [hash, why] of [
            [`#practice=10&seed=4242&kinds=${'leg,'.repeat(huge / 4)}leg`, '問題の種類が読み取れません'],
        ]) {
            const { page, errors } = await openPage(browser, { hash });
            await page.waitForFunction(() => !document.getElementById('practiceSetupMessage').hidden);
            assert.equal(await page.$eval('#practiceSetupMessage', (e) => e.textContent),
                `リンクの問題を作れませんでした（${why}）。数と種類を選んで始めてください。`);
            // The practice starts from its setup as ever.
            await page.click('#practiceStart');
            await page.waitForFunction(() => document.getElementById('practiceProgress').textContent !== '');
            assert.equal(await page.$eval('#practiceProgress', (e) => e.textContent), '1 / 10');
            assert.deepEqual(errors, []);
            await page.close();
        }
    });

    test('a title of 70,000 characters pasted in the field is refused whole, with the field\'s line', async () => {
        const { page, errors } = await openPage(browser);
        await page.click('#makeSheet');
        await page.waitForSelector('#sheetDialog[open]');
        await page.click('#sheetTitle');
        await page.keyboard.press('End');
        // One insertion of the whole text, as a paste makes it.
        await insertText(page, '定'.repeat(huge));
        const field = await page.evaluate(() => ({
            value: document.getElementById('sheetTitle').value,
            line: document.getElementById('sheetTitleRefused').textContent,
        }));
        assert.equal(field.value, '三平方の定理', 'the paste is refused whole');
        assert.equal(field.line, `${titleTooLong}。`);
        await page.click('#sheetDialog button[value=make]');
        await page.waitForFunction(() => !document.getElementById('sheetView').hidden);
        assert.equal((await page.evaluate(() => drill.sheet())).choices.title, '三平方の定理');
        await page.keyboard.press('Escape');
        await assertCoreWorks(page);
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('a check code of 70,000 characters pasted gets the code\'s line, and a right one opens after', async () => {
        const { page, errors } = await openPage(browser);
        await page.click('#checkSheetButton');
        await page.waitForFunction(() => document.activeElement.id === 'checkCodeInput');
        await insertText(page, 'A'.repeat(huge));
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('checkCodeError').hidden);
        assert.equal(await page.$eval('#checkCodeError', (e) => e.textContent),
            '答え合わせ番号が正しくありません。プリントの番号の横にある 10 文字を、もう一度確かめてください。');
        await page.$eval('#checkCodeInput', (e) => e.select());
        await page.keyboard.press('Backspace');
        // Sheet No. 4242 of twelve problems whose χ is a leg.
        await page.keyboard.type('22225674NR');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.querySelectorAll('#sheetCheckProblems > li').length > 0);
        assert.match(await page.$eval('#sheetCheckName', (e) => e.textContent), /No\. 4242/);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('a title with a character that prints otherwise than it reads', () => {
    test('is refused as it is pasted, with the line naming the character', async () => {
        const { page, errors } = await openPage(browser);
        await page.click('#makeSheet');
        await page.waitForSelector('#sheetDialog[open]');
        for (const [character, line] of [
            ['\u202E', '題名に文字の向きを変える文字 U+202E（右から左への上書き）は使えません。'],
            ['\u200B', '題名に見えない文字 U+200B（ゼロ幅スペース）は使えません。'],
            ['\u2028', '題名に改行の文字 U+2028（行区切り）は使えません。'],
        ]) {
            await page.click('#sheetTitle');
            await page.keyboard.press('End');
            await insertText(page, `${character}第3章`);
            const field = await page.evaluate(() => ({
                value: document.getElementById('sheetTitle').value,
                line: document.getElementById('sheetTitleRefused').textContent,
            }));
            assert.deepEqual(field, { value: '三平方の定理', line });
        }
        assert.deepEqual(errors, []);
        await page.close();
    });
});

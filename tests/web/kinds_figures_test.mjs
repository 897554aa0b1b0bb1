// Every kind's figures as the page draws them, on the window's canvas and on a sheet's SVG, in
// the browser that tests/web/browser.mjs drives (Chromium, or Firefox with DRILL_BROWSER=firefox):
// each label clear of every line, mark, point, letter and other label and not cut off, and the
// strokes as a textbook draws them (tests/web/kinds_figures.mjs says what is checked).
// Run: node --test tests/web/kinds_figures_test.mjs (after scripts/build-web.sh).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { engine, launch, openPage } from './browser.mjs';
import { checkFigures, samplesOf } from './kinds_figures.mjs';

let browser, page, errors;
before(async () => {
    browser = await launch();
    ({ page, errors } = await openPage(browser));
});
after(async () => { await browser?.close(); });

for (const [on, ratio] of [['canvas', 1], ['canvas', 3], ['svg', 3]]) {
    test(`every kind's figures on the ${on} at a pixel ratio of ${ratio} in ${engine}`, async () => {
        const samples = await page.evaluate(() => drill.kinds()
            .filter((kind) => kind.group !== 'RightTriangle' && !kind.asksChoice))
            .then(samplesOf);
        // The figure's own pixels, a device pixel apart from other ink at least.
        const strokes = ratio > 1;
        const { faults, seen } = await page.evaluate(checkFigures, samples, on, ratio, ratio, strokes);
        assert.deepEqual(faults, []);
        // What the checks looked at: every figure, and each kind of stroke somewhere among them.
        assert.equal(seen.figures, samples.length);
        for (const [what, count] of Object.entries(seen))
            assert.ok(count > 0 || !strokes, `no ${what} checked: ${JSON.stringify(seen)}`);
        assert.deepEqual(errors, []);
    });
}

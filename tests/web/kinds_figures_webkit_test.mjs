// Every kind's figures as the page draws them, in WebKitGTK (the engine of every browser on an
// iPad), MiniBrowser driven by WebKitWebDriver on the X server in DISPLAY, as
// tests/web/kinds_figures_test.mjs checks them in Chromium and Firefox: on the window's canvas and
// on a sheet's SVG, each label clear of every line, mark, point, letter and other label and not
// cut off, and the strokes as a textbook draws them (tests/web/kinds_figures.mjs).
// Run: node --test tests/web/kinds_figures_webkit_test.mjs (after scripts/build-web.sh, under an X
// server).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { pageFile, pageUrl } from './browser.mjs';
import { checkFigures, samplesOf } from './kinds_figures.mjs';
import { startWebKit } from './webdriver.mjs';

let wk;
before(async () => {
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    wk = await startWebKit();
    await wk.setViewport(1024, 768);
    await wk.navigate(pageUrl);
    await wk.waitFor(() => document.documentElement.dataset.ready === '1', { what: 'the page is ready' });
    await wk.run(() => {
        window.seenErrors = [];
        addEventListener('error', (event) => window.seenErrors.push(String(event.message)));
        addEventListener('unhandledrejection', (event) => window.seenErrors.push(String(event.reason)));
    });
});
after(async () => { await wk?.quit(); });

for (const [on, ratio] of [['canvas', 1], ['canvas', 3], ['svg', 3]]) {
    test(`every kind's figures on the ${on} at a pixel ratio of ${ratio} in WebKit`, async () => {
        const samples = samplesOf(await wk.run(() => drill.kinds()
            .filter((kind) => kind.group !== 'RightTriangle' && !kind.asksChoice)));
        const strokes = ratio > 1;
        const { faults, seen } = await wk.run(checkFigures, samples, on, ratio, ratio, strokes);
        assert.deepEqual(faults, []);
        assert.equal(seen.figures, samples.length);
        for (const [what, count] of Object.entries(seen))
            assert.ok(count > 0 || !strokes, `no ${what} checked: ${JSON.stringify(seen)}`);
        assert.deepEqual(await wk.run(() => window.seenErrors), []);
    });
}

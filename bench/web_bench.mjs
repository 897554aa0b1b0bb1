// The web edition's benchmarks, in Debian's Chromium, headless (scripts/build-web.sh first):
//  - the page opened from its one file against a minimal page that draws a triangle and a line
//    of text on a canvas, in turns, each in a fresh browser context: the first contentful paint
//    of each (Paint Timing), and when the page has its answer in it against when the minimal
//    page has drawn its text (both marks the pages make, from navigation start); medians, and
//    their ratios;
//  - from opening the file to the first figure on screen, from Chromium's trace: the page's
//    navigation start to the first paint after the page marks its first figure; median;
//  - one problem generated and drawn through the core and the canvas surface, against the
//    same figure's canvas calls replayed plainly (recorded once, then replayed as they are);
//  - the file's size.
// Usage: node bench/web_bench.mjs [RUNS]
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openPage, pageFile, pageUrl } from '../tests/web/browser.mjs';

const runs = Number(process.argv[2] ?? 15);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor((sorted.length - 1) / 2)];
};

// The least a page can do to show a figure: a triangle and a line of text on a canvas, drawn by
// a script at the end of the body, as the page's own are.
const minimalFolder = mkdtempSync(join(tmpdir(), 'drill-minimal-'));
const minimalFile = join(minimalFolder, 'minimal.html');
writeFileSync(minimalFile, `<!DOCTYPE html>
<html lang="ja">
<head><meta charset="utf-8"><title>三角形</title></head>
<body>
<canvas id="figure" width="120" height="120"></canvas>
<script>
const ctx = document.getElementById('figure').getContext('2d');
ctx.beginPath();
ctx.moveTo(10, 110);
ctx.lineTo(110, 110);
ctx.lineTo(10, 10);
ctx.closePath();
ctx.stroke();
ctx.font = '16px sans-serif';
ctx.fillText('χ＝5√2', 40, 100);
performance.mark('text');
</script>
</body>
</html>
`);
const minimalUrl = `file://${minimalFile}`;

const browser = await launch();

// One opening in a context of its own: its first contentful paint and the time of the mark.
async function opening(url, mark) {
    const context = await browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport({ width: 1024, height: 768 });
        await page.goto(url, { waitUntil: 'load' });
        return await page.evaluate(async (name) => {
            const entry = (type, entryName) => performance.getEntriesByType(type).find((e) => e.name === entryName);
            for (;;) {
                const paint = entry('paint', 'first-contentful-paint');
                const marked = entry('mark', name);
                if (paint && marked)
                    return { paint: paint.startTime, mark: marked.startTime };
                await new Promise((done) => setTimeout(done, 5));
            }
        }, mark);
    } finally {
        await context.close();
    }
}

// In turns, the order changing every run, after one opening of each to warm the disk cache.
await opening(minimalUrl, 'text');
await opening(pageUrl, 'first-figure');
const minimal = [];
const drill = [];
for (let run = 0; run < runs; ++run) {
    if (run % 2 === 0) {
        minimal.push(await opening(minimalUrl, 'text'));
        drill.push(await opening(pageUrl, 'first-figure'));
    } else {
        drill.push(await opening(pageUrl, 'first-figure'));
        minimal.push(await opening(minimalUrl, 'text'));
    }
}
rmSync(minimalFolder, { recursive: true, force: true });
const paints = { minimal: median(minimal.map((m) => m.paint)), drill: median(drill.map((m) => m.paint)) };
const texts = { minimal: median(minimal.map((m) => m.mark)), drill: median(drill.map((m) => m.mark)) };

// Opening to the first figure on screen.
const opened = [];
for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing', 'loading'] });
    await page.goto(pageUrl, { waitUntil: 'load' });
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
    // Two frames more, so that the paint after the mark is in the trace.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString('utf8'));
    const events = trace.traceEvents;
    const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame);
    const mark = events.find((e) => e.name === 'first-figure');
    const paint = events.filter((e) => e.name === 'Paint' && mark && e.ts >= mark.ts)
        .sort((a, b) => a.ts - b.ts)[0];
    if (!start || !mark || !paint)
        throw new Error('the trace lacks the navigation start, the mark or a paint after it');
    opened.push((paint.ts + (paint.dur ?? 0) - start.ts) / 1000);
    await page.close();
}

// One problem generated and drawn, against its canvas calls replayed.
const { page } = await openPage(browser);
const drawing = await page.evaluate((rounds) => {
    const canvas = document.createElement('canvas');
    const surface = drill.surface(canvas, { ratio: 1 });
    // The canvas calls of one figure, as the surface makes them.
    const calls = [];
    const ctx = canvas.getContext('2d');
    const recorder = new Proxy(ctx, {
        get: (target, name) => (typeof target[name] === 'function'
            ? (...args) => { calls.push([name, args]); return target[name](...args); }
            : target[name]),
        set: (target, name, value) => { calls.push([name, value, true]); target[name] = value; return true; },
    });
    drill.generate();
    drill.drawOn(drill.surface({ getContext: () => recorder, width: 120, height: 120 }, { ratio: 1 }));
    const replay = () => {
        for (const [name, args, isSet] of calls) {
            if (isSet)
                ctx[name] = args;
            else
                ctx[name](...args);
        }
    };
    const time = (work, batch) => {
        const samples = [];
        for (let r = 0; r < rounds; ++r) {
            const t0 = performance.now();
            for (let i = 0; i < batch; ++i)
                work();
            samples.push((performance.now() - t0) / batch * 1000);
        }
        samples.sort((a, b) => a - b);
        return samples[Math.floor((samples.length - 1) / 2)];
    };
    const whole = () => { drill.generate(); drill.drawOn(surface); };
    for (let i = 0; i < 200; ++i) { whole(); replay(); }
    return { drawn: time(whole, 200), replayed: time(replay, 200), calls: calls.length };
}, runs);
await browser.close();

const size = statSync(pageFile).size;
const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`first contentful paint: the page ${ms(paints.drill)}, the minimal page ${ms(paints.minimal)}; ` +
    `ratio ${(paints.drill / paints.minimal).toFixed(2)} (medians of ${runs}, in turns, fresh contexts)`);
console.log(`the answer in the page ${ms(texts.drill)}, the minimal page's text drawn ${ms(texts.minimal)}; ` +
    `ratio ${(texts.drill / texts.minimal).toFixed(2)}`);
console.log(`open to first figure on screen: median ${ms(median(opened))} of ${runs} ` +
    `(fastest ${Math.min(...opened).toFixed(1)}, slowest ${Math.max(...opened).toFixed(1)})`);
console.log(`one problem generated and drawn: ${drawing.drawn.toFixed(1)} µs; its ${drawing.calls} ` +
    `canvas calls replayed: ${drawing.replayed.toFixed(1)} µs; ratio ${(drawing.drawn / drawing.replayed).toFixed(2)} ` +
    `(medians of ${runs} batches of 200)`);
console.log(`the file: ${size} bytes (held by tests/web/bundle_test.mjs: 520,000 with the kinds, 400,000 for the rest)`);

// The web edition's benchmarks, in Debian's Chromium, headless (scripts/build-web.sh first):
//  - from opening the file to the first figure on screen, from Chromium's trace: the page's
//    navigation start to the first paint after the page marks its first figure; median of 20;
//  - one problem generated and drawn through the core and the canvas surface, against the
//    same figure's canvas calls replayed plainly (recorded once, then replayed as they are);
//  - the file's size.
// Usage: node bench/web_bench.mjs [RUNS]
import { statSync } from 'node:fs';
import { launch, openPage, pageFile, pageUrl } from '../tests/web/browser.mjs';

const runs = Number(process.argv[2] ?? 20);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor((sorted.length - 1) / 2)];
};

const browser = await launch();

// Opening to the first figure.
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
console.log(`open to first figure on screen: median ${median(opened).toFixed(1)} ms of ${runs} ` +
    `(fastest ${Math.min(...opened).toFixed(1)}, slowest ${Math.max(...opened).toFixed(1)})`);
console.log(`one problem generated and drawn: ${drawing.drawn.toFixed(1)} µs; its ${drawing.calls} ` +
    `canvas calls replayed: ${drawing.replayed.toFixed(1)} µs; ratio ${(drawing.drawn / drawing.replayed).toFixed(2)} ` +
    `(medians of ${runs} batches of 200)`);
console.log(`the file: ${size} bytes (${(size / 1024).toFixed(1)} KiB of the 576 KiB budget)`);

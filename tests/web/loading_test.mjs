// How the page starts, in Debian's Chromium or Firefox ESR, headless: the window is painted, in
// its own faces and sizes, while the core is still compiling, and the page starts once the core
// has; a core the browser cannot compile is said on the page. The compile is held back, or
// refused, by a hook on WebAssembly.compile put in before the page's scripts. And the window's
// pictures on screen, at each ratio the artwork is drawn at, are the artwork maker's pixels.
// Run: [DRILL_BROWSER=firefox] node --test tests/web/loading_test.mjs (after scripts/build-web.sh).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launch, openPage, pageFile, pageUrl } from './browser.mjs';
import { pngPixels } from './png.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The facts the page was built with, which the window's first frame must already follow.
const facts = JSON.parse(readFileSync(pageFile, 'utf8')
    .match(/<script id="coreFacts" type="application\/json">([^<]*)<\/script>/)[1]);

// Opens the page with WebAssembly.compile answered by `hook` (its text: a function of the
// browser's own compile and the bytes, run in the page).
async function openHooked(hook) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(`(() => {
        const compile = WebAssembly.compile.bind(WebAssembly);
        window.compileAsked = [];
        WebAssembly.compile = (bytes) => {
            window.compileAsked.push(Array.from(new Uint8Array(bytes.buffer ?? bytes, bytes.byteOffset ?? 0, 4)));
            return (${hook})(compile, bytes);
        };
    })()`);
    await page.goto(pageUrl, { waitUntil: 'load' });
    return page;
}

// After two frames more, what the window shows.
const windowNow = (page) => page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { width: r.width, height: r.height };
    };
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
        asked: window.compileAsked,
        ready: document.documentElement.dataset.ready ?? null,
        buttons: ['Command1', 'Command2'].map((id) => ({
            text: document.getElementById(id).textContent,
            disabled: document.getElementById(id).disabled,
            ...box(id),
        })),
        frame: { ...box('Form1'), background: style('#Form1').backgroundColor },
        banner: { complete: document.getElementById('Image2').complete, width: document.getElementById('Image2').naturalWidth },
        instruction: { size: style('.instruction').fontSize, face: style('.instruction').fontFamily },
        command: style('#Command1').fontSize,
        answer: document.getElementById('answerText').textContent,
        fault: document.getElementById('pageError').hidden ? null : document.getElementById('pageError').textContent,
    };
});

test('paints the window in its own faces and sizes while the core compiles, and starts once it has', async () => {
    // The compile is held until the test lets it go.
    const page = await openHooked(`(compile, bytes) => new Promise((done) => {
        window.letCompile = () => done(compile(bytes));
    })`);
    // The paint's entry comes once the frame is on screen.
    await page.waitForFunction(() => performance.getEntriesByType('paint')
        .some((e) => e.name === 'first-contentful-paint'), { timeout: 5000 });
    const waiting = await windowNow(page);
    assert.deepEqual(waiting.asked, [[0x00, 0x61, 0x73, 0x6D]], 'the core\'s bytes are compiled, once, asynchronously');
    assert.equal(waiting.ready, null);
    assert.deepEqual(waiting.buttons.map((b) => b.text), ['出題', 'コピー']);
    assert.ok(waiting.buttons.every((b) => b.width > 0 && b.height > 0));
    // The window already at the screen's size, its banner from the picture that has the pixels
    // it covers.
    const scale = await page.evaluate(() => Number(getComputedStyle(document.documentElement).getPropertyValue('--window-scale')));
    assert.ok(scale >= 1, `scale ${scale}`);
    assert.deepEqual({ ...waiting.frame, width: Math.round(waiting.frame.width), height: Math.round(waiting.frame.height) },
        { width: Math.round(286 * scale), height: Math.round(255 * scale), background: 'rgb(128, 255, 128)' });
    assert.deepEqual(waiting.banner, { complete: true, width: 271 * ([1, 2, 3].find((d) => d >= scale) ?? 3) });
    assert.equal(waiting.instruction.size, `${facts.textPixels.instruction}px`);
    assert.equal(waiting.command, `${facts.textPixels.figure}px`);
    assert.ok(waiting.instruction.face.includes(facts.faces[0]), waiting.instruction.face);
    assert.equal(waiting.answer, '');
    assert.equal(waiting.fault, null);

    await page.evaluate(() => window.letCompile());
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1', { timeout: 10000 });
    const started = await windowNow(page);
    assert.match(started.answer, /^答え χ=/);
    assert.match(await page.evaluate(() => drill.answer()), /^χ=/);
    // Nothing of the window moved when the core came.
    assert.deepEqual(started.buttons.map(({ text, width, height }) => ({ text, width, height })),
        waiting.buttons.map(({ text, width, height }) => ({ text, width, height })));
    assert.deepEqual(started.instruction, waiting.instruction);
    assert.deepEqual(started.frame, waiting.frame);
    await page.close();
});

test('says so on the page when the browser cannot compile the core', async () => {
    const page = await openHooked('() => Promise.reject(new WebAssembly.CompileError("refused"))');
    await page.waitForFunction(() => !document.getElementById('pageError').hidden, { timeout: 10000 });
    const shown = await windowNow(page);
    assert.match(shown.fault, /このブラウザーでは問題を作れません/);
    assert.deepEqual(shown.buttons.map((b) => b.disabled), [true, true]);
    assert.equal(shown.ready, null);
    assert.equal(shown.answer, '');
    await page.close();
});

// On a screen the window is not scaled up on, the pictures are the artwork's pixels one for one.
test('shows the banner and the credit strip as the artwork maker drew them, at each ratio', async () => {
    const artworkDir = resolve(process.env.DRILL_WEB_ARTWORK || 'build-web/artwork');
    const { ratios } = JSON.parse(readFileSync(join(artworkDir, 'sizes.json'), 'utf8'));
    for (const ratio of ratios) {
        const { page } = await openPage(browser, { ratio, width: 320, height: 340 });
        assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--window-scale').trim()), '1');
        for (const [id, name] of [['Image2', 'banner'], ['Image1', 'credit']]) {
            const box = await page.$eval(`#${id}`, (e) => {
                const r = e.getBoundingClientRect();
                return { x: r.x, y: r.y, width: r.width, height: r.height };
            });
            const shown = pngPixels(Buffer.from(await page.screenshot({ clip: box })));
            const drawn = pngPixels(readFileSync(join(artworkDir, `${name}@${ratio}x.png`)));
            assert.deepEqual([shown.width, shown.height], [drawn.width, drawn.height], `${name} at ${ratio}x`);
            let differing = 0;
            for (let i = 0; i < drawn.rgba.length; i += 4) {
                if (shown.rgba[i] !== drawn.rgba[i] || shown.rgba[i + 1] !== drawn.rgba[i + 1]
                    || shown.rgba[i + 2] !== drawn.rgba[i + 2])
                    ++differing;
            }
            assert.equal(differing, 0, `${name} at ${ratio}x: ${differing} pixels other than the artwork's`);
        }
        await page.close();
    }
});

// 「大きく表示」 in Debian's Chromium or Firefox ESR, headless: the figure fitted to the screen,
// what the class reads measured on the screenshot's pixels, and the keys, clicks, taps and swipes
// as the browser delivers them.
// Run: [DRILL_BROWSER=firefox] node --test tests/web/bigview_test.mjs (after scripts/build-web.sh).
// What differs by engine: Firefox's full screen takes the size of its headless screen, not of the
// page's viewport, so each screen size runs in a Firefox of its own whose screen is that size
// (MOZ_HEADLESS_WIDTH and MOZ_HEADLESS_HEIGHT); touches go through Chromium's CDP
// (Input.dispatchTouchEvent) or through BiDi's input actions with a touch pointer, both the
// browser's own input; the screen reader's view is Chromium's accessibility tree, or in Firefox
// (no CDP) the roles and ARIA attributes of the elements shown; Space is pressed as ' '.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { chromium, launch, openPage as openIn } from './browser.mjs';
import { headerFacts } from './headers.mjs';
import { pngChunks } from './png.mjs';

const stated = headerFacts();
const screens = [[1366, 768], [1920, 1080]];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await Promise.all([browser, ...screenBrowsers.values()].map((b) => b?.close())); });

// The browser for a screen of a size: Chromium's full screen fills the viewport, Firefox's its
// headless screen, which is 1366 x 768 unless the environment it starts in says otherwise.
const screenBrowsers = new Map();
async function browserFor(width, height) {
    if (chromium || (width === 1366 && height === 768))
        return browser;
    const size = `${width}x${height}`;
    if (!screenBrowsers.has(size)) {
        const kept = [process.env.MOZ_HEADLESS_WIDTH, process.env.MOZ_HEADLESS_HEIGHT];
        process.env.MOZ_HEADLESS_WIDTH = String(width);
        process.env.MOZ_HEADLESS_HEIGHT = String(height);
        try {
            screenBrowsers.set(size, await launch());
        } finally {
            for (const [name, value] of [['MOZ_HEADLESS_WIDTH', kept[0]], ['MOZ_HEADLESS_HEIGHT', kept[1]]]) {
                if (value === undefined)
                    delete process.env[name];
                else
                    process.env[name] = value;
            }
        }
    }
    return screenBrowsers.get(size);
}
// The page in a window the size of the screen it is shown on.
async function openPage(options = {}) {
    const { width = 1024, height = 768 } = options;
    return openIn(await browserFor(width, height), options);
}

// A screenshot's pixels: 8-bit RGB or RGBA, not interlaced, as Chromium writes them.
function decodePng(png) {
    const chunks = pngChunks(png);
    const header = chunks.find((c) => c.type === 'IHDR').data;
    const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
    const channels = { 2: 3, 6: 4 }[header[9]];
    assert.ok(header[8] === 8 && channels && header[12] === 0, 'an 8-bit RGB(A) PNG');
    const raw = inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
    const stride = width * channels;
    const rgb = new Uint8Array(width * height * 3);
    let previous = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            line[i] = (line[i] + predictor) & 0xFF;
        }
        for (let x = 0; x < width; ++x)
            for (let k = 0; k < 3; ++k)
                rgb[(y * width + x) * 3 + k] = line[x * channels + k];
        previous = line;
    }
    return { width, height, rgb };
}

const shot = async (page) => decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
const dark = (image, x, y) => {
    const i = (y * image.width + x) * 3;
    return image.rgb[i] < 160 && image.rgb[i + 1] < 160 && image.rgb[i + 2] < 160;
};
// The box of the dark pixels inside a rectangle of CSS pixels (the screenshots are at ratio 1).
function inkBox(image, rect) {
    let box = null;
    const x0 = Math.max(0, Math.floor(rect.left)), x1 = Math.min(image.width, Math.ceil(rect.right));
    const y0 = Math.max(0, Math.floor(rect.top)), y1 = Math.min(image.height, Math.ceil(rect.bottom));
    for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
            if (!dark(image, x, y))
                continue;
            box = box ? {
                left: Math.min(box.left, x), top: Math.min(box.top, y),
                right: Math.max(box.right, x + 1), bottom: Math.max(box.bottom, y + 1),
            } : { left: x, top: y, right: x + 1, bottom: y + 1 };
        }
    }
    return box;
}
// The runs of columns with dark pixels in a rectangle: the glyphs of a line, left to right.
function columnRuns(image, rect) {
    const runs = [];
    for (let x = Math.floor(rect.left); x < Math.ceil(rect.right); ++x) {
        let inked = false;
        for (let y = Math.floor(rect.top); y < Math.ceil(rect.bottom) && !inked; ++y)
            inked = dark(image, x, y);
        if (inked && runs.length > 0 && runs.at(-1).right === x)
            runs.at(-1).right = x + 1;
        else if (inked)
            runs.push({ left: x, right: x + 1 });
    }
    return runs.map((run) => inkBox(image, { ...run, top: rect.top, bottom: rect.bottom }));
}
const samePixels = (a, b, rect) => {
    for (let y = rect.top; y < rect.bottom; ++y)
        for (let x = rect.left; x < rect.right; ++x)
            for (let k = 0; k < 3; ++k)
                if (a.rgb[(y * a.width + x) * 3 + k] !== b.rgb[(y * b.width + x) * 3 + k])
                    return false;
    return true;
};

// What the view shows, as a user or a screen reader meets it.
const state = (page) => page.evaluate(() => {
    const shown = (id) => document.getElementById(id).getClientRects().length > 0;
    const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return {
        open: shown('stage'),
        problem: JSON.stringify(drill.problem()),
        said: document.getElementById('bigSaid').textContent,
        count: shown('bigCount') ? document.getElementById('bigCount').textContent : null,
        blank: shown('bigBlank'),
        hint: shown('bigHint'),
        menu: shown('bigMenu'),
        kinds: [...document.querySelectorAll('#bigMenu [role=button]')].map((b) => b.getAttribute('aria-pressed') === 'true'),
        stage: rect('stage'),
        figure: rect('bigFigure'),
        answer: rect('bigAnswerArt'),
        fullscreen: document.fullscreenElement?.id ?? null,
        width: innerWidth,
        height: innerHeight,
    };
});
const spokenAnswer = (answer) => '答え ' + answer.replace('√', 'ルート');
const isRevealed = async (page) => (await state(page)).said === spokenAnswer(await page.evaluate(() => drill.answer()));

// Opens the view on a chosen problem and waits until the key help and the menu have gone, so
// that nothing but the problem is on the screen.
async function openView(page, draws = [3, 4, 3]) {
    await page.evaluate((d) => drill.choose(...d), draws);
    await page.click('#showBig');
    await page.waitForFunction(() => !document.getElementById('stage').hidden);
    await quiet(page);
}
const quiet = (page) => page.waitForFunction(() => document.getElementById('bigHint').hidden
    && document.getElementById('bigMenu').hidden, { timeout: 15000 });
// H hides the count, and shows it again; a teacher's choice holds for the page's next showings.
async function hideCount(page) {
    if ((await state(page)).count !== null)
        await page.keyboard.press('KeyH');
    assert.equal((await state(page)).count, null);
}
const closeView = async (page) => {
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('stage').hidden && !document.fullscreenElement);
};

describe('大きく表示', () => {
    test('opens full screen on the window\'s problem, its answer veiled, and Esc gives the window back', async () => {
        const { page, errors } = await openPage({ width: 1024, height: 768 });
        await page.evaluate(() => drill.choose(5, 12, 3));
        const chosen = (await state(page)).problem;
        await page.click('#showBig');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        let s = await state(page);
        assert.deepEqual([s.open, s.fullscreen, s.problem, await isRevealed(page)], [true, 'stage', chosen, false]);
        await page.keyboard.press(' ');
        await page.keyboard.press(' ');
        s = await state(page);
        assert.notEqual(s.problem, chosen);
        // The window under it shows the problem on the screen.
        assert.equal(await page.$eval('#spoken', (e) => e.textContent), await page.evaluate(() => drill.spoken()));
        await closeView(page);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'showBig');
        assert.equal((await state(page)).problem, s.problem, 'the window keeps the last problem seen');
        assert.deepEqual(errors, []);
        await page.close();
    });
});

describe('大きく表示 with the working', () => {
    const { kindCount } = stated.problem;
    const laidOut = (page) => page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect().toJSON();
        const button = document.getElementById('bigWorkingButton');
        return {
            names: [...document.querySelectorAll('#bigWorking canvas')].map((c) => c.getAttribute('aria-label')),
            lines: [...document.querySelectorAll('#bigWorking canvas')].map(box),
            figure: box(document.getElementById('bigFigure')),
            answer: box(document.getElementById('bigAnswerArt')),
            button: button.getClientRects().length > 0 ? box(button) : null,
            width: innerWidth,
            height: innerHeight,
        };
    });
    const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    const shiftW = async (page) => {
        await page.keyboard.down('Shift');
        await page.keyboard.press('KeyW');
        await page.keyboard.up('Shift');
    };
    // Every line inside the screen, clear of the figure, the answer, the button and each other.
    const placingFaults = (v) => {
        const found = [];
        v.lines.forEach((line, i) => {
            if (line.left < 0 || line.top < 0 || line.right > v.width || line.bottom > v.height)
                found.push(`line ${i} leaves the screen: ${JSON.stringify(line)}`);
            for (const [name, other] of [['figure', v.figure], ['answer', v.answer], ['button', v.button]])
                if (other && !apart(line, other))
                    found.push(`line ${i} overlaps the ${name}`);
            v.lines.slice(0, i).forEach((other, j) => {
                if (!apart(line, other))
                    found.push(`line ${i} overlaps line ${j}`);
            });
            if (line.height < 12)
                found.push(`line ${i} is ${line.height} px high`);
        });
        return found;
    };

    for (const [width, height] of [[1366, 768], [390, 844]]) {
        test(`W shows it line by line and Shift+W all of it, clear of the figure and the answer (${width} x ${height})`, async () => {
            const { page, errors } = await openPage({ width, height });
            for (const draws of [[3, 4, 3], [5, 5, 3], [3, 4, kindCount, 5, 7]]) {
                await page.evaluate((d) => drill.choose(...d), draws);
                const spoken = (await page.evaluate(() => drill.working())).lines.map((l) => l.spoken);
                await page.click('#showBig');
                await page.keyboard.press('KeyW');
                let v = await laidOut(page);
                assert.deepEqual(v.names, [], 'nothing before the answer is shown');
                assert.equal(v.button, null, 'no button before the answer is shown');
                await page.keyboard.press(' ');
                v = await laidOut(page);
                assert.ok(v.button && v.button.width >= 44 && v.button.height >= 44, JSON.stringify(v.button));
                let last = null;
                for (let k = 1; k <= spoken.length; ++k) {
                    await page.keyboard.press('KeyW');
                    v = await laidOut(page);
                    assert.deepEqual(v.names, spoken.slice(0, k), `${k} presses of W`);
                    assert.deepEqual(placingFaults(v), [], JSON.stringify(draws));
                    if (last) {
                        const kept = { figure: v.figure, answer: v.answer, lines: v.lines.slice(0, k - 1) };
                        assert.deepEqual(kept, { figure: last.figure, answer: last.answer, lines: last.lines },
                            'a line that comes moves nothing');
                    }
                    last = v;
                }
                await page.keyboard.press('KeyW');
                assert.deepEqual((await laidOut(page)).names, spoken, 'no more than the working');
                await page.screenshot({ path: `build-web/big-working-${width}x${height}-${draws.join('-')}.png` });

                await page.keyboard.press('ArrowRight');
                v = await laidOut(page);
                assert.deepEqual(v.names, [], 'the next problem comes without working');
                await page.keyboard.press(' ');
                await shiftW(page);
                v = await laidOut(page);
                const next = (await page.evaluate(() => drill.working())).lines.map((l) => l.spoken);
                assert.deepEqual(v.names, next, 'Shift+W shows all of it');
                assert.deepEqual(placingFaults(v), []);
                await page.keyboard.press('Escape');
                await page.waitForFunction(() => document.getElementById('stage').hidden && !document.fullscreenElement);
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }

    test('its button does what W does, and the view\'s keys work as before', async () => {
        const { page } = await openPage({ width: 390, height: 844 });
        await page.evaluate((k) => drill.choose(3, 4, k, 2, 2), kindCount);
        const spoken = (await page.evaluate(() => drill.working())).lines.map((l) => l.spoken);
        const problem = (await state(page)).problem;
        await page.click('#showBig');
        await page.keyboard.press('Enter');
        for (let k = 1; k <= 2; ++k) {
            await page.click('#bigWorkingButton');
            assert.deepEqual((await laidOut(page)).names, spoken.slice(0, k), `${k} presses of the button`);
        }
        assert.equal((await state(page)).problem, problem, 'a press of the button is not a tap');
        assert.equal(await isRevealed(page), true);
        await page.keyboard.press('n');
        assert.deepEqual((await laidOut(page)).names, []);
        assert.equal(await isRevealed(page), false, 'N gives the next problem, its answer hidden');
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => document.getElementById('stage').hidden && !document.fullscreenElement);
        await page.close();
    });
});

// Runs in the page: the lines' box of every figure the program can draw, and the draws of the
// widest, the tallest, of the others the thinnest (the least angle), and the squarest.
function extremeFigures({ legLimit, kindCount, unitLengthLimit, specialKindCount }) {
    const all = [];
    const seen = new Set();
    const consider = (draws) => {
        drill.choose(...draws);
        const p = drill.problem();
        if (draws.length === 3 && (p.layout.startsWith('S') || p.legA !== draws[0] || p.legB !== draws[1]))
            return; // legs the generator does not admit
        const key = JSON.stringify(drill.calls());
        if (seen.has(key))
            return;
        seen.add(key);
        const xs = [], ys = [];
        for (const call of drill.calls().filter((c) => c[0] === 'line')) {
            xs.push(call[1], call[3]);
            ys.push(call[2], call[4]);
        }
        const width = Math.max(...xs) - Math.min(...xs), height = Math.max(...ys) - Math.min(...ys);
        const legs = p.layout.startsWith('S') ? [p.unitLength, p.unitLength * Math.sqrt(3)] : [p.legA, p.legB];
        all.push({ draws, width, height, thinness: Math.max(...legs) / Math.min(...legs) });
    };
    for (let a = 1; a <= legLimit; ++a)
        for (let b = 1; b <= legLimit; ++b)
            for (let kind = 1; kind < kindCount - 2; ++kind)
                consider([a, b, kind]);
    for (let kind = kindCount - 2; kind <= kindCount; ++kind)
        for (let unit = 1; unit <= unitLengthLimit; ++unit)
            for (let special = 1; special <= specialKindCount; ++special)
                consider([1, 1, kind, unit, special]);
    const most = (score, among = all) => among.reduce((best, f) => (score(f) > score(best) ? f : best)).draws;
    const widest = most((f) => f.width / f.height), tallest = most((f) => f.height / f.width);
    // The thinnest is the widest or the tallest laid another way: the thinnest of the rest.
    const rest = all.filter((f) => f.draws !== widest && f.draws !== tallest);
    return {
        count: all.length, widest, tallest, thinnest: most((f) => f.thinness, rest),
        squarest: most((f) => -Math.abs(Math.log(f.width / f.height))),
    };
}

// Each label of the view's figure: where the core put it (drawn again alone), how many of its
// pixels fall on a line (drawn again alone), and its ink on the screenshot round that place.
async function labelsSeen(page, image, s) {
    const layers = await page.evaluate(() => {
        const { lines, items } = drill.bigLayers();
        const inked = (canvas) => {
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const ink = [];
            for (let i = 0; i < data.length / 4; ++i)
                if (data[4 * i] < 255)
                    ink.push(i);
            return { width: canvas.width, ink };
        };
        return { lines: inked(lines), items: items.map(inked) };
    });
    const lineInk = new Set(layers.lines.ink);
    return layers.items.map((item) => {
        if (item.ink.length === 0)
            return { onLine: 0, seen: null };
        const xs = item.ink.map((i) => i % item.width), ys = item.ink.map((i) => Math.floor(i / item.width));
        const around = {
            left: s.figure.left + Math.min(...xs) - 2, right: s.figure.left + Math.max(...xs) + 3,
            top: s.figure.top + Math.min(...ys) - 2, bottom: s.figure.top + Math.max(...ys) + 3,
        };
        return { onLine: item.ink.filter((i) => lineInk.has(i)).length, seen: inkBox(image, around) };
    });
}

describe('the figure fitted to the screen', () => {
    let extremes;
    before(async () => {
        const { page } = await openPage();
        extremes = await page.evaluate(extremeFigures, stated.problem);
        await page.close();
    });

    test('every figure the program draws is among those looked through', () => {
        assert.equal(extremes.count, 2574);
    });

    for (const [width, height] of screens) {
        test(`fills the free area, its labels clear of the lines and read from the back row (${width} x ${height})`, async () => {
            const { page, errors } = await openPage({ width, height });
            for (const name of ['widest', 'tallest', 'thinnest', 'squarest']) {
                await openView(page, extremes[name]);
                await hideCount(page); // the figure and the answer alone
                const image = await shot(page);
                await page.screenshot({ path: `build-web/big-${width}x${height}-${name}.png` });
                const s = await state(page);
                const what = `${name} ${s.problem}`;
                const answer = inkBox(image, { left: 0, top: 0, right: width, bottom: height, ...s.answer });
                assert.ok(answer, `${what}: the answer line is drawn`);
                const figure = inkBox(image, { left: 0, top: 0, right: width, bottom: answer.top });
                // The free area: the screen less a margin all round, and the answer line (its ink
                // at least) with a margin between it and the figure.
                const margin = height * 0.03;
                const free = { width: width - 2 * margin, height: height - 3 * margin - (answer.bottom - answer.top) };
                const fill = Math.max((figure.right - figure.left) / free.width, (figure.bottom - figure.top) / free.height);
                assert.ok(fill >= 0.85, `${what}: the figure's box ${JSON.stringify(figure)} fills ${fill.toFixed(3)} of the free area`);
                assert.ok(figure.left >= margin - 1 && figure.right <= width - margin + 1 && figure.top >= margin - 1
                    && figure.bottom <= answer.top - margin + 1, `${what}: inside the margin ${JSON.stringify(figure)}`);

                const labels = await labelsSeen(page, image, s);
                for (const [k, label] of labels.entries()) {
                    assert.equal(label.onLine, 0, `${what}: label ${k} has ${label.onLine} pixels on a line`);
                    assert.ok(label.seen, `${what}: label ${k} is on the screen`);
                }
                const labelHeights = labels.map((l) => l.seen.bottom - l.seen.top);
                const tallest = Math.max(...labelHeights);
                assert.ok(tallest >= 0.06 * height, `${what}: labels ${labelHeights} px high at ${height}`);
                assert.ok(answer.bottom - answer.top >= 0.06 * height, `${what}: the answer line is ${answer.bottom - answer.top} px high`);
                await closeView(page);
            }
            assert.deepEqual(errors, []);
            await page.close();
        });
    }
});

describe('the answer line', () => {
    for (const [width, height] of screens) {
        test(`「χ＝？」 becomes the answer with 「χ＝」 and the figure unmoved, its digits the labels' size (${width} x ${height})`, async () => {
            const { page } = await openPage({ width, height });
            // 6-8-χ: the labels are digits alone, and so is the answer.
            await openView(page, [6, 8, 3]);
            await hideCount(page);
            assert.equal(await page.evaluate(() => drill.answer()), 'χ=10');
            const before = await shot(page);
            await page.keyboard.press(' ');
            const after = await shot(page);
            const s = await state(page);
            // The middle of the answer line, clear of the corners' count and button.
            const band = { left: Math.floor(width / 4), right: Math.floor(width * 3 / 4), top: Math.floor(s.answer.top), bottom: Math.ceil(s.answer.bottom) };
            const veiled = columnRuns(before, band), shown = columnRuns(after, band);
            // 「χ」「＝」「？」 then 「χ」「＝」「1」「0」.
            assert.equal(veiled.length, 3, JSON.stringify(veiled));
            assert.equal(shown.length, 4, JSON.stringify(shown));
            assert.deepEqual(shown.slice(0, 2), veiled.slice(0, 2), '「χ＝」 stays where it was');
            assert.ok(samePixels(before, after, { ...band, left: veiled[0].left, right: veiled[1].right }),
                '「χ＝」 is drawn the same');
            assert.ok(shown[2].left >= veiled[1].right, 'the answer comes after 「＝」');
            assert.ok(samePixels(before, after, { left: 0, right: width, top: 0, bottom: band.top }), 'the figure does not move');

            // The answer's digits and the labels' in one size.
            const digits = shown.slice(2).map((r) => r.bottom - r.top);
            const labels = (await labelsSeen(page, after, s)).map((l) => l.seen.bottom - l.seen.top);
            assert.ok(digits.every((h) => h >= 0.06 * height), `the answer's digits are ${digits} px high`);
            assert.ok(labels.some((h) => Math.abs(h - digits[0]) <= 2), `labels ${labels} px, the answer's digits ${digits} px`);
            await page.screenshot({ path: `build-web/big-${width}x${height}-answer.png` });
            await closeView(page);
            await page.close();
        });
    }
});

// Where the view stands: the problem on screen, whether its answer is shown, its number.
const where = async (page) => {
    const s = await state(page);
    return { problem: s.problem, revealed: await isRevealed(page), count: s.count };
};
const press = (key) => (page) => page.keyboard.press(key);
const click = (page) => page.mouse.click(683, 300);

describe('the keys and the clicker', () => {
    const reveals = [['Space', press(' ')], ['Enter', press('Enter')], ['↓', press('ArrowDown')], ['a click', click]];
    const nexts = [['→', press('ArrowRight')], ['Page Down', press('PageDown')], ['N', press('KeyN')],
        ['Shift+N', async (page) => { await page.keyboard.down('Shift'); await page.keyboard.press('KeyN'); await page.keyboard.up('Shift'); }],
        ['Space after the answer', press(' ')], ['a click after the answer', click]];
    const backs = [['←', press('ArrowLeft')], ['Page Up', press('PageUp')], ['Backspace', press('Backspace')]];

    test('a clicker: each step forward on a veiled answer shows that answer, the next goes on; each step back veils it', async () => {
        const { page, errors } = await openPage({ width: 1366, height: 768 });
        await openView(page);
        for (const [name, step] of [['Page Down', press('PageDown')], ['→', press('ArrowRight')], ['N', press('KeyN')], ['Space', press(' ')]]) {
            const veiled = await where(page);
            assert.equal(veiled.revealed, false);
            await step(page);
            assert.deepEqual(await where(page), { ...veiled, revealed: true }, `${name} on a veiled answer shows it, on the same problem`);
            for (const [backName, back] of backs) {
                await back(page);
                assert.deepEqual(await where(page), veiled, `${backName} after ${name} veils the answer again`);
                await step(page);
                assert.deepEqual(await where(page), { ...veiled, revealed: true });
            }
            await step(page);
            const next = await where(page);
            assert.notEqual(next.count, veiled.count, `${name} once the answer is shown goes on`);
            assert.equal(next.revealed, false);
        }
        // Held down, a step is taken once.
        const held = await where(page);
        await page.keyboard.down('PageDown');
        await page.keyboard.down('PageDown');
        await page.keyboard.down('PageDown');
        await page.keyboard.up('PageDown');
        assert.deepEqual(await where(page), { ...held, revealed: true }, 'a held Page Down is one step');
        await closeView(page);
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('reveal, next and back, each key; back shows what was shown, and forward again the same problems', async () => {
        const { page, errors } = await openPage({ width: 1366, height: 768 });
        await openView(page);
        const first = await where(page);
        assert.deepEqual({ revealed: first.revealed, count: first.count }, { revealed: false, count: '1 問目' });
        // Each reveal key on a problem of its own, then each next key from a revealed one.
        const seen = [first];
        for (const [name, reveal] of reveals) {
            await reveal(page);
            const now = await where(page);
            assert.deepEqual(now, { ...seen.at(-1), revealed: true }, `${name} shows the answer`);
            seen[seen.length - 1] = now;
            await press('ArrowRight')(page);
            seen.push(await where(page));
        }
        for (const [name, next] of nexts) {
            const before = seen.at(-1);
            if (!before.revealed) {
                await press('Enter')(page);
                seen[seen.length - 1] = await where(page);
            }
            await next(page);
            const now = await where(page);
            assert.equal(now.revealed, false, `${name}: the next problem comes with its answer hidden`);
            assert.equal(now.count, `${seen.length + 1} 問目`, `${name} goes on`);
            seen.push(now);
        }
        await quiet(page); // the menu, which a moving mouse brings back, gone again
        const last = await shot(page);
        // Back through the whole showing with each back key in turn: each problem before as it
        // was left, its answer shown, then that answer veiled again; at the first, no further.
        for (let i = seen.length - 2, k = 0; i >= 0; --i) {
            const [name, back] = backs[k++ % backs.length];
            await back(page);
            assert.deepEqual(await where(page), seen[i], `${name} shows problem ${i + 1} as it was`);
            const [veilName, veil] = backs[k++ % backs.length];
            await veil(page);
            assert.deepEqual(await where(page), { ...seen[i], revealed: false }, `${veilName} veils the answer of problem ${i + 1}`);
        }
        await press('ArrowLeft')(page);
        assert.deepEqual(await where(page), { ...seen[0], revealed: false }, 'nothing before the first');
        const firstPixels = await shot(page);
        // Forward again: the same problems, as they were, before any new one: each answer first.
        for (let i = 1; i < seen.length; ++i) {
            await press('PageDown')(page);
            assert.deepEqual(await where(page), { ...seen[i - 1], revealed: true }, `Page Down shows the answer of problem ${i}`);
            await press('PageDown')(page);
            assert.deepEqual(await where(page), { ...seen[i], revealed: i + 1 < seen.length ? false : seen[i].revealed }, `forward again to problem ${i + 1}`);
        }
        assert.ok(samePixels(last, await shot(page), { left: 0, top: 0, right: 1366, bottom: 768 }),
            'the last problem again in the same pixels');
        await press('PageDown')(page);
        assert.deepEqual(await where(page), { ...seen.at(-1), revealed: true }, 'Page Down on the last shows its answer');
        await press('PageDown')(page);
        const fresh = await where(page);
        assert.deepEqual({ count: fresh.count, revealed: fresh.revealed }, { count: `${seen.length + 1} 問目`, revealed: false }, 'past the last, a new one');
        for (let i = 0; i < 2 * seen.length + 1; ++i)
            await press('PageUp')(page);
        assert.deepEqual(await where(page), { ...seen[0], revealed: false });
        assert.ok(samePixels(firstPixels, await shot(page), { left: 0, top: 0, right: 1366, bottom: 768 }),
            'back to the first in the same pixels');

        // Esc: the window shows the last problem seen.
        await closeView(page);
        assert.equal((await state(page)).problem, seen[0].problem);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'showBig');
        assert.deepEqual(errors, []);
        await page.close();
    });

    test('B and 「.」 blank the screen to black and back; H hides the count and shows it again', async () => {
        const { page } = await openPage({ width: 1920, height: 1080 });
        await openView(page);
        const everything = { left: 0, top: 0, right: 1920, bottom: 1080 };
        const before = await shot(page);
        for (const key of ['KeyB', 'Period']) {
            await page.keyboard.press(key);
            const black = await shot(page);
            assert.equal(inkBox(black, everything) && black.rgb.every((v) => v === 0), true, `${key}: all black`);
            await page.keyboard.press(key);
            assert.ok(samePixels(before, await shot(page), everything), `${key} again: the problem as it was`);
        }
        await page.keyboard.press('KeyB');
        const blanked = await where(page);
        await page.keyboard.press('ArrowRight');
        assert.deepEqual(await where(page), blanked, 'a key on the black screen brings the problem back, and no more');
        assert.equal((await state(page)).blank, false);

        const count = await state(page);
        assert.equal(count.count, '1 問目');
        const grey = await page.$eval('#bigCount', (e) => ({ colour: getComputedStyle(e).color, rect: e.getBoundingClientRect().toJSON() }));
        assert.equal(grey.colour, `rgb(${stated.rgb.grey.join(', ')})`, 'the count is in the program\'s grey');
        assert.ok(grey.rect.height >= 0.03 * 1080 && grey.rect.right <= 1920 && grey.rect.bottom <= 1080, JSON.stringify(grey.rect));
        await page.keyboard.press('KeyH');
        assert.equal((await state(page)).count, null, 'H hides it');
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('ArrowRight');
        assert.equal((await state(page)).count, null, 'and it stays hidden');
        await page.keyboard.press('KeyH');
        assert.equal((await state(page)).count, '2 問目', 'H shows it again');
        await closeView(page);
        await page.close();
    });

    test('the key help and the menu go after the first seconds', async () => {
        const { page } = await openPage({ width: 1366, height: 768 });
        await page.click('#showBig');
        const opened = await state(page);
        assert.deepEqual([opened.hint, opened.menu], [true, true], 'shown on opening');
        await quiet(page);
        const later = await state(page);
        assert.deepEqual([later.hint, later.menu], [false, false], 'then nothing but the problem');
        await closeView(page);
        await page.close();
    });
});

describe('a lesson\'s kinds', () => {
    const kindOf = (p) => (p.layout.startsWith('S') ? 2 : p.unknown === 'hypotenuse' ? 0 : 1);
    test('1, 2 and 3 choose them, shown a while in the menu, one always on; the problems follow', async () => {
        const { page, errors } = await openPage({ width: 1366, height: 768 });
        await openView(page);
        assert.deepEqual((await state(page)).kinds, [true, true, true]);
        assert.deepEqual(await page.$$eval('#bigMenu [role=button]', (b) => b.map((e) => e.textContent)),
            ['斜辺', '直角をはさむ辺', '30°・60°・90°']);
        for (const [keys, chosen] of [
            [['Digit1', 'Digit3'], [false, true, false]],
            [['Digit2', 'Digit3', 'Digit1', 'Digit2'], [true, false, true]],
            [['Digit1', 'Digit3', 'Digit2', 'Digit2'], [false, false, true]],
        ]) {
            for (const key of keys)
                await page.keyboard.press(key);
            const s = await state(page);
            assert.equal(s.menu, true, 'a change of kinds is shown');
            assert.deepEqual(s.kinds, chosen, keys.join(' '));
            const kinds = new Set();
            for (let i = 0; i < 40; ++i) {
                await page.keyboard.press('KeyN'); // the answer
                await page.keyboard.press('KeyN'); // the next problem
                kinds.add(kindOf(JSON.parse((await state(page)).problem)));
            }
            assert.deepEqual([...kinds].sort(), chosen.flatMap((on, k) => (on ? [k] : [])), keys.join(' '));
            await quiet(page);
        }
        // A click on the menu chooses too, and is not a click on the view.
        await page.keyboard.press('Digit1');
        const before = await where(page);
        await page.click('#bigMenu [role=button]:nth-child(2)');
        assert.deepEqual((await state(page)).kinds, [true, true, true]);
        assert.deepEqual(await where(page), before, 'the menu\'s click neither reveals nor goes on');
        await page.keyboard.press('Digit3');
        await closeView(page);
        await page.click('#showBig');
        assert.deepEqual((await state(page)).kinds, [true, true, true], 'opened again, with every kind');
        await closeView(page);
        assert.deepEqual(errors, []);
        await page.close();
    });
});

// Touches through the browser's own input: a tap, and a swipe from one point to another. Chromium
// takes them through CDP; Firefox through BiDi's input actions with a touch pointer (puppeteer's
// own touchscreen sends those with an altitude angle that Firefox 153 refuses).
const touchPointer = (actions) => [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }];
async function tap(page, [x, y]) {
    if (chromium)
        return page.touchscreen.tap(x, y);
    await page.mainFrame().browsingContext.performActions(touchPointer([
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]));
}
async function swipe(page, from, to) {
    const along = [1, 2, 3, 4, 5].map((k) => [from[0] + (to[0] - from[0]) * k / 5, from[1] + (to[1] - from[1]) * k / 5]);
    if (!chromium) {
        await page.mainFrame().browsingContext.performActions(touchPointer([
            { type: 'pointerMove', x: Math.round(from[0]), y: Math.round(from[1]) },
            { type: 'pointerDown', button: 0 },
            ...along.map(([x, y]) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 20 })),
            { type: 'pointerUp', button: 0 }]));
        return;
    }
    const client = await page.createCDPSession();
    const point = ([x, y]) => [{ x, y, id: 1 }];
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
    for (const at of along)
        await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(at) });
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await client.detach();
}

describe('taps and swipes', () => {
    // As an iPad may leave it: full screen refused, or not there at all.
    const withoutFullScreen = {
        refused: (page) => page.evaluateOnNewDocument(() => {
            Element.prototype.requestFullscreen = function refuse() { return Promise.reject(new TypeError('not allowed')); };
        }),
        missing: (page) => page.evaluateOnNewDocument(() => { delete Element.prototype.requestFullscreen; }),
        granted: null,
    };
    for (const [how, prepare] of Object.entries(withoutFullScreen)) {
        for (const [width, height] of screens) {
            test(`tap to reveal, tap again for the next, swipe right for back (full screen ${how}, ${width} x ${height})`, async () => {
                const { page, errors } = await openPage({ width, height, prepare: prepare ?? undefined });
                await openView(page);
                const s = await state(page);
                assert.equal(s.fullscreen, how === 'granted' ? 'stage' : null);
                assert.deepEqual([s.stage.width, s.stage.height], [width, height], 'the view fills the window');
                const middle = [width / 2, height / 2];
                const first = await where(page);
                await tap(page, middle);
                assert.deepEqual(await where(page), { ...first, revealed: true }, 'a tap shows the answer');
                await tap(page, middle);
                const second = await where(page);
                assert.equal(second.count, '2 問目', 'a second tap goes on');
                assert.equal(second.revealed, false);
                await swipe(page, [width * 0.3, height / 2], [width * 0.7, height / 2 + 10]);
                assert.deepEqual(await where(page), { ...first, revealed: true }, 'a swipe to the right goes back');
                await swipe(page, [width * 0.7, height / 2], [width * 0.3, height / 2]);
                assert.deepEqual(await where(page), second, 'a swipe to the left goes on again');
                await closeView(page);
                assert.equal((await state(page)).open, false);
                assert.deepEqual(errors, []);
                await page.close();
            });
        }
    }
});

describe('a screen reader', () => {
    test('reads the problem, then the answer once shown', async () => {
        const { page } = await openPage({ width: 1366, height: 768 });
        // The live regions of the view and the figure: in Chromium as it gives them to a screen
        // reader (its accessibility tree, through CDP); in Firefox, which BiDi gives no such tree,
        // from the roles and ARIA attributes of the elements shown.
        const client = chromium ? await page.createCDPSession() : null;
        const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
        const heard = async () => {
            if (!chromium) {
                return page.evaluate(() => {
                    // What a screen reader is given: nothing hidden, inert or left out of it.
                    const shown = (e) => e.getClientRects().length > 0 && !e.closest('[hidden], [inert], [aria-hidden=true]')
                        && (e.checkVisibility({ visibilityProperty: true }) || e.classList.contains('unseen'));
                    const live = [...document.querySelectorAll('[aria-live=polite][aria-atomic=true]')].filter(shown);
                    return {
                        said: live.map((e) => [...e.childNodes].filter((c) => c.nodeType === Node.TEXT_NODE
                            || c.getAttribute('aria-hidden') !== 'true').map((c) => c.textContent).join('')),
                        figures: [...document.querySelectorAll('[role=img][aria-label="図"]')].filter(shown)
                            .map((e) => document.getElementById(e.getAttribute('aria-describedby'))?.textContent),
                    };
                });
            }
            const { nodes } = await client.send('Accessibility.getFullAXTree');
            const live = nodes.filter((n) => !n.ignored && property(n, 'live') === 'polite' && property(n, 'atomic') === true);
            return {
                said: live.map((n) => nodes.filter((c) => c.parentId === n.nodeId).map((c) => c.name?.value).join('')),
                figures: nodes.filter((n) => !n.ignored && n.role?.value === 'image' && n.name?.value === '図')
                    .map((n) => n.description?.value),
            };
        };
        await openView(page);
        for (let i = 0; i < 3; ++i) {
            const spoken = await page.evaluate(() => drill.spoken());
            let h = await heard();
            assert.deepEqual(h.said, [spoken], 'the problem in words');
            assert.deepEqual(h.figures, [spoken], 'the figure described by it');
            await page.keyboard.press(' ');
            h = await heard();
            assert.deepEqual(h.said, [spokenAnswer(await page.evaluate(() => drill.answer()))], 'then the answer');
            await page.keyboard.press(' ');
        }
        await closeView(page);
        await page.close();
    });
});

// What the page's screens look like on the devices students use, measured in the page, for
// tests/web/devices_test.mjs (Chromium and Firefox) and tests/web/devices_webkit_test.mjs
// (WebKitGTK): the screens' sizes, a printed sheet's check code, and functions that run in the
// page (each one whole, as the drivers send its text) and give what they measured.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { desktopProgram } from './desktop.mjs';
import { sheetCells } from './pdf.mjs';

// Phones, an iPad upright and sideways, a Chromebook.
export const screens = [[375, 667], [390, 844], [768, 1024], [1024, 768], [1366, 768]];

// The desktop's sheet of these arguments, its check code as Poppler reads it beside the number
// and its key's answers in order.
export function printedSheet(folder, args) {
    const pdf = join(folder, `${args.join('_').replace(/[^\w]/g, '')}.pdf`);
    execFileSync(desktopProgram(), [...args, '--output', pdf], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
    const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    const code = text.match(/答え合わせ番号\s*([0-9A-Z]+)/);
    assert.ok(code, 'the sheet prints its check code');
    return { code: code[1], keyAnswers: sheetCells(pdf).flat().map((c) => c.answer).filter((a) => a !== null) };
}

// In the page: the window and the row of commands under it, the figure's box and its canvas,
// the buttons' heights, and how much of the figure's canvas is a blown-up bitmap (blocks of
// one figure pixel all of one value; a figure drawn anew at the screen's resolution has its
// labels' and lines' edges inside the blocks).
export function windowFit() {
    const rect = (e) => e.getBoundingClientRect();
    const form = rect(document.getElementById('Form1'));
    const row = rect(document.querySelector('.more .commands'));
    const canvas = document.getElementById('Picture1');
    const figure = rect(canvas);
    const ratio = window.devicePixelRatio || 1;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const block = canvas.width / 120;
    let mixed = 0;
    for (let by = 0; by < 120; ++by)
        for (let bx = 0; bx < 120; ++bx) {
            const x0 = Math.round(bx * block), y0 = Math.round(by * block);
            const x1 = Math.round((bx + 1) * block), y1 = Math.round((by + 1) * block);
            const first = data[4 * (y0 * canvas.width + x0)];
            let same = true;
            for (let y = y0; y < y1 && same; ++y)
                for (let x = x0; x < x1 && same; ++x)
                    same = data[4 * (y * canvas.width + x)] === first;
            mixed += same ? 0 : 1;
        }
    const buttons = ['Command1', 'Command2', ...[...document.querySelectorAll('.more .commands button')].map((b) => b.id)]
        .map((id) => ({ id, height: rect(document.getElementById(id)).height, width: rect(document.getElementById(id)).width }));
    return {
        width: innerWidth, height: innerHeight, ratio,
        union: { left: Math.min(form.left, row.left), right: Math.max(form.right, row.right), top: form.top, bottom: row.bottom },
        scrolled: [scrollX, scrollY],
        figure: { width: figure.width, height: figure.height, left: figure.left, top: figure.top },
        canvas: { width: canvas.width, height: canvas.height },
        mixed, buttons,
        again: (() => {
            const redrawn = drill.figureAgain().getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let differ = 0;
            for (let i = 0; i < data.length; i += 4)
                differ += redrawn[i] !== data[i] ? 1 : 0;
            return differ;
        })(),
    };
}

// The checks on windowFit's measure, the same in every engine.
export function assertWindowFits(fit, what) {
    const { union, width, height } = fit;
    const all = `${what}: ${JSON.stringify({ ...fit, buttons: undefined })}`;
    assert.ok(union.left >= 0 && union.right <= width && union.top >= 0 && union.bottom <= height,
        `the window and its commands on the first screen, ${all}`);
    assert.deepEqual(fit.scrolled, [0, 0], all);
    const filled = Math.max((union.right - union.left) / width, (union.bottom - union.top) / height);
    assert.ok(filled >= 0.9, `they fill ${(filled * 100).toFixed(1)} % of the binding side, ${all}`);
    assert.ok(fit.figure.width >= 0.3 * Math.min(width, height), `the figure is ${fit.figure.width} px, ${all}`);
    assert.ok(Math.abs(fit.figure.height - fit.figure.width) < 0.01, all);
    // Drawn at the screen's own resolution: as many canvas pixels as device pixels it covers,
    // drawn anew there, not a bitmap of 120 blown up.
    assert.equal(fit.canvas.width, Math.round(fit.figure.width * fit.ratio), all);
    assert.equal(fit.canvas.height, fit.canvas.width, all);
    assert.ok(fit.mixed > 100, `only ${fit.mixed} figure pixels drawn finer than a block, ${all}`);
    assert.equal(fit.again, 0, `the figure on screen is the figure drawn again at its size, ${all}`);
    for (const b of fit.buttons)
        assert.ok(b.height >= 44, `「${b.id}」 is ${b.height} px high at ${what}`);
}

// In the page: the copy's PNG, its width and height from its header.
export async function copySize() {
    const png = await drill.figurePng();
    const view = new DataView(png.buffer, png.byteOffset);
    return [view.getUint32(16), view.getUint32(20)];
}

// In the page, in a sheet check: the field with the focus, and whether its figure, the field and
// its marking stand on the screen where nothing lies over them (what is at each one's centre
// and, for the figure, at its corners is that element).
export function focusedCard() {
    const field = document.activeElement;
    const card = field?.closest('#sheetCheckProblems > li');
    if (!card)
        return { label: field?.id ?? null, card: false };
    const figure = card.querySelector('canvas[role=img]');
    const marking = card.querySelector('.marking');
    const faults = [];
    const seen = (element, name, points) => {
        const r = element.getBoundingClientRect();
        if (r.width === 0 || r.height === 0) {
            faults.push(`${name} has no box`);
            return;
        }
        if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth)
            faults.push(`${name} ${JSON.stringify(r)} is off the ${innerWidth} x ${innerHeight} screen`);
        for (const [fx, fy] of points) {
            const x = r.left + fx * r.width, y = r.top + fy * r.height;
            const there = document.elementFromPoint(x, y);
            if (there !== element)
                faults.push(`at (${Math.round(x)}, ${Math.round(y)}) of ${name} lies ${there ? there.tagName + (there.id ? '#' + there.id : '') + ' ' + (there.className || '') + ' ' + there.textContent.slice(0, 12) : 'nothing'}`);
        }
    };
    const middle = [[0.5, 0.5]];
    seen(field, 'the field', middle);
    seen(figure, 'the figure', [...middle, [0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98]]);
    seen(marking, 'the marking', middle);
    return { label: field.getAttribute('aria-label'), card: true, marking: marking.textContent, faults };
}

// In the page, in a practice: whether the figure, the field and the marking (once it says
// something) stand on the screen where nothing lies over them, as focusedCard finds.
export function questionInView() {
    const faults = [];
    for (const [id, points] of [['practiceFigure', [[0.5, 0.5], [0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98]]],
        ['practiceField', [[0.5, 0.5]]], ['practiceMarking', [[0.5, 0.5]]]]) {
        const element = document.getElementById(id);
        if (id === 'practiceMarking' && element.textContent === '')
            continue;
        const r = element.getBoundingClientRect();
        if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth)
            faults.push(`${id} ${JSON.stringify(r)} is off the ${innerWidth} x ${innerHeight} screen`);
        for (const [fx, fy] of points) {
            const there = document.elementFromPoint(r.left + fx * r.width, r.top + fy * r.height);
            if (there !== element)
                faults.push(`at ${fx}, ${fy} of ${id} lies ${there ? there.tagName + '#' + there.id + ' ' + there.className : 'nothing'}`);
        }
    }
    return { focused: document.activeElement.id, faults };
}

// In the page, in the big view: the boxes of the kinds menu and of the key help (as they stand
// when shown), and of what is inked on the screen: the figure's lines, each of its labels and
// the answer line, each read from its own pixels. Gives each ink box that comes within `gap`
// CSS pixels of the menu or the help.
export function bigClearance(gap) {
    const inkOf = (canvas, left, top) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const scale = canvas.width / canvas.getBoundingClientRect().width;
        let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
        for (let y = 0; y < canvas.height; ++y)
            for (let x = 0; x < canvas.width; ++x) {
                const i = 4 * (y * canvas.width + x);
                if (data[i + 3] > 0 && data[i] < 200) {
                    x0 = Math.min(x0, x); x1 = Math.max(x1, x);
                    y0 = Math.min(y0, y); y1 = Math.max(y1, y);
                }
            }
        return x1 < 0 ? null : { left: left + x0 / scale, top: top + y0 / scale, right: left + (x1 + 1) / scale, bottom: top + (y1 + 1) / scale };
    };
    const shownBox = (element) => {
        const hidden = element.hidden;
        element.hidden = false;
        const r = element.getBoundingClientRect().toJSON();
        element.hidden = hidden;
        return r;
    };
    const figure = document.getElementById('bigFigure');
    const at = figure.getBoundingClientRect();
    const layers = drill.bigLayers();
    const inked = [['the lines', layers.lines], ...layers.items.map((c, i) => [`label ${i + 1}`, c])]
        .map(([name, canvas]) => {
            // The layers are drawn at the figure's size: placed where the figure is.
            canvas.style.width = `${at.width}px`;
            document.body.append(canvas);
            const box = inkOf(canvas, at.left, at.top);
            canvas.remove();
            return [name, box];
        });
    const answer = document.getElementById('bigAnswerArt');
    const answerAt = answer.getBoundingClientRect();
    inked.push(['the answer line', inkOf(answer, answerAt.left, answerAt.top)]);
    const near = (a, b) => a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
    const faults = [];
    const menu = shownBox(document.getElementById('bigMenu')), hint = shownBox(document.getElementById('bigHint'));
    for (const [what, box] of [['the menu', menu], ['the key help', hint]])
        for (const [name, ink] of inked)
            if (ink && near(box, ink))
                faults.push(`${what} ${JSON.stringify(box)} comes near ${name} ${JSON.stringify(ink)}`);
    const inside = (b) => b.left >= 0 && b.top >= 0 && b.right <= innerWidth && b.bottom <= innerHeight;
    return {
        faults, hint: document.getElementById('bigHint').textContent,
        onScreen: inside(menu) && inside(hint), drawn: inked.filter(([, b]) => b).length,
    };
}

// In the page: the controls a finger uses on what is shown now (buttons, links, fields, selects,
// and each box's label, which is its target), those under 44 x 44 CSS pixels.
export function smallTargets() {
    const controls = [...document.querySelectorAll('button, a[href], input:not([type=checkbox]):not([type=radio]), select, textarea, label:has(> input[type=checkbox]), label:has(> input[type=radio]), [role=button]')]
        .filter((e) => e.getClientRects().length > 0 && !e.closest('[inert], [hidden]') && !e.classList.contains('unseen'));
    return {
        count: controls.length,
        small: controls.map((e) => [e.id || e.textContent.trim().slice(0, 16), e.getBoundingClientRect()])
            .filter(([, r]) => r.width < 44 || r.height < 44)
            .map(([name, r]) => `${name}: ${Math.round(r.width * 10) / 10} x ${Math.round(r.height * 10) / 10}`),
    };
}

// In the page: the caret a focused answer field draws after its text (its ::after), as content
// and width.
export function caretOf(id) {
    const after = getComputedStyle(document.getElementById(id), '::after');
    return { content: after.content, width: after.width, focused: document.activeElement.id === id };
}

// In the page, on the result: each mark's ○ or × and its left edge, by the column its line
// stands in.
export function marksLined() {
    const columns = new Map();
    for (const item of document.querySelectorAll('#practiceMarks li')) {
        const left = Math.round(item.getBoundingClientRect().left);
        const sign = item.querySelector('.sign').getBoundingClientRect().left;
        columns.set(left, [...(columns.get(left) ?? []), Math.round(sign * 10) / 10]);
    }
    return [...columns.values()];
}

// In the page: the texts a screen reader reads, the problem's words among them where they are
// read as the page's text rather than as a figure's description.
export function problemWordsAsText(figureId) {
    const figure = document.getElementById(figureId) ?? document.querySelector(figureId);
    const described = document.getElementById(figure.getAttribute('aria-describedby'));
    const words = described.textContent;
    const read = [...document.querySelectorAll('body *')].filter((e) => e.children.length === 0
        && e.textContent.includes(words) && !e.closest('[hidden], [aria-hidden=true], [inert]'));
    return { words, described: described.id, read: read.map((e) => e.id || e.tagName) };
}

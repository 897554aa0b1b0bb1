// The drill sheet in the page: the core lays out its A4 pages (in tenths of a millimetre) with
// text measured here, and each page is drawn as SVG, so that it prints as vector. A link opens
// a given sheet: #sheet=12&seed=4242&title=...&answers=0, with &key=list or &key=working for a
// key other than the problem pages with their answers (&key=table: one table of every version's
// answers), &keys=apart for keys printed on their own, &kinds=hypotenuse,special for some kinds
// of problem only, &per-page=6 and &versions=3; what it leaves out is the default. Its limits,
// defaults and colours are the core's facts.
import { facts } from './facts.js';
import { isWholeNumber, linkFields } from './links.js';
import { figureFamily, figureTextPixels, layOutLine, pixelsPerUnit, rootSign } from './surface.js';

const svgNs = 'http://www.w3.org/2000/svg';
const pageWidth = 2100, pageHeight = 2970; // A4 in tenths of a millimetre
// The figure's lines on paper: one window pixel of its 120, as the desktop prints them.
const figureLineWidth = 100 / 120;
const paper = '#fff';

// What a sheet is made of when nothing else is asked for.
export function sheetDefaults() {
    const { defaultProblems, defaultTitle, defaultPerPage, fewestVersions } = facts().sheet;
    return {
        count: defaultProblems, title: defaultTitle, answers: true, key: keyForms[0],
        keys: keyPlaces[0], kinds: [...kindNames], perPage: defaultPerPage, versions: fewestVersions,
    };
}

// The kinds of problem, by the names the core takes: χ is the hypotenuse, χ is a leg, and the
// 30-60-90 triangles.
export const kindNames = ['hypotenuse', 'leg', 'special'];

// The forms of the key, by the names the core takes: the problem pages with their answers in
// red, a list of the answers, each figure with its working, one table of every version's.
export const keyForms = ['sheet', 'list', 'working', 'table'];

// Where the keys go: after every student's sheet, or printed on their own.
export const keyPlaces = ['after', 'apart'];

// Whether a text is a count of problems that a sheet may have: a whole number in range,
// written with no more digits than the largest count has.
export function isProblemCount(text) {
    const { fewestProblems, mostProblems } = facts().sheet;
    return new RegExp(`^\\d{1,${String(mostProblems).length}}$`).test(text)
        && Number(text) >= fewestProblems && Number(text) <= mostProblems;
}

// Whether a text is a number of versions a sheet may have, as isProblemCount.
export function isVersionCount(text) {
    const { fewestVersions, mostVersions } = facts().sheet;
    return new RegExp(`^\\d{1,${String(mostVersions).length}}$`).test(text)
        && Number(text) >= fewestVersions && Number(text) <= mostVersions;
}

// The kinds a link names, comma-separated, in the order of kindNames; null when it names one
// that is not a kind, or none.
function readKinds(text) {
    const named = text.split(',');
    if (named.some((name) => !kindNames.includes(name)))
        return null;
    return kindNames.filter((name) => named.includes(name));
}

function sheetFont(size, bold) {
    return `${bold ? 'bold ' : ''}${size}px ${figureFamily()}`;
}

// The page's measure of the sheet's text, for the core's layout: sizes are ems in tenths of a
// millimetre, measured as pixels of the same number (the face scales without hinting).
export const sheetMeasure = (() => {
    const ctx = document.createElement('canvas').getContext('2d');
    const lines = new Map();
    const line = (text, size, bold) => {
        const key = `${figureFamily()}|${size}|${bold}|${text}`;
        let laid = lines.get(key);
        if (!laid) {
            ctx.font = sheetFont(size, bold);
            laid = layOutLine(ctx, text, size);
            lines.set(key, laid);
        }
        return laid;
    };
    return {
        line,
        advance: (text, size, bold) => line(text, size, bold).advance,
        metrics: (size, bold) => {
            ctx.font = sheetFont(size, bold);
            const m = ctx.measureText('χ');
            return {
                ascent: m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent,
                descent: m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent,
            };
        },
    };
})();

function svg(name, attributes, parent) {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes))
        element.setAttribute(key, value);
    parent?.appendChild(element);
    return element;
}

// One line of text with the left end of its baseline at (x, y); a root is drawn whole, with a
// text "√" under the drawing (in white), so that the PDF's text reads as the answer does.
// `stretch`: drawn that many times as wide as set, from its left end (the working's minus as
// wide as its plus).
function svgTextLine(parent, text, x, y, size, bold, fill, stretch = 1) {
    const line = sheetMeasure.line(text, size, bold);
    const put = (content, at, colour) => {
        const element = svg('text', { x: at, y, 'font-size': size, fill: colour }, parent);
        if (stretch !== 1)
            element.setAttribute('transform', `translate(${x} ${y}) scale(${stretch} 1) translate(${-x} ${-y})`);
        if (bold)
            element.setAttribute('font-weight', 'bold');
        element.textContent = content;
    };
    if (line.radicand === undefined) {
        put(text, x, fill);
        return;
    }
    if (line.before.length > 0)
        put(line.before, x, fill);
    put(rootSign, x + sheetMeasure.advance(line.before, size, bold), paper);
    put(line.radicand, x + line.radicandX, fill);
    svg('polyline', {
        points: line.path.map(([px, py]) => `${x + px},${y + py}`).join(' '),
        fill: 'none', stroke: fill, 'stroke-width': line.stroke, 'stroke-linejoin': 'round',
    }, parent);
}

// A sheet's figure labels are measured ten times as large as they are drawn, as the desktop's
// sheet surface measures them: at the figure's own 10 units the browser rounds its font metrics
// and ink to whole pixels, and the printed label then stands off from where it was placed.
const figureMeasureScale = 10;
const figureLabelSize = () => figureTextPixels() / pixelsPerUnit;
const figureAscent = () =>
    sheetMeasure.metrics(figureLabelSize() * figureMeasureScale, false).ascent / figureMeasureScale;

// The ink of a figure's label in figure units relative to its text position, as the sheet
// draws it: the core places the labels of a sheet's figures with it.
export const sheetFigureMeasure = {
    ink(text) {
        const line = sheetMeasure.line(text, figureLabelSize() * figureMeasureScale, false);
        if (!line.ink)
            return { left: 0, top: 0, right: 0, bottom: 0 };
        const ascent = figureAscent() * figureMeasureScale;
        return {
            left: line.ink.left / figureMeasureScale,
            top: (line.ink.top + ascent) / figureMeasureScale,
            right: line.ink.right / figureMeasureScale,
            bottom: (line.ink.bottom + ascent) / figureMeasureScale,
        };
    },
};

// A figure in its square, from the calls the core made for it.
function svgFigure(parent, figure, ascent) {
    const group = svg('g', {
        transform: `translate(${figure.x} ${figure.y}) scale(${figure.side / 100})`,
    }, parent);
    svg('rect', { x: 0, y: 0, width: 100, height: 100, fill: paper }, group);
    const ink = facts().colours.black;
    for (const call of figure.calls) {
        if (call[0] === 'line') {
            const [, x1, y1, x2, y2] = call;
            svg('line', { x1, y1, x2, y2, stroke: ink, 'stroke-width': figureLineWidth,
                'stroke-linecap': 'square' }, group);
        } else {
            const [, text, x, y] = call;
            svgTextLine(group, text, x, y + ascent, figureTextPixels() / pixelsPerUnit, false, ink);
        }
    }
}

// A kind's figure in its square, from the list of what to draw that the core made for it (its
// letters and labels placed with sheetFigureMeasure): the grid's lines in light grey, then in
// black the lines, real dashes, smooth circles, arcs and ellipse arcs (SVG's own), the marks, the
// points as filled discs, and the letters and labels as the sheet sets its figures' text.
export function svgDrawList(parent, list, x, y, side) {
    const group = svg('g', { transform: `translate(${x} ${y}) scale(${side / 100})` }, parent);
    svg('rect', { x: 0, y: 0, width: 100, height: 100, fill: paper }, group);
    const ink = facts().colours.black;
    const path = (d, colour, dashed) => {
        if (d)
            svg('path', {
                d, fill: 'none', stroke: colour, 'stroke-width': figureLineWidth,
                ...(dashed ? { 'stroke-dasharray': list.dash.join(' ') } : { 'stroke-linecap': 'round' }),
            }, group);
    };
    const segments = (flat) => {
        let d = '';
        for (let i = 0; i < flat.length; i += 4)
            d += `M${flat[i]} ${flat[i + 1]}L${flat[i + 2]} ${flat[i + 3]}`;
        return d;
    };
    // Anticlockwise as seen is SVG's sweep 0 (its y runs down); a whole turn in two halves.
    const ellipses = (flat) => {
        let d = '';
        for (let i = 0; i < flat.length; i += 6) {
            const [cx, cy, rx, ry, from, to] = flat.slice(i, i + 6);
            const span = to - from >= 360 ? 360 : ((to - from) % 360 + 360) % 360;
            const at = (degrees) => `${cx + rx * Math.cos(degrees * Math.PI / 180)} ${cy - ry * Math.sin(degrees * Math.PI / 180)}`;
            const halves = span === 360 ? [from + 180, from + 360] : [from + span];
            d += `M${at(from)}`;
            for (const end of halves)
                d += `A${rx} ${ry} 0 ${span > 180 && halves.length === 1 ? 1 : 0} 0 ${at(end)}`;
        }
        return d;
    };
    path(segments(list.grid), list.gridColour, false);
    path(segments([...list.axes, ...list.lines, ...list.marks]), ink, false);
    path(segments(list.dashed), ink, true);
    path(ellipses(list.round), ink, false);
    path(ellipses(list.dashedRound), ink, true);
    for (let i = 0; i < list.dots.length; i += 2)
        svg('circle', { cx: list.dots[i], cy: list.dots[i + 1], r: list.dotRadius, fill: ink }, group);
    const ascent = figureAscent();
    for (const tag of [...list.letters, ...list.labels])
        svgTextLine(group, tag.text, tag.x, tag.y + ascent, figureLabelSize(), false, ink);
    return group;
}

export function svgPage(page) {
    const colours = facts().colours;
    const keyName = facts().sheet.keyHeading.trim();
    const element = svg('svg', {
        viewBox: `0 0 ${pageWidth} ${pageHeight}`, class: 'sheetPage', role: 'img',
        'aria-label': page.key ? `${keyName} ${page.number} ページ` : `${page.number} ページ`,
    });
    svg('rect', { x: 0, y: 0, width: pageWidth, height: pageHeight, fill: paper }, element);
    // The figure's items stand one ascent of their face below the text position.
    const ascent = figureAscent();
    for (const figure of page.figures)
        svgFigure(element, figure, ascent);
    for (const [x1, y1, x2, y2, width] of page.lines)
        svg('line', { x1, y1, x2, y2, stroke: colours.black, 'stroke-width': width }, element);
    for (const t of page.texts)
        svgTextLine(element, t.text, t.x, t.y, t.size, t.bold, colours[t.colour], t.stretch);
    return element;
}

// The choices a link asks for, with the defaults in place of what it gets wrong (a number that
// cannot be read, or whose last version's code would not fit, is left null, for a new one), the
// names of what it got wrong, and whether it is refused whole (a NUL in it).
export function readSheetLink(hash) {
    const fields = linkFields(hash);
    const wrong = [];
    const choices = { ...sheetDefaults(), seed: null };
    if (fields.nul)
        return { choices, wrong, refused: true };
    // A field given, and read by `read` (null for what it cannot read), or named as wrong.
    const take = (name, label, read) => {
        if (!fields.has(name))
            return undefined;
        const value = fields.get(name);
        const taken = value === null ? null : read(value);
        if (taken === null)
            wrong.push(label);
        return taken ?? undefined;
    };
    const count = take('sheet', '問題の数', (text) => (isProblemCount(text) ? Number(text) : null));
    if (count !== undefined)
        choices.count = count;
    else if (!wrong.includes('問題の数'))
        wrong.push('問題の数');
    const seed = take('seed', '番号', (text) => (isWholeNumber(text) ? String(BigInt(text)) : null));
    const title = take('title', '題名', (text) => text);
    if (title !== undefined)
        choices.title = title;
    const answers = take('answers', '解答', (text) => (text === '0' || text === '1' ? text === '1' : null));
    if (answers !== undefined)
        choices.answers = answers;
    const key = take('key', '解答の形', (text) => (keyForms.includes(text) ? text : null));
    if (key !== undefined)
        choices.key = key;
    const keys = take('keys', '解答の置き場所', (text) => (keyPlaces.includes(text) ? text : null));
    if (keys !== undefined)
        choices.keys = keys;
    const kinds = take('kinds', '問題の種類', readKinds);
    if (kinds !== undefined)
        choices.kinds = kinds;
    const perPage = take('per-page', '1 ページの問題の数',
        (text) => facts().sheet.perPageChoices.find((n) => String(n) === text) ?? null);
    if (perPage !== undefined)
        choices.perPage = perPage;
    const versions = take('versions', '枚数', (text) => (isVersionCount(text) ? Number(text) : null));
    if (versions !== undefined)
        choices.versions = versions;
    // Every version's number must have its check code.
    if (seed !== undefined) {
        if (BigInt(seed) + BigInt(choices.versions - 1) <= BigInt(facts().sheet.largestSeed))
            choices.seed = seed;
        else
            wrong.push('番号');
    }
    // Named in the order of the link's own fields, as the options list them.
    const order = ['問題の数', '番号', '題名', '解答', '解答の形', '解答の置き場所', '問題の種類', '1 ページの問題の数', '枚数'];
    wrong.sort((a, b) => order.indexOf(a) - order.indexOf(b));
    return { choices, wrong, refused: false };
}

export function sheetLink(choices) {
    const params = new URLSearchParams({ sheet: String(choices.count), seed: choices.seed });
    const defaults = sheetDefaults();
    if (choices.title !== defaults.title)
        params.set('title', choices.title);
    if (choices.answers !== defaults.answers)
        params.set('answers', choices.answers ? '1' : '0');
    if (choices.key !== defaults.key)
        params.set('key', choices.key);
    if (choices.keys !== defaults.keys)
        params.set('keys', choices.keys);
    if (choices.kinds.length !== kindNames.length)
        params.set('kinds', choices.kinds.join(','));
    if (choices.perPage !== defaults.perPage)
        params.set('per-page', String(choices.perPage));
    if (choices.versions !== defaults.versions)
        params.set('versions', String(choices.versions));
    // The commas between kinds read as they are typed.
    return `#${params.toString().replace(/%2C/g, ',')}`;
}

// The figure on a canvas, as the desktop's raster surface draws it: 100 x 100 figure units on
// 120 x 120 pixels, aliased one-pixel black lines through pixel centres, and each item (a text,
// or a number in its number form " 5 ") in the Japanese face at the figure's text size with the
// top-left corner of its line at the text position. A "pixel" here is a CSS pixel times `scale`
// (1 on the page, larger in the full-screen view), drawn at the device's pixel ratio so that it
// stays sharp. Ink is measured with the browser's own font, so that the core can keep every
// label clear of the lines whatever Japanese face the device has. The faces, the size and the
// ink come from the core's facts.
import { facts, fontFamily } from './facts.js';

export const figurePixels = 120;
export const pixelsPerUnit = figurePixels / 100;
export const rootSign = '√';

// The figure's labels, in pixels of its 120.
export const figureTextPixels = () => facts().textPixels.figure;
const inkColour = () => facts().colours.black;

// The device's Japanese gothic face, in the program's order of preference, unless a check
// asked for another (useFigureFamily).
let chosenFamily = null;
export const figureFamily = () => chosenFamily ?? fontFamily(facts().faces);

// The radical is drawn, not taken from the face (whose sign differs from face to face and
// has no bar to join): a short rising tick, a stroke down to the baseline and a long one up to
// the bar, which runs over the whole radicand. Its proportions are in ems; `barGap` is the
// space between the radicand's ink and the bar.
const radical = {
    tick: [[0.02, -0.30], [0.11, -0.36]],
    bottom: [0.25, 0.03],
    tipX: 0.52,
    width: 0.58,
    barGap: 0.10,
    stroke: 0.065,
    overhang: 0.04,
};

function fontOf(pixels) {
    return `${pixels}px ${figureFamily()}`;
}

function boxOf(points, halfStroke) {
    const xs = points.map((p) => p[0]), ys = points.map((p) => p[1]);
    return {
        left: Math.min(...xs) - halfStroke, right: Math.max(...xs) + halfStroke,
        top: Math.min(...ys) - halfStroke, bottom: Math.max(...ys) + halfStroke,
    };
}

// Whether the browser's measureText gives the glyphs' ink for this font, or (as WebKit does)
// the whole advance as the ink box: blanks have no ink, so a glyph-ink measure gives them none.
// Asked once per font.
const inkTrusted = new Map();
function measuresInk(ctx) {
    let trusted = inkTrusted.get(ctx.font);
    if (trusted === undefined) {
        const m = ctx.measureText('  ');
        trusted = m.actualBoundingBoxLeft + m.actualBoundingBoxRight <= 0;
        inkTrusted.set(ctx.font, trusted);
    }
    return trusted;
}

// The ink of a text read from its pixels, drawn `inkScale` times larger than asked (so that the
// box is within a quarter of a pixel), relative to the left end of its baseline; null for a
// text without ink. Rounded outwards: the box holds every pixel the text can touch.
const inkScale = 4;
let inkCanvas = null;
function inkFromPixels(ctx, text) {
    const m = ctx.measureText(text);
    const em = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent || 2 * parseFloat(ctx.font);
    // Room on every side for glyphs that stand past their advance or their font box.
    const pad = Math.ceil(em);
    const width = Math.ceil((m.width + 2 * pad) * inkScale), height = Math.ceil((em + 2 * pad) * inkScale);
    inkCanvas ??= document.createElement('canvas');
    inkCanvas.width = width;
    inkCanvas.height = height;
    const draw = inkCanvas.getContext('2d', { willReadFrequently: true });
    draw.setTransform(1, 0, 0, 1, 0, 0);
    draw.fillStyle = '#fff';
    draw.fillRect(0, 0, width, height);
    const baseline = pad + (m.fontBoundingBoxAscent || em / 2);
    draw.setTransform(inkScale, 0, 0, inkScale, 0, 0);
    draw.font = ctx.font;
    draw.textBaseline = 'alphabetic';
    draw.fillStyle = '#000';
    draw.fillText(text, pad, baseline);
    const data = draw.getImageData(0, 0, width, height).data;
    let left = width, right = -1, top = height, bottom = -1;
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            if (data[4 * (y * width + x)] < 255) {
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
    if (right < 0)
        return null;
    return {
        left: left / inkScale - pad, right: (right + 1) / inkScale - pad,
        top: top / inkScale - baseline, bottom: (bottom + 1) / inkScale - baseline,
    };
}

// A text's ink relative to the left end of its baseline, or null for a blank text: from
// measureText where the browser gives the glyphs' ink, from the pixels where it does not.
const pixelInk = new Map();
function inkOfText(ctx, text) {
    if (measuresInk(ctx)) {
        const m = ctx.measureText(text);
        if (m.actualBoundingBoxRight + m.actualBoundingBoxLeft <= 0)
            return null;
        return {
            left: -m.actualBoundingBoxLeft, right: m.actualBoundingBoxRight,
            top: -m.actualBoundingBoxAscent, bottom: m.actualBoundingBoxDescent,
        };
    }
    const key = `${ctx.font}\n${text}`;
    if (!pixelInk.has(key))
        pixelInk.set(key, inkFromPixels(ctx, text));
    return pixelInk.get(key);
}

// The ink of one line of text relative to the left end of its baseline, with the root's bar
// over the whole radicand, and how to draw it. `ctx` must have the font set.
export function layOutLine(ctx, text, pixels) {
    const inkOf = (box, x) => box && ({
        left: x + box.left, right: x + box.right, top: box.top, bottom: box.bottom,
    });
    const unite = (a, b) => ({
        left: Math.min(a.left, b.left), right: Math.max(a.right, b.right),
        top: Math.min(a.top, b.top), bottom: Math.max(a.bottom, b.bottom),
    });
    const at = text.indexOf(rootSign);
    if (at < 0)
        return { text, ink: inkOf(inkOfText(ctx, text), 0), advance: ctx.measureText(text).width };
    const before = text.slice(0, at);
    const radicand = text.slice(at + rootSign.length);
    const mb = ctx.measureText(before);
    const mr = ctx.measureText(radicand);
    const em = pixels;
    const signX = mb.width + radical.tick[0][0] * em;
    const radicandX = mb.width + radical.width * em;
    const stroke = radical.stroke * em;
    // A radicand not typed yet (「5√」 in an answer field) has no ink: its bar then sits just
    // above the baseline, over nothing.
    const radicandInk = inkOf(inkOfText(ctx, radicand), radicandX)
        ?? { left: radicandX, right: radicandX, top: 0, bottom: 0 };
    const barY = radicandInk.top - radical.barGap * em - stroke / 2;
    const barEnd = radicandInk.right + radical.overhang * em;
    // The sign's path, from the tick to the end of the bar.
    const path = [...radical.tick, radical.bottom].map(([x, y]) => [mb.width + x * em, y * em]);
    path.push([mb.width + radical.tipX * em, barY], [barEnd, barY]);
    let ink = unite(boxOf(path, stroke / 2), radicandInk);
    const beforeInk = inkOf(inkOfText(ctx, before), 0);
    if (beforeInk)
        ink = unite(ink, beforeInk);
    return { text, before, radicand, signX, radicandX, path, stroke, ink, advance: radicandX + mr.width };
}

// Draws a laid-out line with the left end of its baseline at (x, y), in CSS pixels.
export function drawLine(ctx, line, x, y) {
    if (line.radicand === undefined) {
        ctx.fillText(line.text, x, y);
        return;
    }
    if (line.before.length > 0)
        ctx.fillText(line.before, x, y);
    ctx.fillText(line.radicand, x + line.radicandX, y);
    ctx.save();
    ctx.lineWidth = line.stroke;
    ctx.lineJoin = 'round'; // a mitred corner would stand past the ink box
    ctx.lineCap = 'butt';
    ctx.strokeStyle = ctx.fillStyle;
    ctx.beginPath();
    line.path.forEach(([px, py], i) => (i === 0 ? ctx.moveTo(x + px, y + py) : ctx.lineTo(x + px, y + py)));
    ctx.stroke();
    ctx.restore();
}

// One measuring context for every surface: the same text gets the same ink everywhere.
let measuring = null;
function measuringContext() {
    if (!measuring) {
        measuring = document.createElement('canvas').getContext('2d');
        measuring.font = fontOf(figureTextPixels());
    }
    return measuring;
}

const kept = new Map();

// Draws and measures in another face from now on (for checks in a given face).
export function useFigureFamily(family) {
    chosenFamily = family;
    kept.clear();
    measuring = null;
}

function figureLine(text) {
    let line = kept.get(text);
    if (!line) {
        const ctx = measuringContext();
        const m = ctx.measureText('χ');
        line = layOutLine(ctx, text, figureTextPixels());
        // The top of the line, where the text position puts it, stands one ascent above the
        // baseline.
        line.ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
        kept.set(text, line);
    }
    return line;
}

export class FigureSurface {
    // options.scale: CSS pixels per figure pixel; options.ratio: device pixels per CSS pixel;
    // options.only: 'lines' to draw the lines alone, or the index of the one item to draw;
    // options.smooth: lines drawn smooth along the same pixel centres (for the figure shown big,
    // where the steps of aliased lines would stand out).
    constructor(canvas, options = {}) {
        this.canvas = canvas;
        this.ctx = canvas.getContext('2d');
        this.scale = options.scale ?? 1;
        this.smooth = options.smooth ?? false;
        this.only = options.only ?? null;
        this.setRatio(options.ratio ?? 1);
        this.items = 0;
    }

    setRatio(ratio) {
        this.ratio = ratio;
        const side = Math.round(figurePixels * this.scale * ratio);
        if (this.canvas.width !== side || this.canvas.height !== side) {
            this.canvas.width = side;
            this.canvas.height = side;
        }
        this.device = side / figurePixels; // device pixels per figure pixel
    }

    cls() {
        const ctx = this.ctx;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
        this.items = 0;
    }

    // The pixels a one-pixel aliased line lights between the pixels that hold its two ends.
    line(x1, y1, x2, y2) {
        if (this.only !== null && this.only !== 'lines')
            return;
        const ctx = this.ctx;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        if (this.smooth) {
            const centre = (units) => (Math.floor(units * pixelsPerUnit) + 0.5) * this.device;
            ctx.strokeStyle = inkColour();
            ctx.lineWidth = this.device;
            ctx.lineCap = 'square';
            ctx.beginPath();
            ctx.moveTo(centre(x1), centre(y1));
            ctx.lineTo(centre(x2), centre(y2));
            ctx.stroke();
            return;
        }
        ctx.fillStyle = inkColour();
        let x = Math.floor(x1 * pixelsPerUnit), y = Math.floor(y1 * pixelsPerUnit);
        const xEnd = Math.floor(x2 * pixelsPerUnit), yEnd = Math.floor(y2 * pixelsPerUnit);
        const dx = Math.abs(xEnd - x), dy = -Math.abs(yEnd - y);
        const sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
        let error = dx + dy;
        for (;;) {
            this.pixel(x, y);
            if (x === xEnd && y === yEnd)
                break;
            const twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    pixel(x, y) {
        if (x < 0 || y < 0 || x >= figurePixels || y >= figurePixels)
            return;
        const d = this.device;
        const left = Math.round(x * d), top = Math.round(y * d);
        this.ctx.fillRect(left, top, Math.round((x + 1) * d) - left, Math.round((y + 1) * d) - top);
    }

    print(text, x, y) {
        const index = this.items++;
        if (this.only !== null && this.only !== index)
            return;
        const line = figureLine(text);
        const ctx = this.ctx;
        const cssPerPixel = this.scale;
        ctx.setTransform(this.ratio * cssPerPixel, 0, 0, this.ratio * cssPerPixel, 0, 0);
        ctx.font = fontOf(figureTextPixels());
        ctx.fillStyle = inkColour();
        ctx.textBaseline = 'alphabetic';
        drawLine(ctx, line, x * pixelsPerUnit, y * pixelsPerUnit + line.ascent,
            this.ratio * cssPerPixel);
        ctx.setTransform(1, 0, 0, 1, 0, 0);
    }

    // A kind's figure from the list of what to draw that the core made for it (drill_kind_figure,
    // its letters and labels placed on this surface): the grid's lines in light grey, then in
    // black smooth lines, real dashes, circles, arcs and ellipse arcs, the marks and the points
    // as filled discs, and last the letters and labels as print() sets them.
    drawList(list) {
        this.cls();
        const ctx = this.ctx;
        const k = this.device * pixelsPerUnit;
        ctx.setTransform(k, 0, 0, k, 0, 0);
        ctx.lineWidth = 1 / pixelsPerUnit;
        const ink = inkColour();
        // Dashes as long as they are set; solid lines with round ends, which join at corners.
        const stroke = (colour, dash, path) => {
            ctx.strokeStyle = colour;
            ctx.setLineDash(dash);
            ctx.lineCap = dash.length > 0 ? 'butt' : 'round';
            ctx.beginPath();
            path();
            ctx.stroke();
        };
        const segments = (flat) => () => {
            for (let i = 0; i < flat.length; i += 4) {
                ctx.moveTo(flat[i], flat[i + 1]);
                ctx.lineTo(flat[i + 2], flat[i + 3]);
            }
        };
        // Each (cx, cy, rx, ry, from, to): anticlockwise as seen, the figure's y running down.
        const ellipses = (flat) => () => {
            for (let i = 0; i < flat.length; i += 6) {
                const [cx, cy, rx, ry, from, to] = flat.slice(i, i + 6).map((v, j) => (j > 3 ? v * Math.PI / 180 : v));
                ctx.moveTo(cx + rx * Math.cos(from), cy - ry * Math.sin(from));
                ctx.ellipse(cx, cy, rx, ry, 0, -from, -to, true);
            }
        };
        stroke(list.gridColour, [], segments(list.grid));
        stroke(ink, [], segments([...list.axes, ...list.lines, ...list.marks]));
        stroke(ink, list.dash, segments(list.dashed));
        stroke(ink, [], ellipses(list.round));
        stroke(ink, list.dash, ellipses(list.dashedRound));
        ctx.setLineDash([]);
        ctx.fillStyle = ink;
        ctx.beginPath();
        for (let i = 0; i < list.dots.length; i += 2) {
            ctx.moveTo(list.dots[i] + list.dotRadius, list.dots[i + 1]);
            ctx.arc(list.dots[i], list.dots[i + 1], list.dotRadius, 0, 2 * Math.PI);
        }
        ctx.fill();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        for (const tag of [...list.letters, ...list.labels])
            this.print(tag.text, tag.x, tag.y);
    }

    // The item's ink in figure units, relative to the text position; an empty box for a
    // blank item.
    ink(text) {
        const line = figureLine(text);
        if (!line.ink)
            return { left: 0, top: 0, right: 0, bottom: 0 };
        return {
            left: line.ink.left / pixelsPerUnit,
            top: (line.ink.top + line.ascent) / pixelsPerUnit,
            right: line.ink.right / pixelsPerUnit,
            bottom: (line.ink.bottom + line.ascent) / pixelsPerUnit,
        };
    }
}

// The answer in large type on a canvas of its own, the root's bar over the whole radicand; the
// canvas is sized to the ink with a margin for smoothing, and shrinks to fit the room it has.
export function drawAnswer(canvas, text, pixels, ratio, roomWidth = Infinity, roomHeight = Infinity) {
    const margin = 2;
    const ctx = canvas.getContext('2d');
    ctx.font = fontOf(pixels);
    const line = layOutLine(ctx, text, pixels);
    const ink = line.ink ?? { left: 0, right: 0, top: 0, bottom: 0 };
    const inkWidth = ink.right - ink.left + 2 * margin;
    const inkHeight = ink.bottom - ink.top + 2 * margin;
    const fit = Math.min(1, roomWidth / inkWidth, roomHeight / inkHeight);
    const width = Math.ceil(inkWidth * fit), height = Math.ceil(inkHeight * fit);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    ctx.setTransform(ratio * fit, 0, 0, ratio * fit, 0, 0);
    ctx.clearRect(0, 0, inkWidth, inkHeight);
    ctx.font = fontOf(pixels);
    ctx.fillStyle = inkColour();
    ctx.textBaseline = 'alphabetic';
    drawLine(ctx, line, margin - ink.left, margin - ink.top, ratio * fit);
}

// A line of working, which may hold several roots ("(5√2)² ＝ 50", "1 : 2 : √3"): each root
// laid out as the answer's is, the bar over its radicand alone, the text between as it is; set
// as a teacher writes it on the board, as the core sets a sheet's (sheet::setWorkingLine): "−" as
// wide as "＋" (the face's minus is narrower, and "338 − 289" would read as a dash), "²" as near
// "χ" as it stands to a digit (the face's χ is a full em, its ink in the middle).
const workingPieces = /(\d*√\d+|−|χ²)/;
// Each line laid out once for its face: a new problem lays out its working again to size it.
const laidOutWorking = new Map();
export function layOutWorking(ctx, text, pixels) {
    const key = `${ctx.font}\n${pixels}\n${text}`;
    if (!laidOutWorking.has(key)) {
        if (laidOutWorking.size > 4000)
            laidOutWorking.clear();
        laidOutWorking.set(key, setWorkingLine(ctx, text, pixels));
    }
    return laidOutWorking.get(key);
}

function setWorkingLine(ctx, text, pixels) {
    const parts = [];
    const width = (t) => ctx.measureText(t).width;
    const minusStretch = Math.max(1, width('＋') / width('−'));
    const squareKern = Math.max(0, (width('χ') - width('0')) / 2);
    let x = 0, ink = null, firstEquals = -1;
    const put = (piece, stretch = 1) => {
        const line = layOutLine(ctx, piece, pixels);
        parts.push({ line, x, stretch });
        if (line.ink) {
            const moved = { left: line.ink.left * stretch + x, right: line.ink.right * stretch + x, top: line.ink.top, bottom: line.ink.bottom };
            ink = ink ? {
                left: Math.min(ink.left, moved.left), right: Math.max(ink.right, moved.right),
                top: Math.min(ink.top, moved.top), bottom: Math.max(ink.bottom, moved.bottom),
            } : moved;
        }
        x += line.advance * stretch;
    };
    for (const piece of text.split(workingPieces)) {
        if (piece === '')
            continue;
        if (piece === '−') {
            put(piece, minusStretch);
        } else if (piece === 'χ²') {
            put('χ');
            x -= squareKern;
            put('²');
        } else {
            const equals = piece.indexOf('＝');
            if (equals >= 0 && firstEquals < 0)
                firstEquals = x + width(piece.slice(0, equals));
            put(piece);
        }
    }
    return { text, parts, ink, advance: x, firstEquals };
}

// Where each line of a working starts at this size: a line that goes on with "＝" stands it
// under the first "＝" of the line above, as on the board.
export function workingIndents(texts, pixels) {
    const ctx = measuringContextAt(pixels);
    const indents = [];
    let above = null;
    for (const text of texts) {
        const line = layOutWorking(ctx, text, pixels);
        const indent = text.startsWith('＝') && above && above.line.firstEquals >= 0
            ? above.indent + above.line.firstEquals : 0;
        indents.push(indent);
        above = { line, indent };
    }
    return indents;
}

// The width a line of working takes at this size, in CSS pixels.
export function workingWidth(text, pixels) {
    const ctx = measuringContextAt(pixels);
    const line = layOutWorking(ctx, text, pixels);
    return line.ink ? Math.max(line.advance, line.ink.right) - Math.min(0, line.ink.left) : 0;
}

let measuringAt = null;
function measuringContextAt(pixels) {
    if (!measuringAt)
        measuringAt = document.createElement('canvas').getContext('2d');
    measuringAt.font = fontOf(pixels);
    return measuringAt;
}

// Draws a line of working on a canvas of its own, `pixels` the em: every line the same height,
// its baseline at the same place, so that lines drawn one under the other keep an even pitch;
// `indent` CSS pixels of blank before it. The canvas is as wide as the line.
export function drawWorking(canvas, text, pixels, ratio, indent = 0) {
    const ctx = canvas.getContext('2d');
    ctx.font = fontOf(pixels);
    const line = layOutWorking(ctx, text, pixels);
    const margin = 2;
    const left = Math.min(0, line.ink?.left ?? 0);
    const width = Math.ceil(indent + Math.max(line.advance, line.ink?.right ?? 0) - left + 2 * margin);
    const height = Math.ceil(pixels * workingPitch);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, width, height);
    ctx.font = fontOf(pixels);
    ctx.fillStyle = inkColour();
    ctx.textBaseline = 'alphabetic';
    const baseline = pixels * workingBaseline;
    for (const part of line.parts) {
        const x = indent + margin - left + part.x;
        if (part.stretch === 1) {
            drawLine(ctx, part.line, x, baseline);
            continue;
        }
        ctx.save();
        ctx.translate(x, baseline);
        ctx.scale(part.stretch, 1);
        drawLine(ctx, part.line, 0, 0);
        ctx.restore();
    }
}

// A line of working's height and its baseline, in ems: room for a root's bar above and a
// descent below.
export const workingPitch = 1.45;
const workingBaseline = 1.08;

// The kinds' figures as the page draws them, checked in the page itself: the same function runs in
// every engine, through puppeteer (tests/web/kinds_figures_test.mjs) and through WebDriver
// (tests/web/kinds_figures_webkit_test.mjs).

// The first, middle and last problem of each question of every kind: [name, form, index].
export function samplesOf(kinds) {
    return kinds.flatMap((kind) => kind.forms.flatMap((count, form) =>
        [...new Set([0, Math.floor(count / 2), count - 1])].map((index) => [kind.name, form, index])));
}

// Runs in the page (self-contained: it is sent as text). Draws each sample's figure on the
// window's canvas surface or on the sheet's SVG (`on`), at `ratio` device pixels per CSS pixel,
// and gives back what is wrong with each, as lines of text, with what it looked at:
// - every label has ink, none of it on the figure's outermost pixels (cut off), and none within
//   `gap` pixels of the ink of a line, mark, point, letter or other label (the grid's light grey
//   lines may be crossed);
// - with `strokes` (at a ratio fine enough to tell): each dashed line has dashes and gaps along it, each circle, arc and ellipse arc is inked all
//   along its span as a smooth curve and, drawn alone, nowhere opposite a span short of a turn,
//   the grid's lines are light grey, and the points are filled discs.
export async function checkFigures(samples, on, ratio, gap, strokes) {
    const side = 120 * ratio;
    const px = (units) => units * 1.2 * ratio;
    const faults = [];
    const seen = { figures: 0, labels: 0, dashed: 0, round: 0, grid: 0, dots: 0 };
    const face = getComputedStyle(document.body).fontFamily;
    const nothing = { grid: [], axes: [], lines: [], dashed: [], round: [], dashedRound: [], marks: [], dots: [],
        letters: [], labels: [] };
    async function draw(list) {
        const canvas = document.createElement('canvas');
        if (on === 'canvas') {
            window.drill.paintKindFigure(list, canvas, ratio);
        } else {
            const ns = 'http://www.w3.org/2000/svg';
            const svg = document.createElementNS(ns, 'svg');
            svg.setAttribute('xmlns', ns);
            svg.setAttribute('viewBox', '0 0 100 100');
            svg.setAttribute('width', side);
            svg.setAttribute('height', side);
            // What the page's styles give a sheet's pages, which an image of its own lacks: the
            // face, and the blanks of a number's form kept.
            svg.setAttribute('font-family', face);
            svg.appendChild(document.createElementNS(ns, 'style')).textContent = 'text { white-space: pre; }';
            window.drill.svgKindFigure(list, svg, 100);
            const url = URL.createObjectURL(new Blob([new XMLSerializer().serializeToString(svg)],
                { type: 'image/svg+xml' }));
            try {
                const image = new Image();
                image.src = url;
                await image.decode();
                canvas.width = canvas.height = side;
                canvas.getContext('2d').drawImage(image, 0, 0, side, side);
            } finally {
                URL.revokeObjectURL(url);
            }
        }
        if (canvas.width !== side || canvas.height !== side)
            throw new Error(`the figure is ${canvas.width} x ${canvas.height} pixels, not ${side}`);
        const rgba = canvas.getContext('2d').getImageData(0, 0, side, side).data;
        const at = (x, y) => {
            const i = 4 * (Math.round(y) * side + Math.round(x));
            return [rgba[i], rgba[i + 1], rgba[i + 2]];
        };
        const isDark = (x, y) => x >= 0 && y >= 0 && x < side && y < side && at(x, y).every((c) => c < 128);
        return { at, isDark };
    }
    // Whether a dark pixel lies within r pixels of (x, y).
    const near = (layer, x, y, r) => {
        for (let dy = -r; dy <= r; ++dy) {
            for (let dx = -r; dx <= r; ++dx) {
                if (layer.isDark(x + dx, y + dy))
                    return true;
            }
        }
        return false;
    };
    const only = (list, part) => ({ ...list, ...nothing, ...part });
    for (const [name, form, index] of samples) {
        const problem = window.drill.kindProblem(name, form, index);
        const list = window.drill.kindFigure(on);
        const what = `${name} ${form}/${index} (${problem.statement}) on the ${on}`;
        if (list.labels.length === 0) {
            faults.push(`${what}: no label`);
            continue;
        }
        ++seen.figures;
        for (const [i, label] of list.labels.entries()) {
            ++seen.labels;
            const alone = await draw(only(list, { labels: [label] }));
            const rest = await draw({ ...list, grid: [], labels: list.labels.filter((_, j) => j !== i) });
            let inked = 0, cut = false, touching = null;
            for (let y = 0; y < side; ++y) {
                for (let x = 0; x < side; ++x) {
                    if (!alone.isDark(x, y))
                        continue;
                    ++inked;
                    if (x === 0 || y === 0 || x === side - 1 || y === side - 1)
                        cut = true;
                    if (touching === null && near(rest, x, y, gap))
                        touching = [x, y];
                }
            }
            if (inked === 0)
                faults.push(`${what}: the label ${label.text} has no ink`);
            if (cut)
                faults.push(`${what}: the label ${label.text} is cut off at the edge`);
            if (touching)
                faults.push(`${what}: the label ${label.text} touches other ink at pixel ${touching}`);
        }
        if (!strokes)
            continue;
        for (let i = 0; i < list.dashed.length; i += 4) {
            const [x1, y1, x2, y2] = list.dashed.slice(i, i + 4);
            const length = Math.hypot(x2 - x1, y2 - y1);
            if (length < 8)
                continue;
            ++seen.dashed;
            const layer = await draw(only(list, { dashed: [x1, y1, x2, y2] }));
            let dashes = 0, steps = 0;
            for (let t = 0.1; t <= length - 0.1; t += 0.1, ++steps) {
                const u = t / length;
                dashes += layer.isDark(px(x1 + u * (x2 - x1)), px(y1 + u * (y2 - y1))) ? 1 : 0;
            }
            if (dashes < 0.4 * steps || dashes > 0.8 * steps)
                faults.push(`${what}: a dashed line inked along ${dashes} of ${steps} steps, not in dashes`);
        }
        for (const key of ['round', 'dashedRound']) {
            for (let i = 0; i < list[key].length; i += 6) {
                const [cx, cy, rx, ry, from, to] = list[key].slice(i, i + 6);
                const span = to - from >= 360 ? 360 : ((to - from) % 360 + 360) % 360;
                ++seen.round;
                const layer = await draw(only(list, { [key]: [cx, cy, rx, ry, from, to] }));
                const point = (degrees) => [px(cx + rx * Math.cos(degrees * Math.PI / 180)),
                    px(cy - ry * Math.sin(degrees * Math.PI / 180))];
                let onCurve = 0;
                const steps = 48;
                for (let s = 1; s < steps; ++s)
                    onCurve += near(layer, ...point(from + (span * s) / steps), 1) ? 1 : 0;
                // A dashed curve is inked along part of it, a solid one all along.
                const least = key === 'round' ? steps - 1 : (steps - 1) / 3;
                if (onCurve < least)
                    faults.push(`${what}: a ${key === 'round' ? 'curve' : 'dashed curve'} from ${from} to ${to} degrees inked at ${onCurve} of ${steps - 1} points along it`);
                if (span <= 300 && near(layer, ...point(from + span / 2 + 180), 1))
                    faults.push(`${what}: a curve from ${from} to ${to} degrees is inked opposite its span`);
            }
        }
        if (list.grid.length > 0) {
            ++seen.grid;
            const layer = await draw(only(list, { grid: list.grid }));
            for (let i = 0; i < list.grid.length; i += 4) {
                const [x1, y1, x2, y2] = list.grid.slice(i, i + 4);
                // Halfway between its first two crossings, where no other grid line runs: each
                // line crosses as many others as there are lines across it, half the grid's.
                const t = 0.5 / (list.grid.length / 8);
                const colour = layer.at(px(x1 + t * (x2 - x1)), px(y1 + t * (y2 - y1)));
                const grey = colour.every((c) => c >= 150 && c <= 235) && Math.max(...colour) - Math.min(...colour) <= 12;
                if (!grey) {
                    faults.push(`${what}: a grid line is ${colour}, not light grey`);
                    break;
                }
            }
        }
        for (let i = 0; i < list.dots.length; i += 2) {
            ++seen.dots;
            const [x, y] = list.dots.slice(i, i + 2);
            const layer = await draw(only(list, { dots: [x, y] }));
            const r = list.dotRadius * 0.5;
            if (![[0, 0], [r, 0], [-r, 0], [0, r], [0, -r]].every(([dx, dy]) => layer.isDark(px(x + dx), px(y + dy))))
                faults.push(`${what}: the point at ${x}, ${y} is not a filled disc`);
        }
    }
    return { faults, seen };
}

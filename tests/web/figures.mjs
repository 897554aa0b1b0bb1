// Every figure the program can draw, and the checks of its labels that run in the page in every
// browser engine.
import { headerFacts } from './headers.mjs';

// Each admitted pair of legs with each generic kind, each unit length with each special kind:
// the draws that make them (a pair the generator rejects makes another problem, left out).
// The ranges are the core's own; which kinds make a 30-60-90 triangle the page finds out.
const { legLimit, kindCount, unitLengthLimit, specialKindCount } = headerFacts().problem;
export const everyFigure = [];
for (let a = 1; a <= legLimit; ++a)
    for (let b = 1; b <= legLimit; ++b)
        for (let kind = 1; kind <= kindCount; ++kind)
            everyFigure.push([a, b, kind]);
for (let unit = 1; unit <= unitLengthLimit; ++unit)
    for (let special = 1; special <= specialKindCount; ++special)
        everyFigure.push([3, 4, kindCount, [unit, special]]);
// The figures those draws make: 207 admitted pairs of legs in 12 kinds, 10 unit lengths in 9.
export const figuresInAll = 207 * 12 + 10 * 9;

// The problem in words, written here from the problem's numbers alone.
export function expectedSpoken(p) {
    const root = (c, r) => (r === 1 ? `${c}` : `${c === 1 ? '' : c}ルート${r}`);
    const sides = p.layout.startsWith('S')
        ? [root(p.unitLength, 3), `${p.unitLength}`, `${2 * p.unitLength}`]
        : [`${p.legA}`, `${p.legB}`, root(p.rootCoefficient, p.rootRadicand)];
    const said = sides.map((text, i) => (['legA', 'legB', 'hypotenuse'][i] === p.unknown ? 'χ' : text));
    return `直角三角形。直角をはさむ辺は ${said[0]} と ${said[1]}、斜辺は ${said[2]}。`;
}

// Runs in the page: for each entry, a press of 出題 (null) or the draws of a chosen problem,
// then the figure drawn again in layers. Returns what it found wrong: label ink on a line's, at
// the edge or on another label's, a label without ink, and a label whose ink stands nearer
// another side of the triangle than its own. Self-contained, so that any driver can send it.
export function labelFaults(entries) {
    const inked = (canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const ink = new Uint8Array(canvas.width * canvas.height);
        for (let i = 0; i < ink.length; ++i)
            ink[i] = data[4 * i] < 255 || data[4 * i + 1] < 255 || data[4 * i + 2] < 255 ? 1 : 0;
        return ink;
    };
    const found = [];
    window.figuresChecked = 0;
    for (const [n, draws] of entries.entries()) {
        if (draws === null) {
            document.getElementById('Command1').click();
        } else {
            const [legA, legB, kind, special] = draws;
            drill.choose(legA, legB, kind, ...(special ?? [1, 1]));
            const p = drill.problem();
            if (p.layout.startsWith('S') !== Boolean(special))
                continue; // a 30-60-90 triangle, drawn from its own draws below
            if (!special && (p.legA !== legA || p.legB !== legB))
                continue; // not a problem the generator admits
        }
        ++window.figuresChecked;
        const problem = JSON.stringify(drill.problem());
        const layers = drill.figureLayers();
        const side = layers.lines.width;
        const lines = inked(layers.lines);
        const items = layers.items.map(inked);
        const shown = inked(document.getElementById('Picture1'));
        if (inked(layers.whole).some((v, i) => v !== shown[i]))
            found.push(`${n} ${problem}: the figure on screen is not the figure drawn again`);
        // The triangle's sides, in the order of their labels, in figure units.
        const sides = drill.calls().filter((c) => c[0] === 'line').slice(0, 3).map((c) => c.slice(1));
        const distance = ([px, py], [x1, y1, x2, y2]) => {
            const dx = x2 - x1, dy = y2 - y1;
            const t = Math.max(0, Math.min(1, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy || 1)));
            return Math.hypot(px - x1 - t * dx, py - y1 - t * dy);
        };
        items.forEach((item, k) => {
            let pixels = 0, cx = 0, cy = 0;
            const faults = new Set();
            for (let i = 0; i < item.length; ++i) {
                if (!item[i])
                    continue;
                ++pixels;
                const x = i % side, y = Math.floor(i / side);
                cx += x + 0.5;
                cy += y + 0.5;
                if (lines[i])
                    faults.add('on a line');
                if (x === 0 || y === 0 || x === side - 1 || y === side - 1)
                    faults.add('at the edge');
                items.forEach((other, j) => {
                    if (j !== k && other[i])
                        faults.add(`touching label ${j}`);
                });
            }
            if (pixels === 0)
                faults.add('without ink');
            else {
                const centre = [(cx / pixels) * (100 / side), (cy / pixels) * (100 / side)];
                // Beside a short side the nearest point of it and of its neighbour can be the
                // corner they share: a tie there is no stray.
                const own = distance(centre, sides[k]);
                sides.forEach((other, j) => {
                    if (j !== k && distance(centre, other) < own - 1e-6)
                        faults.add(`nearer side ${j} than its own (${distance(centre, other).toFixed(2)} < ${own.toFixed(2)} at ${centre.map((c) => c.toFixed(1))})`);
                });
            }
            for (const fault of faults)
                found.push(`${n} ${problem}: label ${k} ${fault}`);
        });
        if (found.length > 10)
            break;
    }
    return found;
}

// Runs in the page: the draws of each entry (as labelFaults takes them), and where the figure
// puts its labels, "text x y" for each, one string per figure the draws make.
export function placements(entries) {
    const out = [];
    for (const [legA, legB, kind, special] of entries) {
        drill.choose(legA, legB, kind, ...(special ?? [1, 1]));
        const p = drill.problem();
        if (p.layout.startsWith('S') !== Boolean(special))
            continue;
        if (!special && (p.legA !== legA || p.legB !== legB))
            continue;
        const labels = drill.calls().filter((c) => c[0] === 'print').map(([, text, x, y]) => `${text.trim()} ${x.toFixed(3)} ${y.toFixed(3)}`);
        out.push(`${JSON.stringify(draws(legA, legB, kind, special))} ${labels.join(' | ')}`);
    }
    return out;
    function draws(...all) { return all.filter((d) => d !== undefined); }
}

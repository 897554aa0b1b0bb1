// Every figure the program can draw, and the checks of its labels that run in the page in every
// browser engine.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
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
export async function labelFaults(entries) {
    const inked = (canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const ink = new Uint8Array(canvas.width * canvas.height);
        for (let i = 0; i < ink.length; ++i)
            ink[i] = data[4 * i] < 255 || data[4 * i + 1] < 255 || data[4 * i + 2] < 255 ? 1 : 0;
        return ink;
    };
    // Whether two canvases are inked at the same pixels, read in rows (the figure on screen is as
    // large as the scaled window's).
    const sameInk = (a, b) => {
        if (a.width !== b.width || a.height !== b.height)
            return false;
        const ca = a.getContext('2d'), cb = b.getContext('2d');
        for (let y = 0; y < a.height; y += 16) {
            const rows = Math.min(16, a.height - y);
            const da = ca.getImageData(0, y, a.width, rows).data, db = cb.getImageData(0, y, b.width, rows).data;
            for (let i = 0; i < da.length; i += 4)
                if ((da[i] < 255 || da[i + 1] < 255 || da[i + 2] < 255) !== (db[i] < 255 || db[i + 1] < 255 || db[i + 2] < 255))
                    return false;
        }
        return true;
    };
    const found = [];
    window.figuresChecked = 0;
    for (const [n, draws] of entries.entries()) {
        // A moment for the browser every so often: Firefox frees the canvases' memory only
        // between tasks.
        if (n % 100 === 99)
            await new Promise((done) => setTimeout(done, 0));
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
        if (!sameInk(document.getElementById('Picture1'), drill.figureAgain()))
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

// Runs in the page: for the draws of each entry (as labelFaults takes them), where the figure
// puts its labels, one line per figure in desktop_placements' form: the problem's legs, kind,
// unit length and special kind, then each label's text (without its blanks) and text position.
export function placements(entries) {
    const out = [];
    const number = (v) => String(Number(v.toPrecision(6)));
    for (const [legA, legB, kind, special] of entries) {
        drill.choose(legA, legB, kind, ...(special ?? [1, 1]));
        const p = drill.problem();
        if (p.layout.startsWith('S') !== Boolean(special))
            continue;
        if (!special && (p.legA !== legA || p.legB !== legB))
            continue;
        const labels = drill.calls().filter((c) => c[0] === 'print')
            .map(([, text, x, y]) => ` | ${text.trim()} ${x.toFixed(3)} ${y.toFixed(3)}`);
        out.push(`${number(p.legA)} ${number(p.legB)} ${p.problemKind} ${p.unitLength} ${p.specialKind}${labels.join('')}`);
    }
    return out;
}

// A figure's key in a placements line: the problem, with a 30-60-90 triangle's kind left out
// (its special kind alone sets its figure).
const keyOf = (line) => {
    const [legA, legB, kind, unit, special] = line.split(' | ')[0].split(' ');
    return [legA, legB, unit === '0' ? kind : 'S', unit, special].join(' ');
};
const labelsOf = (line) => line.split(' | ').slice(1).map((label) => {
    const [text, x, y] = label.split(' ');
    return { text, x: Number(x), y: Number(y) };
});

// The desktop's placements of every figure, from desktop_placements (which scripts/test-web.sh
// builds against the desktop's own drawing library), or with `layout` where the layouts put
// the labels: a map from each figure's key to its labels.
export function desktopPlacements(layout = false) {
    const tool = resolve(process.env.DRILL_DESKTOP_PLACEMENTS || 'build-web/desktop-placements/desktop-placements');
    if (!existsSync(tool))
        throw new Error(`no ${tool}: scripts/test-web.sh builds it`);
    const lines = execFileSync(tool, layout ? ['--layout'] : [], {
        encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'pipe', 'ignore'],
    }).split('\n').filter((line) => line !== '');
    return new Map(lines.map((line) => [keyOf(line), labelsOf(line)]));
}

// The page's placements against the desktop's: the figures one has and the other lacks, those
// whose labels differ in text or order, and each label that the page or the desktop (or both)
// moved from where its layout puts it, with how far the two placements lie apart (in units).
export function comparePlacements(web, desktop, layout) {
    const found = { missing: [], texts: [], moved: [] };
    const seen = new Set();
    for (const line of web) {
        const key = keyOf(line);
        seen.add(key);
        const mine = labelsOf(line), theirs = desktop.get(key), laid = layout.get(key);
        if (!theirs || !laid) {
            found.missing.push(`${key}: not on the desktop`);
            continue;
        }
        if (mine.map((l) => l.text).join() !== theirs.map((l) => l.text).join()) {
            found.texts.push(`${key}: ${line}`);
            continue;
        }
        const at = (l, m) => Math.abs(l.x - m.x) < 0.0015 && Math.abs(l.y - m.y) < 0.0015;
        mine.forEach((label, i) => {
            const webMoved = !at(label, laid[i]), deskMoved = !at(theirs[i], laid[i]);
            if (webMoved || deskMoved)
                found.moved.push({ key, text: label.text, webMoved, deskMoved,
                    apart: Math.hypot(label.x - theirs[i].x, label.y - theirs[i].y) });
        });
    }
    for (const key of desktop.keys())
        if (!seen.has(key))
            found.missing.push(`${key}: not on the page`);
    return found;
}

// Holds the page's placements to the desktop's: the same figures with the same labels, and no
// label that the desktop has to move left where its layout put it by the page. Beyond that the
// two measure the same face differently (the browser's text ink against Qt's), so a label they
// both move can land elsewhere: what differs is said in the test's report.
export function assertPlacementsBesideTheDesktop(t, assert, web, engineName) {
    const found = comparePlacements(web, desktopPlacements(), desktopPlacements(true));
    assert.deepEqual(found.missing, [], 'every figure on the page and on the desktop');
    assert.deepEqual(found.texts, [], 'the same labels in the same order');
    const kept = found.moved.filter((m) => m.deskMoved && !m.webMoved);
    assert.deepEqual(kept.map((m) => `${m.key} ${m.text}`), [], 'a label the desktop moves, the page moves too');
    const equal = found.moved.filter((m) => m.apart < 0.0015).length;
    const far = found.moved.filter((m) => m.apart > 2);
    t.diagnostic(`${engineName}: of ${figuresInAll * 3} labels, ${figuresInAll * 3 - found.moved.length} stay where the layouts put them on both; `
        + `${found.moved.filter((m) => m.webMoved && m.deskMoved).length} moved on both (${equal} to the same place), `
        + `${found.moved.filter((m) => m.webMoved && !m.deskMoved).length} on the page alone; `
        + `${far.length} lie more than 2 units from the desktop's, the most ${Math.max(0, ...found.moved.map((m) => m.apart)).toFixed(1)}`
        + (far.length ? ` (${far.slice(0, 3).map((m) => `${m.key} "${m.text}"`).join(', ')})` : ''));
}

// What Poppler reads in a drill sheet's PDF: each page's size, its raster images, and its
// problems cell by cell: the figure's three labels and, on a key page, the answer written in
// the blank "χ＝"; and the colours each page is drawn in.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const run = (tool, args) => execFileSync(tool, args, { encoding: 'utf8', maxBuffer: 16 << 20 });

export function pageSizes(file) {
    return run('pdfinfo', ['-f', '1', '-l', '999', file]).split('\n')
        .filter((line) => /^Page\s+\d+ size:/.test(line))
        .map((line) => line.match(/([\d.]+) x ([\d.]+) pts/).slice(1, 3).map(Number));
}

export function rasterImages(file) {
    return run('pdfimages', ['-list', file]).split('\n').slice(2).filter((line) => line.trim() !== '');
}

const decode = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
    .replace(/&amp;/g, '&');

// Each page's words with their boxes (points from the top-left).
function words(file) {
    const pages = [];
    for (const page of run('pdftotext', ['-bbox', file, '-']).split('<page ').slice(1)) {
        const list = [];
        for (const m of page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g))
            list.push({ xMin: +m[1], yMin: +m[2], xMax: +m[3], yMax: +m[4], text: decode(m[5]) });
        pages.push(list);
    }
    return pages;
}

// The problems of each page: { number, labels: [three texts], angles: the 「30°」 and 「60°」 a
// 30-60-90 triangle marks, answer (or null) }, in number order. A word belongs to the cell of the
// nearest number "(k)" above and to the left of it.
export function sheetCells(file) {
    return words(file).map((list) => {
        const anchors = list.filter((w) => /^\(\d+\)$/.test(w.text));
        const rows = [...new Set(anchors.map((a) => Math.round(a.yMin)))].sort((a, b) => a - b);
        const cells = new Map(anchors.map((a) => [a, { number: Number(a.text.slice(1, -1)), words: [] }]));
        for (const w of list) {
            if (cells.has(w))
                continue;
            const row = rows.filter((y) => y <= w.yMin + 1).pop();
            if (row === undefined)
                continue; // the head of the page
            const anchor = anchors.filter((a) => Math.round(a.yMin) === row && a.xMin <= w.xMin + 1)
                .sort((a, b) => b.xMin - a.xMin)[0];
            if (anchor)
                cells.get(anchor).words.push(w);
        }
        return [...cells.values()].sort((a, b) => a.number - b.number).map(({ number, words: parts }) => {
            const ws = joinRoots(parts);
            const blank = ws.find((w) => w.text === 'χ＝');
            const above = blank ? ws.filter((w) => w.yMax <= blank.yMin + 1).map((w) => w.text) : [];
            const isAngle = (text) => text === '30°' || text === '60°';
            const labels = above.filter((t) => !isAngle(t));
            const angles = above.filter(isAngle).sort();
            const answer = blank && ws.find((w) => w !== blank && Math.abs(w.yMin - blank.yMin) < 4
                && w.xMin >= blank.xMax - 1);
            return { number, labels, angles, blank: Boolean(blank), answer: answer ? answer.text : null };
        });
    });
}

// Poppler may read a root as several words ("13", "√", "5"): those on one line that touch the
// sign become one.
function joinRoots(parts) {
    const ws = parts.map((w) => ({ ...w }));
    const sameLine = (a, b) => Math.min(a.yMax, b.yMax) - Math.max(a.yMin, b.yMin)
        > Math.min(a.yMax - a.yMin, b.yMax - b.yMin) / 2;
    for (let merged = true; merged;) {
        merged = false;
        for (const a of ws) {
            const b = ws.find((w) => w !== a && w.xMin >= a.xMin && sameLine(a, w)
                && w.xMin - a.xMax < w.yMax - w.yMin
                && ((/^\d*√$/.test(a.text) && /^\d+$/.test(w.text)) || (/^\d+$/.test(a.text) && /^√\d*$/.test(w.text))));
            if (b) {
                Object.assign(a, { xMax: Math.max(a.xMax, b.xMax), yMin: Math.min(a.yMin, b.yMin),
                    yMax: Math.max(a.yMax, b.yMax), text: a.text + b.text });
                ws.splice(ws.indexOf(b), 1);
                merged = true;
                break;
            }
        }
    }
    return ws;
}

// The square of a length as a figure or an answer writes it: "12", "5√2", "√41".
export function squareOf(text) {
    const root = text.match(/^(\d*)√(\d+)$/);
    if (root)
        return (root[1] === '' ? 1 : Number(root[1])) ** 2 * Number(root[2]);
    if (/^\d+$/.test(text))
        return Number(text) ** 2;
    return NaN;
}

// The colours of each page, rendered without smoothing (so that every pixel is one of the
// colours the page was drawn in): for each page, its colours as [r, g, b] with their pixel
// counts, the most used first.
export function pageColours(file, folder) {
    const prefix = join(folder, basename(file, '.pdf'));
    execFileSync('pdftoppm', ['-r', '100', '-aa', 'no', '-aaVector', 'no', file, prefix]);
    const pages = readdirSync(folder).filter((name) => name.startsWith(`${basename(prefix)}-`) && name.endsWith('.ppm'))
        .sort((a, b) => Number(a.match(/-(\d+)\.ppm$/)[1]) - Number(b.match(/-(\d+)\.ppm$/)[1]));
    return pages.map((name) => {
        const ppm = readFileSync(join(folder, name));
        const header = ppm.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
        if (!header)
            throw new Error(`${name} is not a PPM of 8-bit channels`);
        const counts = new Map();
        for (let i = header[0].length; i + 2 < ppm.length; i += 3) {
            const key = (ppm[i] << 16) | (ppm[i + 1] << 8) | ppm[i + 2];
            counts.set(key, (counts.get(key) ?? 0) + 1);
        }
        return [...counts].sort((a, b) => b[1] - a[1])
            .map(([key, count]) => ({ rgb: [key >> 16, (key >> 8) & 0xFF, key & 0xFF], count }));
    });
}

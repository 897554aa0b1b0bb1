// The one file as web/bundle.mjs puts it together: within its budgets, each picture in it once
// and with the artwork maker's own pixels, the core's facts as the core states them, and the
// CRC-32 that the page's PNGs (and the tests' reading of them) rest on.
// Run: node --test tests/web/bundle_test.mjs (after scripts/build-web.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { inflateRawSync } from 'node:zlib';
import { crc32 } from '../../web/png.js';
import { pngPixels } from './png.mjs';

const pageFile = resolve(process.env.DRILL_WEB_PAGE || 'build-web/pythagoras-drill.html');
const artworkDir = resolve(process.env.DRILL_WEB_ARTWORK || 'build-web/artwork');
const loader = resolve(process.env.DRILL_WEB_CORE || 'build-web/wasm/drill-module.js');
const page = readFileSync(pageFile, 'utf8');

// The core as the page's build made it, started under Node.
const createDrillModule = () => createRequire(import.meta.url)(loader)({
    wasmBinary: readFileSync(loader.replace(/\.js$/, '.wasm')),
    print: () => {},
    printErr: () => {},
});

// The budget of the one file, in bytes: for today's features (the seed's triangles, the sheets,
// the practice, the big view), and the cap with the kinds of problem in the core.
const budget = 400_000;
const cap = 520_000;
// What the kinds cost it, as bench/web_kind_bytes.sh measured them (today's features 311,023
// bytes, every kind 358,141; the core deflated): each kind beyond the seed's
// (the file with every kind less the file with every kind but that one), and what they share
// (their list and the seed's three as kinds, the figures as lists and the placing of their
// labels, the page's functions for them, and the code two kinds use alike: the rest).
const kindBytes = {
    'isosceles-right': 560,
    'rectangle': 1260,
    'square': 576,
    'equilateral': 960,
    'isosceles': 1036,
    'distance': 2252,
    'chord': 1620,
    'tangent': 1064,
    'cuboid': 2960,
    'cube': 1536,
    'cone': 1720,
    'pyramid': 2016,
    'converse': 4848,
};
const kindsShared = 24_710;

test('the one file is within its cap, and what it holds beside the kinds within today\'s budget', () => {
    const size = statSync(pageFile).size;
    assert.ok(size <= cap, `${size} bytes, over the cap of ${cap}`);
    const kinds = kindsShared + Object.values(kindBytes).reduce((sum, bytes) => sum + bytes, 0);
    assert.ok(size - kinds <= budget,
        `${size} bytes less the kinds' ${kinds}: ${size - kinds}, over the budget of ${budget}`);
});

test('every kind the core has beyond the seed\'s has its cost stated', async () => {
    const core = await createDrillModule();
    const beyond = JSON.parse(core.UTF8ToString(core._drill_kinds()))
        .filter((kind) => kind.group !== 'RightTriangle').map((kind) => kind.name);
    assert.deepEqual(Object.keys(kindBytes).sort(), [...beyond].sort());
    for (const [name, bytes] of Object.entries(kindBytes))
        assert.ok(Number.isInteger(bytes) && bytes > 0, `${name}: ${bytes}`);
});

test('each picture is in the file once, with the pixels the artwork maker drew', () => {
    const { ratios, images } = JSON.parse(readFileSync(join(artworkDir, 'sizes.json'), 'utf8'));
    const uris = [...page.matchAll(/data:image\/png;base64,([A-Za-z0-9+/=]+)/g)].map((m) => m[1]);
    assert.equal(new Set(uris).size, uris.length, 'a picture is put in twice');
    assert.equal(uris.length, Object.keys(images).length * ratios.length);
    const inPage = uris.map((uri) => pngPixels(Buffer.from(uri, 'base64')));
    for (const [name, [width, height]] of Object.entries(images)) {
        for (const ratio of ratios) {
            // The maker's raw pixels: 0xffRRGGBB, little endian.
            const raw = readFileSync(join(artworkDir, `${name}@${ratio}x.rgb`));
            const expected = Buffer.alloc(raw.length);
            for (let i = 0; i < raw.length; i += 4)
                expected.set([raw[i + 2], raw[i + 1], raw[i], 0xFF], i);
            const found = inPage.filter((p) => p.width === width * ratio && p.height === height * ratio);
            assert.equal(found.length, 1, `${name} at ${ratio}x`);
            assert.ok(found[0].rgba.equals(expected), `${name} at ${ratio}x has other pixels than the maker's`);
        }
    }
    // The markup names each at its density: the 3x and 2x ones as sources for their screens,
    // the 1x one as the image's own.
    for (const id of ['Image2', 'Image1']) {
        const picture = page.match(new RegExp(`<picture[^>]*>((?:(?!</picture>)[\\s\\S])*<img id="${id}"[^>]*>)\\s*</picture>`))?.[1];
        assert.ok(picture, id);
        const sources = [...picture.matchAll(/<source media="([^"]+)" srcset="data:image\/png;base64,[^ "]+ (\dx)">/g)]
            .map((m) => [m[1].match(/min-resolution: ([\d.]+)dppx/)[1], m[2]]);
        assert.deepEqual(sources, [['2.01', '3x'], ['1.01', '2x']], id);
        assert.match(picture, /<img [^>]*src="data:image\/png;base64,[^"]+">/);
    }
});

test('the facts the window is laid out from are the core\'s own', async () => {
    const core = await createDrillModule();
    const baked = page.match(/<script id="coreFacts" type="application\/json">([^<]*)<\/script>/)?.[1];
    assert.ok(baked, 'the page has no facts');
    const facts = JSON.parse(core.UTF8ToString(core._drill_facts()));
    assert.deepEqual(JSON.parse(baked), facts);
    // The faces and sizes in the styles, for the first frame.
    const style = page.match(/<style>([\s\S]*?)<\/style>/)[1];
    assert.match(style, new RegExp(`--instruction-pixels:\\s*${facts.textPixels.instruction}px`));
    assert.ok(style.includes(`"${facts.faces[0]}"`), style.slice(0, 300));
    // The core's bytes, as the page carries them, are the build's.
    const [, bytes, wasm] = page.match(
        /<script id="coreWasm" type="application\/octet-stream" data-bytes="(\d+)">([^<]*)<\/script>/) ?? [];
    assert.ok(wasm, 'the page has no core');
    const built = readFileSync(loader.replace(/\.js$/, '.wasm'));
    const carried = inflateRawSync(Buffer.from(wasm, 'base64'));
    assert.ok(carried.equals(built));
    assert.equal(Number(bytes), built.length);
    // Deflated: the page carries well under the core's own size.
    assert.ok(wasm.length < built.length, `${wasm.length} characters for ${built.length} bytes`);
});

test('the CRC-32 gives the standard check values', () => {
    const cases = [
        ['', 0x00000000],
        ['123456789', 0xCBF43926], // the check value of CRC-32 (ISO-HDLC)
        ['IEND', 0xAE426082], // every PNG's last chunk
        ['The quick brown fox jumps over the lazy dog', 0x414FA339],
    ];
    for (const [text, crc] of cases)
        assert.equal(crc32(Buffer.from(text, 'latin1')), crc, JSON.stringify(text));
});

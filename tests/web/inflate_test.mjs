// The page's own inflater against zlib's deflater: every kind of block DEFLATE has, copies that
// overlap what they write, and streams that are cut short or broken refused, not read as bytes.
// Run: node --test tests/web/inflate_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { constants, deflateRawSync } from 'node:zlib';
import { inflateRaw } from '../../web/inflate.js';

// Bytes that look like a program's: a small alphabet with repeats near and far.
function programLike(length, seed) {
    const bytes = new Uint8Array(length);
    let state = seed;
    const next = () => (state = (state * 1103515245 + 12345) >>> 0) >>> 16;
    for (let i = 0; i < length; ++i)
        bytes[i] = i > 64 && next() % 3 === 0 ? bytes[i - 1 - (next() % 64)] : next() % 40;
    return bytes;
}

function noise(length, seed) {
    const bytes = new Uint8Array(length);
    let state = seed;
    for (let i = 0; i < length; ++i)
        bytes[i] = (state = (state * 1664525 + 1013904223) >>> 0) >>> 24;
    return bytes;
}

const cases = [
    ['nothing', new Uint8Array(0), {}],
    ['one byte', Uint8Array.of(42), {}],
    ['stored blocks, more than one', noise(150_000, 7), { level: 0 }],
    ['the fixed code', new TextEncoder().encode('三平方の定理 χ² ＋ 5² ＝ 13²'.repeat(20)), { strategy: constants.Z_FIXED }],
    ['dynamic codes', programLike(300_000, 1), { level: constants.Z_BEST_COMPRESSION }],
    ['a run: each copy overlapping what it writes', new Uint8Array(70_000).fill(0x61), {}],
    ['matches only of the longest length', new Uint8Array(258 * 40).fill(9), { strategy: constants.Z_RLE }],
    ['noise the deflater cannot shrink', noise(40_000, 3), { level: 6 }],
    ['Huffman codes alone, no matches', programLike(50_000, 5), { strategy: constants.Z_HUFFMAN_ONLY }],
];

// A block of codes, then a stored block: the stored one starts at the byte after the codes' last
// bit, however many bits the reader looked at ahead. Texts of every length up to 400, so that the
// codes end at every place in a byte and with every look ahead.
function codesThenStored(length) {
    const text = programLike(length, length);
    // Ended by a sync flush: an empty stored block that is not the last, then a last one by hand.
    const first = deflateRawSync(text, { finishFlush: constants.Z_SYNC_FLUSH, level: 9 });
    const tail = noise(300, 11);
    const stored = Uint8Array.of(1, tail.length & 0xff, tail.length >> 8,
        ~tail.length & 0xff, (~tail.length >> 8) & 0xff);
    return [Buffer.concat([first, stored, tail]), Buffer.concat([text, tail])];
}

test('gives back the bytes zlib deflated, for every kind of block', () => {
    for (const [name, bytes, options] of cases) {
        const deflated = deflateRawSync(bytes, options);
        assert.deepEqual(inflateRaw(deflated), bytes, name);
        // With the size known, and with a size too small, the same bytes.
        assert.deepEqual(inflateRaw(deflated, bytes.length), bytes, `${name}, its size given`);
        assert.deepEqual(inflateRaw(deflated, 1), bytes, `${name}, too small a size given`);
    }
});

test('starts a stored block after codes at the right byte', () => {
    for (let length = 1; length <= 400; ++length) {
        const [deflated, bytes] = codesThenStored(length);
        assert.deepEqual(inflateRaw(deflated), new Uint8Array(bytes), `after ${length} bytes`);
    }
});

test('refuses a stream cut short or broken', () => {
    const bytes = programLike(20_000, 9);
    const deflated = deflateRawSync(bytes, { level: 9 });
    for (const end of [0, 1, 10, deflated.length >> 1, deflated.length - 1])
        assert.throws(() => inflateRaw(deflated.subarray(0, end)), /ends early/, `cut at ${end}`);
    // A block of the reserved type 3 (final bit, then 11).
    assert.throws(() => inflateRaw(Uint8Array.of(0b111, 0)), /no known type/);
    // A stored block whose length and its complement disagree.
    assert.throws(() => inflateRaw(Uint8Array.of(1, 5, 0, 0, 0, 1, 2, 3, 4, 5)), /wrong length/);
    // A fixed block whose first symbol copies from before the start: length code 257, distance 0.
    assert.throws(() => inflateRaw(Uint8Array.of(0b00000011, 0b00000010, 0)), /before its start/);
});

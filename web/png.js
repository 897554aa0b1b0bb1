// A PNG marked with its resolution: the canvas's encoder writes none, and a word processor
// then guesses. 96 dots per inch are 3,780 pixels per metre; a 120-pixel figure pastes at
// 31.75 mm.
const pngPixelsPerMetre = 3780;

const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        table[n] = c >>> 0;
    }
    return table;
})();

// The CRC-32 of PNG's chunks (and zlib's), for the page and the tests alike.
export function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes)
        c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
}

// The PNG with a pHYs chunk of the given density right after its header chunk, in place of
// any it had.
export function withResolution(png, pixelsPerMetre = pngPixelsPerMetre) {
    const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
    const signature = 8;
    const chunks = [];
    for (let at = signature; at < png.length;) {
        const length = view.getUint32(at);
        const type = String.fromCharCode(...png.subarray(at + 4, at + 8));
        const end = at + 12 + length;
        if (type !== 'pHYs')
            chunks.push({ type, bytes: png.subarray(at, end) });
        at = end;
    }
    const phys = new Uint8Array(21);
    const out = new DataView(phys.buffer);
    out.setUint32(0, 9);
    phys.set([0x70, 0x48, 0x59, 0x73], 4); // "pHYs"
    out.setUint32(8, pixelsPerMetre);
    out.setUint32(12, pixelsPerMetre);
    phys[16] = 1; // the unit is the metre
    out.setUint32(17, crc32(phys.subarray(4, 17)));
    const parts = [png.subarray(0, signature)];
    for (const chunk of chunks) {
        parts.push(chunk.bytes);
        if (chunk.type === 'IHDR')
            parts.push(phys);
    }
    const result = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) {
        result.set(p, at);
        at += p.length;
    }
    return result;
}

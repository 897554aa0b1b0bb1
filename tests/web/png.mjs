// The chunks of a PNG file, each with whether its CRC is sound (by the page's own CRC-32).
import { inflateSync } from 'node:zlib';
import { crc32 } from '../../web/png.js';

export function pngChunks(png) {
    const signature = Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]);
    if (!png.subarray(0, 8).equals(signature))
        throw new Error('not a PNG');
    const chunks = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at);
        const type = png.toString('latin1', at + 4, at + 8);
        const data = png.subarray(at + 8, at + 8 + length);
        const crcOk = crc32(png.subarray(at + 4, at + 8 + length)) === png.readUInt32BE(at + 8 + length);
        chunks.push({ type, data, crcOk });
        at += 12 + length;
    }
    return chunks;
}

// The pixels of an 8-bit RGB or RGBA PNG, not interlaced, as RGBA rows top to bottom: its IDAT
// inflated and each row's filter undone.
export function pngPixels(png) {
    const chunks = pngChunks(png);
    const header = chunks[0].data;
    const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
    const [depth, colour, , , interlace] = header.subarray(8);
    const channels = { 2: 3, 6: 4 }[colour];
    if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: not read here`);
    const raw = inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
    const stride = width * channels;
    if (raw.length !== height * (stride + 1))
        throw new Error(`the image data holds ${raw.length} bytes, not ${height} rows of ${stride + 1}`);
    const rows = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const at = y * stride;
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? rows[at + x - channels] : 0;
            const b = y > 0 ? rows[at - stride + x] : 0;
            const c = x >= channels && y > 0 ? rows[at - stride + x - channels] : 0;
            const p = a + b - c;
            const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
            if (predicted === undefined)
                throw new Error(`row ${y} has filter ${filter}`);
            rows[at + x] = (line[x] + predicted) & 0xFF;
        }
    }
    const rgba = Buffer.alloc(width * height * 4, 0xFF);
    for (let i = 0; i < width * height; ++i)
        rows.copy(rgba, i * 4, i * channels, i * channels + channels);
    return { width, height, rgba };
}

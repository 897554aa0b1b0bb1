// Puts the page together into one self-contained file: its styles, its modules bundled into
// one script with the core (its loader and the wasm as base64) among them, and the artwork
// (PNG data URIs) inside.
// Usage: node web/bundle.mjs CORE_JS CORE_WASM ARTWORK_DIR OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { bundleModules } from './modules.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [coreJs, coreWasm, artworkDir, output] = process.argv.slice(2);
const read = (file) => readFileSync(file, 'utf8');

// A PNG of raw 32-bit pixels as the desktop's artwork maker writes them (0xffRRGGBB, little
// endian, rows top to bottom).
function pngOfRgb32(raw, width, height) {
    const crcTable = Array.from({ length: 256 }, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xFFFFFFFF;
        for (const b of bytes)
            c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const chunk = (type, data) => {
        const out = Buffer.alloc(12 + data.length);
        out.writeUInt32BE(data.length, 0);
        out.write(type, 4, 'latin1');
        data.copy(out, 8);
        out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
        return out;
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    const rows = Buffer.alloc(height * (1 + 3 * width));
    for (let y = 0; y < height; ++y) {
        const row = y * (1 + 3 * width);
        for (let x = 0; x < width; ++x) {
            const from = 4 * (y * width + x);
            rows[row + 1 + 3 * x] = raw[from + 2];
            rows[row + 2 + 3 * x] = raw[from + 1];
            rows[row + 3 + 3 * x] = raw[from];
        }
    }
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
        chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level: 9 })),
        chunk('IEND', Buffer.alloc(0))]);
}

// The pictures' sizes and ratios, as the artwork maker wrote them beside the pictures.
const artwork = JSON.parse(read(join(artworkDir, 'sizes.json')));
const images = {};
for (const [name, [width, height]] of Object.entries(artwork.images)) {
    for (const ratio of artwork.ratios) {
        const raw = readFileSync(join(artworkDir, `${name}@${ratio}x.rgb`));
        const png = pngOfRgb32(raw, width * ratio, height * ratio);
        images[`@${name.toUpperCase()}_${ratio}@`] = `data:image/png;base64,${png.toString('base64')}`;
    }
}

// Inserted with a function, so that "$" in the scripts stays as it is.
const put = (text, marker, value) => {
    if (!text.includes(marker))
        throw new Error(`page.html has no ${marker}`);
    return text.split(marker).join(value);
};
const noScriptEnd = (script) => script.replace(/<\/script/gi, '<\\/script');

let page = read(join(here, 'page.html'));
page = put(page, '/*@STYLE@*/', read(join(here, 'page.css')));
// The pictures' sizes in the page's markup and styles: @BANNER_WIDTH@, @CREDIT_HEIGHT@ ...
for (const [name, [width, height]] of Object.entries(artwork.images)) {
    page = put(page, `@${name.toUpperCase()}_WIDTH@`, String(width));
    page = put(page, `@${name.toUpperCase()}_HEIGHT@`, String(height));
}
// The modules from page.js down; the core is the module './drill-module.js', its loader as
// emscripten writes it with the wasm beside it. Only window.drill is seen from outside.
const core = {
    text: `${read(coreJs)}\nconst coreWasm = '${readFileSync(coreWasm).toString('base64')}';\n`,
    exports: ['createDrillModule', 'coreWasm'],
};
page = put(page, '/*@SCRIPT@*/', noScriptEnd(bundleModules(join(here, 'page.js'), { './drill-module.js': core })));
for (const [marker, uri] of Object.entries(images))
    page = put(page, marker, uri);
writeFileSync(output, page);

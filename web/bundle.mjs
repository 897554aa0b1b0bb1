// Puts the page together into one self-contained file: its styles and its modules bundled and
// minified by esbuild (the core's loader among the modules), the core's facts and its wasm
// (deflated, then as base64) in data blocks the browser never runs, and the artwork as the artwork
// maker wrote it (PNG data URIs, each once).
// Usage: node web/bundle.mjs CORE_JS CORE_WASM ARTWORK_DIR OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { constants, deflateRawSync } from 'node:zlib';
import { fontFamily } from './facts.js';

const here = dirname(fileURLToPath(import.meta.url));
const [coreJs, coreWasm, artworkDir, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node web/bundle.mjs CORE_JS CORE_WASM ARTWORK_DIR OUTPUT_HTML');
    process.exit(2);
}
const read = (file) => readFileSync(file, 'utf8');
const require = createRequire(import.meta.url);

// esbuild as npm puts it beside the project, or as Debian installs it: its Node API in the
// architecture's own Node folder, its program in /usr/bin.
function loadEsbuild() {
    try {
        return require('esbuild');
    } catch {
        // Debian's, then
    }
    const multiarch = { x64: 'x86_64-linux-gnu', arm64: 'aarch64-linux-gnu' }[process.arch];
    process.env.ESBUILD_BINARY_PATH ??= '/usr/bin/esbuild';
    try {
        return require(`/usr/lib/${multiarch}/nodejs/esbuild`);
    } catch {
        throw new Error('no esbuild: scripts/install-deps.sh web installs Debian\'s');
    }
}
const esbuild = loadEsbuild();

// Inserted with a function, so that "$" in the scripts stays as it is.
const put = (text, marker, value) => {
    if (!text.includes(marker))
        throw new Error(`page.html has no ${marker}`);
    return text.split(marker).join(value);
};

// The pictures' sizes and ratios, as the artwork maker wrote them beside the pictures.
const artwork = JSON.parse(read(join(artworkDir, 'sizes.json')));
const sized = (text) => {
    for (const [name, [width, height]] of Object.entries(artwork.images)) {
        text = put(text, `@${name.toUpperCase()}_WIDTH@`, String(width));
        text = put(text, `@${name.toUpperCase()}_HEIGHT@`, String(height));
    }
    return text;
};

const minified = async (text, loader) => (await esbuild.transform(text, {
    loader, minify: true, charset: 'utf8', legalComments: 'none',
})).code.trim();

// The modules from boot.js down, as one classic script that leaves nothing but window.drill
// behind; page.js and what it imports, loaded by boot.js on demand, run only when it asks. The
// core's loader is the module './drill-module.js', as emscripten writes it; its branches for
// Node, which the browser never takes, keep their require of Node's modules.
const coreLoader = {
    name: 'drill-module',
    setup(build) {
        build.onResolve({ filter: /^\.\/drill-module\.js$/ }, () => ({ path: resolve(coreJs) }));
    },
};
const bundled = await esbuild.build({
    entryPoints: [join(here, 'boot.js')],
    bundle: true,
    format: 'iife',
    minify: true,
    charset: 'utf8',
    legalComments: 'none',
    write: false,
    logLevel: 'error',
    external: ['fs', 'path'],
    plugins: [coreLoader],
});
const script = bundled.outputFiles[0].text.trim();
// esbuild writes "<\/script" for one in a string; one anywhere else would end the element.
if (/<\/script/i.test(script))
    throw new Error('the bundled script would end its own element');

// The core's facts, asked of the core itself under Node: the page lays its window out from them
// before the core has started in the browser.
const createDrillModule = require(resolve(coreJs));
const core = await createDrillModule({ wasmBinary: readFileSync(coreWasm), print: () => {}, printErr: () => {} });
const facts = JSON.stringify(JSON.parse(core.UTF8ToString(core._drill_facts())));

// The window's faces and text sizes, as the page sets them from the facts at start, already in
// its styles: its first frame, painted before any script has run, is the window as it stays.
const { faces, textPixels } = JSON.parse(facts);
const windowFacts = `:root { --face: ${fontFamily(faces)}; --instruction-pixels: ${textPixels.instruction}px; ` +
    `--command-pixels: ${textPixels.figure}px; }\n`;

let page = read(join(here, 'page.html'));
page = put(page, '/*@STYLE@*/', await minified(windowFacts + sized(read(join(here, 'page.css'))), 'css'));
page = sized(page);
page = put(page, '@CORE_FACTS@', facts.replace(/</g, '\\u003c'));
page = put(page, '/*@SCRIPT@*/', script);
for (const [name] of Object.entries(artwork.images)) {
    for (const ratio of artwork.ratios) {
        const png = readFileSync(join(artworkDir, `${name}@${ratio}x.png`));
        page = put(page, `@${name.toUpperCase()}_${ratio}@`, `data:image/png;base64,${png.toString('base64')}`);
    }
}
// The wasm deflated as far as zlib goes: under half its size (web/inflate.js makes it whole).
const wasm = readFileSync(coreWasm);
page = put(page, '@CORE_WASM_BYTES@', String(wasm.length));
page = put(page, '@CORE_WASM@', deflateRawSync(wasm, { level: constants.Z_BEST_COMPRESSION }).toString('base64'));
writeFileSync(output, page);

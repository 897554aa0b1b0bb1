// The core's drill_facts, the WebAssembly build run under Node, against what the C++ headers
// state: every fact the page reads from the core is the program's own.
// Run: node --test tests/web/facts_test.mjs (after scripts/build-web.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { headerFacts } from './headers.mjs';

const loader = resolve(process.env.DRILL_WEB_CORE || 'build-web/wasm/drill-module.js');

test('drill_facts answers what the headers state, colours as CSS colours', async () => {
    const createDrillModule = createRequire(import.meta.url)(loader);
    const core = await createDrillModule({
        wasmBinary: readFileSync(loader.replace(/\.js$/, '.wasm')),
        print: () => {},
        printErr: () => {},
    });
    const facts = JSON.parse(core.UTF8ToString(core._drill_facts()));
    const { rgb, longestText, titleTooLong, ...stated } = headerFacts();
    const css = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;
    const { texts, ...rest } = facts;
    assert.deepEqual(rest, {
        ...stated,
        colours: { black: css(rgb.black), red: css(rgb.red), grey: css(rgb.grey) },
    });
    assert.equal(texts.longest, longestText);
    assert.equal(texts.tooLong.title, titleTooLong);
});

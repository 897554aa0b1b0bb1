// The WebAssembly core against the native build of the same sources: every figure's problem,
// answer and spoken texts and surface calls (with ink measured by the same fixed table), and
// the problems that fixed seeds give, must come out byte for byte the same.
// Usage: node tests/web/core_test.mjs NATIVE_TOOL WASM_TOOL_JS
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';

const [nativeTool, wasmTool] = process.argv.slice(2);
const run = (file, args) => execFileSync(file, args, { maxBuffer: 64 << 20, encoding: 'utf8' });
const native = run(nativeTool, []).split('\n');
const wasm = run(process.execPath, [wasmTool]).split('\n');

const problems = native.filter((line) => line.startsWith('P ')).length;
const seeds = native.filter((line) => line.startsWith('S ')).length;
// Every figure of the program (207 leg pairs x 12 generic kinds, 10 x 9 special ones) with
// narrow and with wide digits, then thirty problems for each seed.
assert.equal(seeds, 6, 'the native tool printed the seeds');
assert.equal(problems, 2 * (207 * 12 + 10 * 9) + seeds * 30, 'the native tool printed every figure');
// The labels moved at least somewhere, so the ink measuring took part.
assert.ok(native.some((line) => line.startsWith('T ') && /T 0x1\.[0-9a-f]{5,}/.test(line)),
    'some label was moved off its layout place');

for (let i = 0; i < Math.max(native.length, wasm.length); ++i) {
    if (native[i] !== wasm[i]) {
        let problem = i;
        while (problem > 0 && !native[problem].startsWith('P ')) --problem;
        assert.fail(`line ${i + 1} differs\n  native: ${native[i]}\n  wasm:   ${wasm[i]}\n` +
            `  in: ${native[problem]}`);
    }
}
console.log(`${problems} problems and their figures the same in both builds`);

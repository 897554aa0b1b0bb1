// The page's module bundler (web/modules.mjs) on small sets of modules written here: each
// module keeps its own scope and sees only what it imports, modules run after what they
// import, and what a browser would refuse as a module graph is refused at build time.
// Run: node --test tests/web/modules_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import vm from 'node:vm';
import { bundleModules } from '../../web/modules.mjs';

// Writes the modules into a folder of their own and bundles them from main.js.
function bundle(files, plain) {
    const folder = mkdtempSync(join(tmpdir(), 'drill-modules-'));
    try {
        for (const [name, text] of Object.entries(files))
            writeFileSync(join(folder, name), text);
        return bundleModules(join(folder, 'main.js'), plain);
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// Runs a bundle as the page would and answers what it left in `out`.
function run(script) {
    const context = vm.createContext({ out: [] });
    vm.runInContext(script, context);
    return context.out;
}

test('each module has a scope of its own and gets what it imports, renamed or not', () => {
    const script = bundle({
        'main.js': "import { twice, name as shapeName } from './shape.js';\n" +
            "import { name } from './label.js';\n" +
            'const scale = 10;\n' +
            'out.push(twice(scale), shapeName, name);\n',
        'shape.js': "import { scale } from './units.js';\n" +
            "const name = 'triangle';\n" +
            'export function twice(x) { return 2 * x * scale; }\n' +
            'export { name };\n',
        // The same top-level names in another module: no clash, each keeps its own.
        'label.js': "const name = 'label';\nconst scale = 3;\nexport { name };\n",
        'units.js': 'export const scale = 1;\n',
    });
    assert.deepEqual(run(script), [20, 'triangle', 'label']);
});

test('modules run once each, after every module they import', () => {
    const script = bundle({
        'main.js': "import { a } from './a.js';\nimport { b } from './b.js';\nout.push(`main ${a} ${b}`);\n",
        'a.js': "import { c } from './c.js';\nout.push('a');\nexport const a = c + 1;\n",
        'b.js': "import { c } from './c.js';\nout.push('b');\nexport const b = c + 2;\n",
        'c.js': "out.push('c');\nexport const c = 1;\n",
    });
    assert.deepEqual(run(script), ['c', 'a', 'b', 'main 2 3']);
});

test('a module sees nothing that it does not import, and runs in strict mode', () => {
    const script = bundle({
        'main.js': "import { shown } from './helper.js';\nout.push(shown, typeof hidden);\n" +
            'try { undeclared = 1; } catch (error) { out.push(error.name); }\n',
        'helper.js': "export const shown = 'shown';\nfunction hidden() {}\n",
    });
    assert.deepEqual(run(script), ['shown', 'undefined', 'ReferenceError']);
});

test('a plain script stands for a module: its names are exported, its syntax left alone', () => {
    const loader = {
        // As emscripten writes a loader: a var, code that strict mode refuses, and a line that
        // a module's import would be read from.
        text: 'var createModule = function () { return 42; };\nwith ({}) {}\nassigned = 1;\n' +
            "function later() {\nimport('./elsewhere.js');\n}\n",
        exports: ['createModule'],
    };
    const script = bundle({
        'main.js': "import { createModule } from './loader.js';\nout.push(createModule(), typeof assigned, typeof later);\n",
    }, { './loader.js': loader });
    // Not strict: the assignment made a global, as in a classic script; its function stays its own.
    assert.deepEqual(run(script), [42, 'number', 'undefined']);
});

for (const [why, files, message] of [
    ['a name that the module does not export',
        { 'main.js': "import { missing } from './a.js';\n", 'a.js': 'export const present = 1;\n' },
        /main\.js imports missing, which \.\/a\.js does not export/],
    ['a name that is only declared, not exported',
        { 'main.js': "import { inner } from './a.js';\n", 'a.js': 'const inner = 1;\n' },
        /imports inner, which \.\/a\.js does not export/],
    ['modules that import each other',
        { 'main.js': "import { a } from './a.js';\n", 'a.js': "import { b } from './b.js';\nexport const a = 1;\n",
            'b.js': "import { a } from './a.js';\nexport const b = a;\n" },
        /import each other: \.\/main\.js -> \.\/a\.js -> \.\/b\.js -> \.\/a\.js/],
    ['a module that is not there', { 'main.js': "import { a } from './gone.js';\n" }, /cannot read the module \.\/gone\.js/],
    ['a module from outside its folder',
        { 'main.js': "import { a } from '../elsewhere.js';\n" }, /not a module beside main\.js/],
    ['an export whose binding may change', { 'main.js': 'export let counter = 0;\n' }, /"export let counter = 0;" is not module syntax/],
    ['a default import', { 'main.js': "import a from './a.js';\n", 'a.js': 'export const a = 1;\n' }, /"import a from '\.\/a\.js';" is not module syntax/],
    ['a name exported twice', { 'main.js': 'export const a = 1;\nexport { a };\n' }, /exports a twice/],
    ['a module that does not compile', { 'main.js': 'export function broken( {\n' }, /does not compile/],
]) {
    test(`refuses ${why}`, () => {
        assert.throws(() => bundle(files), message);
    });
}

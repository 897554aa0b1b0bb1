// The page's scripts are ES modules, but the page is one file whose security policy loads
// nothing from elsewhere, and one inline script cannot import another. So they are bundled
// here into one classic script: each module becomes a function scope of its own that returns
// its exports, run once, after every module it imports. A module sees only its own top-level
// names and the ones it imports; nothing is shared through globals.
//
// What a module may write (the rest of the module syntax is refused, not guessed at):
//   import { a, b as c } from './other.js';
//   export function f() / export async function f() / export class C / export const x = ...
//   export { a, b as c };
// Exports are constants, functions and classes: a bundled import is a copy of the binding, so
// `export let` (whose binding could change under the importer) is refused.
import { readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import vm from 'node:vm';

const importStatement = /^import\s*\{([^}]*)\}\s*from\s*'([^']+)'\s*;?[ \t]*$/gm;
const exportList = /^export\s*\{([^}]*)\}\s*;?[ \t]*$/gm;
const exportDeclaration = /^export\s+(?:async\s+)?(function\*?|class|const)\s+([A-Za-z_$][\w$]*)/gm;
const identifier = /^[A-Za-z_$][\w$]*$/;

class BundleError extends Error {}

// "a, b as c" as [[a, a], [b, c]]: each pair is the name in the exporting module, then the
// name in the importing one.
function namePairs(list, where) {
    return list.split(',').map((part) => part.trim()).filter((part) => part !== '').map((part) => {
        const m = part.match(/^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/);
        if (!m)
            throw new BundleError(`${where}: cannot read the name "${part}"`);
        return [m[1], m[2] ?? m[1]];
    });
}

// One module's imports, exports and body with its module syntax taken out.
function parseModule(name, text) {
    const imports = [];
    let body = text.replace(importStatement, (_, list, from) => {
        imports.push({ from, names: namePairs(list, `${name} imports from ${from}`) });
        return '';
    });
    const exports = new Map(); // exported name -> local name
    const exported = (outside, inside) => {
        if (exports.has(outside))
            throw new BundleError(`${name} exports ${outside} twice`);
        exports.set(outside, inside);
    };
    body = body.replace(exportList, (_, list) => {
        for (const [inside, outside] of namePairs(list, `${name} exports`))
            exported(outside, inside);
        return '';
    });
    body = body.replace(exportDeclaration, (whole, kind, local) => {
        exported(local, local);
        return whole.replace(/^export\s+/, '');
    });
    const left = body.match(/^(?:import|export)\b.*$/m);
    if (left)
        throw new BundleError(`${name}: "${left[0].trim()}" is not module syntax the bundle knows`);
    return { imports, exports, body };
}

const scopeName = (name) => `module$${name.replace(/[^\w$]/g, '_')}`;

// Bundles the module `entry` and every module it imports, from the entry's folder. `plain`
// maps a name that a module may import from (such as './loader.js') to a classic script that
// stands for that module: { text, exports: [its top-level names that it exports] }; it is run
// as it is, in a scope of its own, not in strict mode. Returns the script; throws on a name
// imported but not exported, a module that imports itself through others, or syntax it does
// not know.
export function bundleModules(entry, plain = {}) {
    const folder = dirname(entry);
    const modules = new Map(); // name -> parsed module, in the order they must run
    const visiting = [];
    const visit = (name) => {
        if (modules.has(name))
            return modules.get(name);
        if (visiting.includes(name))
            throw new BundleError(`the modules import each other: ${[...visiting, name].join(' -> ')}`);
        visiting.push(name);
        let module;
        if (Object.hasOwn(plain, name)) {
            const { text, exports } = plain[name];
            module = { plain: true, imports: [], body: text, exports: new Map(exports.map((e) => [e, e])) };
        } else {
            if (!/^\.\/[\w.-]+\.js$/.test(name))
                throw new BundleError(`"${name}" is not a module beside ${basename(entry)} (./name.js)`);
            let text;
            try {
                text = readFileSync(join(folder, name), 'utf8');
            } catch (error) {
                throw new BundleError(`cannot read the module ${name}: ${error.message}`);
            }
            module = parseModule(name, text);
        }
        for (const { from, names } of module.imports) {
            const source = visit(from);
            for (const [outside] of names) {
                if (!source.exports.has(outside))
                    throw new BundleError(`${name} imports ${outside}, which ${from} does not export`);
            }
        }
        visiting.pop();
        modules.set(name, module);
        return module;
    };
    visit(`./${basename(entry)}`);

    const parts = [];
    for (const [name, module] of modules) {
        for (const local of module.exports.values()) {
            if (!identifier.test(local))
                throw new BundleError(`${name} exports "${local}", which is not a name`);
        }
        const bindings = module.imports.map(({ from, names }) => `const { ${names
            .map(([outside, inside]) => (outside === inside ? outside : `${outside}: ${inside}`))
            .join(', ')} } = ${scopeName(from)};\n`).join('');
        const returned = [...module.exports].map(([outside, inside]) =>
            (outside === inside ? outside : `${outside}: ${inside}`)).join(', ');
        parts.push(`// ${name}\nconst ${scopeName(name)} = (() => {\n${module.plain ? '' : "'use strict';\n"}` +
            `${bindings}${module.body}\nreturn Object.freeze({${returned ? ` ${returned} ` : ''}});\n})();\n`);
    }
    const script = `(() => {\n${parts.join('')}})();\n`;
    try {
        new vm.Script(script, { filename: 'bundle.js' });
    } catch (error) {
        throw new BundleError(`the bundle does not compile: ${error.message}`);
    }
    return script;
}

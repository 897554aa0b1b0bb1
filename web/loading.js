// How the page starts its core without holding up its first frame. The one file carries the
// core's facts (drill_facts, asked of the same core when the page was built) and its WebAssembly
// deflated and as base64, each in a data block that the browser never runs (web/bundle.mjs). The window is laid
// out from the facts; the bytes are compiled off the main thread (WebAssembly.compile, never the
// synchronous WebAssembly.Module) while the page's scripts start, and instantiated by the core's
// loader once they ask for the core.
import createDrillModule from './drill-module.js';
import { inflateRaw } from './inflate.js';

const block = (id) => {
    const element = document.getElementById(id);
    if (!element)
        throw new Error(`the page has no ${id}`);
    return element.textContent;
};

// The core's facts as the page was built with them: its answer to drill_facts.
export const bakedFacts = () => block('coreFacts');

// The browser's own decoder where it has one (a tenth of the time of the loop below).
function decodeBase64(text) {
    if (typeof Uint8Array.fromBase64 === 'function')
        return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
        bytes[i] = binary.charCodeAt(i);
    return bytes;
}

let compiled = null;

// Begins compiling the core; the promise rejects where the browser cannot.
export function compileCore() {
    if (!compiled) {
        compiled = new Promise((done) => {
            const element = document.getElementById('coreWasm');
            const bytes = inflateRaw(decodeBase64(block('coreWasm')), Number(element.dataset.bytes) || 0);
            done(WebAssembly.compile(bytes));
        });
        // Said by startCore, which waits for it.
        compiled.catch(() => {});
    }
    return compiled;
}

// The core, started: resolves to the loader's module once its runtime is up; rejects where the
// browser cannot compile or run it.
export async function startCore() {
    const module = await compileCore();
    let instantiated = null;
    const core = createDrillModule({
        // Called at once: the loader is handed the instance, and never fetches the wasm itself.
        instantiateWasm(imports, receive) {
            instantiated = WebAssembly.instantiate(module, imports).then((instance) => receive(instance));
            return {};
        },
        print: () => {},
        printErr: () => {},
    });
    // The loader's own promise does not settle when the instance cannot be made: that one says so.
    const [, started] = await Promise.all([instantiated, core]);
    return started;
}

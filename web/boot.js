// The page's first script: it lets the window be painted (its controls, its frame, in its own
// faces from the styles) before any other script of the page runs or the core is read. After that
// first frame it sets the core compiling, off the main thread, and runs the rest (the window's
// content, the sheets, the practice, the big view), which the bundle holds as a module loaded on
// demand.
import { compileCore } from './loading.js';

// A frame's callbacks run before it is painted, a task posted from one after. A page opened in
// the background paints no frames: it starts at once (and one hidden meanwhile, after a moment).
function afterFirstFrame(then) {
    if (document.visibilityState === 'hidden') {
        then();
        return;
    }
    let done = false;
    const once = () => {
        if (!done) {
            done = true;
            then();
        }
    };
    const timer = setTimeout(once, 100);
    requestAnimationFrame(() => setTimeout(() => {
        clearTimeout(timer);
        once();
    }, 0));
}

afterFirstFrame(() => {
    compileCore();
    import('./page.js');
});

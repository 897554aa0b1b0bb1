// The desktop program, whose sheets and figures the page's are held to: DRILL_DESKTOP, or the
// build scripts/test-web.sh makes, or the ordinary build.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

export function desktopProgram() {
    const candidates = process.env.DRILL_DESKTOP ? [process.env.DRILL_DESKTOP]
        : ['build-web/host/window/pythagoras-drill', 'build/window/pythagoras-drill'];
    const found = candidates.map((file) => resolve(file)).find((file) => existsSync(file));
    if (!found)
        throw new Error(`no desktop program at ${candidates.join(' or ')}: scripts/test-web.sh or scripts/build.sh builds it`);
    return found;
}

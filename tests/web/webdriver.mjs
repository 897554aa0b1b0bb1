// A small W3C WebDriver client (HTTP and JSON, nothing else) for WebKitGTK's WebKitWebDriver,
// which drives MiniBrowser on the X server in DISPLAY. WebKitWebDriver passes on none of the
// page's console messages and has no print command: the page's errors are kept by a hook that
// `open` sets in the page, and printing is tests/web/webkit_print.py's.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';

export const driverPath = process.env.DRILL_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.DRILL_MINIBROWSER
    || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// A port nobody listens on now, for the driver, which takes a port number and cannot be asked
// for an ephemeral one.
function freePort() {
    return new Promise((done, fail) => {
        const probe = createServer();
        probe.on('error', fail);
        probe.listen(0, '127.0.0.1', () => {
            const { port } = probe.address();
            probe.close(() => done(port));
        });
    });
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The processes a process started that are still running, by their ids.
function childrenOf(pid) {
    try {
        return execFileSync('ps', ['-o', 'pid=', '--ppid', String(pid)], { encoding: 'utf8' })
            .split(/\s+/).filter(Boolean).map(Number);
    } catch {
        return []; // ps lists none
    }
}

class WebDriverError extends Error {
    constructor(method, path, value) {
        super(`${method} ${path}: ${value?.error}: ${value?.message}`);
        this.error = value?.error;
    }
}

// The key values WebDriver's actions take for keys that are not characters.
export const Keys = {
    Enter: '\uE007', Escape: '\uE00C', Space: ' ', Tab: '\uE004', Backspace: '\uE003',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', PageUp: '\uE00E', PageDown: '\uE00F',
    End: '\uE010', Home: '\uE011', Delete: '\uE017',
    Control: '\uE009', Shift: '\uE008',
};

export class Session {
    constructor(base, id, driver) {
        this.base = base;
        this.id = id;
        this.driver = driver;
    }

    async command(method, path, body) {
        const url = `${this.base}/session/${this.id}${path}`;
        const response = await fetch(url, {
            method,
            headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok)
            throw new WebDriverError(method, path, answer.value);
        return answer.value;
    }

    navigate(url) { return this.command('POST', '/url', { url }); }
    url() { return this.command('GET', '/url'); }
    reload() { return this.command('POST', '/refresh', {}); }

    // Runs `fn` (a function or the text of a function's body) in the page with these arguments
    // and gives its result; a promise it returns is waited for.
    run(fn, ...args) {
        const script = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : fn;
        return this.command('POST', '/execute/sync', { script, args });
    }

    // Waits until `fn` gives a true value in the page.
    async waitFor(fn, { timeout = 10000, args = [], what = String(fn) } = {}) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.run(fn, ...args).catch((error) => {
                // A page that is still loading may answer with an error of its own.
                if (Date.now() > end)
                    throw error;
                return null;
            });
            if (value)
                return value;
            if (Date.now() > end)
                throw new Error(`still not so after ${timeout} ms: ${what}`);
            await sleep(50);
        }
    }

    async element(selector) {
        const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
        return Object.values(found)[0];
    }

    async click(selector) {
        return this.command('POST', `/element/${await this.element(selector)}/click`, {});
    }

    // Presses keys one after the other through the browser's own input; `held` are held down
    // around them (Keys.Control, Keys.Shift).
    async press(keys, held = []) {
        const actions = [];
        for (const key of held)
            actions.push({ type: 'keyDown', value: key });
        for (const key of keys)
            actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
        for (const key of [...held].reverse())
            actions.push({ type: 'keyUp', value: key });
        await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
        await this.command('DELETE', '/actions');
    }

    // A tap (or click) with the pointer at (x, y) of the viewport, and a swipe from one point to
    // another.
    async pointer(moves) {
        await this.command('POST', '/actions', { actions: [{
            type: 'pointer', id: 'finger', parameters: { pointerType: 'mouse' }, actions: moves,
        }] });
        await this.command('DELETE', '/actions');
    }

    tap(x, y) {
        return this.pointer([{ type: 'pointerMove', x, y, origin: 'viewport' },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
    }

    swipe([x1, y1], [x2, y2], steps = 5) {
        const moves = [{ type: 'pointerMove', x: x1, y: y1, origin: 'viewport' }, { type: 'pointerDown', button: 0 }];
        for (let i = 1; i <= steps; ++i)
            moves.push({ type: 'pointerMove', duration: 20, origin: 'viewport',
                x: Math.round(x1 + ((x2 - x1) * i) / steps), y: Math.round(y1 + ((y2 - y1) * i) / steps) });
        moves.push({ type: 'pointerUp', button: 0 });
        return this.pointer(moves);
    }

    // Sizes the window so that its viewport is width x height CSS pixels.
    async setViewport(width, height) {
        for (let i = 0; i < 4; ++i) {
            const inner = await this.run(() => [innerWidth, innerHeight]);
            if (inner[0] === width && inner[1] === height)
                return;
            const rect = await this.command('GET', '/window/rect');
            await this.command('POST', '/window/rect', {
                width: rect.width + width - inner[0], height: rect.height + height - inner[1],
            });
            await this.waitFor((w, h) => innerWidth === w && innerHeight === h, { args: [width, height], timeout: 2000 })
                .catch(() => {});
        }
        const inner = await this.run(() => [innerWidth, innerHeight]);
        throw new Error(`the viewport is ${inner.join(' x ')}, not ${width} x ${height}`);
    }

    // The viewport as a PNG.
    async screenshot() {
        return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    }

    close() { return this.command('DELETE', ''); }
}

// Starts WebKitWebDriver and a session of MiniBrowser; `quit()` ends both.
export async function startWebKit() {
    for (const [file, what] of [[driverPath, 'WebKitWebDriver'], [miniBrowserPath, 'MiniBrowser']])
        if (!existsSync(file))
            throw new Error(`no ${what} at ${file}: scripts/install-deps.sh web installs it`);
    if (!process.env.DISPLAY)
        throw new Error('MiniBrowser needs an X server: DISPLAY is not set (scripts/test-web.sh starts one)');
    const port = await freePort();
    const driver = spawn(driverPath, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
    let said = '';
    driver.stderr.on('data', (data) => { said += data; });
    const base = `http://127.0.0.1:${port}`;
    const end = Date.now() + 15000;
    for (;;) {
        if (driver.exitCode !== null)
            throw new Error(`WebKitWebDriver ended (${driver.exitCode}): ${said}`);
        const status = await fetch(`${base}/status`).then((r) => r.json()).catch(() => null);
        if (status?.value?.ready)
            break;
        if (Date.now() > end)
            throw new Error(`WebKitWebDriver did not answer on port ${port}: ${said}`);
        await sleep(50);
    }
    const response = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
        } } }),
    });
    const answer = await response.json();
    if (!response.ok) {
        driver.kill();
        throw new WebDriverError('POST', '/session', answer.value);
    }
    const session = new Session(base, answer.value.sessionId, driver);
    // A check over every figure runs in one script for a while.
    await session.command('POST', '/timeouts', { script: 600000, pageLoad: 60000 });
    session.quit = async () => {
        await session.close().catch(() => {});
        // A MiniBrowser whose page's process died is left running by the driver when its session
        // ends, holding this process's output open: it goes with the driver.
        for (const pid of childrenOf(driver.pid)) {
            try {
                process.kill(pid, 'SIGKILL');
            } catch {
                // Gone already.
            }
        }
        driver.kill();
        await new Promise((done) => (driver.exitCode !== null ? done() : driver.once('exit', done)));
    };
    return session;
}

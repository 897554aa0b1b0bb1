// Debian's Chromium, headless, with a fresh profile and no network of its own, driven by
// puppeteer-core. There is no fallback: without the browser the tests fail.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const browserPath = process.env.DRILL_CHROMIUM || '/usr/bin/chromium';
export const pageFile = resolve(process.env.DRILL_WEB_PAGE || 'build-web/pythagoras-drill.html');
export const pageUrl = `file://${pageFile}`;

export async function launch() {
    if (!existsSync(browserPath))
        throw new Error(`no browser at ${browserPath}: scripts/install-deps.sh web installs it`);
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    const profile = mkdtempSync(join(tmpdir(), 'drill-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-default-browser-check',
        '--disable-features=Translate,MediaRouter,OptimizationHints', `--user-data-dir=${profile}`];
    // The sandbox cannot start for root; everyone else keeps it.
    if (process.getuid?.() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: browserPath, headless: true, args, userDataDir: profile,
        ignoreDefaultArgs: ['--enable-automation'], protocolTimeout: 120000,
    });
    browser.on('disconnected', () => {
        try {
            rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        } catch {
            // Chromium's last writes may still land; the folder is in the temporary directory.
        }
    });
    return browser;
}

// A page closed while one of its commands was still on its way makes Chromium answer that
// command without the page's session ("Session with given id not found"), and puppeteer then takes
// the answer for the browser's own command of the same number. That answer is not the browser's:
// its command is sent once more.
async function again(send) {
    try {
        return await send();
    } catch (error) {
        if (!String(error?.message).includes('Session with given id not found'))
            throw error;
        return await send();
    }
}

// A browser context of its own, for pages with permissions of their own.
export const newContext = (browser) => again(() => browser.createBrowserContext());

// Opens the page offline and keeps a list of every request it makes past its own file.
// `prepare` runs on the new page before the file loads. `browser` may be a browser context.
export async function openPage(browser, { width = 1024, height = 768, ratio = 1, hash = '', prepare } = {}) {
    const page = await again(() => browser.newPage());
    if (prepare)
        await prepare(page);
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    await page.setOfflineMode(true);
    const requests = [];
    const errors = [];
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error')
            errors.push(message.text());
    });
    await page.goto(pageUrl + hash, { waitUntil: 'load' });
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1', { timeout: 10000 });
    return { page, requests, errors };
}

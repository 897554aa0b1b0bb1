// The browser the page's tests run in, driven by puppeteer-core: Debian's Chromium, headless,
// over CDP (the default), or Debian's Firefox ESR, headless, over WebDriver BiDi
// (DRILL_BROWSER=firefox). Each with a fresh profile (Chromium with its network off, Firefox with
// its own fetching turned off). There is no fallback: without the browser the tests fail.
// WebKitGTK runs through tests/web/webdriver.mjs; tests/web/driver.mjs puts all three behind one
// interface.
//
// What BiDi cannot do here, and Firefox's runs do another way: it has no offline mode (the page's
// requests are listed and checked instead), no CDP session (the accessibility tree is read from
// the elements' roles and ARIA attributes), no clipboard permissions to grant (what the page
// hands the clipboard is read back instead) and no "Space" key name (" " is pressed). Headless
// Firefox 153 under puppeteer grants the page full screen, so the big view runs as in Chromium.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const engine = process.env.DRILL_BROWSER || 'chromium';
export const chromium = engine === 'chromium';
export const browserPath = chromium ? process.env.DRILL_CHROMIUM || '/usr/bin/chromium'
    : process.env.DRILL_FIREFOX || '/usr/bin/firefox-esr';
export const pageFile = resolve(process.env.DRILL_WEB_PAGE || 'build-web/pythagoras-drill.html');
export const pageUrl = `file://${pageFile}`;

// Firefox's preferences for a test profile: nothing fetched of its own, no first-run pages,
// and no proxy or update to ask for.
const firefoxPrefs = {
    'app.update.enabled': false,
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'extensions.update.enabled': false,
    'media.navigator.streams.fake': true,
    // The clipboard read back without the paste prompt a user would answer.
    'dom.events.testing.asyncClipboard': true,
};

export async function launch() {
    if (engine !== 'chromium' && engine !== 'firefox')
        throw new Error(`DRILL_BROWSER=${engine}: puppeteer drives chromium or firefox (WebKit runs through tests/web/driver.mjs)`);
    if (!existsSync(browserPath))
        throw new Error(`no browser at ${browserPath}: scripts/install-deps.sh web installs it`);
    if (!existsSync(pageFile))
        throw new Error(`no page at ${pageFile}: scripts/build-web.sh builds it`);
    const profile = mkdtempSync(join(tmpdir(), `drill-${engine}-`));
    let browser;
    if (chromium) {
        const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-default-browser-check',
            '--disable-features=Translate,MediaRouter,OptimizationHints', `--user-data-dir=${profile}`];
        // The sandbox cannot start for root; everyone else keeps it.
        if (process.getuid?.() === 0)
            args.push('--no-sandbox');
        browser = await puppeteer.launch({
            executablePath: browserPath, headless: true, args, userDataDir: profile,
            ignoreDefaultArgs: ['--enable-automation'], protocolTimeout: 120000,
        });
    } else {
        browser = await puppeteer.launch({
            browser: 'firefox', executablePath: browserPath, headless: true, userDataDir: profile,
            extraPrefsFirefox: firefoxPrefs, protocolTimeout: 120000,
        });
    }
    browser.on('disconnected', () => {
        try {
            rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
        } catch {
            // The browser's last writes may still land; the folder is in the temporary directory.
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
    if (chromium)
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

// Puts a text into the focused field in one insertion, as a paste or an input method does.
// Firefox's WebDriver BiDi inserts one character at a time: there the text goes in through the
// editing command a paste runs.
export async function insertText(page, text) {
    if (chromium)
        await page.keyboard.sendCharacter(text);
    else
        await page.evaluate((t) => document.execCommand('insertText', false, t), text);
}

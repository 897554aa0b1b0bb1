// Makes the folder a school puts on its web server: the page as the one file has it, with what a
// served app needs besides (its manifest, its icons, its service worker and a security policy
// that lets the worker in), so that it installs and then starts without a network.
// Usage: node web/site/make-site.mjs PAGE_HTML ICON_DIR OUTPUT_DIR
//   PAGE_HTML  the one-file page (web/bundle.mjs)
//   ICON_DIR   the desktop's icons as make-icons writes them (SIZExSIZE/apps/NAME.png)
//   OUTPUT_DIR the site: index.html, manifest.webmanifest, sw.js, icons/
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [pageFile, iconDir, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node web/site/make-site.mjs PAGE_HTML ICON_DIR OUTPUT_DIR');
    process.exit(2);
}
const read = (file) => readFileSync(file, 'utf8');
const single = read(pageFile);

// What the app is called and what it is drawn on: the page's own title and background.
const title = single.match(/<title>([^<]+)<\/title>/)?.[1];
const background = read(join(here, '..', 'page.css')).match(/^html\s*\{\s*background:\s*(#[0-9a-f]{6});/m)?.[1];
if (!title || !background)
    throw new Error('the page has no title, or its styles no background for the html element');

// The desktop's icon at each size make-icons drew; the 180-pixel one is the one iPads take.
const icons = readdirSync(iconDir).map((folder) => folder.match(/^(\d+)x\1$/)).filter(Boolean).map((m) => {
    const apps = join(iconDir, m[0], 'apps');
    const png = readdirSync(apps).find((file) => file.endsWith('.png'));
    return { size: Number(m[1]), bytes: readFileSync(join(apps, png)), file: `icons/icon-${m[1]}.png` };
}).sort((a, b) => a.size - b.size);
const touchIcon = icons.find((icon) => icon.size === 180);
if (!touchIcon || !icons.some((icon) => icon.size >= 512))
    throw new Error(`${iconDir} has no 180-pixel icon or none of 512 pixels or more`);

const manifest = JSON.stringify({
    name: title,
    lang: 'ja',
    dir: 'ltr',
    id: './',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: background,
    theme_color: background,
    icons: icons.map(({ size, file }) => ({ src: file, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' })),
}, null, 2) + '\n';
const worker = read(join(here, 'worker.js'));
const register = read(join(here, 'register.js'));

// The build's name: everything the site serves, so that any change is a new worker.
const hash = createHash('sha256');
for (const part of [single, manifest, worker, register, ...icons.map((icon) => icon.bytes)])
    hash.update(part);
const build = hash.digest('hex').slice(0, 16);

// The one file's policy, with the worker, the manifest and the icons let in from the site itself.
// Engines from before worker-src look for workers under child-src; frames stay shut out.
function sitePolicy(policy) {
    const directives = new Map(policy.split(';').map((d) => d.trim()).filter(Boolean).map((d) => {
        const [name, ...sources] = d.split(/\s+/);
        return [name, sources];
    }));
    const allow = (name, source) => directives.set(name, [...(directives.get(name) ?? []).filter((s) => s !== "'none'"), source]);
    allow('img-src', "'self'");
    allow('worker-src', "'self'");
    allow('child-src', "'self'");
    allow('manifest-src', "'self'");
    if (!directives.has('frame-src'))
        directives.set('frame-src', ["'none'"]);
    return [...directives].map(([name, sources]) => [name, ...sources].join(' ')).join('; ');
}
const policyTag = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/;
if (!policyTag.test(single))
    throw new Error(`${pageFile} has no security policy`);
const headEnd = single.indexOf('</head>');
if (headEnd < 0)
    throw new Error(`${pageFile} has no </head>`);
const siteHead = [
    '<!-- Served from a web server: installed as an app that starts without a network. -->',
    `<meta name="pythagoras-drill-build" content="${build}">`,
    '<link rel="manifest" href="manifest.webmanifest">',
    `<link rel="apple-touch-icon" href="${touchIcon.file}">`,
    `<script>\n${register.trimEnd()}\n</script>`,
    '',
].join('\n');
// The page ends with its build's name too: a page cut short lacks it, whatever its head says.
const page = (single.slice(0, headEnd) + siteHead + single.slice(headEnd))
    .replace(policyTag, (_, policy) => `<meta http-equiv="Content-Security-Policy" content="${sitePolicy(policy)}">`)
    .trimEnd() + `<!-- pythagoras-drill-build ${build} -->\n`;

// Each file the worker keeps, with its size and SHA-256, so that it keeps only this build's
// files, each whole.
const contents = [['index.html', Buffer.from(page)], ['manifest.webmanifest', Buffer.from(manifest)],
    ...icons.map((icon) => [icon.file, icon.bytes])];
const files = contents.map(([file, bytes]) => ({
    file, size: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex'),
}));
mkdirSync(join(output, 'icons'), { recursive: true });
for (const [file, bytes] of contents)
    writeFileSync(join(output, file), bytes);
writeFileSync(join(output, 'sw.js'),
    `const build = '${build}';\nconst files = ${JSON.stringify(files)};\n\n${worker}`);
console.log(`built ${output} (build ${build})`);

// The page: the window's content (出題, コピー, the figure and its answer) on the core built
// for WebAssembly, the copy as a PNG (or its download where the browser will not copy
// images), the figure shown big for the classroom display, and the drill sheets.
import { facts, takeFacts, tooLongForCore } from './facts.js';
import { createBigView } from './bigview.js';
import { hold, isHeld, release } from './focus.js';
import { linkMessage, refusedLink } from './links.js';
import { bakedFacts, startCore } from './loading.js';
import { withResolution } from './png.js';
import { startPractice } from './practice.js';
import {
    isProblemCount, isVersionCount, readSheetLink, sheetDefaults, sheetFigureMeasure, sheetLink, sheetMeasure, svgDrawList,
    svgPage,
} from './sheet.js';
import {
    drawAnswer, drawWorking, figureFamily, figurePixels, FigureSurface, useFigureFamily, workingIndents, workingWidth,
} from './surface.js';

// The answer under the figure: the window's answer face, shrunk where it would not fit the
// label's room (its 121 x 25 pixels less a margin for smoothing).
const answerPixels = () => facts().textPixels.answer;
const answerRoom = { width: 117, height: 23 };
const messages = {
    copied: '図をコピーしました。ワープロソフトに貼り付けられます。',
    copyRefused: 'このブラウザーでは図をクリップボードにコピーできません。「画像を保存」で保存してから挿入してください。',
    noPicture: '図の画像を用意できませんでした。もう一度「コピー」を押してください。',
    noCore: 'このブラウザーでは問題を作れません。新しいブラウザー（Chrome、Edge、Safari、Firefox）で開いてください。',
    sheetMade: 'プリントを作りました',
    badTitle: (why) => `${why}。題名は「${sheetDefaults().title}」にしました。`,
    badCount: () => {
        const { fewestProblems, mostProblems } = facts().sheet;
        return `問題の数は ${fewestProblems} から ${mostProblems} までの整数で入れてください。`;
    },
    badVersions: () => {
        const { fewestVersions, mostVersions } = facts().sheet;
        return `枚数は ${fewestVersions} から ${mostVersions} までの整数で入れてください。`;
    },
};

const byId = (id) => document.getElementById(id);
const view = {
    figure: byId('Picture1'),
    answerArt: byId('answerArt'),
    answerText: byId('answerText'),
    spoken: byId('spoken'),
    newButton: byId('Command1'),
    copyButton: byId('Command2'),
    bigButton: byId('showBig'),
    copyStatus: byId('copyStatus'),
    saveImage: byId('saveImage'),
    pageError: byId('pageError'),
    stage: byId('stage'),
    bigFigure: byId('bigFigure'),
    bigAnswerArt: byId('bigAnswerArt'),
    sheetButton: byId('makeSheet'),
    sheetDialog: byId('sheetDialog'),
    sheetCount: byId('sheetCount'),
    sheetTitle: byId('sheetTitle'),
    sheetAnswers: byId('sheetAnswers'),
    sheetKey: byId('sheetKey'),
    sheetKinds: [...document.querySelectorAll('#sheetKinds input')],
    sheetPerPage: byId('sheetPerPage'),
    sheetVersions: byId('sheetVersions'),
    sheetKeyPlace: byId('sheetKeyPlace'),
    sheetTitleRefused: byId('sheetTitleRefused'),
    sheetSeed: byId('sheetSeed'),
    sheetNewSeed: byId('sheetNewSeed'),
    sheetPart: byId('sheetPart'),
    showProblems: byId('showProblems'),
    showKeys: byId('showKeys'),
    sheetCancel: byId('sheetCancel'),
    sheetDialogError: byId('sheetDialogError'),
    sheetView: byId('sheetView'),
    sheetPages: byId('sheetPages'),
    sheetMessage: byId('sheetMessage'),
    sheetLink: byId('sheetLink'),
    printSheet: byId('printSheet'),
    closeSheet: byId('closeSheet'),
    workingButton: byId('showWorking'),
    working: byId('working'),
    bigWorking: byId('bigWorking'),
    bigHint: byId('bigHint'),
    bigWorkingButton: byId('bigWorkingButton'),
    bigSaid: byId('bigSaid'),
    bigSpoken: byId('bigSpoken'),
    bigCount: byId('bigCount'),
    bigMenu: byId('bigMenu'),
    bigBlank: byId('bigBlank'),
    window: byId('Form1'),
    commands: document.querySelector('.more .commands'),
};

function showFault(text) {
    view.pageError.textContent = text;
    view.pageError.hidden = false;
}

// The working under the window: its em in CSS pixels, and the room its lines have at most
// (its box's 420 pixels, or the page's width less the margins, less the box's padding).
const workingPixels = 20;
const workingRoom = (pageWidth) => Math.min(420, pageWidth - 16) - 24;

// The lines of working, each drawn on a canvas of its own and named by its spoken form, so
// that a screen reader reads it in words.
function fillWorking(list, lines, pixels, ratio) {
    const indents = workingIndents(lines.map((line) => line.text), pixels);
    list.replaceChildren(...lines.map((line, i) => {
        const item = document.createElement('li');
        const art = document.createElement('canvas');
        art.setAttribute('role', 'img');
        art.setAttribute('aria-label', line.spoken);
        drawWorking(art, line.text, pixels, ratio, indents[i]);
        item.append(art);
        return item;
    }));
}

// The width of the widest line at this size, as fillWorking draws it.
function widestLine(lines, pixels) {
    const indents = workingIndents(lines.map((line) => line.text), pixels);
    return Math.max(0, ...lines.map((line, i) => Math.ceil(indents[i] + workingWidth(line.text, pixels)) + 4));
}

// The size at which every line fits `width` CSS pixels, `pixels` at most.
function fittingPixels(lines, pixels, width) {
    const widest = widestLine(lines, pixels);
    return widest > width ? Math.floor(pixels * width / widest) : pixels;
}

// The window scaled as a whole to the screen: as large as lets it and the row of commands under
// it stand on the first screen, across its width or down its height, whichever binds; never
// smaller than the desktop's. In steps of 1/120, so that the figure is a whole number of CSS
// pixels.
let windowScale = 1;
function fitWindow() {
    const root = document.documentElement;
    const body = getComputedStyle(document.body);
    const gap = parseFloat(body.rowGap) || 0;
    const top = parseFloat(body.paddingTop) || 0;
    const sides = (parseFloat(body.paddingLeft) || 0) + (parseFloat(body.paddingRight) || 0);
    // The window's own size, as the style sheet lays it out (a transform leaves it as it is).
    const windowSize = { width: view.window.offsetWidth, height: view.window.offsetHeight };
    if (!(windowSize.width > 0 && windowSize.height > 0))
        return false; // not laid out: nothing to fit
    let scale = windowScale;
    // The commands' row wraps by the window's width: measured at the scale tried, then tried again.
    for (let i = 0; i < 4; ++i) {
        root.style.setProperty('--window-scale', String(scale));
        const row = view.commands.getBoundingClientRect().height;
        const across = (root.clientWidth - sides) / windowSize.width;
        const down = (window.innerHeight - top - gap - row) / windowSize.height;
        const fitting = Math.max(1, Math.floor(Math.min(across, down) * figurePixels) / figurePixels);
        if (fitting === scale)
            break;
        scale = fitting;
    }
    root.style.setProperty('--window-scale', String(scale));
    // The banner and the credit strip from the source that has the pixels they cover. The
    // sources' media queries choose by the pixel ratio alone, for the first frame; from here on
    // the page chooses by the ratio and the scale together.
    const covered = scale * (window.devicePixelRatio || 1);
    for (const { image, sources } of pictures()) {
        const [, url] = sources.find(([density]) => density >= covered - 1e-6) ?? sources[sources.length - 1];
        for (const source of image.parentElement.querySelectorAll('source'))
            source.media = 'not all';
        if (image.getAttribute('src') !== url)
            image.src = url;
    }
    const changed = scale !== windowScale;
    windowScale = scale;
    return changed;
}

// The window's pictures with their sources by pixel ratio (1x the image's own, 2x and 3x its
// picture's), read once from the page.
let windowPictures = null;
function pictures() {
    windowPictures ??= [byId('Image2'), byId('Image1')].map((image) => {
        const sources = [[1, image.getAttribute('src')]];
        for (const source of image.parentElement.querySelectorAll('source')) {
            const [url, density] = source.getAttribute('srcset').trim().split(/\s+/);
            sources.push([Number.parseFloat(density), url]);
        }
        return { image, sources: sources.sort(([a], [b]) => a - b) };
    });
    return windowPictures;
}

// The spoken form of an answer: "χ=5√2" is read "χ＝5ルート2".
const spokenAnswer = (answer) => '答え ' + answer.replace('√', 'ルート');

class Drill {
    constructor(core) {
        this.core = core;
        this.ratio = window.devicePixelRatio || 1;
        this.surface = new FigureSurface(view.figure, { ratio: this.ratio });
        this.png = null;
        this.saveUrl = null;
        const seed = new Uint32Array(2);
        crypto.getRandomValues(seed);
        core._drill_seed(seed[0], seed[1]);
    }

    text(pointer) { return this.core.UTF8ToString(pointer); }
    answer() { return this.text(this.core._drill_answer()); }
    spoken() { return this.text(this.core._drill_spoken()); }
    problem() { return JSON.parse(this.text(this.core._drill_problem())); }
    working() { return JSON.parse(this.text(this.core._drill_working())); }

    // Draws the current figure on a surface; the same problem always draws the same figure.
    drawOn(surface) {
        this.core.surface = surface;
        try {
            this.core._drill_draw();
        } finally {
            this.core.surface = this.surface;
        }
    }

    newProblem() {
        this.core._drill_new_problem();
        this.changed();
        if (big.isOpen())
            big.show(false);
    }

    // The window shows the core's current problem, new or shown again.
    changed() {
        this.png = null;
        // What was said of the last copy, and its download, belong to the last figure.
        view.copyStatus.textContent = '';
        view.saveImage.hidden = true;
        this.showWorking(false);
        this.show();
    }

    // What the page shows of the current problem; a change of screen draws it again, never
    // a new one.
    show() {
        this.ratio = window.devicePixelRatio || 1;
        // The window is scaled as a whole: its figure and answer are drawn at the pixels it
        // covers on the screen, their lines smooth and their labels set at that size.
        this.surface.smooth = windowScale > 1;
        this.surface.setRatio(this.ratio * windowScale);
        this.drawOn(this.surface);
        const answer = this.answer();
        drawAnswer(view.answerArt, answer, answerPixels(), this.ratio * windowScale, answerRoom.width, answerRoom.height);
        view.answerText.textContent = spokenAnswer(answer);
        view.spoken.textContent = this.spoken();
        // The working is set when it is shown: a new problem hides it.
        if (!view.working.hidden)
            this.drawWorking();
    }

    // The working's lines, sized to the page's width.
    drawWorking() {
        const { lines } = this.working();
        const room = workingRoom(document.documentElement.clientWidth);
        fillWorking(view.working, lines, fittingPixels(lines, workingPixels, room), this.ratio);
    }

    // 「解き方」: the working under the window, shown or hidden.
    showWorking(shown) {
        if (shown)
            this.drawWorking();
        view.working.hidden = !shown;
        view.workingButton.setAttribute('aria-expanded', String(shown));
        if (shown)
            view.working.scrollIntoView({ block: 'nearest' });
    }

    // The figure as the clipboard takes it: 120 x 120 pixels, marked 96 dpi.
    figurePng() {
        if (!this.png) {
            const canvas = document.createElement('canvas');
            this.drawOn(new FigureSurface(canvas, { ratio: 1 }));
            // One chain, so that a failure at any step rejects the PNG and nothing else.
            this.png = new Promise((resolve) => canvas.toBlob(resolve, 'image/png')).then(async (blob) => {
                if (!blob)
                    throw new Error('no PNG');
                const marked = withResolution(new Uint8Array(await blob.arrayBuffer()));
                return new Blob([marked], { type: 'image/png' });
            });
        }
        return this.png;
    }

    // Why the title cannot head the sheet these options make; '' when it can.
    titleRefusal(title, { answers, key, versions, seed }) {
        const tooLong = tooLongForCore({ title });
        if (tooLong !== null)
            return tooLong;
        if (tooLongForCore({ keyForm: key, sheetSeed: seed }) !== null)
            return ''; // what is wrong is not the title
        this.core.measure = sheetMeasure;
        return this.text(this.core.ccall('drill_title_refusal', 'number',
            ['string', 'number', 'string', 'number', 'string'], [title, answers ? 1 : 0, key, versions, seed]));
    }

    // A number for a new sheet of so many versions, short enough to be read off it and typed.
    newSheetSeed(versions) {
        return this.text(this.core._drill_new_sheet_seed(versions));
    }

    // The sheet's pages as the core lays them out, or {refusal}; figures' labels are measured
    // as the sheet draws them.
    layOutSheet(choices) {
        const seed = choices.seed ?? this.newSheetSeed(choices.versions);
        const tooLong = tooLongForCore({ title: choices.title, sheetSeed: seed, keyForm: choices.key,
            sheetKinds: choices.kinds.join(',') });
        if (tooLong !== null)
            return { refusal: tooLong };
        this.core.measure = sheetMeasure;
        this.core.surface = sheetFigureMeasure;
        try {
            const laid = JSON.parse(this.text(this.core.ccall('drill_sheet', 'number',
                ['number', 'string', 'string', 'number', 'string', 'string', 'number', 'number'],
                [choices.count, seed, choices.title, choices.answers ? 1 : 0, choices.key,
                    choices.kinds.join(','), choices.perPage, choices.versions])));
            if (laid.refusal)
                return laid;
            const pages = Array.from({ length: laid.pageCount },
                (_, i) => JSON.parse(this.text(this.core._drill_sheet_page(i))));
            return { seed: laid.seed, pages, choices: { ...choices, seed } };
        } finally {
            this.core.surface = this.surface;
        }
    }

    // Never rejects: what goes wrong is said in the status line.
    async copyFigure() {
        view.saveImage.hidden = true;
        let png;
        try {
            png = this.figurePng();
        } catch {
            this.pictureFailed(null);
            return;
        }
        if (!navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem !== 'function') {
            await this.offerSave(png);
            return;
        }
        try {
            // The item takes the promise, so that the browser sees the copy inside the press.
            await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
            if (png === this.png)
                view.copyStatus.textContent = messages.copied;
        } catch {
            await this.offerSave(png);
        }
    }

    // Offers the PNG as a download; never rejects.
    async offerSave(png) {
        view.copyStatus.textContent = messages.copyRefused;
        try {
            const blob = await png;
            if (png !== this.png)
                return; // a new problem came meanwhile
            const url = URL.createObjectURL(blob);
            if (this.saveUrl)
                URL.revokeObjectURL(this.saveUrl);
            this.saveUrl = url;
            view.saveImage.href = url;
            view.saveImage.hidden = false;
        } catch {
            this.pictureFailed(png);
        }
    }

    // The figure's PNG could not be made: said, unless a new problem came meanwhile.
    pictureFailed(png) {
        if (png !== null && png !== this.png)
            return;
        this.png = null; // the next press tries again
        view.saveImage.hidden = true;
        view.copyStatus.textContent = messages.noPicture;
    }
}

// 「プリントを作成」: the options, then the pages, printed through the browser.
const sheets = {
    shown: null, // the sheet on display: its choices and pages

    ask() {
        if (view.sheetDialog.open || typeof view.sheetDialog.showModal !== 'function')
            return;
        // The number stays from one opening to the next, so that the same options make the same
        // sheet again; 「別の問題にする」 draws another.
        if (view.sheetSeed.value.trim() === '')
            this.drawSeed();
        view.sheetDialogError.hidden = true;
        hold(view.sheetDialog);
        view.sheetDialog.showModal();
    },
    // Closes the options; Escape closes them too (see wire).
    closeDialog(returnValue) {
        if (view.sheetDialog.open)
            view.sheetDialog.close(returnValue);
        release(view.sheetDialog, view.sheetButton);
    },
    // Lays out and shows the sheet; a message, if any, goes above its pages.
    show(choices, message = '') {
        let laid = session.layOutSheet(choices);
        const { title } = sheetDefaults();
        if (laid.refusal && choices.title !== title) {
            message = [message, messages.badTitle(laid.refusal)].filter(Boolean).join(' ');
            laid = session.layOutSheet({ ...choices, title });
        }
        if (laid.refusal) {
            message = laid.refusal;
            laid.pages = [];
        }
        this.display(laid, message);
    },
    drawSeed() {
        const versions = view.sheetVersions.value.trim();
        view.sheetSeed.value = session.newSheetSeed(isVersionCount(versions) ? Number(versions) : 1);
    },
    // The options show the sheet on display, for the next opening.
    showOptions(choices) {
        view.sheetCount.value = String(choices.count);
        view.sheetTitle.value = this.acceptedTitle = choices.title;
        view.sheetTitleRefused.textContent = '';
        for (const box of view.sheetKinds)
            box.checked = choices.kinds.includes(box.value);
        this.keepOneKind();
        view.sheetPerPage.value = String(choices.perPage);
        view.sheetVersions.value = String(choices.versions);
        view.sheetAnswers.checked = choices.answers;
        this.keepKeyOptions();
        view.sheetKey.value = choices.key;
        view.sheetKeyPlace.value = choices.keys;
        view.sheetSeed.value = choices.seed;
    },
    // With the keys printed on their own, the view shows the students' pages or the keys, and
    // the browser prints what it shows.
    showPart(keys) {
        const pages = this.shown.pages.map((page, i) => [page, this.shown.svgs[i]]);
        view.sheetPages.replaceChildren(...pages.filter(([page]) => !this.shown.apart || page.key === keys)
            .map(([, svg]) => svg));
        view.showProblems.setAttribute('aria-pressed', String(!keys));
        view.showKeys.setAttribute('aria-pressed', String(keys));
    },
    display(laid, message) {
        // A link followed while the options or the big view are open comes over them.
        this.closeDialog('cancel');
        big.close();
        this.shown = laid;
        laid.svgs = laid.pages.map(svgPage);
        laid.apart = laid.pages.length > 0 && laid.choices.keys === 'apart' && laid.pages.some((p) => p.key);
        view.sheetPart.hidden = !laid.apart;
        this.showPart(false);
        if (laid.pages.length > 0)
            this.showOptions(laid.choices);
        view.sheetMessage.textContent = message;
        view.sheetMessage.hidden = message === '';
        if (laid.pages.length > 0)
            view.sheetLink.href = sheetLink(laid.choices);
        hold(view.sheetView);
        view.sheetView.hidden = false;
        document.documentElement.classList.add('sheetOpen');
        view.printSheet.focus();
    },
    fromLink(hash) {
        const { choices, wrong, refused } = readSheetLink(hash);
        if (refused) {
            showFault(refusedLink);
            return;
        }
        // A number the link gets wrong is replaced by a new one, and the message names it.
        const newSeed = wrong.includes('番号') ? session.newSheetSeed(choices.versions) : null;
        if (newSeed !== null)
            choices.seed = newSeed;
        this.show(choices, wrong.length > 0 ? linkMessage(wrong, newSeed, messages.sheetMade) : '');
    },
    // The options as given; what they get wrong is said in the dialog, which stays open.
    fromDialog(event) {
        event.preventDefault();
        const refuse = (why) => {
            view.sheetDialogError.textContent = why;
            view.sheetDialogError.hidden = false;
        };
        const count = view.sheetCount.value.trim();
        if (!isProblemCount(count)) {
            refuse(messages.badCount());
            return;
        }
        const versions = view.sheetVersions.value.trim();
        if (!isVersionCount(versions)) {
            refuse(messages.badVersions());
            return;
        }
        const laid = session.layOutSheet({
            count: Number(count), title: view.sheetTitle.value, answers: view.sheetAnswers.checked,
            key: view.sheetKey.value,
            kinds: view.sheetKinds.filter((box) => box.checked).map((box) => box.value),
            perPage: Number(view.sheetPerPage.value), versions: Number(versions),
            keys: view.sheetKeyPlace.value,
            // Digits typed in full width are digits.
            seed: view.sheetSeed.value.normalize('NFKC').trim(),
        });
        if (laid.refusal) {
            refuse(`${laid.refusal}。`);
            return;
        }
        this.closeDialog('make');
        this.display(laid, '');
        // The address names the sheet now shown, so that it can be opened again or passed on.
        history.replaceState(null, '', sheetLink(laid.choices));
    },
    // The last kind left on stays on: a sheet needs at least one.
    keepOneKind() {
        const on = view.sheetKinds.filter((box) => box.checked);
        for (const box of view.sheetKinds)
            box.disabled = on.length === 1 && box.checked;
    },
    acceptedTitle: '',
    // The title grows only as long as it fits the page: an addition that would not fit is
    // refused whole, never cut short, and the field says why. An input method's text is
    // judged when it is committed.
    guardTitle(event) {
        if (event?.isComposing)
            return;
        const field = view.sheetTitle;
        const versions = view.sheetVersions.value.trim();
        const why = session.titleRefusal(field.value, {
            answers: view.sheetAnswers.checked, key: view.sheetKey.value,
            versions: isVersionCount(versions) ? Number(versions) : 1,
            seed: view.sheetSeed.value.normalize('NFKC').trim(),
        });
        // What shortens the title is taken, even while it is still too long (the options may have
        // changed the room it has); only an addition is refused.
        if (why === '' || field.value.length < this.acceptedTitle.length) {
            this.acceptedTitle = field.value;
            view.sheetTitleRefused.textContent = why === '' ? '' : `${why}。`;
            return;
        }
        const caret = Math.max(0, field.selectionEnd - (field.value.length - this.acceptedTitle.length));
        field.value = this.acceptedTitle;
        field.setSelectionRange(caret, caret);
        view.sheetTitleRefused.textContent = `${why}。`;
    },
    // The key's form and place are asked only of a sheet with a key.
    keepKeyOptions() {
        view.sheetKey.disabled = view.sheetKeyPlace.disabled = !view.sheetAnswers.checked;
    },
    close() {
        if (view.sheetView.hidden)
            return;
        view.sheetView.hidden = true;
        document.documentElement.classList.remove('sheetOpen');
        if (location.hash)
            history.replaceState(null, '', location.pathname + location.search);
        release(view.sheetView, view.sheetButton);
    },
};

let session = null;
const big = createBigView(view, {
    session: () => session, changed: () => session.changed(),
    fillWorking, fittingPixels, spokenAnswer,
});

function selectionIsEmpty() {
    const selection = window.getSelection();
    return !selection || selection.isCollapsed;
}

function wire() {
    view.newButton.addEventListener('click', () => session.newProblem());
    view.copyButton.addEventListener('click', () => session.copyFigure());
    view.bigButton.addEventListener('click', () => big.open());
    view.workingButton.addEventListener('click', () => session.showWorking(view.working.hidden));
    view.sheetButton.addEventListener('click', () => sheets.ask());
    view.sheetDialog.querySelector('form').addEventListener('submit', (event) => sheets.fromDialog(event));
    view.sheetCancel.addEventListener('click', () => sheets.closeDialog('cancel'));
    for (const box of view.sheetKinds)
        box.addEventListener('change', () => sheets.keepOneKind());
    view.sheetAnswers.addEventListener('change', () => sheets.keepKeyOptions());
    view.sheetTitle.addEventListener('input', (event) => sheets.guardTitle(event));
    view.sheetTitle.addEventListener('compositionend', () => sheets.guardTitle());
    view.sheetTitle.addEventListener('keydown', (event) => {
        // An input method's own Enter ends its composition and makes nothing.
        if (event.key === 'Enter' && !event.shiftKey && !event.isComposing && event.keyCode !== 229) {
            event.preventDefault();
            view.sheetDialog.querySelector('form').requestSubmit();
        }
    });
    view.sheetNewSeed.addEventListener('click', () => sheets.drawSeed());
    view.showProblems.addEventListener('click', () => sheets.showPart(false));
    view.showKeys.addEventListener('click', () => sheets.showPart(true));
    view.sheetDialog.addEventListener('close', () => sheets.closeDialog());
    view.printSheet.addEventListener('click', () => window.print());
    view.closeSheet.addEventListener('click', () => sheets.close());
    window.addEventListener('hashchange', () => {
        if (location.hash.startsWith('#sheet='))
            sheets.fromLink(location.hash);
    });
    // Enter presses a focused command as Space does; Ctrl+N and Ctrl+C work wherever the
    // focus is, as on the desktop (Ctrl+C copies text instead while some is selected), but not
    // while a view or the options are open over the window.
    document.addEventListener('keydown', (event) => {
        if (big.isOpen()) {
            big.key(event);
            return;
        }
        if (view.sheetDialog.open)
            return; // Escape closes it
        if (!view.sheetView.hidden) {
            if (event.key === 'Escape')
                sheets.close();
            return; // Ctrl+P prints the pages
        }
        if (isHeld())
            return;
        const command = event.ctrlKey || event.metaKey;
        if (command && !event.altKey && (event.key === 'p' || event.key === 'P')) {
            event.preventDefault();
            sheets.ask();
            return;
        }
        if (command && !event.altKey && (event.key === 'n' || event.key === 'N')) {
            event.preventDefault();
            session.newProblem();
        } else if (command && !event.altKey && (event.key === 'c' || event.key === 'C')
            && selectionIsEmpty()) {
            event.preventDefault();
            session.copyFigure();
        }
    });
    big.wire();
    // A rotation, a resize or a move to another screen fits the window again and draws the same
    // problem again.
    let ratio = window.devicePixelRatio;
    window.addEventListener('resize', () => {
        if (fitWindow() || window.devicePixelRatio !== ratio) {
            ratio = window.devicePixelRatio;
            session.show();
        } else if (!view.working.hidden) {
            session.drawWorking();
        }
        if (big.isOpen())
            big.show(big.revealed);
    });
}

// The faces, the text sizes and the options' limits and defaults as the core states them.
function applyFacts() {
    const { sheet, textPixels } = facts();
    const style = document.documentElement.style;
    style.setProperty('--face', figureFamily());
    style.setProperty('--instruction-pixels', `${textPixels.instruction}px`);
    style.setProperty('--command-pixels', `${textPixels.figure}px`);
    view.sheetCount.setAttribute('min', sheet.fewestProblems);
    view.sheetCount.setAttribute('max', sheet.mostProblems);
    view.sheetCount.setAttribute('value', sheet.defaultProblems);
    view.sheetTitle.defaultValue = sheets.acceptedTitle = sheet.defaultTitle;
    view.sheetPerPage.replaceChildren(...sheet.perPageChoices.map((n) => {
        const option = document.createElement('option');
        option.value = String(n);
        option.textContent = `${n} 問`;
        option.defaultSelected = n === sheet.defaultPerPage;
        return option;
    }));
    view.sheetVersions.setAttribute('min', sheet.fewestVersions);
    view.sheetVersions.setAttribute('max', sheet.mostVersions);
    view.sheetVersions.setAttribute('value', sheet.fewestVersions);
}

// The window is laid out from the facts the page was built with, and painted, while the core
// compiles; the figure and its answer come once it has started.
async function start() {
    try {
        takeFacts(bakedFacts());
        applyFacts();
        // The window at the screen's size before the core comes, so that nothing moves when it does.
        fitWindow();
        const starting = startCore();
        // While the core compiles, off the main thread: the faces the figure and its answer are
        // drawn in, loaded for the canvas on a figure and an answer drawn where no one sees them.
        new FigureSurface(document.createElement('canvas')).ink('χ0123456789');
        drawAnswer(document.createElement('canvas'), 'χ=0123456789√', answerPixels(), window.devicePixelRatio || 1);
        const core = await starting;
        // The same build's core: its facts are the page's, or the page is not its own.
        if (JSON.stringify(JSON.parse(core.UTF8ToString(core._drill_facts()))) !== JSON.stringify(facts()))
            throw new Error('the core states other facts than the page was built with');
        session = new Drill(core);
    } catch {
        showFault(messages.noCore);
        view.newButton.disabled = view.copyButton.disabled = view.bigButton.disabled = true;
        return;
    }
    wire();
    fitWindow();
    session.newProblem();
    performance.mark('first-figure');
    view.newButton.focus();
    if (location.hash.startsWith('#sheet='))
        sheets.fromLink(location.hash);
    startPractice(session.core);
    document.documentElement.dataset.ready = '1';
}

let againCanvas = null;

// For checks from outside (the browser tests): the current problem and the figure drawn in
// layers, the lines alone and each item alone.
window.drill = {
    problem: () => session.problem(),
    answer: () => session.answer(),
    spoken: () => session.spoken(),
    newProblem: () => session.newProblem(),
    // Shows the problem that these draws make (see drill_choose_problem).
    choose: (legA, legB, kind, unit = 1, special = 1) => {
        session.core._drill_choose_problem(legA, legB, kind, unit, special);
        session.png = null;
        session.showWorking(false);
        session.show();
    },
    // The working of the current problem, as the core gives it.
    working: () => session.working(),
    // The calls the current figure makes on its surface, in order.
    calls: () => {
        const calls = [];
        session.drawOn({
            cls: () => calls.push(['cls']),
            line: (...at) => calls.push(['line', ...at]),
            print: (text, x, y) => calls.push(['print', text, x, y]),
            ink: (text) => session.surface.ink(text),
        });
        return calls;
    },
    // A figure surface on any canvas (or an object with getContext and size), for benchmarks.
    surface: (canvas, options) => new FigureSurface(canvas, options),
    drawOn: (surface) => session.drawOn(surface),
    // A new problem for the core alone: nothing on the page changes.
    generate: () => session.core._drill_new_problem(),
    // The sheet on display: its choices, its problems in order and its message.
    sheet: () => sheets.shown && {
        choices: sheets.shown.choices,
        problems: sheets.shown.pages.filter((p) => !p.key).flatMap((p) => p.figures.map((f) => f.problem)),
        // Each page in order: its version (from 0), whether it is a key, its number.
        pages: sheets.shown.pages.map(({ version, key, number, of }) => ({ version, key, number, of })),
        // The pages on display, which the browser prints: their indexes in pages.
        shownPages: [...view.sheetPages.children].map((svg) => sheets.shown.svgs.indexOf(svg)),
        message: view.sheetMessage.textContent,
    },
    ink: (text) => new FigureSurface(document.createElement('canvas')).ink(text),
    // Draws in this face alone from now on (CSS font-family), the current figure again.
    useFace: (family) => {
        useFigureFamily(family);
        session.png = null;
        session.show();
    },
    figureLayers: (ratio = window.devicePixelRatio || 1) => {
        const layer = (only) => {
            const canvas = document.createElement('canvas');
            session.drawOn(new FigureSurface(canvas, { ratio, only }));
            return canvas;
        };
        return { lines: layer('lines'), items: [0, 1, 2].map(layer), whole: layer(null) };
    },
    // The figure drawn again as the window shows it now, on a canvas of its own (the same one
    // each time: a check over every figure asks for thousands).
    figureAgain: () => {
        againCanvas ??= document.createElement('canvas');
        const canvas = againCanvas;
        session.drawOn(new FigureSurface(canvas, { ratio: session.surface.ratio, smooth: session.surface.smooth }));
        return canvas;
    },
    // The scale the window is shown at.
    windowScale: () => windowScale,
    // The big view's figure drawn again in layers: the lines alone and each item alone.
    bigLayers: () => big.layers(),
    figurePng: async () => new Uint8Array(await (await session.figurePng()).arrayBuffer()),
    // The kinds of problem as the core lists them; a problem of a kind made again from its
    // question and index, or drawn among some kinds (names joined by commas); null for none.
    kinds: () => JSON.parse(session.text(session.core._drill_kinds())),
    kindProblem: (name, form, index) => JSON.parse(session.text(session.core.ccall('drill_kind_problem', 'number',
        ['string', 'number', 'number'], [name, form, index]))),
    drawKind: (names) => JSON.parse(session.text(session.core.ccall('drill_kind_draw', 'number', ['string'], [names]))),
    // That problem's figure as a list of what to draw, its letters and labels placed for the
    // window's canvas ('canvas') or for a sheet's SVG ('svg').
    kindFigure: (on) => {
        session.core.surface = on === 'svg' ? sheetFigureMeasure : session.surface;
        try {
            return JSON.parse(session.text(session.core._drill_kind_figure(0)));
        } finally {
            session.core.surface = session.surface;
        }
    },
    // A list drawn on a canvas of the window's figure (ratio: device pixels per CSS pixel), and on
    // a sheet's SVG in a square of `side` units.
    paintKindFigure: (list, canvas, ratio = 1) => new FigureSurface(canvas, { ratio }).drawList(list),
    svgKindFigure: (list, parent, side = 100) => svgDrawList(parent, list, 0, 0, side),
    // The pupil's choice on that problem: "right", "wrong" or "empty".
    markChoice: (right, hypotenuse = -1) =>
        session.text(session.core._drill_kind_mark_choice(right ? 1 : 0, hypotenuse)),
};

start().catch(() => showFault(messages.noCore));

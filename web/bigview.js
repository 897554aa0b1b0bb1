// 「大きく表示」: the problem read from the back of a classroom. The figure is fitted to the
// screen (its lines and labels, not a square), its labels and the answer are set in one size,
// and a presenter's clicker, the keyboard and taps go forward, reveal, go back through the
// problems of this showing, blank the screen and choose the lesson's kinds.
import { facts } from './facts.js';
import { hold, release } from './focus.js';
import { drawLine, figureFamily, layOutLine } from './surface.js';

// The view's geometry, in shares of the screen unless said otherwise.
const layout = {
    reading: 0.065, // the digits' ink height: the labels' and the answer's size
    readingByWidth: 1 / 13, // the em at most, of the width (a narrow, tall screen)
    margin: 0.03, // of the shorter side, round the whole view
    answerPitch: 1.5, // the answer line's height, in ems: a root's bar above, a descent below
    lineWidth: 1 / 16, // the figure's lines, in ems
    fitSteps: 8, // rounds of fitting the figure to its area
    // With the working: the figure's share beside it on a wide screen, above it on a tall one.
    besideWidth: 0.5,
    aboveHeight: 0.45,
    workingTop: 64, // CSS pixels kept clear at the top for the working's button
    smallestWorking: 12,
    countShare: 0.045, // the count's em, of the height
    swipe: 40, // CSS pixels of sideways travel that make a swipe; less, still, is a tap
    noticeMilliseconds: 4000, // how long the key help, the menu and a change of kinds stay
};

// Keys by what they do. Space shows the answer, and once it is shown goes on.
const keys = {
    next: ['ArrowRight', 'PageDown', 'n', 'N'],
    reveal: ['Enter', 'ArrowDown'],
    back: ['ArrowLeft', 'PageUp', 'Backspace'],
    blank: ['b', 'B', '.'],
    count: ['h', 'H'],
    kinds: ['1', '2', '3'],
};
const allKinds = 0b111;

// The ink of the digits at an em of `pixels`, as the figure's face draws them.
function digitHeight(ctx, pixels) {
    ctx.font = `${pixels}px ${figureFamily()}`;
    const m = ctx.measureText('0123456789');
    return m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
}

// The figure on a canvas of any shape: figure units to CSS pixels at `scale`, `origin` the
// CSS pixel where unit (0, 0) falls; the labels in the view's em, measured at that size in
// figure units, so that the core keeps them clear of the lines at the size they are seen.
class FittedSurface {
    constructor(ctx, em, scale, origin, ratio) {
        this.ctx = ctx;
        this.em = em;
        this.scale = scale;
        this.origin = origin;
        this.ratio = ratio;
        this.laid = new Map();
        ctx.font = this.font();
        const m = ctx.measureText('χ');
        this.ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
        this.box = null; // what has been drawn, in figure units
    }

    font() { return `${this.em}px ${figureFamily()}`; }

    lineOf(text) {
        let line = this.laid.get(text);
        if (!line) {
            this.ctx.font = this.font();
            line = layOutLine(this.ctx, text, this.em);
            this.laid.set(text, line);
        }
        return line;
    }

    grow(left, top, right, bottom) {
        const b = this.box;
        this.box = b ? {
            left: Math.min(b.left, left), top: Math.min(b.top, top),
            right: Math.max(b.right, right), bottom: Math.max(b.bottom, bottom),
        } : { left, top, right, bottom };
    }

    at(x, y) { return [this.origin.x + x * this.scale, this.origin.y + y * this.scale]; }

    cls() { this.box = null; }

    line(x1, y1, x2, y2) {
        this.grow(Math.min(x1, x2), Math.min(y1, y2), Math.max(x1, x2), Math.max(y1, y2));
        if (!this.drawing)
            return;
        const ctx = this.ctx;
        ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
        ctx.strokeStyle = facts().colours.black;
        ctx.lineWidth = this.em * layout.lineWidth;
        ctx.lineCap = 'square';
        ctx.beginPath();
        ctx.moveTo(...this.at(x1, y1));
        ctx.lineTo(...this.at(x2, y2));
        ctx.stroke();
    }

    print(text, x, y) {
        const ink = this.ink(text);
        if (ink.right > ink.left)
            this.grow(x + ink.left, y + ink.top, x + ink.right, y + ink.bottom);
        if (!this.drawing)
            return;
        const ctx = this.ctx;
        ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
        ctx.font = this.font();
        ctx.fillStyle = facts().colours.black;
        ctx.textBaseline = 'alphabetic';
        const [px, py] = this.at(x, y);
        drawLine(ctx, this.lineOf(text), px, py + this.ascent, this.ratio);
    }

    // The item's ink in figure units, relative to its text position.
    ink(text) {
        const line = this.lineOf(text);
        if (!line.ink)
            return { left: 0, top: 0, right: 0, bottom: 0 };
        return {
            left: line.ink.left / this.scale,
            top: (line.ink.top + this.ascent) / this.scale,
            right: line.ink.right / this.scale,
            bottom: (line.ink.bottom + this.ascent) / this.scale,
        };
    }
}

// Makes the big view. `page` gives what the view shares with the window:
//   session(): the page's drill (drawOn, answer, spoken, problem, working, core),
//   changed(): the window shows the core's current problem, as after 出題,
//   fillWorking, widestLine, fittingPixels, spokenAnswer: the working and the answer in words.
export function createBigView(view, page) {
    const core = () => page.session().core;
    const text = (pointer) => core().UTF8ToString(pointer);
    const texts = (n) => JSON.parse(text(core()._drill_big_texts(n)));
    const measuring = document.createElement('canvas').getContext('2d');

    const big = {
        history: [], // this showing's problems: { problem, revealed }
        at: -1, // the one shown
        revealed: false,
        kinds: allKinds,
        countShown: true,
        touch: null,
        noticeTimer: 0,
        lines: [],
        shownLines: 0,
        workingPixels: 0,
        em: 0,
        fitted: null, // the figure as last drawn: { scale, box, region }
        fullScreen: false,

        isOpen() { return !view.stage.hidden; },

        open() {
            if (this.isOpen())
                return;
            hold(view.stage);
            view.stage.hidden = false;
            view.bigBlank.hidden = true;
            this.history = [{ problem: page.session().problem(), revealed: false }];
            this.at = 0;
            this.fillMenu();
            this.show(false);
            this.notice(true);
            view.stage.focus();
            // Where the browser will not go full screen (or keeps its keys from a full-screen
            // page), the view fills the window and works the same, by keys or by taps.
            this.fullScreen = false;
            const ask = view.stage.requestFullscreen?.bind(view.stage);
            if (ask) {
                try {
                    Promise.resolve(ask()).catch(() => this.windowed());
                } catch {
                    this.windowed();
                }
            } else {
                this.windowed();
            }
        },
        windowed() {
            view.stage.classList.add('windowed');
        },
        close() {
            if (!this.isOpen())
                return;
            view.stage.hidden = true;
            view.stage.classList.remove('windowed');
            clearTimeout(this.noticeTimer);
            const back = () => release(view.stage, view.bigButton);
            if (document.fullscreenElement)
                document.exitFullscreen().then(back, back);
            else
                back();
        },

        // The key help and the menu on opening, a change of kinds: shown for a few seconds,
        // then nothing but the problem.
        notice(withHelp) {
            view.bigHint.hidden = !withHelp;
            view.bigMenu.hidden = false;
            clearTimeout(this.noticeTimer);
            this.noticeTimer = setTimeout(() => {
                view.bigHint.hidden = true;
                view.bigMenu.hidden = true;
            }, layout.noticeMilliseconds);
        },

        fillMenu() {
            const { kinds } = texts(1);
            view.bigMenu.replaceChildren(...kinds.map((name, i) => {
                const button = document.createElement('button');
                button.type = 'button';
                button.tabIndex = -1; // the keys 1, 2, 3 are the keyboard's way
                button.textContent = name;
                button.dataset.kind = String(i);
                button.setAttribute('aria-keyshortcuts', String(i + 1));
                button.addEventListener('click', () => this.toggleKind(i));
                return button;
            }));
            this.showKinds();
        },
        showKinds() {
            for (const button of view.bigMenu.children)
                button.setAttribute('aria-pressed', String((this.kinds & (1 << Number(button.dataset.kind))) !== 0));
        },
        // Keys 1, 2, 3: a kind on or off for the problems to come; one always stays on.
        toggleKind(i) {
            const kinds = this.kinds ^ (1 << i);
            if (kinds !== 0)
                this.kinds = kinds;
            this.showKinds();
            this.notice(false);
        },

        // The problem at `at` of this showing, as it was.
        goTo(at) {
            this.at = at;
            const { problem: p, revealed } = this.history[at];
            core()._drill_set_problem(p.legA, p.legB, p.hypotenuse, p.rootCoefficient, p.rootRadicand,
                p.problemKind, p.unitLength, p.specialKind);
            page.changed();
            this.show(revealed);
        },
        // The next one of this showing if the class went back, a new one of the chosen kinds
        // after the last.
        next() {
            if (this.at + 1 < this.history.length) {
                this.goTo(this.at + 1);
                return;
            }
            core()._drill_new_problem_of(this.kinds);
            page.changed();
            this.history.push({ problem: page.session().problem(), revealed: false });
            this.at = this.history.length - 1;
            this.show(false);
        },
        back() {
            if (this.at > 0)
                this.goTo(this.at - 1);
        },
        reveal() {
            if (this.revealed)
                return;
            this.history[this.at].revealed = true;
            this.show(true);
        },
        toggleBlank() { view.bigBlank.hidden = !view.bigBlank.hidden; },

        // The regions of the screen, in CSS pixels: the figure's free area, the answer line and
        // the working's room (null without it).
        regions(width, height, withWorking) {
            const margin = Math.round(Math.min(width, height) * layout.margin);
            const answerHeight = Math.ceil(this.em * layout.answerPitch);
            const wide = width >= height;
            const inner = { left: margin, top: margin, right: width - margin, bottom: height - margin };
            if (!withWorking) {
                return {
                    figure: { ...inner, bottom: inner.bottom - answerHeight },
                    answer: { ...inner, top: inner.bottom - answerHeight },
                    working: null,
                };
            }
            if (wide) {
                const split = inner.left + Math.round((inner.right - inner.left) * layout.besideWidth);
                return {
                    figure: { ...inner, top: Math.max(inner.top, layout.workingTop), right: split, bottom: inner.bottom - answerHeight },
                    answer: { ...inner, right: split, top: inner.bottom - answerHeight },
                    working: { ...inner, top: Math.max(inner.top, layout.workingTop), left: split + margin },
                };
            }
            const figureBottom = Math.max(inner.top, layout.workingTop) + Math.round(height * layout.aboveHeight);
            return {
                figure: { ...inner, top: Math.max(inner.top, layout.workingTop), bottom: figureBottom },
                answer: { ...inner, top: figureBottom, bottom: figureBottom + answerHeight },
                working: { ...inner, top: figureBottom + answerHeight + margin },
            };
        },

        // Draws the current problem for the screen, its answer veiled or shown, and as many
        // lines of its working as were asked for (none for a new problem).
        show(revealed, shownLines = revealed ? this.shownLines : 0) {
            const session = page.session();
            this.revealed = revealed;
            this.lines = session.working().lines;
            this.shownLines = Math.min(shownLines, this.lines.length);
            const withWorking = this.shownLines > 0;
            const width = window.innerWidth, height = window.innerHeight;
            const ratio = window.devicePixelRatio || 1;
            // The size the class reads: the labels' and the answer's em.
            const byHeight = Math.ceil(layout.reading * height / (digitHeight(measuring, 100) / 100));
            this.em = Math.max(1, Math.min(byHeight, Math.floor(width * layout.readingByWidth)));
            const regions = this.regions(width, height, withWorking);
            view.bigWorkingButton.hidden = !revealed || this.lines.length === 0;
            this.drawFigure(regions.figure, ratio);
            this.drawAnswer(regions.answer, revealed, ratio);
            const said = revealed ? page.spokenAnswer(session.answer()) : session.spoken();
            if (view.bigSaid.textContent !== said)
                view.bigSaid.textContent = said;
            this.drawCount(height);
            view.bigWorking.hidden = !withWorking;
            view.bigWorking.replaceChildren();
            if (withWorking)
                this.layOutWorking(regions.working, ratio);
        },

        // The figure's lines and labels as large as its area holds them, centred in it.
        drawFigure(region, ratio) {
            const width = region.right - region.left, height = region.bottom - region.top;
            const canvas = view.bigFigure;
            Object.assign(canvas.style, {
                left: `${region.left}px`, top: `${region.top}px`, width: `${width}px`, height: `${height}px`,
            });
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            const ctx = canvas.getContext('2d');
            // Fitting: the labels' size in figure units depends on the scale, and where the core
            // puts them on their size; a few rounds settle both, the last never past the area.
            let scale = Math.min(width, height) / 100, surface = null;
            for (let round = 0; round < layout.fitSteps; ++round) {
                surface = new FittedSurface(ctx, this.em, scale, { x: 0, y: 0 }, ratio);
                page.session().drawOn(surface);
                const box = surface.box;
                if (!box)
                    break;
                const fits = Math.min(width / (box.right - box.left), height / (box.bottom - box.top));
                const last = round === layout.fitSteps - 1;
                if (Math.abs(fits - scale) < scale * 1e-3 || (last && fits >= scale))
                    break;
                scale = last ? fits * 0.995 : fits;
            }
            const box = surface?.box;
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.fillStyle = '#fff';
            ctx.fillRect(0, 0, canvas.width, canvas.height);
            if (!box) {
                this.fitted = null;
                return;
            }
            const origin = {
                x: (width - (box.right - box.left) * scale) / 2 - box.left * scale,
                y: (height - (box.bottom - box.top) * scale) / 2 - box.top * scale,
            };
            const drawn = new FittedSurface(ctx, this.em, scale, origin, ratio);
            drawn.drawing = true;
            page.session().drawOn(drawn);
            this.fitted = {
                scale,
                region: { ...region },
                box: {
                    left: region.left + origin.x + box.left * scale, top: region.top + origin.y + box.top * scale,
                    right: region.left + origin.x + box.right * scale, bottom: region.top + origin.y + box.bottom * scale,
                },
            };
        },

        // 「χ＝？」 before the answer and 「χ＝4」 after: the same 「χ＝」 in the same place, set
        // where the whole answer stands centred.
        drawAnswer(region, revealed, ratio) {
            const { equals, veiled, value } = texts(this.at + 1);
            const width = region.right - region.left, height = region.bottom - region.top;
            const canvas = view.bigAnswerArt;
            Object.assign(canvas.style, {
                left: `${region.left}px`, top: `${region.top}px`, width: `${width}px`, height: `${height}px`,
            });
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            const ctx = canvas.getContext('2d');
            ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
            ctx.clearRect(0, 0, width, height);
            ctx.font = `${this.em}px ${figureFamily()}`;
            ctx.fillStyle = facts().colours.black;
            ctx.textBaseline = 'alphabetic';
            const head = layOutLine(ctx, equals, this.em);
            const answer = layOutLine(ctx, value, this.em);
            const after = layOutLine(ctx, revealed ? value : veiled, this.em);
            const whole = head.advance + (answer.ink ? answer.ink.right : answer.advance);
            const x = (width - whole) / 2;
            const m = ctx.measureText(equals);
            const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
            const descent = m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent;
            const y = (height - ascent - descent) / 2 + ascent;
            drawLine(ctx, head, x, y, ratio);
            drawLine(ctx, after, x + head.advance, y, ratio);
        },

        // 「3 問目」 in grey in the corner, unless hidden with H.
        drawCount(height) {
            view.bigCount.hidden = !this.countShown;
            view.bigCount.textContent = texts(this.at + 1).count;
            view.bigCount.style.fontSize = `${Math.round(height * layout.countShare)}px`;
            view.bigCount.style.color = facts().colours.grey;
        },

        // The working in its room at the reading size, smaller where the room would not hold
        // it; its room is kept for every line, so that a line that comes moves nothing.
        layOutWorking(region, ratio) {
            const width = region.right - region.left, height = region.bottom - region.top;
            const byHeight = Math.floor(height / (this.lines.length * 1.45));
            const pixels = Math.max(layout.smallestWorking,
                Math.min(page.fittingPixels(this.lines, this.em, width), byHeight));
            this.workingPixels = pixels;
            Object.assign(view.bigWorking.style, { left: `${region.left}px`, top: `${region.top}px` });
            const shown = document.createElement('ol');
            page.fillWorking(shown, this.lines.slice(0, this.shownLines), pixels, ratio);
            view.bigWorking.replaceChildren(...shown.children);
        },
        // W: one more line of the working; Shift+W: all of it. Only once the answer is shown.
        showWorking(all) {
            if (!this.revealed || this.shownLines >= this.lines.length)
                return;
            if (this.shownLines > 0 && !all) {
                // Laid out with the lines above it: the first one sets where "＝" stands.
                const next = document.createElement('ol');
                page.fillWorking(next, this.lines.slice(0, this.shownLines + 1), this.workingPixels,
                    window.devicePixelRatio || 1);
                view.bigWorking.append(next.lastElementChild);
                ++this.shownLines;
                return;
            }
            this.show(true, all ? this.lines.length : this.shownLines + 1);
        },

        // The view's own keys; the page's shortcuts (Ctrl+N and the rest) do not act under it.
        key(event) {
            if (event.ctrlKey || event.metaKey || event.altKey)
                return;
            const k = event.key;
            if (k === 'Escape') {
                this.close();
            } else if (!view.bigBlank.hidden) {
                // Blanked, every key of the view brings the problem back, and does no more.
                if (k !== 'Shift')
                    this.toggleBlank();
            } else if (keys.blank.includes(k)) {
                this.toggleBlank();
            } else if (k === ' ' || keys.reveal.includes(k)) {
                if (event.target === view.bigWorkingButton)
                    return; // the button's own press
                if (k === ' ' && this.revealed)
                    this.next();
                else
                    this.reveal();
            } else if (keys.next.includes(k)) {
                this.next();
            } else if (keys.back.includes(k)) {
                this.back();
            } else if (k === 'w' || k === 'W') {
                this.showWorking(event.shiftKey);
            } else if (keys.count.includes(k)) {
                this.countShown = !this.countShown;
                view.bigCount.hidden = !this.countShown;
            } else if (keys.kinds.includes(k)) {
                this.toggleKind(keys.kinds.indexOf(k));
            } else {
                return;
            }
            event.preventDefault();
        },

        // A tap or a click shows the answer, the next one goes on; a swipe to the right goes
        // back, to the left on. The menu's and the working's buttons are their own.
        pointerDown(event) {
            const own = event.target === view.bigWorkingButton || view.bigMenu.contains(event.target);
            this.touch = own ? null : { x: event.clientX, y: event.clientY };
        },
        pointerUp(event) {
            if (!this.touch)
                return;
            const dx = event.clientX - this.touch.x, dy = event.clientY - this.touch.y;
            this.touch = null;
            if (!view.bigBlank.hidden) {
                this.toggleBlank();
            } else if (Math.abs(dx) >= layout.swipe && Math.abs(dx) > Math.abs(dy)) {
                if (dx > 0)
                    this.back();
                else
                    this.next();
            } else if (Math.hypot(dx, dy) < layout.swipe) {
                if (this.revealed)
                    this.next();
                else
                    this.reveal();
            }
        },
        // A mouse that moves brings the menu back for a while.
        pointerMove(event) {
            if (event.pointerType === 'mouse' && view.bigMenu.hidden && !this.touch && (event.movementX || event.movementY))
                this.notice(false);
        },

        wire() {
            view.stage.addEventListener('pointerdown', (event) => this.pointerDown(event));
            view.stage.addEventListener('pointerup', (event) => this.pointerUp(event));
            view.stage.addEventListener('pointermove', (event) => this.pointerMove(event));
            view.stage.addEventListener('pointercancel', () => { this.touch = null; });
            view.bigWorkingButton.addEventListener('click', () => this.showWorking(false));
            // Leaving full screen (the browser's own Esc or close button) leaves the view.
            document.addEventListener('fullscreenchange', () => {
                if (document.fullscreenElement === view.stage) {
                    this.fullScreen = true;
                } else if (this.fullScreen) {
                    this.fullScreen = false;
                    this.close();
                }
            });
        },
    };
    return big;
}

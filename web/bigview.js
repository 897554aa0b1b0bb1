// 「大きく表示」: the problem read from the back of a classroom. The figure is fitted to the
// screen (its lines and labels, not a square), its labels and the answer are set in one size,
// and a presenter's clicker, the keyboard and taps go forward, reveal, go back through the
// problems of this showing, blank the screen and choose the lesson's kinds.
import { facts } from './facts.js';
import { hold, release } from './focus.js';
import { drawLine, figureFamily, layOutLine, workingPitch } from './surface.js';

// The view's own geometry; the figure's fitting, the reading size, the line width and the
// count's size are the core's (drill_big_layout, drill_big_sizes).
const layout = {
    readingByWidth: 1 / 13, // the em at most, of the width (a narrow, tall screen)
    answerPitch: 1.5, // the answer line's height, in ems: a root's bar above, a descent below
    // With the working: the figure's share beside it on a wide screen, above it on a tall one.
    besideWidth: 0.5,
    aboveHeight: 0.5,
    buttonRoom: 64, // CSS pixels kept clear at the bottom for the working's button
    smallestWorking: 12,
    swipe: 40, // CSS pixels of sideways travel that make a swipe; less, still, is a tap
    noticeMilliseconds: 4000, // how long the key help, the menu and a change of kinds stay
    clearance: 6, // CSS pixels kept between the menu or the key help and the figure or the answer
};

// The key help on a touch screen, which has no keys: its taps and swipes alone.
const touchHint = 'タップで答え、もう一度タップで次へ　右へスワイプでもどる';

const unite = (a, b) => (a && b ? {
    left: Math.min(a.left, b.left), top: Math.min(a.top, b.top),
    right: Math.max(a.right, b.right), bottom: Math.max(a.bottom, b.bottom),
} : a ?? b);
const meet = (a, b, gap) => a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;

// Keys by what they do. A step forward, as a presenter's clicker sends it, shows the answer, and
// once it is shown goes on; a step back hides a shown answer, and once it is hidden goes back.
const keys = {
    forward: [' ', 'ArrowRight', 'PageDown', 'n', 'N'],
    reveal: ['Enter', 'ArrowDown'],
    back: ['ArrowLeft', 'PageUp', 'Backspace'],
    blank: ['b', 'B', '.'],
    count: ['h', 'H'],
    kinds: ['1', '2', '3'],
};
const allKinds = 0b111;

// The labels' ink at the view's type, in CSS pixels from an item's top-left corner, for the
// core's fitting (Module.bigMeasure).
class LabelMeasure {
    constructor(ctx, em) {
        this.ctx = ctx;
        this.em = em;
        this.laid = new Map();
        ctx.font = this.font();
        const m = ctx.measureText('χ');
        this.ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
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

    ink(text) {
        const ink = this.lineOf(text).ink;
        return ink ? { left: ink.left, top: ink.top + this.ascent, right: ink.right, bottom: ink.bottom + this.ascent }
            : { left: 0, top: 0, right: 0, bottom: 0 };
    }
}

// The figure as the core fitted it, on a canvas of any shape: CSS pixel = origin + unitPixels *
// figure unit, the labels at the view's type. `only`: 'lines' to draw the lines alone, or the
// index of the one item to draw.
class FittedSurface {
    constructor(canvas, measure, fit, ratio, only = null) {
        this.canvas = canvas;
        this.ctx = canvas.getContext('2d');
        this.measure = measure;
        this.fit = fit;
        this.ratio = ratio;
        this.only = only;
        this.items = 0;
        this.inked = null; // the box of what it drew, in CSS pixels of the canvas
    }

    at(x, y) { return [this.fit.originX + x * this.fit.unitPixels, this.fit.originY + y * this.fit.unitPixels]; }

    cls() {
        const ctx = this.ctx;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
        this.items = 0;
    }

    line(x1, y1, x2, y2) {
        if (this.only !== null && this.only !== 'lines')
            return;
        const ctx = this.ctx;
        ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
        ctx.strokeStyle = facts().colours.black;
        ctx.lineWidth = this.fit.linePixels;
        ctx.lineCap = 'square';
        ctx.beginPath();
        ctx.moveTo(...this.at(x1, y1));
        ctx.lineTo(...this.at(x2, y2));
        ctx.stroke();
        const [ax, ay] = this.at(x1, y1), [bx, by] = this.at(x2, y2), half = this.fit.linePixels;
        this.inked = unite(this.inked, {
            left: Math.min(ax, bx) - half, right: Math.max(ax, bx) + half,
            top: Math.min(ay, by) - half, bottom: Math.max(ay, by) + half,
        });
    }

    print(text, x, y) {
        const index = this.items++;
        if (this.only !== null && this.only !== index)
            return;
        const ctx = this.ctx;
        ctx.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
        ctx.font = this.measure.font();
        ctx.fillStyle = facts().colours.black;
        ctx.textBaseline = 'alphabetic';
        const [px, py] = this.at(x, y);
        drawLine(ctx, this.measure.lineOf(text), px, py + this.measure.ascent, this.ratio);
        const ink = this.measure.ink(text);
        if (ink.right > ink.left)
            this.inked = unite(this.inked, { left: px + ink.left, right: px + ink.right, top: py + ink.top, bottom: py + ink.bottom });
    }
}

// Makes the big view. `page` gives what the view shares with the window:
//   session(): the page's drill (drawOn, answer, spoken, working, core),
//   changed(): the window shows the core's current problem, as after 出題,
//   fillWorking, fittingPixels, spokenAnswer: the working and the answer in words.
export function createBigView(view, page) {
    const core = () => page.session().core;
    const json = (pointer) => JSON.parse(core().UTF8ToString(pointer));
    const measuring = document.createElement('canvas').getContext('2d');

    const big = {
        revealed: false,
        kinds: allKinds,
        countShown: true,
        touch: null,
        noticeTimer: 0,
        lines: [],
        shownLines: 0,
        workingPixels: 0,
        drawn: null, // the figure as last drawn: { measure, fit, ratio }
        fullScreen: false,
        keyHint: view.bigHint.textContent,

        isOpen() { return !view.stage.hidden; },

        open() {
            if (this.isOpen())
                return;
            hold(view.stage);
            view.stage.hidden = false;
            view.bigBlank.hidden = true;
            core()._drill_big_start();
            this.kinds = allKinds; // every showing starts with every kind
            view.bigHint.textContent = matchMedia('(pointer: coarse)').matches ? touchHint : this.keyHint;
            this.fillMenu();
            this.show(false);
            this.notice(true);
            view.stage.focus();
            // Where the browser will not go full screen, or keeps its keys from a full-screen
            // page, the view stays as it is, filling the window, and works the same.
            this.fullScreen = false;
            try {
                view.stage.requestFullscreen?.()?.catch(() => {});
            } catch {
                // refused outright: the window it is
            }
        },
        close() {
            if (!this.isOpen())
                return;
            view.stage.hidden = true;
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
            view.bigMenu.replaceChildren(...json(core()._drill_big_state()).kinds.map((name, i) => {
                // Out of the Tab order, which stays on the view: the keys 1, 2, 3 are the
                // keyboard's way.
                const button = document.createElement('span');
                button.setAttribute('role', 'button');
                button.textContent = name;
                button.setAttribute('aria-keyshortcuts', String(i + 1));
                button.addEventListener('click', () => this.toggleKind(i));
                return button;
            }));
            this.showKinds();
        },
        showKinds() {
            [...view.bigMenu.children].forEach((button, i) =>
                button.setAttribute('aria-pressed', String((this.kinds & (1 << i)) !== 0)));
        },
        // Keys 1, 2, 3: a kind on or off for the problems to come; one always stays on.
        toggleKind(i) {
            this.kinds = this.kinds ^ (1 << i) || this.kinds;
            this.showKinds();
            this.notice(false);
        },

        // Another problem of the showing, as it was left.
        moved() {
            page.changed();
            const state = json(core()._drill_big_state());
            this.show(state.answerShown, state.workingShown);
        },
        // The next one of this showing if the class went back, a new one of the chosen kinds
        // after the last.
        next() {
            core()._drill_big_next(this.kinds);
            this.moved();
        },
        back() {
            core()._drill_big_back();
            this.moved();
        },
        reveal() {
            if (!this.revealed)
                this.show(true);
        },
        forward() {
            if (this.revealed)
                this.next();
            else
                this.reveal();
        },
        // The answer veiled again, with its working; at a veiled one, the problem before.
        stepBack() {
            if (this.revealed)
                this.show(false);
            else
                this.back();
        },
        toggleBlank() { view.bigBlank.hidden = !view.bigBlank.hidden; },

        // The figure and the answer line's room, and the working's (null without it).
        regions(width, height, withWorking) {
            const whole = { left: 0, top: 0, right: width, bottom: height };
            if (!withWorking)
                return { figure: whole, working: null };
            const margin = Math.round(height * 0.03);
            if (width >= height) {
                const split = Math.round(width * layout.besideWidth);
                return { figure: { ...whole, right: split }, working: { left: split, top: margin, right: width - margin, bottom: height - margin } };
            }
            const split = Math.round(height * layout.aboveHeight);
            return { figure: { ...whole, bottom: split }, working: { left: margin, top: split, right: width - margin, bottom: height - layout.buttonRoom } };
        },

        // Draws the current problem for the screen, its answer veiled or shown, and as many
        // lines of its working as were asked for (none for a new problem).
        show(revealed, shownLines = revealed ? this.shownLines : 0) {
            const session = page.session();
            this.revealed = revealed;
            this.lines = session.working().lines;
            this.shownLines = Math.min(shownLines, this.lines.length);
            core()._drill_big_mark(revealed ? 1 : 0, this.shownLines);
            const withWorking = this.shownLines > 0;
            const width = window.innerWidth, height = window.innerHeight;
            const ratio = window.devicePixelRatio || 1;
            // The size the class reads: the labels' and the answer's, the digits' ink as the core
            // sets it for this screen.
            const sizes = json(core()._drill_big_sizes(height));
            measuring.font = `100px ${figureFamily()}`;
            const m = measuring.measureText('0123456789');
            const em = Math.min(Math.ceil(sizes.digits * 100 / (m.actualBoundingBoxAscent + m.actualBoundingBoxDescent)),
                Math.floor(width * layout.readingByWidth));
            const { figure, working } = this.regions(width, height, withWorking);
            view.bigWorkingButton.hidden = !revealed || this.lines.length === 0;
            this.placeFigure(figure, em, revealed, ratio);
            view.bigSpoken.textContent = session.spoken();
            const said = revealed ? page.spokenAnswer(session.answer()) : session.spoken();
            if (view.bigSaid.textContent !== said)
                view.bigSaid.textContent = said;
            const state = json(core()._drill_big_state());
            view.bigCount.hidden = !this.countShown;
            view.bigCount.textContent = state.count;
            Object.assign(view.bigCount.style, { fontSize: `${sizes.count}px`, color: facts().colours.grey });
            view.bigWorking.hidden = !withWorking;
            view.bigWorking.replaceChildren();
            if (withWorking)
                this.layOutWorking(working, em, ratio);
        },

        // The figure and the answer line in their room, the room made smaller where the menu
        // (at the top) or the key help (at the bottom) would come near either: they are kept
        // clear whether or not they are shown now, so that nothing moves when they go.
        placeFigure(figure, em, revealed, ratio) {
            const boxOf = (element) => {
                const hidden = element.hidden;
                element.hidden = false;
                const r = element.getBoundingClientRect();
                element.hidden = hidden;
                return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
            };
            const menu = boxOf(view.bigMenu), hint = boxOf(view.bigHint);
            const room = { ...figure };
            for (let i = 0; i < 3; ++i) {
                const drawn = this.drawFigure(room, em, ratio);
                const taken = unite(drawn.ink, this.drawAnswer(drawn.answerLine, em, revealed, ratio));
                if (!taken)
                    return;
                let moved = false;
                if (meet(menu, taken, layout.clearance) && room.top < menu.bottom + layout.clearance) {
                    room.top = Math.ceil(menu.bottom + layout.clearance);
                    moved = true;
                }
                if (meet(hint, taken, layout.clearance) && room.bottom > hint.top - layout.clearance) {
                    room.bottom = Math.floor(hint.top - layout.clearance);
                    moved = true;
                }
                if (!moved)
                    return;
            }
        },

        // The figure as the core fits it to the room's free area, on a canvas over that area;
        // answers the answer line's place on the screen.
        drawFigure(room, em, ratio) {
            const measure = new LabelMeasure(measuring, em);
            core().bigMeasure = measure;
            const laid = json(core()._drill_big_layout(room.right - room.left, room.bottom - room.top,
                Math.ceil(em * layout.answerPitch)));
            const free = laid.free, canvas = view.bigFigure;
            Object.assign(canvas.style, {
                left: `${room.left + free.left}px`, top: `${room.top + free.top}px`,
                width: `${free.right - free.left}px`, height: `${free.bottom - free.top}px`,
            });
            canvas.width = Math.round((free.right - free.left) * ratio);
            canvas.height = Math.round((free.bottom - free.top) * ratio);
            const fit = {
                unitPixels: laid.figure.unitPixels, linePixels: laid.linePixels,
                originX: laid.figure.originX - free.left, originY: laid.figure.originY - free.top,
            };
            this.drawn = { measure, fit, ratio };
            const surface = new FittedSurface(canvas, measure, fit, ratio);
            this.drawOn(surface);
            const line = laid.answerLine;
            const x = room.left + free.left, y = room.top + free.top, ink = surface.inked;
            return {
                answerLine: { left: room.left + line.left, top: room.top + line.top, right: room.left + line.right, bottom: room.top + line.bottom },
                ink: ink && { left: x + ink.left, top: y + ink.top, right: x + ink.right, bottom: y + ink.bottom },
            };
        },
        drawOn(surface) {
            if (!(this.drawn.fit.unitPixels > 0)) {
                surface.cls();
                return;
            }
            const c = core();
            c.bigMeasure = this.drawn.measure;
            c.surface = surface;
            try {
                c._drill_big_draw(this.drawn.fit.unitPixels);
            } finally {
                c.surface = page.session().surface;
            }
        },
        // The figure as shown, drawn again in layers on canvases of its size: the lines alone and
        // each item alone (for checks from outside).
        layers() {
            const layer = (only) => {
                const canvas = document.createElement('canvas');
                canvas.width = view.bigFigure.width;
                canvas.height = view.bigFigure.height;
                const { measure, fit, ratio } = this.drawn;
                this.drawOn(new FittedSurface(canvas, measure, fit, ratio, only));
                return canvas;
            };
            return { lines: layer('lines'), items: [0, 1, 2].map(layer) };
        },

        // 「χ＝？」 before the answer and 「χ＝4」 after: the same 「χ＝」 in the same place, set
        // where the whole answer stands centred.
        drawAnswer(line, em, revealed, ratio) {
            const { equals, veiled, value } = json(core()._drill_big_state());
            const width = line.right - line.left, height = line.bottom - line.top;
            const canvas = view.bigAnswerArt;
            Object.assign(canvas.style, {
                left: `${line.left}px`, top: `${line.top}px`, width: `${width}px`, height: `${height}px`,
            });
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            const ctx = canvas.getContext('2d');
            ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
            ctx.font = `${em}px ${figureFamily()}`;
            ctx.fillStyle = facts().colours.black;
            ctx.textBaseline = 'alphabetic';
            const head = layOutLine(ctx, equals, em);
            const answer = layOutLine(ctx, value, em);
            const x = (width - head.advance - (answer.ink?.right ?? answer.advance)) / 2;
            const m = ctx.measureText(equals);
            const y = (height - m.fontBoundingBoxAscent - m.fontBoundingBoxDescent) / 2 + m.fontBoundingBoxAscent;
            drawLine(ctx, head, x, y, ratio);
            const shown = revealed ? answer : layOutLine(ctx, veiled, em);
            drawLine(ctx, shown, x + head.advance, y, ratio);
            // Its ink on the screen, the answer's and the veil's both, which take turns there.
            const veil = layOutLine(ctx, veiled, em);
            const ink = unite(unite(head.ink, answer.ink && { ...answer.ink, left: answer.ink.left + head.advance, right: answer.ink.right + head.advance }),
                veil.ink && { ...veil.ink, left: veil.ink.left + head.advance, right: veil.ink.right + head.advance });
            return ink && { left: line.left + x + ink.left, right: line.left + x + ink.right, top: line.top + y + ink.top, bottom: line.top + y + ink.bottom };
        },

        // The working in its room at the reading size, smaller where the room would not hold
        // it; its room is kept for every line, so that a line that comes moves nothing.
        layOutWorking(room, em, ratio) {
            const width = room.right - room.left, height = room.bottom - room.top;
            const byHeight = Math.floor(height / (this.lines.length * workingPitch));
            const pixels = Math.max(layout.smallestWorking,
                Math.min(page.fittingPixels(this.lines, em, width), byHeight));
            this.workingPixels = pixels;
            Object.assign(view.bigWorking.style, { left: `${room.left}px`, top: `${room.top}px` });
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
                core()._drill_big_mark(1, ++this.shownLines);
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
            } else if (keys.forward.includes(k) || keys.reveal.includes(k)) {
                if ((k === ' ' || k === 'Enter') && event.target === view.bigWorkingButton)
                    return; // the button's own press
                // Held down, a key would race through problems the class never saw.
                if (!event.repeat) {
                    if (keys.reveal.includes(k))
                        this.reveal();
                    else
                        this.forward();
                }
            } else if (keys.back.includes(k)) {
                if (!event.repeat)
                    this.stepBack();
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

        // A tap or a click shows the answer, the next one goes on; a swipe to the right is a
        // step back, to the left a step forward. The menu's and the working's buttons are their own.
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
                    this.stepBack();
                else
                    this.forward();
            } else if (Math.hypot(dx, dy) < layout.swipe) {
                this.forward();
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

// 「練習する」 and 「プリントの答え合わせ」: a pupil answers problems on this device and the core marks
// each answer at once (problem/marking.h); a printed student sheet is opened by the check code
// printed beside its number, and its problems are answered the same way. Nothing is kept or
// sent anywhere: a reload starts afresh.
import { tooLongForCore } from './facts.js';
import { hold, release } from './focus.js';
import { isWholeNumber, linkFields, linkMessage, refusedLink } from './links.js';
import { drawAnswer, drawWorking, figurePixels, FigureSurface, workingIndents } from './surface.js';

const byId = (id) => document.getElementById(id);
const view = {
    root: byId('practiceView'),
    heading: byId('practiceHeading'),
    progress: byId('practiceProgress'),
    close: byId('practiceClose'),
    setup: byId('practiceSetup'),
    counts: byId('practiceCounts'),
    kinds: byId('practiceKinds'),
    setupMessage: byId('practiceSetupMessage'),
    start: byId('practiceStart'),
    question: byId('practiceQuestion'),
    figure: byId('practiceFigure'),
    spoken: byId('practiceSpoken'),
    field: byId('practiceField'),
    marking: byId('practiceMarking'),
    right: byId('practiceRight'),
    keypad: byId('practiceKeypad'),
    result: byId('practiceResult'),
    score: byId('practiceScore'),
    setName: byId('practiceSetName'),
    marks: byId('practiceMarks'),
    again: byId('practiceAgain'),
    fresh: byId('practiceNew'),
    link: byId('practiceLink'),
    check: byId('sheetCheck'),
    codeForm: byId('checkCodeForm'),
    codeInput: byId('checkCodeInput'),
    codeError: byId('checkCodeError'),
    checkName: byId('sheetCheckName'),
    checkProblems: byId('sheetCheckProblems'),
    checkSaid: byId('sheetCheckSaid'),
    checkKeys: byId('sheetCheckKeys'),
    checkDone: byId('sheetCheckDone'),
    paste: byId('practicePaste'),
};
const sections = [view.setup, view.question, view.result, view.check];

const words = {
    practice: '練習',
    check: 'プリントの答え合わせ',
    progress: (at, count) => `${at} / ${count}`,
    score: (count, right) => `${count} 問中 ${right} 問正解`,
    setName: (seed, kinds) => `問題の番号 ${seed}　種類：${kinds}`,
    sheetName: (seed, count, kinds, code) => `プリント No. ${seed}（${count} 問）　種類：${kinds}　答え合わせ番号 ${code}`,
    retried: (name) => `まちがえた問題をもう一度　${name}`,
    checkRetried: (seed) => `プリントの答え合わせ　No. ${seed}`,
    answerIs: '答え',
    yours: 'あなたの答え',
    right: '○',
    wrong: '×',
    spokenMark: (right) => (right ? '正解' : 'まちがい'),
    next: '次の問題',
    toResult: '結果を見る',
    badLink: (why) => `リンクの問題を作れませんでした（${why}）。数と種類を選んで始めてください。`,
    linkStarted: '練習を始めました',
    quitAsk: '練習をやめますか？ ここまでの答えは消えます',
    quitYes: 'やめる',
    quitNo: '続ける',
    linkCopied: (url) => `リンクをコピーしました：${url}`,
    linkShown: (url) => `このリンクを送ってください：${url}`,
    noKind: '問題の種類を一つ以上選んでください。',
    problemNumber: (n) => `(${n})`,
    problemField: (n) => `(${n}) の答え`,
    problemFigure: (n) => `(${n}) の図`,
    said: (n, text) => `(${n}) ${text}`,
};

// The keypad, as a phone's: three keys a row, the root sign and 消す beside 0, and the wide key
// that marks the answer (or moves on) at the bottom, under the thumb.
const keyRows = [['7', '8', '9'], ['4', '5', '6'], ['1', '2', '3'], ['√', '0', '消す']];
const markKey = '答え合わせ';
// A paste longer than this many fields' worth is no answer, whatever it holds.
const pasteLimit = 4;

let core = null;
let known = null; // the core's facts for the practice

const text = (pointer) => core.UTF8ToString(pointer);
const asRead = (typed) => text(core.ccall('drill_answer_as_read', 'number', ['string'], [typed]));
const characters = (s) => Array.from(s);
// One typed character that adds to an answer: a digit, a point or a root sign, as the core
// reads it (full-width digits, r and / included).
const isAnswerKey = (key) => characters(key).length === 1 && /^[0-9.√]$/.test(asRead(key));

// An answer field: what was typed kept as typed, shown as the core reads it, the root's bar
// over its radicand. Not an input: a phone's own keyboard would cover the keypad.
class AnswerField {
    constructor(element) {
        this.element = element;
        this.typed = '';
        this.locked = false;
        this.render();
    }

    // What is typed or pasted is kept as far as it shows: a character the core reads as nothing
    // (a space, a NUL, a zero-width or direction mark) is dropped as it comes, so that what the
    // field holds is what it shows and what is marked. A paste that does not fit is refused whole.
    type(key) {
        const given = characters(key);
        if (this.locked || given.length > pasteLimit * known.fieldLimit)
            return;
        const kept = given.filter((c) => asRead(c) !== '');
        if (kept.length === 0 || characters(this.typed).length + kept.length > known.fieldLimit)
            return;
        this.typed += kept.join('');
        this.render();
    }

    // Shows an answer typed before, as it was left.
    restore(typed, locked) {
        this.typed = typed;
        this.lock(locked);
        this.render();
    }

    erase() {
        if (this.locked)
            return;
        this.typed = characters(this.typed).slice(0, -1).join('');
        this.render();
    }

    clear() {
        this.typed = '';
        this.lock(false);
        this.render();
    }

    lock(locked) {
        this.locked = locked;
        this.element.setAttribute('aria-readonly', String(locked));
        this.element.classList.toggle('locked', locked);
    }

    // Drawn as the answer under the figure is, the root's bar over its radicand, and said as
    // the page says an answer ("5ルート2").
    render() {
        const read = asRead(this.typed);
        const art = document.createElement('canvas');
        art.setAttribute('aria-hidden', 'true');
        drawAnswer(art, read, fieldPixels(this.element), window.devicePixelRatio || 1);
        this.element.replaceChildren(art, span('unseen', spokenOf(read)));
        this.element.classList.toggle('empty', read === '');
    }

    // The keys of a keyboard: true when the key was the field's.
    key(event) {
        if (event.ctrlKey || event.metaKey || event.altKey)
            return false;
        if (event.key === 'Backspace') {
            this.erase();
            return true;
        }
        if (isAnswerKey(event.key)) {
            this.type(event.key);
            return true;
        }
        return false;
    }
}

// The size of a field's answer: its own font size, as the style sheet sets it.
const fieldPixels = (element) => parseFloat(getComputedStyle(element).fontSize) || 28;

// Fills a keypad; `target()` is the field its keys type into, `mark()` what its wide key does.
function makeKeypad(element, target, mark) {
    const keys = [];
    for (const row of keyRows) {
        for (const key of row) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = key;
            if (key === '消す') {
                button.className = 'erase';
                button.addEventListener('click', () => target()?.erase());
            } else {
                button.setAttribute('aria-label', key === '√' ? 'ルート' : key);
                button.addEventListener('click', () => target()?.type(key));
            }
            keys.push(button);
        }
    }
    const wide = document.createElement('button');
    wide.type = 'button';
    wide.className = 'mark';
    wide.textContent = markKey;
    wide.addEventListener('click', () => mark());
    element.replaceChildren(...keys, wide);
    return wide;
}

// Says a marking in a live region that is also where it is seen; the same words again are
// taken out and put back, so that a screen reader says them again.
function say(region, nodes) {
    const fill = () => region.replaceChildren(...nodes);
    if (region.textContent === nodes.map((n) => n.textContent).join('')) {
        region.replaceChildren();
        setTimeout(fill, 0);
    } else {
        fill();
    }
}

const spokenOf = (answer) => answer.replaceAll('√', 'ルート');

function span(className, content) {
    const element = document.createElement('span');
    if (className)
        element.className = className;
    element.textContent = content;
    return element;
}

// The right answer in the answer's face (the bar over the radicand), read out in words.
function answerNodes(marked, pixels) {
    const art = document.createElement('canvas');
    art.setAttribute('aria-hidden', 'true');
    drawAnswer(art, marked.answer, pixels, window.devicePixelRatio || 1);
    return [span('answerLabel', words.answerIs), art, span('unseen', marked.spokenAnswer)];
}

// What was typed, as the right answer is shown and said: 「あなたの答え 23√2」 drawn, read
// 「あなたの答え 23ルート2」.
function typedNodes(typed) {
    const typedSpan = span('typed', `${words.yours} `);
    const art = document.createElement('canvas');
    art.setAttribute('aria-hidden', 'true');
    drawAnswer(art, typed, 15, window.devicePixelRatio || 1);
    typedSpan.append(art, span('unseen', spokenOf(typed)));
    return typedSpan;
}

// The working, a line to a canvas named by its words; a line that goes on with "＝" has it under
// the first "＝" of the line above.
function workingList(lines, pixels) {
    const list = document.createElement('ol');
    list.className = 'working';
    list.setAttribute('aria-label', '解き方');
    const indents = workingIndents(lines.map((line) => line.text), pixels);
    for (const [i, line] of lines.entries()) {
        const item = document.createElement('li');
        const art = document.createElement('canvas');
        art.setAttribute('role', 'img');
        art.setAttribute('aria-label', line.spoken);
        drawWorking(art, line.text, pixels, window.devicePixelRatio || 1, indents[i]);
        item.append(art);
        list.append(item);
    }
    return list;
}

// Draws problem i of the core's set on a canvas, `scale` CSS pixels to a figure pixel.
function drawProblem(canvas, i, scale) {
    const ratio = window.devicePixelRatio || 1;
    const surface = new FigureSurface(canvas, { scale, ratio, smooth: scale !== 1 });
    canvas.style.width = canvas.style.height = `${figurePixels * scale}px`;
    const before = core.surface;
    core.surface = surface;
    try {
        core._drill_practice_draw(i);
    } finally {
        core.surface = before;
    }
}

function markOf(i, typed) {
    return JSON.parse(text(core.ccall('drill_practice_mark', 'number', ['number', 'string'], [i, typed])));
}

// The kinds by their names, as the choices on the setup screen name them.
function kindsWords(names) {
    const labels = new Map([...view.kinds.querySelectorAll('input')].map((box) => [box.value,
        box.closest('label').textContent.trim()]));
    // 「、」 between them: 「・」 is inside the name 「30°・60°・90°」.
    return names.split(',').map((name) => labels.get(name) ?? name).join('、');
}

// A new practice's number, from the browser's own random source.
function newSeed() {
    const [draw] = crypto.getRandomValues(new Uint32Array(1));
    return String(Math.floor(draw / 2 ** 32 * known.seedLimit));
}

// The set's link, its kinds left out when it has them all, as the link's own default.
function linkOf(set) {
    const kinds = set.kinds === known.kinds.join(',') ? '' : `&kinds=${set.kinds}`;
    return `#practice=${set.count}&seed=${set.seed}${kinds}`;
}

// Whether a link's kinds are kinds, comma-separated, at least one.
const areKinds = (text) => text.split(',').every((name) => known.kinds.includes(name));

// Each opening of the practice is a visit: the browser's entries of an earlier one are the page's.
let visit = 0;

// The figure's size for the screen: as large as leaves room for the answer and the keypad, in
// quarter steps so that its pixels stay even.
function questionScale() {
    const wide = window.innerWidth >= 900 && window.innerWidth > window.innerHeight;
    const side = wide ? Math.min(window.innerWidth * 0.4, window.innerHeight - 120)
        : Math.min(window.innerWidth - 32, window.innerHeight * 0.3);
    return Math.max(1, Math.floor(Math.min(side, 420) / figurePixels * 4) / 4);
}

// A sheet's figures at about the share of the screen the window's figure has: 40 % of its
// shorter side, in quarter steps, with as many cards side by side as leave each that much room
// (page.css makes each card as wide as its figure needs), fewer where they would not.
const checkCard = { narrowest: 250, gap: 12, padding: 16 };
function checkScale() {
    const shorter = Math.min(window.innerWidth, window.innerHeight);
    const wanted = Math.max(1, Math.ceil((0.4 * shorter) / figurePixels * 4) / 4);
    const list = view.checkProblems.clientWidth;
    const room = (columns) => (list - checkCard.gap * (columns - 1)) / columns - checkCard.padding;
    let columns = Math.max(1, Math.floor((list + checkCard.gap) / (checkCard.narrowest + checkCard.gap)));
    while (columns > 1 && room(columns) < wanted * figurePixels)
        --columns;
    const fits = Math.floor(room(columns) / figurePixels * 4) / 4;
    return Math.max(1, Math.min(wanted, fits));
}

// What nothing covers of the practice's view: under its bar, and above a keypad that lies over
// the problems (docked at the bottom on a narrow screen; beside them on a wide one it covers
// none).
function clearPart(box) {
    const bar = view.root.querySelector('.practiceBar').getBoundingClientRect();
    const margin = 8;
    let top = Math.max(0, bar.bottom) + margin;
    let bottom = Math.min(window.innerHeight, view.root.getBoundingClientRect().bottom) - margin;
    for (const pad of [view.keypad, view.checkKeys]) {
        if (pad.hidden || pad.getClientRects().length === 0 || pad.closest('[hidden]'))
            continue;
        const r = pad.getBoundingClientRect();
        if (r.left < box.right && r.right > box.left && r.top > top && r.top < bottom && r.bottom > box.top)
            bottom = r.top - margin;
    }
    return { top, bottom };
}

// Scrolls the view so that these parts (a problem's figure, its field and its marking) stand
// together where nothing covers them; their top first where they cannot all stand there.
function reveal(parts) {
    for (let i = 0; i < 2; ++i) {
        const rects = parts.filter((p) => p && p.getClientRects().length > 0).map((p) => p.getBoundingClientRect());
        if (rects.length === 0)
            return;
        const box = {
            left: Math.min(...rects.map((r) => r.left)), right: Math.max(...rects.map((r) => r.right)),
            top: Math.min(...rects.map((r) => r.top)), bottom: Math.max(...rects.map((r) => r.bottom)),
        };
        const { top, bottom } = clearPart(box);
        let by = 0;
        if (box.bottom > bottom)
            by = box.bottom - bottom;
        if (box.top - by < top)
            by = box.top - top;
        if (Math.abs(by) < 1)
            return;
        view.root.scrollTop += by;
    }
}

// A card's parts that must be seen while its field is answered.
const cardParts = (card) => [card.canvas, card.field.element, card.marking];

// A round: the problems of a set answered in turn (indices into the core's set), what was typed
// and marked on each, and the final marks in the order they came. `source` is 'practice' or
// 'check', a round of the wrong ones of a sheet check being one too.
function newRound(set, order, source, title, name) {
    return { set, order, source, title, name, at: 0, states: order.map(() => ({ typed: '', marked: null })), marks: [] };
}

const practice = {
    round: null, // the round of the question screen
    check: null, // the sheet being checked: {set, source, title, name, cards, active, marks}
    field: null,
    markButton: null,
    // The screens of this visit in the order shown; the browser's history entries name them by
    // index, so that its back and forward move between them inside the page.
    screens: [],
    shownAt: -1,
    extras: null, // what the page's script adds to the view: {linkMessage, quit, linkSaid}

    open(section) {
        if (view.root.hidden) {
            hold(view.root);
            view.root.hidden = false;
            document.documentElement.classList.add('practiceOpen');
        }
        for (const s of sections)
            s.hidden = s !== section;
        view.progress.textContent = '';
        this.extras.quit.hidden = true;
        this.extras.linkMessage.hidden = true;
    },
    // Out of the view, back to the window; the history is left as it is.
    hide() {
        if (view.root.hidden)
            return;
        this.saveField();
        view.root.hidden = true;
        document.documentElement.classList.remove('practiceOpen');
        release(view.root, byId('practiceButton'));
    },

    // Shows a screen as a new entry of the browser's history, after the one on display (or in
    // place of the entry the browser made for a link followed); the first of a visit starts it.
    go(screen, { replace = false } = {}) {
        this.saveField();
        if (view.root.hidden) {
            ++visit;
            this.screens = [];
            this.shownAt = -1;
        }
        this.screens.length = this.shownAt + 1;
        this.screens.push(screen);
        this.shownAt = this.screens.length - 1;
        const state = { practiceVisit: visit, practiceScreen: this.shownAt };
        if (replace)
            history.replaceState(state, '');
        else
            history.pushState(state, '');
        this.display(screen);
    },
    // The browser went back or forward to an entry: its screen as it was left, or the window.
    popped(state) {
        const screen = state?.practiceVisit === visit ? this.screens[state.practiceScreen] : undefined;
        if (!screen) {
            this.hide();
            return;
        }
        this.saveField();
        this.shownAt = state.practiceScreen;
        this.display(screen);
    },
    display(screen) {
        switch (screen.kind) {
        case 'setup':
            this.showSetupScreen(screen.message);
            break;
        case 'question':
            this.round = screen.round;
            this.round.at = screen.at;
            this.showProblem(screen.message);
            break;
        case 'result':
            this.showResult(screen.of);
            break;
        case 'check':
            this.showCheckScreen(screen);
            break;
        }
    },
    // What the field holds is kept with its problem when the screen changes.
    saveField() {
        if (this.round && !view.question.hidden && !view.root.hidden) {
            const state = this.round.states[this.round.at];
            if (!state.marked?.final)
                state.typed = this.field.typed;
        }
    },

    // 「やめる」: while answers are given, asked once; then back to the window, and the entries of
    // this visit are left behind it.
    quit() {
        if (this.answering() && this.extras.quit.hidden) {
            this.extras.quit.hidden = false;
            this.extras.quit.querySelector('.quitNo').focus();
            return;
        }
        this.leave();
    },
    answering() {
        if (!view.question.hidden && this.round)
            return this.round.marks.length > 0 || this.field.typed !== ''
                || this.round.states.some((state) => state.typed !== '');
        if (!view.check.hidden && this.check)
            return this.check.marks.length > 0 || this.check.cards.some((card) => card.field.typed !== '');
        return false;
    },
    leave() {
        const back = this.shownAt + 1;
        this.hide();
        this.round = this.check = null;
        this.screens = [];
        this.shownAt = -1;
        ++visit;
        if (location.hash.startsWith('#practice='))
            history.replaceState(null, '', location.pathname + location.search);
        // Back to the entry before the practice, so that back from the window does not open it
        // again; its own entries are now of no visit.
        if (back > 0)
            history.go(-back);
    },

    showSetup(message = '', options = {}) {
        this.go({ kind: 'setup', message }, options);
    },
    showSetupScreen(message) {
        this.open(view.setup);
        view.heading.textContent = words.practice;
        view.setupMessage.textContent = message;
        view.setupMessage.hidden = message === '';
        view.start.focus();
    },
    chosenKinds() {
        return [...view.kinds.querySelectorAll('input:checked')].map((box) => box.value).join(',');
    },
    startFromSetup() {
        const kinds = this.chosenKinds();
        if (kinds === '') {
            view.setupMessage.textContent = words.noKind;
            view.setupMessage.hidden = false;
            view.start.focus();
            return;
        }
        const count = Number(view.counts.querySelector('input:checked')?.value ?? known.defaultCount);
        this.begin(count, null, kinds);
    },
    // A new set of count problems from the seed (a new one when null); false if the core
    // refuses it, with its reason.
    begin(count, seed, kinds, { refused = (why) => this.showSetup(why), message = '', replace = false } = {}) {
        const number = seed ?? newSeed();
        const tooLong = tooLongForCore({ practiceSeed: number, practiceKinds: kinds });
        const set = tooLong !== null ? { refusal: tooLong }
            : JSON.parse(text(core.ccall('drill_practice_set', 'number', ['number', 'string', 'string'],
                [count, number, kinds])));
        if (set.refusal) {
            refused(set.refusal);
            return false;
        }
        const title = words.setName(set.seed, kindsWords(set.kinds));
        this.go({ kind: 'question', round: newRound(set, set.problems.map((_, i) => i), 'practice', title, title), at: 0,
            message }, { replace });
        return true;
    },
    // The problem at the round's place, as it was left: a done one with its marking, its answer
    // and working, and only the key that moves on.
    showProblem(message = '') {
        const round = this.round;
        const i = round.order[round.at];
        const state = round.states[round.at];
        const { problem, spoken } = round.set.problems[i];
        this.open(view.question);
        view.heading.textContent = round.source === 'check' ? words.checkRetried(round.set.seed) : words.practice;
        this.extras.linkMessage.textContent = message;
        this.extras.linkMessage.hidden = message === '';
        view.progress.textContent = words.progress(round.at + 1, round.order.length);
        drawProblem(view.figure, i, questionScale());
        view.figure.dataset.problem = JSON.stringify(problem);
        view.spoken.textContent = spoken;
        const done = state.marked?.final === true;
        this.field.restore(state.typed, done);
        view.marking.replaceChildren();
        view.marking.className = 'marking';
        view.right.hidden = true;
        view.right.replaceChildren();
        view.keypad.classList.remove('done');
        this.markButton.textContent = markKey;
        if (state.marked)
            this.showMarking(state.marked);
        view.field.focus({ preventScroll: true });
        reveal([view.figure, view.field, view.marking]);
    },
    showMarking(marked) {
        view.marking.className = `marking ${marked.verdict}`;
        say(view.marking, [document.createTextNode(marked.words)]);
        if (!marked.final) {
            reveal([view.figure, view.field, view.marking]);
            return;
        }
        this.field.lock(true);
        if (marked.verdict === 'wrong') {
            view.right.replaceChildren(...answerNodes(marked, 26), workingList(marked.working, 18));
            view.right.hidden = false;
        }
        // Done with: only the key that moves on is left, under the answer and its working; the
        // focus on a key that goes goes to the field, where Enter moves on.
        if (view.keypad.contains(document.activeElement) && document.activeElement !== this.markButton)
            view.field.focus();
        view.keypad.classList.add('done');
        this.markButton.textContent = this.round.at + 1 < this.round.order.length ? words.next : words.toResult;
    },
    // 答え合わせ, or 次の問題 once the problem is done with.
    mark() {
        const round = this.round;
        const state = round.states[round.at];
        if (state.marked?.final) {
            this.next();
            return;
        }
        const i = round.order[round.at];
        const marked = markOf(i, this.field.typed);
        state.typed = this.field.typed;
        state.marked = marked;
        if (marked.final)
            round.marks.push({ index: i, right: marked.verdict === 'right', typed: asRead(state.typed), answer: marked.answer });
        this.showMarking(marked);
    },
    next() {
        const round = this.round;
        if (!round.states[round.at].marked?.final)
            return;
        if (round.at + 1 < round.order.length)
            this.go({ kind: 'question', round, at: round.at + 1, message: '' });
        else
            this.go({ kind: 'result', of: round });
    },

    // The result of a round or of a sheet check; each problem by its number in the set.
    showResult(of) {
        this.open(view.result);
        view.heading.textContent = of.source === 'check' ? words.check : words.practice;
        this.shown = of;
        const right = of.marks.filter((m) => m.right).length;
        view.score.textContent = words.score(of.marks.length, right);
        view.setName.textContent = of.name;
        view.marks.replaceChildren(...of.marks.map((m) => {
            const item = document.createElement('li');
            const sign = span(m.right ? 'sign right' : 'sign wrong', m.right ? words.right : words.wrong);
            sign.setAttribute('aria-hidden', 'true');
            item.append(span('number', words.problemNumber(m.index + 1)), sign, span('unseen', words.spokenMark(m.right)),
                ...answerNodes({ answer: m.answer, spokenAnswer: spokenOf(m.answer) }, 20).slice(1));
            if (!m.right)
                item.append(typedNodes(m.typed));
            return item;
        }));
        view.again.hidden = of.marks.every((m) => m.right);
        view.link.hidden = of.source === 'check';
        view.link.href = linkOf(of.set);
        this.extras.linkSaid.hidden = true;
        view.score.setAttribute('tabindex', '-1');
        view.score.focus();
    },
    again() {
        const of = this.shown;
        const wrong = of.marks.filter((m) => !m.right).map((m) => m.index);
        if (wrong.length === 0)
            return;
        this.go({ kind: 'question', round: newRound(of.set, wrong, of.source, of.title, words.retried(of.title)), at: 0,
            message: '' });
    },
    fresh() {
        const set = this.shown?.source === 'practice' ? this.shown.set : this.round?.set;
        if (!set || !this.begin(set.count, null, set.kinds))
            this.showSetup();
    },
    // 「この問題のリンク」: put on the clipboard where the browser lets the page, and shown; the
    // result stays.
    shareLink() {
        const url = new URL(view.link.getAttribute('href'), location.href).href;
        const said = this.extras.linkSaid;
        const show = (line) => {
            said.textContent = line;
            said.hidden = false;
        };
        const copy = navigator.clipboard?.writeText?.bind(navigator.clipboard);
        if (!copy) {
            show(words.linkShown(url));
            return;
        }
        copy(url).then(() => show(words.linkCopied(url)), () => show(words.linkShown(url)));
    },

    // 「プリントの答え合わせ」: the code first, then the sheet's problems, each with its field.
    showCheck() {
        this.go({ kind: 'check', check: null });
    },
    showCheckScreen(screen) {
        this.open(view.check);
        view.heading.textContent = words.check;
        if (screen.check && screen.check === this.check) {
            // As it was left: its fields and markings are still in place.
            view.checkName.hidden = false;
            view.checkKeys.hidden = false;
            view.checkDone.hidden = this.check.cards.some((c) => !c.done);
            this.check.active.field.element.focus();
            return;
        }
        view.codeError.hidden = true;
        view.checkName.hidden = true;
        view.checkProblems.replaceChildren();
        view.checkKeys.hidden = true;
        view.checkDone.hidden = true;
        this.check = null;
        view.codeInput.value = '';
        view.codeInput.focus();
        if (screen.check)
            this.showSheet(screen.check.set);
    },
    openCode(typed) {
        const tooLong = tooLongForCore({ code: typed });
        const set = tooLong !== null ? { refusal: tooLong }
            : JSON.parse(text(core.ccall('drill_practice_code', 'number', ['string'], [typed])));
        if (set.refusal) {
            // The sheet shown before goes: the code now typed is not its.
            this.check = null;
            this.screens[this.shownAt].check = null;
            view.checkName.hidden = view.checkKeys.hidden = view.checkDone.hidden = true;
            view.checkProblems.replaceChildren();
            view.codeError.textContent = `${set.refusal}。`;
            view.codeError.hidden = false;
            view.codeInput.focus();
            return;
        }
        view.codeError.hidden = true;
        this.showSheet(set);
        this.screens[this.shownAt].check = this.check;
    },
    showSheet(set) {
        const code = text(core.ccall('drill_check_code', 'number', ['string', 'number', 'string'],
            [set.seed, set.count, set.kinds]));
        const title = words.sheetName(set.seed, set.count, kindsWords(set.kinds), code);
        view.checkName.textContent = title;
        view.checkName.hidden = false;
        const cards = set.problems.map(({ problem, spoken }, i) => this.checkCard(problem, spoken, i));
        this.check = { set, source: 'check', title, name: title, cards, active: cards[0], marks: [] };
        view.checkProblems.replaceChildren(...cards.map((c) => c.item));
        view.checkKeys.hidden = false;
        view.checkDone.hidden = true;
        this.drawCheckFigures();
        cards[0].field.element.focus();
    },
    checkCard(problem, spoken, i) {
        const n = i + 1;
        const item = document.createElement('li');
        const number = span('number', words.problemNumber(n));
        number.setAttribute('aria-hidden', 'true');
        const canvas = document.createElement('canvas');
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', words.problemFigure(n));
        canvas.dataset.problem = JSON.stringify(problem);
        const described = document.createElement('p');
        // Read as the figure's description alone, not once more as text of the page.
        described.hidden = true;
        described.id = `checkSpoken${n}`;
        described.textContent = spoken;
        canvas.setAttribute('aria-describedby', described.id);
        const row = document.createElement('div');
        row.className = 'answerRow';
        const element = document.createElement('div');
        element.className = 'answerField';
        element.setAttribute('role', 'textbox');
        element.tabIndex = 0;
        element.setAttribute('aria-label', words.problemField(n));
        const marking = document.createElement('p');
        marking.className = 'marking';
        const chi = span('chi', 'χ＝');
        chi.setAttribute('aria-hidden', 'true');
        row.append(chi, element, marking);
        const right = document.createElement('div');
        right.className = 'rightAnswer';
        right.hidden = true;
        item.append(number, canvas, described, row, right);
        const card = { index: i, item, canvas, field: new AnswerField(element), marking, right, done: false };
        element.addEventListener('focus', () => {
            this.check.active = card;
            // Clear of the bar and of the keypad docked under the problems on a narrow screen.
            reveal(cardParts(card));
        });
        return card;
    },
    // The sheet's figures at the size that fits the screen now.
    drawCheckFigures() {
        if (!this.check)
            return;
        const scale = checkScale();
        view.checkProblems.style.setProperty('--check-figure', `${figurePixels * scale}px`);
        for (const card of this.check.cards)
            drawProblem(card.canvas, card.index, scale);
    },
    markCard(card = this.check?.active) {
        if (!card || card.done)
            return;
        const marked = markOf(card.index, card.field.typed);
        card.marking.className = `marking ${marked.verdict}`;
        card.marking.textContent = marked.words;
        say(view.checkSaid, [document.createTextNode(words.said(card.index + 1, marked.words))]);
        if (!marked.final) {
            reveal(cardParts(card));
            return;
        }
        card.done = true;
        card.field.lock(true);
        this.check.marks.push({ index: card.index, right: marked.verdict === 'right', typed: asRead(card.field.typed), answer: marked.answer });
        if (marked.verdict === 'wrong') {
            card.right.replaceChildren(...answerNodes(marked, 20), workingList(marked.working, 14));
            card.right.hidden = false;
        }
        const left = this.check.cards.filter((c) => !c.done);
        if (left.length === 0) {
            view.checkDone.hidden = false;
            view.checkDone.focus();
            return;
        }
        // On to the next field not yet done, after this one where there is one.
        const following = left.find((c) => c.index > card.index) ?? left[0];
        following.field.element.focus({ preventScroll: true });
        reveal(cardParts(following));
    },
    showCheckResult() {
        this.check.marks.sort((a, b) => a.index - b.index);
        this.go({ kind: 'result', of: this.check });
    },

    // #practice=10&seed=4242&kinds=leg: the same problems in the same order on every device;
    // without a seed, a set of its own. What the link gets wrong is said in one line, and its
    // default (for the number, a new one) stands in its place, as for a sheet's link.
    fromLink(hash, { followed = false } = {}) {
        const fields = linkFields(hash);
        // A link followed in the page has its own entry already: the practice starts in it.
        const replace = followed;
        if (fields.nul) {
            this.showSetup(refusedLink, { replace });
            return;
        }
        const wrong = [];
        const countText = fields.get('practice');
        let count = known.defaultCount;
        if (countText !== null && /^\d{1,2}$/.test(countText) && Number(countText) >= known.fewestProblems
            && Number(countText) <= known.mostProblems)
            count = Number(countText);
        else
            wrong.push('問題の数');
        let seed = null;
        if (fields.has('seed')) {
            const given = fields.get('seed');
            if (isWholeNumber(given))
                seed = String(BigInt(given));
            else
                wrong.push('番号');
        }
        let kinds = '';
        if (fields.has('kinds')) {
            const given = fields.get('kinds');
            if (given !== null && areKinds(given))
                kinds = given;
            else
                wrong.push('問題の種類');
        }
        const standIn = wrong.includes('番号') ? newSeed() : null;
        this.begin(count, seed ?? standIn, kinds, {
            refused: (why) => this.showSetup(words.badLink(why), { replace }),
            message: wrong.length > 0 ? linkMessage(wrong, standIn, words.linkStarted) : '',
            replace,
        });
    },
};

// A long press on an answer field, or a right click, offers its paste as a text field's menu
// would (the field is not editable, so that a phone's keyboard stays away and the browser has
// no menu of its own for it); the clipboard is read when 「貼り付け」 is pressed.
const longPress = { milliseconds: 500, slack: 10 };
const pasting = {
    timer: 0,
    start: null,
    field: null,

    offer(field) {
        this.field = field;
        const r = field.element.getBoundingClientRect();
        view.paste.hidden = false;
        const height = view.paste.getBoundingClientRect().height;
        Object.assign(view.paste.style, {
            left: `${Math.max(4, r.left)}px`,
            top: `${r.top - height - 6 >= 4 ? r.top - height - 6 : r.bottom + 6}px`,
        });
    },
    withdraw() {
        clearTimeout(this.timer);
        this.start = null;
        if (!view.paste.hidden) {
            view.paste.hidden = true;
            this.field = null;
        }
    },
    async paste() {
        const field = this.field;
        this.withdraw();
        if (!field)
            return;
        field.element.focus({ preventScroll: true });
        try {
            field.type(await navigator.clipboard.readText());
        } catch {
            // The browser kept the clipboard to itself: nothing is typed.
        }
    },
    wire() {
        view.root.addEventListener('pointerdown', (event) => {
            if (event.target === view.paste)
                return;
            this.withdraw();
            const field = fieldOf(event.target);
            if (!field || field.locked || event.pointerType === 'mouse')
                return;
            this.start = { x: event.clientX, y: event.clientY };
            this.timer = setTimeout(() => this.offer(field), longPress.milliseconds);
        });
        view.root.addEventListener('pointermove', (event) => {
            if (this.start && Math.hypot(event.clientX - this.start.x, event.clientY - this.start.y) > longPress.slack)
                this.withdraw();
        });
        for (const type of ['pointerup', 'pointercancel'])
            view.root.addEventListener(type, () => {
                clearTimeout(this.timer);
                this.start = null;
            });
        view.root.addEventListener('contextmenu', (event) => {
            const field = fieldOf(event.target);
            if (!field)
                return;
            event.preventDefault();
            if (!field.locked)
                this.offer(field);
        });
        view.root.addEventListener('scroll', () => this.withdraw(), { passive: true });
        view.root.addEventListener('keydown', () => this.withdraw());
        view.paste.addEventListener('pointerdown', (event) => event.preventDefault()); // the field keeps the focus
        view.paste.addEventListener('click', () => this.paste());
    },
};

// The answer field an element is in, if it is in one.
function fieldOf(element) {
    const box = element?.closest?.('.answerField');
    if (!box)
        return null;
    if (box === view.field)
        return practice.field;
    return practice.check?.cards.find((c) => c.field.element === box)?.field ?? null;
}

// The answer field that has the focus, if one has.
function focusedField() {
    const focused = document.activeElement;
    if (view.root.hidden || !focused)
        return null;
    if (focused === view.field && !view.question.hidden)
        return practice.field;
    return practice.check?.cards.find((c) => c.field.element === focused)?.field ?? null;
}

function fillCounts() {
    view.counts.replaceChildren(...known.counts.map((count) => {
        const label = document.createElement('label');
        label.className = 'count';
        const radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = 'practiceCount';
        radio.value = String(count);
        radio.checked = count === known.defaultCount;
        label.append(radio, ` ${count} 問`);
        return label;
    }));
}

// What the view holds beyond the page's markup: a link's message over the problem, the question
// that 「やめる」 asks while answers are given, and the line that gives a set's link.
function addExtras() {
    const linkMessage = document.createElement('p');
    linkMessage.id = 'practiceLinkMessage';
    linkMessage.className = 'linkMessage';
    linkMessage.setAttribute('role', 'alert');
    linkMessage.hidden = true;
    view.question.prepend(linkMessage);

    const quit = document.createElement('div');
    quit.id = 'practiceQuit';
    quit.className = 'quitAsk';
    quit.setAttribute('role', 'alertdialog');
    quit.setAttribute('aria-labelledby', 'practiceQuitText');
    quit.hidden = true;
    const asked = span('', words.quitAsk);
    asked.id = 'practiceQuitText';
    const yes = document.createElement('button');
    yes.type = 'button';
    yes.className = 'quitYes';
    yes.textContent = words.quitYes;
    yes.addEventListener('click', () => practice.leave());
    const no = document.createElement('button');
    no.type = 'button';
    no.className = 'quitNo';
    no.textContent = words.quitNo;
    no.addEventListener('click', () => {
        quit.hidden = true;
        view.close.focus();
    });
    quit.append(asked, yes, no);
    view.root.querySelector('.practiceBar').after(quit);

    const linkSaid = document.createElement('p');
    linkSaid.id = 'practiceLinkSaid';
    linkSaid.className = 'linkSaid';
    linkSaid.setAttribute('role', 'status');
    linkSaid.hidden = true;
    view.link.after(linkSaid);
    return { linkMessage, quit, linkSaid };
}

function wire() {
    byId('practiceButton').addEventListener('click', () => practice.showSetup());
    byId('checkSheetButton').addEventListener('click', () => practice.showCheck());
    view.close.addEventListener('click', () => practice.quit());
    view.start.addEventListener('click', () => practice.startFromSetup());
    view.again.addEventListener('click', () => practice.again());
    view.fresh.addEventListener('click', () => practice.fresh());
    view.link.addEventListener('click', (event) => {
        // The link is for passing on: copied and shown, and the result stays.
        event.preventDefault();
        practice.shareLink();
    });
    view.codeForm.addEventListener('submit', (event) => {
        event.preventDefault();
        practice.openCode(view.codeInput.value);
    });
    view.checkDone.addEventListener('click', () => practice.showCheckResult());

    practice.extras = addExtras();
    practice.field = new AnswerField(view.field);
    practice.markButton = makeKeypad(view.keypad, () => practice.field, () => practice.mark());
    makeKeypad(view.checkKeys, () => practice.check?.active.field, () => practice.markCard());
    // A keypad tap leaves the focus on the field, where the keyboard types too.
    for (const pad of [view.keypad, view.checkKeys])
        pad.addEventListener('pointerdown', (event) => {
            if (event.target.closest('button'))
                event.preventDefault();
        });

    // The keyboard types into the field wherever the focus is in the question; Enter marks the
    // answer, or moves on once it is marked right or wrong.
    view.question.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' && !event.target.closest('button')) {
            event.preventDefault();
            practice.mark();
        } else if (practice.field.key(event)) {
            event.preventDefault();
        }
    });
    view.checkProblems.addEventListener('keydown', (event) => {
        const card = practice.check?.cards.find((c) => c.field.element === event.target);
        if (!card)
            return;
        if (event.key === 'Enter') {
            event.preventDefault();
            practice.markCard(card);
        } else if (card.field.key(event)) {
            event.preventDefault();
        }
    });
    // A paste goes to the answer field that has the focus: Firefox sends it to the body, not to
    // a field that is not editable.
    document.addEventListener('paste', (event) => {
        const field = focusedField();
        if (!field)
            return;
        event.preventDefault();
        field.type(event.clipboardData?.getData('text') ?? '');
    });
    pasting.wire();
    window.addEventListener('hashchange', () => {
        if (location.hash.startsWith('#practice='))
            practice.fromLink(location.hash, { followed: true });
    });
    window.addEventListener('popstate', (event) => practice.popped(event.state));
    // A rotation or a resize draws the problem again at the size that now fits.
    window.addEventListener('resize', () => {
        if (!view.question.hidden && practice.round) {
            drawProblem(view.figure, practice.round.order[practice.round.at], questionScale());
            reveal([view.figure, view.field, view.marking]);
        }
        if (!view.check.hidden && practice.check) {
            practice.drawCheckFigures();
            reveal(cardParts(practice.check.active));
        }
    });
}

// Starts the practice's part of the page on the core that the page runs; opens the practice a
// link names.
export function startPractice(drillCore) {
    core = drillCore;
    known = JSON.parse(text(core._drill_practice_facts()));
    fillCounts();
    wire();
    if (location.hash.startsWith('#practice=')) {
        // The page as it opens stays behind the practice, so that back from its first screen
        // comes to the window, not out of the page.
        const link = location.href;
        history.replaceState(null, '', location.pathname + location.search);
        history.pushState(null, '', link);
        practice.fromLink(location.hash, { followed: true });
    }
}

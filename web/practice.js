// 「練習する」 and 「プリントの答え合わせ」: a pupil answers problems on this device and the core marks
// each answer at once (problem/marking.h); a printed student sheet is opened by the check code
// printed beside its number, and its problems are answered the same way. Nothing is kept or
// sent anywhere: a reload starts afresh.
import { hold, release } from './focus.js';
import { advanceOf, drawAnswer, drawWorking, figurePixels, FigureSurface } from './surface.js';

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
    answerIs: '答え',
    yours: 'あなたの答え',
    right: '○',
    wrong: '×',
    spokenMark: (right) => (right ? '正解' : 'まちがい'),
    next: '次の問題',
    toResult: '結果を見る',
    badLink: (why) => `リンクの問題を作れませんでした（${why}）。数と種類を選んで始めてください。`,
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

    type(key) {
        if (this.locked || characters(this.typed).length + characters(key).length > known.fieldLimit)
            return;
        this.typed += key;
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
// the first line's first one.
function workingList(lines, pixels) {
    const list = document.createElement('ol');
    list.className = 'working';
    list.setAttribute('aria-label', '解き方');
    const first = lines[0]?.text ?? '';
    const equals = first.indexOf(' ＝ ');
    for (const line of lines) {
        const item = document.createElement('li');
        const art = document.createElement('canvas');
        art.setAttribute('role', 'img');
        art.setAttribute('aria-label', line.spoken);
        const indent = line.text.startsWith('＝') && equals >= 0 ? advanceOf(first.slice(0, equals + 1), pixels) : 0;
        drawWorking(art, line.text, pixels, window.devicePixelRatio || 1, indent);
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

function linkOf(set) {
    return `#practice=${set.count}&seed=${set.seed}&kinds=${set.kinds}`;
}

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

// A round: the problems answered in turn (indices into the core's set), and how each went.
const practice = {
    set: null, // the core's set: {seed, count, kinds, problems, code?}
    title: '', // the set named for the result
    name: '', // the round named for the result: the set, or the wrong ones of it again
    order: [],
    at: 0,
    marks: [], // {index, right, typed, answer}
    current: null, // the last marking of the problem on display
    field: null,
    markButton: null,
    check: null, // the sheet being checked: {cards, active}

    open(section) {
        if (view.root.hidden) {
            hold(view.root);
            view.root.hidden = false;
            document.documentElement.classList.add('practiceOpen');
        }
        for (const s of sections)
            s.hidden = s !== section;
        view.progress.textContent = '';
    },
    close() {
        if (view.root.hidden)
            return;
        view.root.hidden = true;
        document.documentElement.classList.remove('practiceOpen');
        if (location.hash.startsWith('#practice='))
            history.replaceState(null, '', location.pathname + location.search);
        release(view.root, byId('practiceButton'));
    },

    showSetup(message = '') {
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
            this.showSetup(words.noKind);
            return;
        }
        const count = Number(view.counts.querySelector('input:checked')?.value ?? known.defaultCount);
        this.begin(count, null, kinds);
    },
    // A new set of count problems from the seed (a new one when null); false if the core
    // refuses it, with its reason.
    begin(count, seed, kinds, refused = (why) => this.showSetup(why)) {
        const number = seed ?? newSeed();
        const set = JSON.parse(text(core.ccall('drill_practice_set', 'number', ['number', 'string', 'string'],
            [count, number, kinds])));
        if (set.refusal) {
            refused(set.refusal);
            return false;
        }
        this.set = set;
        this.title = this.name = words.setName(set.seed, kindsWords(set.kinds));
        this.round(set.problems.map((_, i) => i));
        return true;
    },
    round(order) {
        this.order = order;
        this.at = 0;
        this.marks = [];
        this.check = null;
        this.open(view.question);
        view.heading.textContent = words.practice;
        this.showProblem();
    },
    showProblem() {
        const i = this.order[this.at];
        const { problem, spoken } = this.set.problems[i];
        view.progress.textContent = words.progress(this.at + 1, this.order.length);
        drawProblem(view.figure, i, questionScale());
        view.figure.dataset.problem = JSON.stringify(problem);
        view.spoken.textContent = spoken;
        this.current = null;
        this.field.clear();
        view.marking.replaceChildren();
        view.marking.className = 'marking';
        view.right.hidden = true;
        view.right.replaceChildren();
        view.keypad.classList.remove('done');
        this.markButton.textContent = markKey;
        view.field.focus({ preventScroll: true });
        reveal([view.figure, view.field, view.marking]);
    },
    // 答え合わせ, or 次の問題 once the problem is done with.
    mark() {
        if (this.current?.final) {
            this.next();
            return;
        }
        const i = this.order[this.at];
        const marked = markOf(i, this.field.typed);
        this.current = marked;
        view.marking.className = `marking ${marked.verdict}`;
        say(view.marking, [document.createTextNode(marked.words)]);
        if (!marked.final) {
            reveal([view.figure, view.field, view.marking]);
            return;
        }
        this.field.lock(true);
        this.marks.push({ index: i, right: marked.verdict === 'right', typed: asRead(this.field.typed), answer: marked.answer });
        if (marked.verdict === 'wrong') {
            view.right.replaceChildren(...answerNodes(marked, 26), workingList(marked.working, 18));
            view.right.hidden = false;
        }
        // Done with: only the key that moves on is left, under the answer and its working; the
        // focus on a key that goes goes to the field, where Enter moves on.
        if (view.keypad.contains(document.activeElement) && document.activeElement !== this.markButton)
            view.field.focus();
        view.keypad.classList.add('done');
        this.markButton.textContent = this.at + 1 < this.order.length ? words.next : words.toResult;
    },
    next() {
        if (!this.current?.final)
            return;
        if (++this.at < this.order.length)
            this.showProblem();
        else
            this.showResult(this.name);
    },

    showResult(name) {
        this.open(view.result);
        const right = this.marks.filter((m) => m.right).length;
        view.score.textContent = words.score(this.marks.length, right);
        view.setName.textContent = name;
        view.marks.replaceChildren(...this.marks.map((m) => {
            const item = document.createElement('li');
            const n = this.check ? m.index + 1 : this.order.indexOf(m.index) + 1;
            const sign = span(m.right ? 'sign right' : 'sign wrong', m.right ? words.right : words.wrong);
            sign.setAttribute('aria-hidden', 'true');
            item.append(span('number', words.problemNumber(n)), sign, span('unseen', words.spokenMark(m.right)),
                ...answerNodes({ answer: m.answer, spokenAnswer: spokenOf(m.answer) }, 20).slice(1));
            if (!m.right)
                item.append(typedNodes(m.typed));
            return item;
        }));
        view.again.hidden = this.marks.every((m) => m.right);
        view.link.hidden = this.check !== null;
        view.link.href = linkOf(this.set);
        view.score.setAttribute('tabindex', '-1');
        view.score.focus();
    },
    again() {
        const wrong = this.marks.filter((m) => !m.right).map((m) => m.index);
        if (wrong.length === 0)
            return;
        this.name = words.retried(this.title);
        this.round(wrong);
    },
    fresh() {
        const set = this.set;
        if (!set || !this.begin(set.count, null, set.kinds))
            this.showSetup();
    },

    // 「プリントの答え合わせ」: the code first, then the sheet's problems, each with its field.
    showCheck() {
        this.open(view.check);
        view.heading.textContent = words.check;
        view.codeError.hidden = true;
        view.checkName.hidden = true;
        view.checkProblems.replaceChildren();
        view.checkKeys.hidden = true;
        view.checkDone.hidden = true;
        this.check = null;
        view.codeInput.value = '';
        view.codeInput.focus();
    },
    openCode(typed) {
        const set = JSON.parse(text(core.ccall('drill_practice_code', 'number', ['string'], [typed])));
        if (set.refusal) {
            // The sheet shown before goes: the code now typed is not its.
            this.check = null;
            view.checkName.hidden = view.checkKeys.hidden = view.checkDone.hidden = true;
            view.checkProblems.replaceChildren();
            view.codeError.textContent = `${set.refusal}。`;
            view.codeError.hidden = false;
            view.codeInput.focus();
            return;
        }
        view.codeError.hidden = true;
        this.set = set;
        const code = text(core.ccall('drill_check_code', 'number', ['string', 'number', 'string'],
            [set.seed, set.count, set.kinds]));
        this.title = words.sheetName(set.seed, set.count, kindsWords(set.kinds), code);
        view.checkName.textContent = this.title;
        view.checkName.hidden = false;
        this.order = set.problems.map((_, i) => i);
        this.marks = [];
        const cards = set.problems.map(({ problem, spoken }, i) => this.checkCard(problem, spoken, i));
        this.check = { cards, active: cards[0] };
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
        this.marks.push({ index: card.index, right: marked.verdict === 'right', typed: asRead(card.field.typed), answer: marked.answer });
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
        this.marks.sort((a, b) => a.index - b.index);
        this.showResult(this.title);
    },

    // #practice=10&seed=4242&kinds=leg: the same problems in the same order on every device;
    // without a seed, a set of its own.
    fromLink(hash) {
        const fields = new URLSearchParams(hash.slice(1));
        const count = fields.get('practice');
        const seed = fields.get('seed');
        const kinds = fields.get('kinds') ?? '';
        const number = /^\d{1,2}$/.test(count ?? '') ? Number(count) : known.defaultCount;
        this.begin(number, seed !== null && seed !== '' ? seed : null, kinds,
            (why) => this.showSetup(words.badLink(why)));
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

function wire() {
    byId('practiceButton').addEventListener('click', () => practice.showSetup());
    byId('checkSheetButton').addEventListener('click', () => practice.showCheck());
    view.close.addEventListener('click', () => practice.close());
    view.start.addEventListener('click', () => practice.startFromSetup());
    view.again.addEventListener('click', () => practice.again());
    view.fresh.addEventListener('click', () => practice.fresh());
    view.link.addEventListener('click', (event) => {
        // The link is for passing on; followed here, it starts the same set afresh.
        event.preventDefault();
        history.replaceState(null, '', view.link.getAttribute('href'));
        practice.fromLink(location.hash);
    });
    view.codeForm.addEventListener('submit', (event) => {
        event.preventDefault();
        practice.openCode(view.codeInput.value);
    });
    view.checkDone.addEventListener('click', () => practice.showCheckResult());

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
            practice.fromLink(location.hash);
    });
    // A rotation or a resize draws the problem again at the size that now fits.
    window.addEventListener('resize', () => {
        if (!view.question.hidden) {
            drawProblem(view.figure, practice.order[practice.at], questionScale());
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
    if (location.hash.startsWith('#practice='))
        practice.fromLink(location.hash);
}

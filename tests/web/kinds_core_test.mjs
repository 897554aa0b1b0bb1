// The WebAssembly core's kinds under Node: their list, every problem of every kind made again from
// its question and index with its texts and figure, a draw among named kinds, and a pupil's choice
// marked. Figures' labels are measured by a fixed table here (every character one size), as the
// core's other tests under Node do.
// Run: node --test tests/web/kinds_core_test.mjs (after scripts/build-web.sh).
import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const loader = resolve(process.env.DRILL_WEB_CORE || 'build-web/wasm/drill-module.js');

let core;
const call = (name, types, args) => {
    const text = core.UTF8ToString(core.ccall(name, 'number', types, args));
    return JSON.parse(text);
};
const kinds = () => JSON.parse(core.UTF8ToString(core._drill_kinds()));
const kindProblem = (name, form, index) => call('drill_kind_problem', ['string', 'number', 'number'], [name, form, index]);
const drawKind = (names) => call('drill_kind_draw', ['string'], [names]);
const figure = () => JSON.parse(core.UTF8ToString(core._drill_kind_figure(0)));
const markChoice = (right, hypotenuse) => core.UTF8ToString(core._drill_kind_mark_choice(right, hypotenuse));

before(async () => {
    core = await createRequire(import.meta.url)(loader)({
        wasmBinary: readFileSync(loader.replace(/\.js$/, '.wasm')),
        print: () => {},
        printErr: () => {},
    });
    // Each character 1.2 units wide, a line 2.4 high from its top.
    core.surface = {
        ink: (text) => ({ left: 0, top: 0.2, right: 1.2 * [...text.trim()].length, bottom: 2.4 }),
    };
});

test('the kinds, in the order the front ends show them, with their groups and places in a check code', () => {
    const groups = {
        RightTriangle: '直角三角形', Application: '三平方の定理の利用', Solid: '空間図形', Converse: '三平方の定理の逆',
    };
    const expected = [
        ['hypotenuse', 'RightTriangle'], ['leg', 'RightTriangle'], ['special', 'RightTriangle'],
        ['isosceles-right', 'Application', '直角二等辺三角形'], ['rectangle', 'Application', '長方形の対角線'],
        ['square', 'Application', '正方形の対角線'], ['equilateral', 'Application', '正三角形の高さと面積'],
        ['isosceles', 'Application', '二等辺三角形の高さ'], ['distance', 'Application', '2 点間の距離'],
        ['chord', 'Application', '円の弦'], ['tangent', 'Application', '円の接線'],
        ['cuboid', 'Solid'], ['cube', 'Solid'], ['cone', 'Solid'], ['pyramid', 'Solid'], ['converse', 'Converse'],
    ];
    const listed = kinds();
    assert.deepEqual(listed.map((k) => [k.name, k.group]), expected.map(([name, group]) => [name, group]));
    for (const [i, kind] of listed.entries()) {
        assert.equal(kind.codePlace, i, kind.name);
        assert.equal(kind.groupName, groups[kind.group], kind.name);
        assert.equal(kind.asksChoice, kind.name === 'converse', kind.name);
        if (expected[i][2])
            assert.equal(kind.japaneseName, expected[i][2], kind.name);
        assert.ok(kind.japaneseName.length > 0 && kind.forms.length > 0 && kind.forms.every((n) => n > 0), kind.name);
    }
});

test('every problem of every kind, made again from its question and index, with its texts and figure', () => {
    let problems = 0;
    for (const kind of kinds()) {
        for (const [form, count] of kind.forms.entries()) {
            for (let index = 0; index < count; ++index) {
                const p = kindProblem(kind.name, form, index);
                const what = `${kind.name} ${form}/${index}`;
                assert.equal(p.kind, kind.name, what);
                assert.ok(p.statement && p.spoken && p.answer, what);
                assert.ok(p.working.length > 0 && p.answerLine < p.working.length, what);
                // The same problem again: its question and index name it.
                assert.deepEqual(kindProblem(kind.name, form, index), p, what);
                const list = figure();
                if (kind.asksChoice) {
                    assert.ok(p.choice && !p.statement.includes('χ'), what);
                    assert.equal(list.labels.length + list.lines.length + list.round.length, 0, what);
                } else if (kind.group === 'RightTriangle') {
                    // The seed's triangles are drawn as the window always has, not from a list.
                    assert.match(p.answer, /^χ=\d*(√\d+)?$/, what);
                    assert.equal(list.labels.length, 0, what);
                } else {
                    assert.match(p.statement, /χ/, what);
                    assert.ok(p.answer.startsWith('χ='), `${what}: ${p.answer}`);
                    assert.ok(p.heading.length > 0 && [...p.heading].length <= 12, `${what}: ${p.heading}`);
                    // The answer's value ends the working's answer line.
                    assert.ok(p.working[p.answerLine].endsWith(p.answer.slice(2)), `${what}: ${p.working[p.answerLine]} for ${p.answer}`);
                    assert.ok(list.labels.length > 0, what);
                    assert.ok(list.lines.length + list.round.length > 0, what);
                    for (const tag of [...list.labels, ...list.letters]) {
                        assert.ok(tag.x >= 0 && tag.y >= 0 && tag.x <= 100 && tag.y <= 100, `${what}: ${tag.text} at ${tag.x}, ${tag.y}`);
                    }
                    for (const key of ['grid', 'axes', 'lines', 'dashed', 'marks'])
                        assert.equal(list[key].length % 4, 0, `${what}: ${key}`);
                    for (const key of ['round', 'dashedRound'])
                        assert.equal(list[key].length % 6, 0, `${what}: ${key}`);
                }
                ++problems;
            }
        }
    }
    assert.ok(problems > 16, `${problems} problems`);
});

test('a question or an index past the kind\'s, or no such kind, makes no problem', () => {
    const [rectangle] = kinds().filter((k) => k.name === 'rectangle');
    const last = rectangle.forms.length - 1;
    for (const [name, form, index] of [
        ['rectangle', -1, 0], ['rectangle', last + 1, 0], ['rectangle', 0, -1], ['rectangle', last, rectangle.forms[last]],
        ['rectangles', 0, 0], ['', 0, 0],
    ])
        assert.equal(kindProblem(name, form, index), null, `${name} ${form}/${index}`);
    assert.notEqual(kindProblem('rectangle', last, rectangle.forms[last] - 1), null);
});

test('a draw among named kinds gives each of them and no other', () => {
    const named = ['chord', 'cone', 'converse'];
    const seen = new Map();
    for (let i = 0; i < 300; ++i) {
        const p = drawKind(named.join(','));
        seen.set(p.kind, (seen.get(p.kind) ?? 0) + 1);
    }
    assert.deepEqual([...seen.keys()].sort(), named);
    // Evenly: each of three kinds in 300 draws, far from none.
    for (const [kind, count] of seen)
        assert.ok(count > 50, `${kind} drawn ${count} times in 300`);
    for (const names of ['', 'chord,chord', 'chord,nothing', 'chord,', ',chord', 'chord,,cone'])
        assert.equal(drawKind(names), null, JSON.stringify(names));
    assert.equal(drawKind('tangent').kind, 'tangent');
});

test('a pupil\'s choice on the converse against its answer', () => {
    const converse = kinds().find((k) => k.asksChoice);
    let rightOnes = 0, notRightOnes = 0;
    for (const [form, count] of converse.forms.entries()) {
        for (const index of [0, count - 1]) {
            const { choice } = kindProblem(converse.name, form, index);
            const what = `${form}/${index}`;
            if (choice.right) {
                ++rightOnes;
                const other = (choice.hypotenuse + 1) % 3;
                assert.equal(markChoice(1, choice.hypotenuse), 'right', what);
                assert.equal(markChoice(1, other), 'wrong', what);
                assert.equal(markChoice(1, -1), 'empty', what);
                assert.equal(markChoice(0, -1), 'wrong', what);
            } else {
                ++notRightOnes;
                assert.equal(choice.hypotenuse, -1, what);
                assert.equal(markChoice(0, -1), 'right', what);
                assert.equal(markChoice(1, 0), 'wrong', what);
            }
        }
    }
    assert.ok(rightOnes > 0 && notRightOnes > 0, `${rightOnes} right, ${notRightOnes} not`);
    // A problem that asks no choice marks every choice wrong.
    kindProblem('rectangle', 0, 0);
    assert.equal(markChoice(1, 0), 'wrong');
    assert.equal(markChoice(0, -1), 'wrong');
});

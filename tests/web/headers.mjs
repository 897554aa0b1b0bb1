// The program's facts as its C++ headers state them, read here from the headers' text, so that
// the tests can hold the core's drill_facts and the page to them.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const root = join(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '..', '..');
const header = (path) => readFileSync(join(root, path), 'utf8');

function constant(text, name, pattern) {
    const m = text.match(new RegExp(`inline constexpr ${pattern.type} ${name}${pattern.tail}`));
    if (!m)
        throw new Error(`no ${name} in the header`);
    return m[1];
}
const int = (text, name) => Number(constant(text, name, { type: 'int', tail: ' = (-?\\d+);' }));
const str = (text, name) => JSON.parse(constant(text, name, { type: 'std::string_view', tail: ' = ("[^"]*");' }));
const rgb = (text, name) => constant(text, name, { type: 'Rgb', tail: ' \\{ (\\d+, \\d+, \\d+) \\};' })
    .split(', ').map(Number);

function largestCodeSeed(text, fewest, most) {
    const base = str(text, 'checkCodeAlphabet').length;
    const payload = BigInt(base) ** BigInt(int(text, 'checkCodeLength') - 1);
    const kindSets = 7n; // every non-empty choice of the three kinds
    return Number(payload / (BigInt(most - fewest + 1) * kindSets) - 1n);
}

export function headerFacts() {
    const problem = header('problem/problem.h');
    const sheet = header('sheet/layout.h');
    const style = header('figure/style.h');
    const fallbacks = style.match(/fallbackFaces \{([^}]*)\};/);
    if (!fallbacks)
        throw new Error('no fallbackFaces in figure/style.h');
    const perPage = sheet.match(/inline constexpr int perPageChoices\[\] = \{([^}]*)\};/);
    if (!perPage)
        throw new Error('no perPageChoices in sheet/layout.h');
    return {
        problem: Object.fromEntries(['legLimit', 'kindCount', 'unitLengthLimit', 'specialKindCount']
            .map((name) => [name, int(problem, name)])),
        sheet: {
            ...Object.fromEntries(['fewestProblems', 'mostProblems', 'defaultProblems', 'fewestVersions',
                'mostVersions'].map((name) => [name, int(sheet, name)])),
            // The largest number a check code holds: its characters but the check one, in the
            // alphabet's base, less one choice for each count and each set of kinds.
            largestSeed: largestCodeSeed(header('sheet/checkcode.h'), int(sheet, 'fewestProblems'),
                int(sheet, 'mostProblems')),
            perPageChoices: perPage[1].split(',').map((n) => Number(n.trim())),
            defaultPerPage: int(sheet, 'defaultPerPage'),
            defaultTitle: str(sheet, 'defaultTitleText'),
            keyHeading: str(sheet, 'keyHeading'),
        },
        faces: [str(style, 'preferredFace'), ...[...fallbacks[1].matchAll(/"([^"]*)"/g)].map((m) => m[1])],
        textPixels: {
            figure: int(style, 'figureTextPixels'),
            instruction: int(style, 'instructionTextPixels'),
            answer: int(style, 'answerTextPixels'),
            window: int(style, 'windowTextPixels'),
        },
        rgb: { black: rgb(style, 'inkBlack'), red: rgb(style, 'keyRed'), grey: rgb(style, 'noteGrey') },
        longestText: Number(constant(header('web/core.cpp'), 'longestText',
            { type: 'std::size_t', tail: ' = (\\d+);' })),
        titleTooLong: JSON.parse(sheet.match(/inline constexpr std::string_view titleTooLongWords\s*=\s*("[^"]*");/)[1]),
    };
}

// What the program states once, in its C++, and the page reads from the core at start
// (drill_facts): the generator's ranges, the sheet's limits, defaults and texts, the faces in
// order of preference, the text sizes and the ink's colours. The page types none of them again.
let known = null;

// Takes the core's answer to drill_facts, once.
export function takeFacts(json) {
    known = Object.freeze(JSON.parse(json));
}

export function facts() {
    if (!known)
        throw new Error('the core has not told its facts yet');
    return known;
}

// A list of faces as CSS names it (font-family), the generic family last.
export function fontFamily(faces) {
    return [...faces.map((face) => `"${face.replace(/["\\]/g, '\\$&')}"`), 'sans-serif'].join(', ');
}

// The core's line for the first of these texts too long to hand to it ({title: text, ...}, by
// the names of facts().texts.tooLong), or null when all of them fit. The page asks before it
// hands any text over: the core carries a text across on its stack, which a long enough text
// would overrun.
export function tooLongForCore(texts) {
    const { longest, tooLong } = facts().texts;
    const encoder = new TextEncoder();
    for (const [name, text] of Object.entries(texts))
        if (text !== null && text !== undefined && encoder.encode(String(text)).length > longest)
            return tooLong[name];
    return null;
}

// The page's links (#sheet=12&seed=4242..., #practice=10&seed=4242...), read one way: each field
// once, a field given twice read as one that cannot be read, and a NUL anywhere refusing the
// link whole, since the core would read the text only as far as the NUL. What a link gets wrong
// is said in one line naming it, and its default stands in its place.

// The fields of a link; `wrong(name)` is true for a field given more than once, and `get(name)`
// answers null for it as for a field not given.
export function linkFields(hash) {
    const values = new Map();
    const repeated = new Set();
    let nul = false;
    for (const [key, value] of new URLSearchParams(hash.replace(/^#/, ''))) {
        nul ||= key.includes('\0') || value.includes('\0');
        if (values.has(key))
            repeated.add(key);
        values.set(key, value);
    }
    return {
        nul,
        has: (name) => values.has(name),
        repeated: (name) => repeated.has(name),
        get: (name) => (repeated.has(name) ? null : values.get(name) ?? null),
    };
}

// A decimal whole number of 64 bits at most, as the core reads a number: digits only.
export function isWholeNumber(text) {
    return /^\d{1,20}$/.test(text ?? '') && BigInt(text) <= 2n ** 64n - 1n;
}

// The one line for a link read in part: what it got wrong, by name, and what stood in for it
// in what was made (`made`: "プリントを作りました", "練習を始めました"): the defaults, and in place of
// a number, a new one, named, so that it is never drawn unsaid.
export function linkMessage(wrong, newSeed, made) {
    const others = wrong.length > (newSeed === null ? 0 : 1);
    const instead = [others ? '標準の設定' : null, newSeed === null ? null : `新しい番号 ${newSeed} `]
        .filter((part) => part !== null).join('と');
    return `リンクの${wrong.join('・')}が読み取れなかったため、${instead}で${made}。`;
}

export const refusedLink = 'リンクに使えない文字（NUL）が入っているため、リンクを開けませんでした。';

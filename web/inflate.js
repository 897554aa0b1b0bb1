// A raw DEFLATE stream (RFC 1951) made whole again: the one file carries the core's WebAssembly
// deflated (web/bundle.mjs), which is under half its size. Written here rather than taken from
// the browser (DecompressionStream), which the iPads a school keeps for years may not have.

// The base lengths and extra bits of length codes 257 to 285, and of distance codes 0 to 29.
const lengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83,
    99, 115, 131, 163, 195, 227, 258];
const lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
    5, 0];
const distanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const distanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11,
    11, 12, 12, 13, 13];
// The order in which a dynamic block gives the code lengths of its code-length code.
const codeLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

// Codes this many bits long or shorter are read at one look in a table; longer ones bit by bit.
const lookBits = 10;

// A canonical Huffman code from its symbols' code lengths: how many codes of each length, the
// symbols in the order of their codes, and for the next lookBits bits of the stream (first bit
// lowest) the short code they begin with, as its symbol times 16 plus its length (0: none).
function huffman(lengths) {
    const counts = new Uint16Array(16);
    for (const length of lengths)
        ++counts[length];
    counts[0] = 0;
    const offsets = new Uint16Array(16);
    for (let length = 1; length < 16; ++length)
        offsets[length] = offsets[length - 1] + counts[length - 1];
    const symbols = new Uint16Array(lengths.length);
    for (let symbol = 0; symbol < lengths.length; ++symbol)
        if (lengths[symbol])
            symbols[offsets[lengths[symbol]]++] = symbol;
    const table = new Uint32Array(1 << lookBits);
    const next = new Uint16Array(16);
    for (let length = 1, code = 0; length < 16; ++length) {
        code = (code + counts[length - 1]) << 1;
        next[length] = code;
    }
    for (let symbol = 0; symbol < lengths.length; ++symbol) {
        const length = lengths[symbol];
        if (!length)
            continue;
        const code = next[length]++;
        if (length > lookBits)
            continue;
        // The code's bits come first bit first: reversed, then every ending the look may have.
        let reversed = 0;
        for (let i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        for (let ending = reversed; ending < table.length; ending += 1 << length)
            table[ending] = (symbol << 4) | length;
    }
    return { counts, symbols, table };
}

function fixedCodes() {
    const lengths = new Uint8Array(288);
    lengths.fill(8, 0, 144);
    lengths.fill(9, 144, 256);
    lengths.fill(7, 256, 280);
    lengths.fill(8, 280, 288);
    return { literals: huffman(lengths), distances: huffman(new Uint8Array(30).fill(5)) };
}
let fixed = null;

class Reader {
    constructor(bytes) {
        this.bytes = bytes;
        this.at = 0;
        this.bitBuffer = 0;
        this.bitCount = 0;
    }

    bits(count) {
        while (this.bitCount < count) {
            if (this.at >= this.bytes.length)
                throw new Error('the deflated data ends early');
            this.bitBuffer |= this.bytes[this.at++] << this.bitCount;
            this.bitCount += 8;
        }
        const value = this.bitBuffer & ((1 << count) - 1);
        this.bitBuffer >>>= count;
        this.bitCount -= count;
        return value;
    }

    // A symbol of the code: a short code at one look, a long one (or one near the stream's end)
    // a bit at a time from its first bit.
    symbol(huffmanCode) {
        while (this.bitCount < lookBits && this.at < this.bytes.length) {
            this.bitBuffer |= this.bytes[this.at++] << this.bitCount;
            this.bitCount += 8;
        }
        const entry = huffmanCode.table[this.bitBuffer & ((1 << lookBits) - 1)];
        const length = entry & 15;
        if (entry && length <= this.bitCount) {
            this.bitBuffer >>>= length;
            this.bitCount -= length;
            return entry >> 4;
        }
        const { counts, symbols } = huffmanCode;
        let code = 0, first = 0, index = 0;
        for (let length = 1; length < 16; ++length) {
            code |= this.bits(1);
            const count = counts[length];
            if (code - first < count)
                return symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw new Error('the deflated data holds a code no table has');
    }

    // To the next whole byte: the bits left of this one dropped, whole bytes looked at ahead
    // given back.
    alignToByte() {
        this.at -= this.bitCount >> 3;
        this.bitBuffer = 0;
        this.bitCount = 0;
    }
}

// The code lengths a dynamic block's header gives, made into its two codes.
function dynamicCodes(reader) {
    const literalCount = reader.bits(5) + 257;
    const distanceCount = reader.bits(5) + 1;
    const lengthCount = reader.bits(4) + 4;
    const codeLengths = new Uint8Array(19);
    for (let i = 0; i < lengthCount; ++i)
        codeLengths[codeLengthOrder[i]] = reader.bits(3);
    const lengthCode = huffman(codeLengths);
    const lengths = new Uint8Array(literalCount + distanceCount);
    for (let i = 0; i < lengths.length;) {
        const symbol = reader.symbol(lengthCode);
        if (symbol < 16) {
            lengths[i++] = symbol;
            continue;
        }
        let repeat, value = 0;
        if (symbol === 16) {
            if (i === 0)
                throw new Error('the deflated data repeats a length before the first');
            value = lengths[i - 1];
            repeat = 3 + reader.bits(2);
        } else if (symbol === 17) {
            repeat = 3 + reader.bits(3);
        } else {
            repeat = 11 + reader.bits(7);
        }
        if (i + repeat > lengths.length)
            throw new Error('the deflated data gives too many code lengths');
        lengths.fill(value, i, i + repeat);
        i += repeat;
    }
    return {
        literals: huffman(lengths.subarray(0, literalCount)),
        distances: huffman(lengths.subarray(literalCount)),
    };
}

// The bytes the raw DEFLATE stream holds; sizeHint, when known, spares the growing of the output.
export function inflateRaw(bytes, sizeHint = 0) {
    const reader = new Reader(bytes);
    let out = new Uint8Array(Math.max(sizeHint, bytes.length * 3, 1024));
    let length = 0;
    const room = (more) => {
        if (length + more <= out.length)
            return;
        const larger = new Uint8Array(Math.max(out.length * 2, length + more));
        larger.set(out.subarray(0, length));
        out = larger;
    };
    let last = 0;
    while (!last) {
        last = reader.bits(1);
        const type = reader.bits(2);
        if (type === 0) {
            reader.alignToByte();
            const at = reader.at;
            if (at + 4 > bytes.length)
                throw new Error('the deflated data ends early');
            const size = bytes[at] | (bytes[at + 1] << 8);
            const check = bytes[at + 2] | (bytes[at + 3] << 8);
            if ((size ^ 0xffff) !== check)
                throw new Error('the deflated data has a stored block of a wrong length');
            if (at + 4 + size > bytes.length)
                throw new Error('the deflated data ends early');
            room(size);
            out.set(bytes.subarray(at + 4, at + 4 + size), length);
            length += size;
            reader.at = at + 4 + size;
            continue;
        }
        if (type === 3)
            throw new Error('the deflated data has a block of no known type');
        const { literals, distances } = type === 1 ? (fixed ??= fixedCodes()) : dynamicCodes(reader);
        for (;;) {
            const symbol = reader.symbol(literals);
            if (symbol < 256) {
                room(1);
                out[length++] = symbol;
                continue;
            }
            if (symbol === 256)
                break;
            const code = symbol - 257;
            if (code >= lengthBase.length)
                throw new Error('the deflated data has a length code no table has');
            const copy = lengthBase[code] + reader.bits(lengthExtra[code]);
            const distanceCode = reader.symbol(distances);
            if (distanceCode >= distanceBase.length)
                throw new Error('the deflated data has a distance code no table has');
            const distance = distanceBase[distanceCode] + reader.bits(distanceExtra[distanceCode]);
            if (distance > length)
                throw new Error('the deflated data reaches back before its start');
            room(copy);
            // Byte by byte: a copy may overlap what it writes.
            for (let i = 0; i < copy; ++i, ++length)
                out[length] = out[length - distance];
        }
    }
    return out.subarray(0, length);
}

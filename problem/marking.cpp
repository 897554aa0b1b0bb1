#include "problem/marking.h"

#include "problem/utf8.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace problem {

namespace {

    // Longer runs of digits than this are no answer to any drill problem; reading them stops
    // there, so that a pasted page of digits neither overflows nor takes long.
    constexpr std::size_t mostDigits = 12;

    // Characters that take no room where they stand: controls, joiners, direction marks,
    // variation selectors and the like. A pupil cannot see them in the field, so they are not
    // part of the answer.
    bool isInvisible(char32_t cp)
    {
        return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || cp == 0x34F || cp == 0x61C
            || cp == 0x115F || cp == 0x1160 || (cp >= 0x17B4 && cp <= 0x17B5)
            || (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F)
            || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164
            || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0
            || (cp >= 0xFFF0 && cp <= 0xFFF8) || (cp >= 0xE0000 && cp <= 0xE0FFF);
    }

    // One typed character as it is read: 0 for one that is left out.
    char32_t readCharacter(char32_t cp)
    {
        if (isInvisible(cp))
            return 0;
        // Full-width forms (U+FF01 to U+FF5E), as a Japanese input method types them, are their
        // ASCII twins.
        if (cp >= U'！' && cp <= U'～')
            cp = cp - U'！' + U'!';
        switch (cp) {
        case U' ':
        case U'　':
            return 0;
        case U'r':
        case U'R':
        case U'/':
        case U'√':
            return U'√';
        case U'X':
        case U'x':
            return U'χ';
        case U'*':
        case U'✕':
            return U'×';
        case U'。':
        case U'・':
            return U'.'; // a decimal point as some keyboards type it
        default:
            return cp;
        }
    }

    bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

    // "√(37)" is "√37": the bar over the radicand already says what the parentheses would.
    std::u32string withoutRadicandParentheses(const std::u32string& s)
    {
        std::u32string out;
        for (std::size_t at = 0; at < s.size(); ++at) {
            out += s[at];
            if (s[at] != U'√' || at + 1 >= s.size() || s[at + 1] != U'(')
                continue;
            std::size_t close = at + 2;
            while (close < s.size() && isDigit(s[close]))
                ++close;
            if (close == at + 2 || close >= s.size() || s[close] != U')')
                continue;
            out.append(s, at + 2, close - (at + 2));
            at = close;
        }
        return out;
    }

    std::u32string readCodePoints(std::string_view typed)
    {
        constexpr std::u32string_view saidRoot = U"ルート"; // the root sign as it is said
        std::u32string read;
        for (std::size_t at = 0; at < typed.size();) {
            const char32_t cp = readCharacter(nextCodePoint(typed, at));
            if (cp == 0)
                continue;
            if (cp == saidRoot.back() && read.ends_with(saidRoot.substr(0, 2))) {
                read.pop_back();
                read.back() = U'√';
            } else {
                read += cp;
            }
        }
        while (read.starts_with(U"χ="))
            read.erase(0, 2);
        if (read.ends_with(U"cm"))
            read.erase(read.size() - 2);
        else if (read.ends_with(U"㎝"))
            read.pop_back();
        return withoutRadicandParentheses(read);
    }

    // A run of digits, its leading zeros passed over; capped past mostDigits.
    struct Number {
        std::uint64_t value = 0;
        bool tooLong = false;
    };

    Number readDigits(std::u32string_view digits)
    {
        Number n;
        std::size_t significant = 0;
        for (const char32_t c : digits) {
            if (n.value == 0 && c == U'0')
                continue;
            if (++significant > mostDigits) {
                n.tooLong = true;
                break;
            }
            n.value = n.value * 10 + static_cast<std::uint64_t>(c - U'0');
        }
        return n;
    }

    // "05", "037": a number of more than one digit that begins with 0. A lone 0 is a number.
    bool hasLeadingZero(std::u32string_view digits)
    {
        return digits.size() > 1 && digits.front() == U'0';
    }

    bool allDigits(std::u32string_view s)
    {
        return s.find_first_not_of(U"0123456789") == std::u32string_view::npos;
    }

    // What a typed answer is, by its shape alone.
    struct Reading {
        enum class Shape { Empty, Whole, Root, Decimal, Unfinished, Other } shape = Shape::Other;
        Number coefficient; // before the root sign, or the whole number; 1 when not written
        bool coefficientWritten = false;
        bool timesWritten = false; // "5×√37": the product written out
        Number radicand; // under the root sign
        bool leadingZero = false; // a number in it begun with 0
        std::u32string_view whole, fraction; // a decimal's digits on each side of its point
    };

    Reading readAnswer(std::u32string_view s)
    {
        Reading r;
        if (s.empty()) {
            r.shape = Reading::Shape::Empty;
            return r;
        }
        std::size_t at = 0;
        while (at < s.size() && isDigit(s[at]))
            ++at;
        const std::u32string_view before = s.substr(0, at);
        r.leadingZero = hasLeadingZero(before);
        if (at == s.size()) {
            r.shape = Reading::Shape::Whole;
            r.coefficient = readDigits(before);
            r.coefficientWritten = true;
            return r;
        }
        if (s[at] == U'.') {
            const std::u32string_view after = s.substr(at + 1);
            if (after.empty()) {
                r.shape = Reading::Shape::Unfinished; // "7.", "."
                return r;
            }
            if (!allDigits(after))
                return r; // "7.0.7", "7.√2": no number
            r.shape = Reading::Shape::Decimal;
            r.whole = before;
            r.fraction = after;
            return r;
        }
        if (s[at] == U'×' && !before.empty()) {
            r.timesWritten = true;
            if (++at == s.size()) {
                r.shape = Reading::Shape::Unfinished; // "5×"
                return r;
            }
        }
        if (s[at] != U'√')
            return r;
        const std::u32string_view under = s.substr(at + 1);
        if (under.empty()) {
            r.shape = Reading::Shape::Unfinished; // "5√", "√", "5×√"
            return r;
        }
        if (!allDigits(under))
            return r; // "√√2", "√2.5", "√2√3"
        r.shape = Reading::Shape::Root;
        r.coefficientWritten = !before.empty();
        r.coefficient = r.coefficientWritten ? readDigits(before) : Number { 1, false };
        r.radicand = readDigits(under);
        r.leadingZero = r.leadingZero || hasLeadingZero(under);
        return r;
    }

    std::uint64_t squareOf(const RootForm& answer)
    {
        return static_cast<std::uint64_t>(answer.coefficient)
            * static_cast<std::uint64_t>(answer.coefficient)
            * static_cast<std::uint64_t>(answer.radicand);
    }

    // Whether c√r has the value of the answer: their squares c²r compared as whole numbers.
    // With c and r from 1, c²r is at least c and at least r, so either above the answer's
    // square settles it before anything is multiplied.
    bool sameValue(const Number& c, const Number& r, const RootForm& answer)
    {
        const std::uint64_t exact = squareOf(answer);
        if (c.tooLong || r.tooLong || c.value == 0 || r.value == 0 || c.value > exact
            || r.value > exact)
            return false;
        const std::uint64_t square = c.value * c.value;
        return square <= exact && square * r.value == exact;
    }

    // A decimal's value as the teacher reads a calculator's: the answer rounded, or cut, to
    // the digits typed after the point. With n of them and the typed digits as the whole number
    // D, D is the answer cut when D² ≤ 10²ⁿ·c²r < (D + 1)², and rounded when
    // (2D − 1)² ≤ 4·10²ⁿ·c²r < (2D + 1)²; all of it in whole numbers, so that no digit is lost
    // to floating point. Past mostFractionDigits, the first of them are held to the answer.
    __extension__ typedef unsigned __int128 Wide;
    constexpr std::size_t mostFractionDigits = 12;
    constexpr std::uint64_t largestWholePart = 9'999;
    constexpr std::uint64_t largestSquare = 1'000'000'000;

    bool isAnswerToTheDigits(
        std::u32string_view whole, std::u32string_view fraction, const RootForm& answer)
    {
        const Number w = readDigits(whole);
        const std::uint64_t exact = squareOf(answer);
        if (w.tooLong || w.value > largestWholePart || exact == 0 || exact > largestSquare)
            return false;
        const std::u32string_view digits = fraction.substr(0, mostFractionDigits);
        Wide typed = w.value;
        Wide scale = 1;
        for (const char32_t c : digits) {
            typed = typed * 10 + static_cast<Wide>(c - U'0');
            scale *= 10;
        }
        const Wide square = static_cast<Wide>(exact) * scale * scale;
        const bool cut = typed * typed <= square && square < (typed + 1) * (typed + 1);
        if (cut || typed == 0)
            return cut;
        const Wide low = 2 * typed - 1, high = 2 * typed + 1;
        return low * low <= 4 * square && 4 * square < high * high;
    }

} // namespace

std::string_view verdictWords(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Empty:
        return emptyWords;
    case Verdict::Right:
        return rightWords;
    case Verdict::NotSimplest:
        return notSimplestWords;
    case Verdict::Decimal:
        return decimalWords;
    case Verdict::Unfinished:
        return unfinishedWords;
    case Verdict::LeadingZero:
        return leadingZeroWords;
    case Verdict::Wrong:
        break;
    }
    return wrongWords;
}

std::optional<RootForm> exactAnswer(const Problem& p)
{
    const std::optional<Decoded> d = decode(p);
    if (!d)
        return std::nullopt;
    const auto whole = [](double length) {
        return RootForm { static_cast<int>(std::lround(length)), 1 };
    };
    switch (d->unknown()) {
    case Side::LegA:
        return d->isSpecial() ? RootForm { d->unitLength(), longLegRadicand } : whole(d->legA());
    case Side::LegB:
        return whole(d->legB());
    case Side::Hypotenuse:
        break;
    }
    return d->isSpecial() ? whole(p.hypotenuse) : RootForm { p.rootCoefficient, p.rootRadicand };
}

std::string answerAsRead(std::string_view typed)
{
    std::string out;
    for (const char32_t cp : readCodePoints(typed))
        appendUtf8(out, cp);
    return out;
}

bool isSimplestRoot(int coefficient, bool coefficientWritten, int radicand)
{
    if (radicand <= 1 || coefficient < 1 || (coefficientWritten && coefficient == 1))
        return false;
    for (int f = 2; f * f <= radicand; ++f)
        if (radicand % (f * f) == 0)
            return false;
    return true;
}

Verdict mark(std::string_view typed, const RootForm& answer)
{
    const std::u32string read = readCodePoints(typed);
    const Reading r = readAnswer(read);
    switch (r.shape) {
    case Reading::Shape::Empty:
        return Verdict::Empty;
    case Reading::Shape::Unfinished:
        return Verdict::Unfinished;
    case Reading::Shape::Other:
        return Verdict::Wrong;
    default:
        break;
    }
    // How the number is written is put right before its value is judged: "05√37" is no way to
    // write any number, right or wrong.
    if (r.leadingZero)
        return Verdict::LeadingZero;
    switch (r.shape) {
    case Reading::Shape::Whole:
        return sameValue(r.coefficient, Number { 1, false }, answer) ? Verdict::Right
                                                                     : Verdict::Wrong;
    case Reading::Shape::Decimal: {
        if (answer.radicand > 1)
            return isAnswerToTheDigits(r.whole, r.fraction, answer) ? Verdict::Decimal
                                                                    : Verdict::Wrong;
        // "5.0" for 5: the value, written longer than it need be.
        const bool wholeDecimal = r.fraction.find_first_not_of(U'0') == std::u32string_view::npos;
        return wholeDecimal && sameValue(readDigits(r.whole), Number { 1, false }, answer)
            ? Verdict::NotSimplest
            : Verdict::Wrong;
    }
    case Reading::Shape::Root:
        if (!sameValue(r.coefficient, r.radicand, answer))
            return Verdict::Wrong;
        return !r.timesWritten
                && isSimplestRoot(static_cast<int>(r.coefficient.value), r.coefficientWritten,
                    static_cast<int>(r.radicand.value))
            ? Verdict::Right
            : Verdict::NotSimplest;
    default:
        break;
    }
    return Verdict::Wrong;
}

Verdict mark(std::string_view typed, const Problem& p)
{
    const std::optional<RootForm> answer = exactAnswer(p);
    return answer ? mark(typed, *answer) : Verdict::Wrong;
}

} // namespace problem

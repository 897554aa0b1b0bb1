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

    // One typed character as it is read: 0 for one that is left out.
    char32_t readCharacter(char32_t cp)
    {
        // Full-width forms (U+FF01 to U+FF5E), as a Japanese input method types them, are their
        // ASCII twins.
        if (cp >= U'！' && cp <= U'～')
            cp = cp - U'！' + U'!';
        switch (cp) {
        case U' ':
        case U'\t':
        case U'\n':
        case U'\r':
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
        case U'。':
        case U'・':
            return U'.'; // a decimal point as some keyboards type it
        default:
            return cp;
        }
    }

    std::u32string readCodePoints(std::string_view typed)
    {
        std::u32string read;
        for (std::size_t at = 0; at < typed.size();) {
            const char32_t cp = readCharacter(nextCodePoint(typed, at));
            if (cp != 0)
                read += cp;
        }
        if (read.starts_with(U"χ="))
            read.erase(0, 2);
        return read;
    }

    bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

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

    // What a typed answer is, by its shape alone.
    struct Reading {
        enum class Shape { Empty, Whole, Root, Decimal, Other } shape = Shape::Other;
        Number coefficient; // before the root sign, or the whole number; 1 when not written
        bool coefficientWritten = false;
        Number radicand; // under the root sign
        bool wholeDecimal = false; // a decimal whose digits after the point are all zeros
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
        if (at == s.size()) {
            r.shape = Reading::Shape::Whole;
            r.coefficient = readDigits(before);
            r.coefficientWritten = true;
            return r;
        }
        if (s[at] == U'.') {
            const std::u32string_view after = s.substr(at + 1);
            const bool digitsAfter = !after.empty()
                && after.find_first_not_of(U"0123456789") == std::u32string_view::npos;
            if ((before.empty() && !digitsAfter) || (!after.empty() && !digitsAfter))
                return r; // ".", "7.0.7", "7.√2": no number
            r.shape = Reading::Shape::Decimal;
            r.coefficient = readDigits(before);
            r.wholeDecimal = after.find_first_not_of(U'0') == std::u32string_view::npos;
            return r;
        }
        if (s[at] != U'√')
            return r;
        const std::u32string_view under = s.substr(at + 1);
        if (under.empty() || under.find_first_not_of(U"0123456789") != std::u32string_view::npos)
            return r; // "5√", "√√2", "√2.5", "√2√3"
        r.shape = Reading::Shape::Root;
        r.coefficientWritten = !before.empty();
        r.coefficient = r.coefficientWritten ? readDigits(before) : Number { 1, false };
        r.radicand = readDigits(under);
        return r;
    }

    // Whether c√r has the value of the answer: their squares c²r compared as whole numbers.
    // With c and r from 1, c²r is at least c and at least r, so either above the answer's
    // square settles it before anything is multiplied.
    bool sameValue(const Number& c, const Number& r, const RootForm& answer)
    {
        const auto exact = static_cast<std::uint64_t>(answer.coefficient)
            * static_cast<std::uint64_t>(answer.coefficient)
            * static_cast<std::uint64_t>(answer.radicand);
        if (c.tooLong || r.tooLong || c.value == 0 || r.value == 0 || c.value > exact
            || r.value > exact)
            return false;
        const std::uint64_t square = c.value * c.value;
        return square <= exact && square * r.value == exact;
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
    const Reading r = readAnswer(readCodePoints(typed));
    switch (r.shape) {
    case Reading::Shape::Empty:
        return Verdict::Empty;
    case Reading::Shape::Whole:
        return sameValue(r.coefficient, Number { 1, false }, answer) ? Verdict::Right
                                                                     : Verdict::Wrong;
    case Reading::Shape::Decimal:
        if (answer.radicand > 1)
            return Verdict::Decimal;
        // "5.0" for 5: the value, written longer than it need be.
        return r.wholeDecimal && sameValue(r.coefficient, Number { 1, false }, answer)
            ? Verdict::NotSimplest
            : Verdict::Wrong;
    case Reading::Shape::Root:
        if (!sameValue(r.coefficient, r.radicand, answer))
            return Verdict::Wrong;
        return isSimplestRoot(static_cast<int>(r.coefficient.value), r.coefficientWritten,
                   static_cast<int>(r.radicand.value))
            ? Verdict::Right
            : Verdict::NotSimplest;
    case Reading::Shape::Other:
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

#include "sheet/checkcode.h"

#include "problem/utf8.h"

#include <array>

namespace sheet {

namespace {

    constexpr std::uint64_t base = checkCodeAlphabet.size();
    constexpr int payloadLength = checkCodeLength - 1;
    constexpr std::uint64_t countChoices = mostProblems - fewestProblems + 1;
    constexpr std::uint64_t kindsChoices = 7; // every non-empty choice of the three kinds

    constexpr std::uint64_t power(std::uint64_t b, int e)
    {
        std::uint64_t p = 1;
        while (e-- > 0)
            p *= b;
        return p;
    }
    constexpr std::uint64_t payloadLimit = power(base, payloadLength);
    constexpr std::uint64_t seedLimit = payloadLimit / (countChoices * kindsChoices);

    // Position i (from 0) weighs i + 1: all weights differ and none is a multiple of the prime
    // base, so one wrong character or two swapped ones always change the sum.
    int checkSum(const std::array<int, checkCodeLength>& digits)
    {
        int sum = 0;
        for (int i = 0; i < checkCodeLength; ++i)
            sum += (i + 1) * digits[static_cast<std::size_t>(i)];
        return sum % static_cast<int>(base);
    }

    int kindsBits(const Kinds& k)
    {
        return (k.hypotenuse ? 1 : 0) | (k.leg ? 2 : 0) | (k.special ? 4 : 0);
    }

    Kinds kindsOf(int bits) { return Kinds { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 }; }

    // One character as typed, decoded from UTF-8: its value in the alphabet, a separator to pass
    // over, or neither.
    enum class Typed { Digit, Separator, Foreign };

    Typed classify(char32_t cp, int& digit)
    {
        // Full-width forms, as a Japanese input method types them, read as their ASCII twins.
        if (cp >= U'！' && cp <= U'～')
            cp = cp - U'！' + U'!';
        switch (cp) {
        case U' ':
        case U'\t':
        case U'　':
        case U'-':
        case U'‐':
        case U'‑':
        case U'–':
        case U'—':
        case U'−':
        case U'ー':
            return Typed::Separator;
        default:
            break;
        }
        if (cp >= U'a' && cp <= U'z')
            cp = cp - U'a' + U'A';
        if (cp > 0x7F)
            return Typed::Foreign;
        const std::size_t at = checkCodeAlphabet.find(static_cast<char>(cp));
        if (at == std::string_view::npos)
            return Typed::Foreign;
        digit = static_cast<int>(at);
        return Typed::Digit;
    }

} // namespace

std::uint64_t largestCheckCodeSeed() { return seedLimit - 1; }

std::uint64_t largestSheetSeed(int versions)
{
    return largestCheckCodeSeed() - static_cast<std::uint64_t>(versions - 1);
}

std::optional<std::string> checkCode(std::uint64_t seed, int count, const Kinds& kinds)
{
    if (count < fewestProblems || count > mostProblems || !kinds.any() || seed >= seedLimit)
        return std::nullopt;
    std::uint64_t payload
        = (seed * countChoices + static_cast<std::uint64_t>(count - fewestProblems)) * kindsChoices
        + static_cast<std::uint64_t>(kindsBits(kinds) - 1);
    std::array<int, checkCodeLength> digits {};
    for (int i = payloadLength - 1; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<int>(payload % base);
        payload /= base;
    }
    // The check character is the one that makes the weighted sum a multiple of the base; the base
    // being prime, exactly one does.
    for (int c = 0; c < static_cast<int>(base); ++c) {
        digits[payloadLength] = c;
        if (checkSum(digits) == 0)
            break;
    }
    std::string code;
    for (const int d : digits)
        code += checkCodeAlphabet[static_cast<std::size_t>(d)];
    return code;
}

std::optional<CheckCode> readCheckCode(std::string_view typed)
{
    std::array<int, checkCodeLength> digits {};
    int read = 0;
    for (std::size_t at = 0; at < typed.size();) {
        int digit = 0;
        switch (classify(problem::nextCodePoint(typed, at), digit)) {
        case Typed::Separator:
            continue;
        case Typed::Foreign:
            return std::nullopt;
        case Typed::Digit:
            if (read == checkCodeLength)
                return std::nullopt;
            digits[static_cast<std::size_t>(read++)] = digit;
            break;
        }
    }
    if (read != checkCodeLength || checkSum(digits) != 0)
        return std::nullopt;
    std::uint64_t payload = 0;
    for (int i = 0; i < payloadLength; ++i)
        payload = payload * base + static_cast<std::uint64_t>(digits[static_cast<std::size_t>(i)]);
    const int kinds = static_cast<int>(payload % kindsChoices) + 1;
    payload /= kindsChoices;
    const int count = static_cast<int>(payload % countChoices) + fewestProblems;
    payload /= countChoices;
    // Every payload below payloadLimit decodes; a seed at or past seedLimit is one checkCode()
    // never writes, so it is refused as a mistyped code.
    if (payload >= seedLimit)
        return std::nullopt;
    return CheckCode { payload, count, kindsOf(kinds) };
}

} // namespace sheet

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

    // The long code: every non-empty set of sixteen kinds, with the same numbers.
    constexpr int longPayloadLength = longCheckCodeLength - 1;
    constexpr std::uint64_t kindSetChoices = (1u << 16) - 1;
    static_assert(seedLimit * countChoices * kindSetChoices <= power(base, longPayloadLength));
    static_assert(longCheckCodeLength < static_cast<int>(base), "every weight below the base");

    using Digits = std::array<int, longCheckCodeLength>;

    // Built for the seed's kinds alone (DRILL_SEED_KINDS_ONLY), no sheet has a long code: none
    // is written, and one typed is refused, since its problems could not be made.
#ifdef DRILL_SEED_KINDS_ONLY
    constexpr bool longCodes = false;
#else
    constexpr bool longCodes = true;
#endif

    // Position i (from 0) weighs i + 1: all weights differ and none is a multiple of the prime
    // base, so one wrong character or two swapped ones always change the sum.
    int checkSum(const Digits& digits, int length)
    {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += (i + 1) * digits[static_cast<std::size_t>(i)];
        return sum % static_cast<int>(base);
    }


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
    const bool isLong = kinds.hasOthers();
    if (isLong && !longCodes)
        return std::nullopt;
    const int length = isLong ? longCheckCodeLength : checkCodeLength;
    const std::uint64_t kindChoices = isLong ? kindSetChoices : kindsChoices;
    std::uint64_t payload
        = (seed * countChoices + static_cast<std::uint64_t>(count - fewestProblems)) * kindChoices
        + static_cast<std::uint64_t>(kinds.bits() - 1);
    Digits digits {};
    for (int i = length - 2; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = static_cast<int>(payload % base);
        payload /= base;
    }
    // The check character is the one that makes the weighted sum a multiple of the base; the base
    // being prime, exactly one does.
    for (int c = 0; c < static_cast<int>(base); ++c) {
        digits[static_cast<std::size_t>(length - 1)] = c;
        if (checkSum(digits, length) == 0)
            break;
    }
    std::string code;
    for (int i = 0; i < length; ++i)
        code += checkCodeAlphabet[static_cast<std::size_t>(digits[static_cast<std::size_t>(i)])];
    return code;
}

std::optional<CheckCode> readCheckCode(std::string_view typed)
{
    Digits digits {};
    int read = 0;
    for (std::size_t at = 0; at < typed.size();) {
        int digit = 0;
        switch (classify(problem::nextCodePoint(typed, at), digit)) {
        case Typed::Separator:
            continue;
        case Typed::Foreign:
            return std::nullopt;
        case Typed::Digit:
            if (read == longCheckCodeLength)
                return std::nullopt;
            digits[static_cast<std::size_t>(read++)] = digit;
            break;
        }
    }
    const bool isLong = longCodes && read == longCheckCodeLength;
    if ((read != checkCodeLength && !isLong) || checkSum(digits, read) != 0)
        return std::nullopt;
    std::uint64_t payload = 0;
    for (int i = 0; i < read - 1; ++i)
        payload = payload * base + static_cast<std::uint64_t>(digits[static_cast<std::size_t>(i)]);
    const std::uint64_t kindChoices = isLong ? kindSetChoices : kindsChoices;
    const auto bits = static_cast<std::uint16_t>(payload % kindChoices + 1);
    payload /= kindChoices;
    const int count = static_cast<int>(payload % countChoices) + fewestProblems;
    payload /= countChoices;
    const Kinds kinds = Kinds::ofBits(bits);
    // Every payload decodes; a seed at or past seedLimit is one checkCode() never writes, and
    // nor is a long code of the seed's kinds alone, so each is refused as a mistyped code.
    if (payload >= seedLimit || (isLong && !kinds.hasOthers()))
        return std::nullopt;
    return CheckCode { payload, count, kinds };
}

} // namespace sheet

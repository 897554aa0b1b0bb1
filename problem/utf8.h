#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one reader of UTF-8 text in the program, strict as the standard is: a character is read
// from its shortest form only, never from a surrogate's and never past U+10FFFF, so that no two
// spellings of one character (an overlong "5", say) read alike.
namespace problem {

inline constexpr char32_t replacementCharacter = 0xFFFD;

// The character that starts at byte `at` of UTF-8 text, with `at` moved past it. A byte that
// starts no character, or a sequence that is cut short or would be overlong, a surrogate or past
// U+10FFFF, reads as replacementCharacter, and `at` stops at the first byte that cannot belong
// to it (the largest valid beginning of a sequence is taken as one bad character).
// `at` must be before the end.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    // The range the second byte must fall in: narrower than 80..BF after the leads whose
    // sequences could otherwise be overlong (E0, F0), a surrogate (ED) or too large (F4).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        cp = lead & 0x1F;
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        cp = lead & 0x0F;
        extra = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        cp = lead & 0x07;
        extra = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return replacementCharacter; // a continuation byte, C0, C1 or F5 to FF
    }
    for (int i = 0; i < extra; ++i, ++at) {
        if (at >= text.size())
            return replacementCharacter;
        const unsigned char next = byte(at);
        if (i == 0 ? (next < low || next > high) : (next & 0xC0) != 0x80)
            return replacementCharacter;
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// Whether every byte of the text belongs to a character read as it stands: no byte reads as
// replacementCharacter but one that spells U+FFFD itself.
inline bool isValidUtf8(std::string_view text)
{
    constexpr std::string_view spelledReplacement = "\xEF\xBF\xBD";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (nextCodePoint(text, at) == replacementCharacter
            && text.substr(start, spelledReplacement.size()) != spelledReplacement)
            return false;
    }
    return true;
}

// A character, which must be one nextCodePoint() reads (no surrogate, at most U+10FFFF), added
// to UTF-8 text.
inline void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace problem

#pragma once

#include <cstddef>
#include <string_view>

namespace problem {

// The character that starts at byte `at` of UTF-8 text, with `at` moved past it; U+FFFD for a
// byte that starts no character or a sequence cut short (then `at` stops at the first byte that
// does not belong to it). `at` must be before the end.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        extra = 3;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i, ++at) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    return cp;
}

} // namespace problem

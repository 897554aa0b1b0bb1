// The one reader of UTF-8: a character only from its shortest form, and every byte string read
// as valid characters or U+FFFD, never as a surrogate or a value past U+10FFFF.
#include "problem/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using problem::replacementCharacter;

// Reads a whole string by calling the reader until the text is used up, malformed bytes included.
std::u32string readAll(std::string_view text)
{
    std::u32string read;
    // The header has no step because nextCodePoint moves at itself. The loop ends only if every
    // call moves it by at least one byte, which the test over all short strings checks.
    for (std::size_t at = 0; at < text.size();)
        read += problem::nextCodePoint(text, at);
    return read;
}

// The text is a string_view so that a row can hold a NUL by its length. Validity is a field of its
// own because it can't be told from what is read: U+FFFD correctly spelled out is valid, yet reads
// the same as an error.
struct Bytes {
    const char* name;
    std::string_view text;
    std::u32string read;
    bool valid;
};

TEST(Utf8, readsEachCharacterFromItsShortestFormOnly)
{
    const char32_t bad = replacementCharacter;
    // The rows also fix how many U+FFFD an error gives. After E0 the byte 80 is not allowed, so E0
    // 80 B5 fails at its first byte and each byte gives one. E3 81 is a good beginning that is
    // merely cut short, so it gives one for both bytes, and the a after it is still read.
    const Bytes rows[] = {
        { "ASCII", "a5", U"a5", true },
        { "two, three and four bytes", "\xC2\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"©あ😀", true },
        { "the last character there is", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true },
        { "U+FFFD spelled out", "\xEF\xBF\xBD", U"\uFFFD", true },
        { "NUL", std::string_view("\0", 1), std::u32string(1, U'\0'), true },
        { "an overlong 5 in two bytes", "\xC0\xB5", { bad, bad }, false },
        { "an overlong NUL", "\xC0\x80", { bad, bad }, false },
        { "an overlong 5 in three bytes", "\xE0\x80\xB5", { bad, bad, bad }, false },
        { "an overlong U+07FF in three bytes", "\xE0\x9F\xBF", { bad, bad, bad }, false },
        { "an overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", { bad, bad, bad, bad }, false },
        { "the first surrogate", "\xED\xA0\x80", { bad, bad, bad }, false },
        { "the last surrogate", "\xED\xBF\xBF", { bad, bad, bad }, false },
        { "the character before the surrogates", "\xED\x9F\xBF", U"\uD7FF", true },
        { "U+110000", "\xF4\x90\x80\x80", { bad, bad, bad, bad }, false },
        { "a lead byte past F4", "\xF5\x80\x80\x80", { bad, bad, bad, bad }, false },
        { "a continuation byte alone",
            "\x80"
            "a",
            { bad, U'a' }, false },
        { "a sequence cut short, then ASCII",
            "\xE3\x81"
            "a",
            { bad, U'a' }, false },
        { "a sequence cut short at the end", "a\xF0\x9F\x98", { U'a', bad }, false },
        { "FF", "\xFF", { bad }, false },
    };
    for (const Bytes& r : rows) {
        EXPECT_EQ(readAll(r.text), r.read) << r.name;
        EXPECT_EQ(problem::isValidUtf8(r.text), r.valid) << r.name;
    }
}

// Over every string of one to three bytes: a sequence reads as one character exactly when that
// character's own UTF-8 is the sequence, and what is read is always a character UTF-8 can hold.
TEST(Utf8, readsASequenceAsOneCharacterOnlyWhenItIsThatCharactersUtf8)
{
    // One buffer is overwritten for each of the 128 · 65536 strings.
    std::string text(3, '\0');
    int mismatches = 0;
    // Starts at 0x80, since bytes below that are ASCII and a character by themselves. Shorter
    // sequences are covered as well, because the reader may stop after one or two of the three
    // bytes.
    for (unsigned a = 0x80; a < 0x100; ++a)
        for (unsigned b = 0; b < 0x100; ++b)
            for (unsigned c = 0; c < 0x100; ++c) {
                text[0] = static_cast<char>(a);
                text[1] = static_cast<char>(b);
                text[2] = static_cast<char>(c);
                std::size_t at = 0;
                const char32_t cp = problem::nextCodePoint(text, at);
                // Fatal, because a position of 0 would mean no progress and one past 3 would lie
                // outside the text.
                ASSERT_GE(at, 1u);
                ASSERT_LE(at, 3u);
                ASSERT_FALSE(cp >= 0xD800 && cp <= 0xDFFF);
                ASSERT_LE(cp, 0x10FFFFu);
                std::string again;
                problem::appendUtf8(again, cp);
                // U+FFFD is ambiguous: it marks an error, but it is also the true reading of EF BF
                // BD. Only the bytes tell which.
                const bool readWhole
                    = cp != replacementCharacter || text.starts_with("\xEF\xBF\xBD");
                // The character is written out again and compared with the bytes it was read from.
                // For an error, again is EF BF BD while the bytes used are something else, so both
                // sides are false and agree. Mismatches are counted, not reported singly, which
                // keeps the output short if many occur.
                if (readWhole != (again == text.substr(0, at)))
                    ++mismatches;
            }
    EXPECT_EQ(mismatches, 0);
}

// The last two bytes stay at 80 80, since the first two alone decide whether the value is in
// range.
TEST(Utf8, readsFourByteSequencesOnlyFromU10000ToU10FFFF)
{
    for (unsigned lead = 0xF0; lead <= 0xF7; ++lead)
        for (unsigned second = 0x80; second <= 0xBF; ++second) {
            const std::string text { static_cast<char>(lead), static_cast<char>(second), '\x80',
                '\x80' };
            std::size_t at = 0;
            const char32_t cp = problem::nextCodePoint(text, at);
            // The value the bits spell, whether allowed or not: three bits from the lead and six
            // from the second byte. F0 90 gives 0x10000, the lowest allowed; F4 8F gives 0x10F000,
            // still in range; F4 90 gives 0x110000, which is too high.
            const char32_t spelled = ((lead & 0x07) << 18) | ((second & 0x3F) << 12);
            const bool holdable = spelled >= 0x10000 && spelled <= 0x10FFFF;
            EXPECT_EQ(cp, holdable ? spelled : replacementCharacter) << std::hex << lead << second;
            // A refused sequence uses up its lead byte alone, so the bytes after it are read
            // afresh.
            EXPECT_EQ(at, holdable ? 4u : 1u) << std::hex << lead << second;
        }
}

} // namespace

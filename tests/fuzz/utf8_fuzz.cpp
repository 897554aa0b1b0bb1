// The UTF-8 reader over any bytes: a character is read only from its own shortest form, each
// read is a character UTF-8 can hold, and the text is valid exactly when every byte is read so.
#include "problem/utf8.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string again;
    bool everyByteRead = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = problem::nextCodePoint(text, at);
        FUZZ_CHECK(at > start && at - start <= 4 && at <= text.size());
        FUZZ_CHECK(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
        std::string spelled;
        problem::appendUtf8(spelled, c);
        const bool asSpelled = text.substr(start, at - start) == spelled;
        // Anything but U+FFFD comes from its own bytes, never from an overlong form.
        FUZZ_CHECK(asSpelled || c == problem::replacementCharacter);
        everyByteRead = everyByteRead && asSpelled;
        again += spelled;
    }
    FUZZ_CHECK(problem::isValidUtf8(text) == everyByteRead);
    FUZZ_CHECK(problem::isValidUtf8(again));
    FUZZ_CHECK(!everyByteRead || again == text);
    return 0;
}

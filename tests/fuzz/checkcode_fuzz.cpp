// The check code over any typed bytes: a code read is one checkCode() writes for that very
// sheet, and only from valid text; and any sheet the next bytes choose comes back whole.
#include "sheet/checkcode.h"

#include "problem/utf8.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    if (const std::optional<sheet::CheckCode> read = sheet::readCheckCode(typed)) {
        FUZZ_CHECK(problem::isValidUtf8(typed));
        const std::optional<std::string> code
            = sheet::checkCode(read->seed, read->count, read->kinds);
        FUZZ_CHECK(code);
        FUZZ_CHECK(sheet::readCheckCode(*code) == read);
    }
    if (size >= 10) {
        std::uint64_t seed = 0;
        std::memcpy(&seed, data, sizeof seed);
        seed %= sheet::largestCheckCodeSeed() + 1;
        const int count = sheet::fewestProblems + data[8] % sheet::mostProblems;
        const int bits = 1 + data[9] % 7;
        const sheet::Kinds kinds { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 };
        const std::optional<std::string> code = sheet::checkCode(seed, count, kinds);
        FUZZ_CHECK(code);
        FUZZ_CHECK(sheet::readCheckCode(*code) == (sheet::CheckCode { seed, count, kinds }));
    }
    return 0;
}

// The marking over any typed bytes, against the answer the first two bytes choose: a verdict
// for everything, what it reads handed on as valid UTF-8, and no right answer read from bytes
// that are no text.
#include "problem/marking.h"
#include "problem/problem.h"
#include "problem/utf8.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Up to 40√80: every answer a drill has, and more.
    const problem::RootForm answer { 1 + data[0] % 40, 1 + data[1] % 80 };
    const std::string_view typed(reinterpret_cast<const char*>(data) + 2, size - 2);

    const problem::Verdict verdict = problem::mark(typed, answer);
    FUZZ_CHECK(!problem::verdictWords(verdict).empty());
    if (!problem::isValidUtf8(typed))
        FUZZ_CHECK(verdict != problem::Verdict::Right && verdict != problem::Verdict::NotSimplest);
    FUZZ_CHECK(problem::isValidUtf8(problem::answerAsRead(typed)));

    // The answer as the key writes it is right, whenever it is in its simplest form.
    if (problem::isSimplestRoot(answer.coefficient, answer.coefficient != 1, answer.radicand)
        || answer.radicand == 1)
        FUZZ_CHECK(problem::mark(problem::rootText(answer.coefficient, answer.radicand), answer)
            == problem::Verdict::Right);
    return 0;
}

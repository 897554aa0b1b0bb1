// Problems of any fields, and problems the generator makes with one field changed after: every
// reader (the texts, the working, the answer, the marking and the figure with its labels' mend)
// takes whatever decode() accepts without undefined behaviour, and gives a working and an answer
// for each.
#include "figure/figure.h"
#include "problem/marking.h"
#include "problem/problem.h"
#include "problem/working.h"
#include "web/tablesurface.h"

#include "fuzzcheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Draws the input's bytes, one to a draw, then 0: legs of 1, which the generator admits, so
// that it always ends.
class ByteRandom : public problem::RandomSource {
public:
    ByteRandom(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    double next() override { return m_at < m_size ? m_data[m_at++] / 256.0 : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The fields in the order they are read from the input.
struct Fields {
    double legA, legB, hypotenuse;
    std::int32_t rootCoefficient, rootRadicand, problemKind, unitLength, specialKind;
};

problem::Problem fromFields(const Fields& f)
{
    problem::Problem p;
    p.legA = f.legA;
    p.legB = f.legB;
    p.hypotenuse = f.hypotenuse;
    p.rootCoefficient = f.rootCoefficient;
    p.rootRadicand = f.rootRadicand;
    p.problemKind = f.problemKind;
    p.unitLength = f.unitLength;
    p.specialKind = f.specialKind;
    return p;
}

// The input's first byte chooses: 0, every field from the bytes after it; otherwise a problem
// drawn from the bytes after the first nine, with the field that byte names set from the
// eight bytes after it.
problem::Problem problemOf(const std::uint8_t* data, std::size_t size)
{
    if (data[0] == 0) {
        Fields f {};
        std::memcpy(&f, data + 1, std::min(size - 1, sizeof f));
        return fromFields(f);
    }
    constexpr std::size_t valueBytes = 8;
    ByteRandom draws(data + 1 + valueBytes, size > 1 + valueBytes ? size - 1 - valueBytes : 0);
    problem::Problem p = problem::generateProblem(draws);
    std::uint8_t value[valueBytes] {};
    std::memcpy(value, data + 1, std::min(size - 1, valueBytes));
    double asDouble = 0;
    std::int32_t asInt = 0;
    std::memcpy(&asDouble, value, sizeof asDouble);
    std::memcpy(&asInt, value, sizeof asInt);
    switch (data[0] % 9) {
    case 1:
        p.legA = asDouble;
        break;
    case 2:
        p.legB = asDouble;
        break;
    case 3:
        p.hypotenuse = asDouble;
        break;
    case 4:
        p.rootCoefficient = asInt;
        break;
    case 5:
        p.rootRadicand = asInt;
        break;
    case 6:
        p.problemKind = asInt;
        break;
    case 7:
        p.unitLength = asInt;
        break;
    case 8:
        p.specialKind = asInt;
        break;
    default:
        break;
    }
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const problem::Problem p = problemOf(data, size);
    const std::optional<problem::Decoded> decoded = problem::decode(p);

    const problem::Working worked = problem::working(p);
    for (const problem::WorkingLine& line : worked.lines) {
        problem::lineText(line);
        problem::spokenLine(line);
    }
    const std::optional<problem::RootForm> answer = problem::exactAnswer(p);
    problem::answerText(p);
    problem::spokenProblem(p);
    for (const problem::Side side :
        { problem::Side::LegA, problem::Side::LegB, problem::Side::Hypotenuse })
        problem::sideText(p, side);
    problem::mark("5", p);
    for (const float digitWidth : { web_testing::narrowDigit, web_testing::wideDigit }) {
        web_testing::TableMeasure surface(digitWidth);
        figure::drawFigure(surface, p);
    }

    FUZZ_CHECK(decoded.has_value() == answer.has_value());
    FUZZ_CHECK(decoded.has_value() == !worked.lines.empty());
    if (answer)
        FUZZ_CHECK(answer->coefficient >= 1 && answer->radicand >= 1);
    return 0;
}

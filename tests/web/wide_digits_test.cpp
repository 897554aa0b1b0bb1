// Every figure the program can draw, its text measured by a fixed table with narrow digits and
// with digits so wide (as in a face drawn without hinting) that some labels find no room beside
// their side: every label must still keep clear of the lines, the edge and the other labels.
// Prints what it finds wrong; the exit status is the verdict.
#include "figure/figure.h"
#include "figure/geometry.h"
#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"
#include "web/tablesurface.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// What a label may come to, in figure units: the distances below which the mend calls a label
// touching (a line 0.75, the edge 1, another label's ink any overlap).
constexpr float lineClearance = 0.75f;
constexpr float edgeClearance = 1.0f;
constexpr float slack = 1e-4f; // for the rounding of a moved position

std::string describe(const problem::Problem& p, float digitWidth, std::size_t label)
{
    return "kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind) + " legs "
        + std::to_string(static_cast<int>(p.legA)) + ", " + std::to_string(static_cast<int>(p.legB))
        + " k " + std::to_string(p.unitLength) + " digits " + std::to_string(digitWidth) + " label "
        + std::to_string(label);
}

} // namespace

int main()
{
    int faults = 0, figures = 0;
    const auto fault = [&](const std::string& what) {
        if (++faults <= 20)
            std::printf("FAIL: %s\n", what.c_str());
    };
    for (const float digitWidth : { web_testing::narrowDigit, web_testing::wideDigit }) {
        const web_testing::TableMeasure measure(digitWidth);
        for (const problem::Problem& p : testing_support::everyProblem()) {
            ++figures;
            testing_support::MeasuredRecording drawn(measure);
            const figure::Vertices v = figure::drawTriangle(drawn, p);
            figure::drawSideLabels(drawn, p, v);
            if (drawn.items.size() != 3) {
                fault(describe(p, digitWidth, 0) + ": not three labels");
                continue;
            }
            const auto lines = figure::triangleLines(*problem::decode(p), v);
            std::array<figure::Box, 3> ink;
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& item = drawn.items[i];
                ink[i] = figure::translated(measure.textInk(item.text), item.x, item.y);
            }
            for (std::size_t i = 0; i < 3; ++i) {
                const figure::Box& box = ink[i];
                for (const figure::Segment& line : lines)
                    if (figure::distance(box, line) < lineClearance - slack)
                        fault(describe(p, digitWidth, i) + ": on a line");
                if (box.left < edgeClearance - slack || box.top < edgeClearance - slack
                    || box.right > figure::surfaceUnits - edgeClearance + slack
                    || box.bottom > figure::surfaceUnits - edgeClearance + slack)
                    fault(describe(p, digitWidth, i) + ": at the edge");
                for (std::size_t j = i + 1; j < 3; ++j)
                    if (figure::gapBetween(box, ink[j]) <= 0)
                        fault(describe(p, digitWidth, i) + ": touching label " + std::to_string(j));
            }
        }
    }
    std::printf("%d figures, %d faults\n", figures, faults);
    return faults == 0 ? 0 : 1;
}

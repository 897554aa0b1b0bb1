// Prints, one line each, what the core makes of every figure the program can draw: the
// problem, its answer and spoken texts, and every call the figure makes on a surface that
// measures its text by a fixed table (so that the labels' mend runs, and runs the same on every
// build). Then the problems of the drill sheets that a few seeds give. Built natively and for
// WebAssembly from the same sources; the two outputs must be equal, byte for byte.
#include "figure/figure.h"
#include "problem/problem.h"
#include "sheet/layout.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"
#include "web/tablesurface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Prints what the figure draws; measures as TableMeasure does.
class TableSurface : public web_testing::TableMeasure {
public:
    using TableMeasure::TableMeasure;

    void cls() override { std::printf("C\n"); }
    void line(float x1, float y1, float x2, float y2) override
    {
        std::printf("L %a %a %a %a\n", x1, y1, x2, y2);
    }
    void printText(std::string_view utf8) override
    {
        std::printf(
            "T %a %a [%.*s]\n", currentX(), currentY(), static_cast<int>(utf8.size()), utf8.data());
    }
    void printNumber(double wholeNumber) override
    {
        printText(testing_support::numberForm(wholeNumber));
    }
};

void printProblem(const problem::Problem& p)
{
    std::printf("P %a %a %a %d %d %d %d %d [%s] [%s]\n", p.legA, p.legB, p.hypotenuse,
        p.rootCoefficient, p.rootRadicand, p.problemKind, p.unitLength, p.specialKind,
        problem::answerText(p).c_str(), problem::spokenProblem(p).c_str());
}

} // namespace

int main()
{
    for (const float digitWidth : { web_testing::narrowDigit, web_testing::wideDigit }) {
        std::printf("D %a\n", digitWidth);
        for (const problem::Problem& p : testing_support::everyProblem()) {
            printProblem(p);
            TableSurface surface(digitWidth);
            figure::drawFigure(surface, p);
        }
    }
    constexpr std::uint64_t seeds[] { 0, 1, 4242, 20261218, 999999999, 0xFFFFFFFFFFFFFFFFu };
    constexpr int problemsPerSeed = 30;
    for (const std::uint64_t seed : seeds) {
        std::printf("S %llu\n", static_cast<unsigned long long>(seed));
        for (const problem::Problem& p : sheet::sheetProblems(problemsPerSeed, seed))
            printProblem(p);
    }
    return 0;
}

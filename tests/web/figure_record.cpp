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

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Widths in figure units of the characters a figure prints, by a fixed table.
struct Metrics {
    float advance, top, bottom;
};

// Digits of two widths: the narrow ones fit beside every side, the wide ones (as a face drawn
// without hinting may have) leave some labels no room there, so that the mend's search over the
// whole figure runs too.
constexpr float narrowDigit = 5.0f, wideDigit = 6.5f;

Metrics metricsOf(char32_t c, float digitWidth)
{
    if (c == U' ')
        return { 2.5f, 0, 0 };
    if (c >= U'0' && c <= U'9')
        return { digitWidth, 1.5f, 9.5f };
    if (c == U'χ')
        return { 5.5f, 3.5f, 11.5f };
    if (c == U'√')
        return { 6.0f, 0.5f, 10.0f };
    return { 6.0f, 1.0f, 10.0f };
}

std::u32string decode(std::string_view utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class TableSurface : public figure::Surface {
public:
    explicit TableSurface(float digitWidth)
        : m_digitWidth(digitWidth)
    {
    }

    void cls() override
    {
        m_x = m_y = 0;
        std::printf("C\n");
    }
    void line(float x1, float y1, float x2, float y2) override
    {
        std::printf("L %a %a %a %a\n", x1, y1, x2, y2);
    }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override
    {
        std::printf("T %a %a [%.*s]\n", m_x, m_y, static_cast<int>(utf8.size()), utf8.data());
    }
    void printNumber(double wholeNumber) override
    {
        printText(testing_support::numberForm(wholeNumber));
    }
    figure::Box textInk(std::string_view utf8) const override
    {
        figure::Box box { 0, 1e9f, 0, -1e9f };
        float pen = 0;
        bool inked = false;
        for (const char32_t c : decode(utf8)) {
            const Metrics m = metricsOf(c, m_digitWidth);
            if (m.bottom > m.top) {
                if (!inked)
                    box.left = pen + 0.4f;
                inked = true;
                box.right = pen + m.advance - 0.4f;
                box.top = std::min(box.top, m.top);
                box.bottom = std::max(box.bottom, m.bottom);
            }
            pen += m.advance;
        }
        return inked ? box : figure::Box {};
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return textInk(testing_support::numberForm(wholeNumber));
    }

private:
    float m_digitWidth;
    float m_x = 0, m_y = 0;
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
    for (const float digitWidth : { narrowDigit, wideDigit }) {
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

// The page's view of the core: one problem at a time, its texts, and its figure drawn through
// a surface that the page supplies (Module.surface: cls, line, print, ink). Plain C functions,
// so the page needs no binding layer.
#include "figure/figure.h"
#include "problem/problem.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, surfaceCls, (), { Module.surface.cls(); });
EM_JS(void, surfaceLine, (float x1, float y1, float x2, float y2), {
    Module.surface.line(x1, y1, x2, y2);
});
EM_JS(void, surfacePrint, (const char* text, float x, float y), {
    Module.surface.print(UTF8ToString(text), x, y);
});
// Writes left, top, right, bottom (figure units, relative to the text position) to box.
EM_JS(void, surfaceInk, (const char* text, float* box), {
    const ink = Module.surface.ink(UTF8ToString(text));
    HEAPF32[(box >> 2) + 0] = ink.left;
    HEAPF32[(box >> 2) + 1] = ink.top;
    HEAPF32[(box >> 2) + 2] = ink.right;
    HEAPF32[(box >> 2) + 3] = ink.bottom;
});
// clang-format on

namespace {

// A whole number as the figure prints it: a blank for the sign, the digits, one blank after.
std::string numberForm(double wholeNumber)
{
    return " " + std::to_string(std::llround(wholeNumber)) + " ";
}

class PageSurface : public figure::Surface {
public:
    void cls() override
    {
        m_x = m_y = 0;
        surfaceCls();
    }
    void line(float x1, float y1, float x2, float y2) override { surfaceLine(x1, y1, x2, y2); }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override
    {
        const std::string text(utf8);
        surfacePrint(text.c_str(), m_x, m_y);
    }
    void printNumber(double wholeNumber) override { printText(numberForm(wholeNumber)); }
    figure::Box textInk(std::string_view utf8) const override
    {
        const std::string text(utf8);
        float box[4] = {};
        surfaceInk(text.c_str(), box);
        return { box[0], box[1], box[2], box[3] };
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return textInk(numberForm(wholeNumber));
    }

private:
    float m_x = 0, m_y = 0;
};

// Hands out the draws that make one chosen problem: u in the middle of each value's interval.
class ChosenDraws : public problem::RandomSource {
public:
    explicit ChosenDraws(std::vector<double> draws)
        : m_draws(std::move(draws))
    {
    }
    double next() override { return m_at < m_draws.size() ? m_draws[m_at++] : 0.0; }

private:
    std::vector<double> m_draws;
    std::size_t m_at = 0;
};

double drawing(int value, int n) { return (value - 0.5) / n; }

std::unique_ptr<problem::ClockSeededRandom> pageRandom;
problem::Problem current;
std::string text; // the last text handed out

const char* handOut(std::string value)
{
    text = std::move(value);
    return text.c_str();
}

} // namespace

extern "C" {

// Seeds the page's random source once; the page draws the seed from the browser's own
// random source.
EMSCRIPTEN_KEEPALIVE void drill_seed(std::uint32_t high, std::uint32_t low)
{
    pageRandom = std::make_unique<problem::ClockSeededRandom>(
        (static_cast<std::uint64_t>(high) << 32) | low);
}

EMSCRIPTEN_KEEPALIVE void drill_new_problem()
{
    if (!pageRandom)
        pageRandom = std::make_unique<problem::ClockSeededRandom>();
    current = problem::generateProblem(*pageRandom);
}

// Makes the current problem the one these draws give (legs 1 to 25, kind 1 to 15 and, for
// kinds from 13, the unit length 1 to 10 and the special kind 1 to 9), for the page's checks.
EMSCRIPTEN_KEEPALIVE void drill_choose_problem(int legA, int legB, int kind, int unit, int special)
{
    constexpr int legs = 25, kinds = 15, units = 10, specials = 9;
    ChosenDraws draws({ drawing(legA, legs), drawing(legB, legs), drawing(kind, kinds),
        drawing(unit, units), drawing(special, specials) });
    current = problem::generateProblem(draws);
}

// Draws the current problem's figure on Module.surface; drawing again draws the same figure.
EMSCRIPTEN_KEEPALIVE void drill_draw()
{
    PageSurface surface;
    figure::drawFigure(surface, current);
}

EMSCRIPTEN_KEEPALIVE const char* drill_answer() { return handOut(problem::answerText(current)); }

EMSCRIPTEN_KEEPALIVE const char* drill_spoken() { return handOut(problem::spokenProblem(current)); }

// The current problem as JSON, for the page's own checks.
EMSCRIPTEN_KEEPALIVE const char* drill_problem()
{
    char json[256];
    std::snprintf(json, sizeof json,
        "{\"legA\":%.17g,\"legB\":%.17g,\"hypotenuse\":%.17g,\"rootCoefficient\":%d,"
        "\"rootRadicand\":%d,\"problemKind\":%d,\"unitLength\":%d,\"specialKind\":%d}",
        current.legA, current.legB, current.hypotenuse, current.rootCoefficient,
        current.rootRadicand, current.problemKind, current.unitLength, current.specialKind);
    return handOut(json);
}
}

#include "figure/bigview.h"

#include "figure/geometry.h"
#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::RecordingSurface;

namespace {

// A face of fixed proportions: each character (a UTF-8 lead byte) half an em wide but a "√",
// which is a whole em; ink from 0.15 em to 0.9 em down, a blank's edge left bare as a real face
// leaves it.
class ProportionalMeasure : public figure::LabelMeasure {
public:
    explicit ProportionalMeasure(double em)
        : m_em(static_cast<float>(em))
    {
    }
    figure::Box textInk(std::string_view utf8) const override
    {
        float x = 0, left = -1, right = 0;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            if ((byte & 0xC0) == 0x80)
                continue;
            const float advance = utf8.compare(i, 3, "√") == 0 ? m_em : m_em / 2;
            if (byte != ' ') {
                if (left < 0)
                    left = x;
                right = x + advance * 0.9f;
            }
            x += advance;
        }
        if (left < 0)
            return {};
        return { left, m_em * 0.15f, right, m_em * 0.9f };
    }

private:
    float m_em;
};

struct Screen {
    int width, height;
};
const Screen screens[] = { { 1024, 768 }, { 1366, 768 }, { 1920, 1080 }, { 3840, 2160 } };

float widthOf(const figure::Box& b) { return b.right - b.left; }
float heightOf(const figure::Box& b) { return b.bottom - b.top; }
// Within a hundredth of a pixel, which is all that the rounding of one sum against another
// leaves.
bool inside(const figure::Box& inner, const figure::Box& outer)
{
    constexpr float slack = 0.01f;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack
        && inner.right <= outer.right + slack && inner.bottom <= outer.bottom + slack;
}

// Draws the fitted figure as the view does, on a surface that measures its labels through
// unitsFromPixels, and gives back where the lines and the labels' ink fall, in pixels.
struct Drawn {
    std::vector<figure::Segment> lines;
    std::vector<figure::Box> labels;
};

class FittedRecording : public RecordingSurface {
public:
    FittedRecording(const figure::LabelMeasure& measure, double unitPixels)
        : m_measure(measure)
        , m_unitPixels(unitPixels)
    {
    }
    figure::Box textInk(std::string_view utf8) const override
    {
        return figure::unitsFromPixels(m_measure.textInk(utf8), m_unitPixels);
    }
    figure::Box numberInk(double n) const override
    {
        return figure::unitsFromPixels(m_measure.numberInk(n), m_unitPixels);
    }
    bool keepsLabelsNear() const override { return true; } // as the view's surface

private:
    const figure::LabelMeasure& m_measure;
    double m_unitPixels;
};

Drawn drawnInPixels(
    const problem::Problem& p, const figure::LabelMeasure& measure, const figure::FigureFit& fit)
{
    FittedRecording surface(measure, fit.unitPixels);
    figure::drawLessonFigure(surface, p);
    const auto px
        = [&](float u, double origin) { return static_cast<float>(origin + u * fit.unitPixels); };
    Drawn drawn;
    for (const auto& l : surface.lines)
        drawn.lines.push_back({ { px(l.x1, fit.originX), px(l.y1, fit.originY) },
            { px(l.x2, fit.originX), px(l.y2, fit.originY) } });
    for (const auto& item : surface.items) {
        const figure::Box ink = measure.textInk(item.text);
        const float x = px(item.x, fit.originX), y = px(item.y, fit.originY);
        drawn.labels.push_back({ ink.left + x, ink.top + y, ink.right + x, ink.bottom + y });
    }
    return drawn;
}

TEST(BigViewLayout, FitsEveryFigureToTheFreeAreaOfEveryScreenWithItsLabelsClear)
{
    const std::vector<problem::Problem> all = testing_support::everyProblem();
    ASSERT_EQ(all.size(), 2574u);
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        const double digits = figure::bigDigitsHeight(screen.height);
        EXPECT_GE(digits, 0.06 * screen.height);
        const ProportionalMeasure measure(digits / 0.75);
        const double lineHeight = digits / 0.75 * 1.2;
        float leastFill = 1;
        for (const problem::Problem& p : all) {
            const figure::BigViewLayout layout
                = figure::bigViewLayout(p, screen.width, screen.height, lineHeight, measure);
            const figure::Box& box = layout.figure.drawn;
            ASSERT_FALSE(layout.figure.isEmpty());
            // Inside the screen's margins, above the answer's line, filling the free area the
            // way that binds.
            ASSERT_LE(box.bottom, layout.answerLine.top);
            const figure::Box& margins = layout.freeArea;
            ASSERT_TRUE(inside(box, margins))
                << problem::spokenProblem(p) << box.left << "," << box.top << "," << box.right
                << "," << box.bottom << " in " << margins.left << "," << margins.top << ","
                << margins.right << "," << margins.bottom;
            ASSERT_LE(heightOf(box), heightOf(layout.freeArea));
            ASSERT_NEAR(heightOf(layout.answerLine), lineHeight, 0.01);
            const float fill = std::max(
                widthOf(box) / widthOf(layout.freeArea), heightOf(box) / heightOf(layout.freeArea));
            leastFill = std::min(leastFill, fill);
            ASSERT_GE(fill, 0.85f) << problem::spokenProblem(p);
            // Drawn as fitted, every label is inside the box, clear of every line by more
            // than half the line's width, and apart from the other labels.
            const Drawn drawn = drawnInPixels(p, measure, layout.figure);
            // The side labels, then a 30-60-90 triangle's 「30°」 and 「60°」, each clear of
            // the lines and the arcs.
            ASSERT_EQ(drawn.labels.size(), p.isSpecial() ? 5u : 3u);
            for (std::size_t i = 0; i < drawn.labels.size(); ++i) {
                const figure::Box& label = drawn.labels[i];
                ASSERT_TRUE(inside(label, box)) << problem::spokenProblem(p);
                for (const figure::Segment& line : drawn.lines)
                    ASSERT_GT(figure::distance(label, line), layout.linePixels / 2 + 1)
                        << problem::spokenProblem(p) << " label " << i;
                for (std::size_t j = i + 1; j < drawn.labels.size(); ++j)
                    ASSERT_GT(figure::gapBetween(label, drawn.labels[j]), 0)
                        << problem::spokenProblem(p);
            }
        }
        RecordProperty("leastFill" + std::to_string(screen.width), std::to_string(leastFill));
    }
}

TEST(BigViewLayout, KeepsTheAnswersLineWhereItIsAndTheFigureOnWholePixels)
{
    const ProportionalMeasure measure(60);
    const problem::Problem p = testing_support::scriptedProblem(3, 4, 1);
    const figure::BigViewLayout a = figure::bigViewLayout(p, 1366, 768, 70, measure);
    const figure::BigViewLayout b = figure::bigViewLayout(p, 1366, 768, 70, measure);
    EXPECT_EQ(a.answerLine.top, b.answerLine.top);
    EXPECT_EQ(a.figure.originX, std::round(a.figure.originX));
    EXPECT_EQ(a.figure.originY, std::round(a.figure.originY));
    // The answer's line stands a margin under the figure, or half the digits' height where that
    // is more, the block centred up and down.
    const double gap = std::max(std::round(768 * figure::bigMarginShareOfHeight),
        std::ceil(figure::bigDigitsHeight(768) / 2));
    EXPECT_EQ(a.answerLine.top, std::round(a.answerLine.top));
    EXPECT_GE(a.answerLine.top, a.figure.drawn.bottom + static_cast<float>(gap));
    EXPECT_LT(a.answerLine.top, a.figure.drawn.bottom + static_cast<float>(gap) + 1);
    EXPECT_NEAR(a.figure.drawn.top, 768 - a.answerLine.bottom, 1.0);
}

TEST(BigViewLayout, DrawsNothingForAProblemThatDecodesAsNone)
{
    const ProportionalMeasure measure(60);
    const figure::BigViewLayout layout
        = figure::bigViewLayout(problem::Problem {}, 1366, 768, 70, measure);
    EXPECT_TRUE(layout.figure.isEmpty());
    EXPECT_FALSE(layout.answerLine.isEmpty());
    EXPECT_TRUE(
        figure::fitFigure(testing_support::scriptedProblem(3, 4, 1), figure::Box {}, measure, 3)
            .isEmpty());
}

} // namespace

// The kinds' figures in the window's 120 x 120 picture, their letters and labels measured in its
// own face: none on a line, a circle, a point or another, none past the edge; and in its pixels,
// as the surface draws the strokes, no stroke's ink inside a label's.
#include "figure/drawlist.h"

#include "drawing/imagesurface.h"
#include "support/kindcensus.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include <ostream>
#include <string>

namespace problem {
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
} // namespace problem

namespace {

// As the seed's labels are held to in the window: ink within 0.75 units (less than a pixel) of a
// line or a unit of the edge would touch them once both are set on whole pixels.
constexpr float meets = 0.75f;
constexpr float edge = 1.0f;

// The figure's strokes alone on the window's surface: the list without its letters and labels.
QImage strokesAlone(figure::DrawList list, qreal ratio)
{
    list.letters.clear();
    list.labels.clear();
    drawing::ImageSurface surface(ratio);
    figure::drawList(surface, list);
    return surface.image();
}

// Each letter and label whose measured ink holds a pixel of a stroke: darker than the grid's
// grey, which a label may cross, and than the faint edge of a smoothed curve.
std::string pixelFaults(const figure::DrawList& list, const figure::Surface& measure, qreal ratio)
{
    const QImage strokes = strokesAlone(list, ratio);
    const qreal perUnit = drawing::ImageSurface::pixelsPerUnit * ratio;
    std::string faults;
    for (const std::vector<figure::Tag>* tags : { &list.letters, &list.labels }) {
        for (const figure::Tag& tag : *tags) {
            const figure::Box ink = figure::translated(tag.item.ink(measure), tag.at.x, tag.at.y);
            const int left = static_cast<int>(std::floor(ink.left * perUnit));
            const int top = static_cast<int>(std::floor(ink.top * perUnit));
            const int right = static_cast<int>(std::ceil(ink.right * perUnit));
            const int bottom = static_cast<int>(std::ceil(ink.bottom * perUnit));
            bool met = false;
            for (int y = std::max(0, top); y < std::min(strokes.height(), bottom) && !met; ++y) {
                for (int x = std::max(0, left); x < std::min(strokes.width(), right) && !met; ++x)
                    met = qGray(strokes.pixel(x, y)) < 160;
            }
            if (met)
                faults += "「"
                    + (tag.item.isNumber ? figure::numberForm(tag.item.number) : tag.item.text)
                    + "」 on a stroke's pixels; ";
        }
    }
    return faults;
}

class WindowKindFigure : public testing::TestWithParam<problem::Kind> { };

INSTANTIATE_TEST_SUITE_P(Listed, WindowKindFigure,
    testing::ValuesIn(testing_support::listedFigureKinds()),
    [](const testing::TestParamInfo<problem::Kind>& info) {
        std::string name(info.param.name);
        std::erase(name, '-');
        return name;
    });

TEST_P(WindowKindFigure, KeepsEveryLabelClearInItsFace)
{
    for (const qreal ratio : { 1.0, 2.0 }) {
        drawing::ImageSurface surface(ratio);
        int faulty = 0;
        for (const problem::KindProblem& p : testing_support::censusOf(GetParam())) {
            const figure::DrawList list = figure::kindFigure(p, surface);
            const std::string faults = testing_support::listFaults(list, surface, meets, edge)
                + pixelFaults(list, surface, ratio);
            if (!faults.empty() && ++faulty <= 5)
                ADD_FAILURE() << "at " << ratio << "x, " << p.spoken << ": " << faults;
        }
        EXPECT_EQ(faulty, 0) << "at " << ratio << "x";
    }
}

} // namespace

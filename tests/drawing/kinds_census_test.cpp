// The kinds' figures in the window's 120 x 120 picture, their letters and labels measured in its
// own face: none on a line, a circle, a point or another, none past the edge.
#include "figure/drawlist.h"

#include "drawing/imagesurface.h"
#include "support/kindcensus.h"

#include <gtest/gtest.h>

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
            const std::string faults
                = testing_support::listFaults(figure::kindFigure(p, surface), surface, meets, edge);
            if (!faults.empty() && ++faulty <= 5)
                ADD_FAILURE() << "at " << ratio << "x, " << p.spoken << ": " << faults;
        }
        EXPECT_EQ(faulty, 0) << "at " << ratio << "x";
    }
}

} // namespace

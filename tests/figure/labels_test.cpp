#include "figure/figure.h"

#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testing_support::RecordingSurface;
using testing_support::scriptedProblem;

namespace {

constexpr float tolerance = 0.005f;

struct Label {
    std::string text;
    double x, y;
};

struct LabelCase {
    const char* name;
    int legA, legB, problemKind, unitLength, specialKind;
    std::vector<Label> labels; // legA, legB, hypotenuse
};

class LabelCases : public testing::TestWithParam<LabelCase> { };

std::vector<RecordingSurface::Item> drawnLabels(const problem::Problem& p)
{
    RecordingSurface surface;
    figure::drawFigure(surface, p);
    return surface.items;
}

} // namespace

TEST_P(LabelCases, PlacesEachLabelBesideItsSide)
{
    const LabelCase& c = GetParam();
    const auto items
        = drawnLabels(scriptedProblem(c.legA, c.legB, c.problemKind, c.unitLength, c.specialKind));
    ASSERT_EQ(items.size(), c.labels.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(c.labels[i].text);
        EXPECT_EQ(items[i].text, c.labels[i].text);
        EXPECT_NEAR(items[i].x, c.labels[i].x, tolerance);
        EXPECT_NEAR(items[i].y, c.labels[i].y, tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LabelCases,
    testing::Values(LabelCase { "G1_3_4_hypotenuse_unknown", 3, 4, 3, 0, 0,
                        { { " 3 ", 5, 48 }, { " 4 ", 46, 77.25 }, { "χ", 52, 40 } } },
        LabelCase { "G1_two_digit_legA_moves_left", 12, 5, 3, 0, 0,
            { { " 12 ", 50 - 70.0 / 12 * 5 / 2 - 15, 48 }, { " 5 ", 46, 86 }, { "χ", 52, 40 } } },
        LabelCase { "G1_unknown_two_digit_leg_stays", 12, 5, 1, 0, 0,
            { { "χ", 50 - 70.0 / 12 * 5 / 2 - 10, 48 }, { " 5 ", 46, 86 }, { " 13 ", 52, 40 } } },
        LabelCase { "G1_two_digit_legB_and_coefficient_root", 4, 12, 1, 0, 0,
            { { "χ", 5, 48 }, { " 12 ", 42, 50 + 70.0 / 12 * 4 / 2 + 1 }, { "4√10", 52, 40 } } },
        LabelCase { "G2_1_8_root_hypotenuse", 1, 8, 4, 0, 0,
            { { "χ", 46, 5 }, { " 8 ", 35.625, 46 }, { "√65", 53, 53 } } },
        LabelCase { "G2_two_digit_legs", 12, 16, 6, 0, 0,
            { { " 12 ", 40, 5 }, { " 16 ", 9.75, 46 }, { "χ", 51, 51 } } },
        LabelCase { "G3_7_24_whole_hypotenuse", 7, 24, 7, 0, 0,
            { { "χ", 86, 46 }, { " 24 ", 40, 50 - 70.0 / 24 * 7 / 2 - 10 }, { " 25 ", 36, 51 } } },
        LabelCase { "G3_root_hypotenuse", 1, 1, 7, 0, 0,
            { { "χ", 86, 46 }, { " 1 ", 46, 5 }, { "√2", 30, 51 } } },
        LabelCase { "G3_coefficient_root_hypotenuse", 5, 5, 8, 0, 0,
            { { " 5 ", 86, 46 }, { "χ", 46, 5 }, { "5√2", 25, 51 } } },
        LabelCase { "G4_5_5_coefficient_root", 5, 5, 10, 0, 0,
            { { "χ", 46, 86 }, { " 5 ", 85, 46 }, { "5√2", 25, 40 } } },
        LabelCase { "G4_whole_hypotenuse", 3, 4, 11, 0, 0,
            { { " 3 ", 46, 86 }, { "χ", 76.25, 46 }, { " 5 ", 36, 40 } } },
        LabelCase { "G4_hypotenuse_unknown", 1, 8, 12, 0, 0,
            { { " 1 ", 46, 86 }, { " 8 ", 50 + 70.0 / 8 / 2, 46 }, { "χ", 40, 40 } } },
        LabelCase { "S1_k1_short_leg_unknown", 3, 4, 14, 1, 2,
            { { "√3", 72.2073, 48 }, { "χ", 46, 86 }, { " 2 ", 38, 46 } } },
        LabelCase { "S1_k5_long_leg_unknown", 3, 4, 13, 5, 1,
            { { "χ", 71.2073, 48 }, { " 5 ", 46, 86 }, { " 10 ", 32, 46 } } },
        LabelCase { "S1_k10_hypotenuse_unknown", 3, 4, 15, 10, 3,
            { { "10√3", 72.2073, 48 }, { " 10 ", 42, 86 }, { "χ", 40, 40 } } },
        LabelCase { "S2_k3_hypotenuse_unknown", 3, 4, 15, 3, 6,
            { { "3√3", 40, 72.2073 }, { " 3 ", 85, 48 }, { "χ", 40, 42 } } },
        LabelCase { "S2_k10_short_leg_unknown", 3, 4, 14, 10, 5,
            { { "10√3", 40, 72.2073 }, { "χ", 85, 48 }, { " 20 ", 34, 42 } } },
        LabelCase { "S2_k2_long_leg_unknown", 3, 4, 13, 2, 4,
            { { "χ", 46, 72.2073 }, { " 2 ", 85, 48 }, { " 4 ", 40, 42 } } },
        LabelCase { "S3_k10_hypotenuse_unknown", 3, 4, 15, 10, 9,
            { { "10√3", 40, 19.7927 }, { " 10 ", 1, 48 }, { "χ", 50, 50 } } },
        LabelCase { "S3_k2_long_leg_unknown", 3, 4, 13, 2, 7,
            { { "χ", 47, 19.7927 }, { " 2 ", 5, 48 }, { " 4 ", 50, 50 } } },
        LabelCase { "S3_k3_short_leg_unknown", 3, 4, 14, 3, 8,
            { { "3√3", 40, 19.7927 }, { "χ", 5, 46 }, { " 6 ", 50, 50 } } }),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(DrawSideLabels, EveryProblemShowsTwoValuesAndTheMarkerInsideTheArea)
{
    for (const auto& p : testing_support::everyProblem()) {
        SCOPED_TRACE("kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind)
            + " legs " + std::to_string(p.legA) + ", " + std::to_string(p.legB));
        const auto items = drawnLabels(p);
        ASSERT_EQ(items.size(), 3u);

        const auto unknown = problem::unknownSide(problem::layoutSelector(p));
        const std::size_t unknownIndex = unknown == problem::Side::LegA ? 0
            : unknown == problem::Side::LegB                            ? 1
                                                                        : 2;
        const auto number = testing_support::numberForm;
        std::vector<std::string> values;
        if (p.isSpecial()) {
            values = { problem::rootText(p.unitLength, 3), number(p.legB), number(p.hypotenuse) };
        } else {
            const bool whole = p.rootRadicand == 1;
            values = { number(p.legA), number(p.legB),
                whole ? number(p.rootCoefficient)
                      : problem::rootText(p.rootCoefficient, p.rootRadicand) };
        }
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(items[i].text, i == unknownIndex ? std::string("χ") : values[i])
                << "label " << i;
            EXPECT_GE(items[i].x, 0.0f);
            EXPECT_LE(items[i].x, 86.0f + tolerance);
            EXPECT_GE(items[i].y, 5.0f - tolerance);
            EXPECT_LE(items[i].y, 86.0f + tolerance);
        }
    }
}

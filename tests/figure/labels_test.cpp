/*
 * Checks which text stands beside each side of the triangle, and where, by drawing whole figures
 * on surfaces that record what is printed. A scripted problem goes through drawFigure, and the
 * recorded items are compared with tables or with values worked out again from the problem. The
 * plain recording surface shows the positions the layouts choose. A derived surface with a made-up
 * face reports ink boxes, so labels can move out of the way, and the later tests hold its items
 * against the plain recording. Items are matched by index: legA, legB, hypotenuse.
 */
#include "figure/figure.h"

#include "figure/geometry.h"
#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using testing_support::RecordingSurface;
using testing_support::scriptedProblem;

namespace {

// In figure units. The tables round to four decimals, such as 23.3333 for 50 - 70.0 / 12 * 4 / 2 -
// 15, so the comparison cannot be exact.
constexpr float tolerance = 0.005f;

// The position is where the text starts, not the corner of its ink. A whole number carries a blank
// on each side, as " 3 ", while roots and the marker carry none.
struct Label {
    std::string text;
    double x, y;
};

struct LabelCase {
    // Becomes part of the gtest name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* name;
    // In plain rows unitLength and specialKind are 0. Special rows set both and keep legs 3 and 4,
    // which do not show in the labels: unit 10 gives "10√3", 10 and 20.
    int legA, legB, problemKind, unitLength, specialKind;
    std::vector<Label> labels; // legA, legB, hypotenuse
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of LabelCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ", kind " << c.problemKind;
    if (c.unitLength != 0)
        *out << ", unit " << c.unitLength << ", special " << c.specialKind;
    *out << ")";
}

class LabelCases : public testing::TestWithParam<LabelCase> { };

// Keeps the printed items in drawing order and drops the recorded lines. The items are copied out,
// as the surface ends with the call.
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
    // Stops the case here if the counts differ, since the loop indexes c.labels by the positions
    // of items.
    ASSERT_EQ(items.size(), c.labels.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(c.labels[i].text);
        EXPECT_EQ(items[i].text, c.labels[i].text);
        EXPECT_NEAR(items[i].x, c.labels[i].x, tolerance);
        EXPECT_NEAR(items[i].y, c.labels[i].y, tolerance);
    }
}

// Where the surface cannot measure its text, every label stands where its layout puts it.
INSTANTIATE_TEST_SUITE_P(Layouts, LabelCases,
    testing::Values(LabelCase { "G1_3_4_hypotenuse_unknown", 3, 4, 3, 0, 0,
                        { { " 3 ", 5, 48 }, { " 4 ", 46, 77.25 }, { "χ", 52, 40 } } },
        LabelCase { "G1_two_digit_legA_moves_left", 12, 5, 3, 0, 0,
            { { " 12 ", 50 - 70.0 / 12 * 5 / 2 - 15, 48 }, { " 5 ", 46, 86 }, { "χ", 52, 40 } } },
        LabelCase { "G1_unknown_two_digit_leg_stays", 12, 5, 1, 0, 0,
            { { "χ", 50 - 70.0 / 12 * 5 / 2 - 10, 48 }, { " 5 ", 46, 86 }, { " 13 ", 52, 40 } } },
        LabelCase { "G1_two_digit_legB_and_coefficient_root", 4, 12, 1, 0, 0,
            { { "χ", 5, 48 }, { " 12 ", 42, 50 + 70.0 / 12 * 4 / 2 + 1 }, { "4√10", 52, 40 } } },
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
        LabelCase { "G4_hypotenuse_unknown", 1, 8, 12, 0, 0,
            { { " 1 ", 46, 86 }, { " 8 ", 50 + 70.0 / 8 / 2, 46 }, { "χ", 40, 40 } } },
        LabelCase { "S1_k5_long_leg_unknown", 3, 4, 13, 5, 1,
            { { "χ", 71.2073, 48 }, { " 5 ", 46, 86 }, { " 10 ", 32, 46 } } },
        LabelCase { "S2_k3_hypotenuse_unknown", 3, 4, 15, 3, 6,
            { { "3√3", 40, 72.2073 }, { " 3 ", 85, 48 }, { "χ", 40, 42 } } },
        LabelCase { "S2_k10_short_leg_unknown", 3, 4, 14, 10, 5,
            { { "10√3", 40, 72.2073 }, { "χ", 85, 48 }, { " 20 ", 34, 42 } } },
        LabelCase { "S2_k2_long_leg_unknown", 3, 4, 13, 2, 4,
            { { "χ", 46, 72.2073 }, { " 2 ", 85, 48 }, { " 4 ", 40, 42 } } },
        LabelCase { "S3_k2_long_leg_unknown", 3, 4, 13, 2, 7,
            { { "χ", 47, 19.7927 }, { " 2 ", 5, 48 }, { " 4 ", 50, 50 } } },
        // Every entry of every layout: each leg as "χ", as a one-digit and as a two-digit value,
        // each hypotenuse as "χ" and in each of its forms.
        LabelCase { "G1_legs_1_8_kind_1", 1, 8, 1, 0, 0,
            { { "χ", 5, 48 }, { " 8 ", 46, 55.375 }, { "√65", 52, 40 } } },
        LabelCase { "G1_legs_12_4_kind_2", 12, 4, 2, 0, 0,
            { { " 12 ", 23.3333, 48 }, { "χ", 46, 86 }, { "4√10", 52, 40 } } },
        LabelCase { "G1_legs_5_12_kind_3", 5, 12, 3, 0, 0,
            { { " 5 ", 5, 48 }, { " 12 ", 42, 65.5833 }, { "χ", 52, 40 } } },
        LabelCase { "G1_legs_3_4_kind_2", 3, 4, 2, 0, 0,
            { { " 3 ", 5, 48 }, { "χ", 46, 77.25 }, { " 5 ", 52, 40 } } },
        LabelCase { "G2_legs_1_8_kind_4", 1, 8, 4, 0, 0,
            { { "χ", 46, 5 }, { " 8 ", 35.625, 46 }, { "√65", 53, 53 } } },
        LabelCase { "G2_legs_12_4_kind_5", 12, 4, 5, 0, 0,
            { { " 12 ", 40, 28.3333 }, { "χ", 5, 46 }, { "4√10", 53, 53 } } },
        LabelCase { "G2_legs_5_12_kind_6", 5, 12, 6, 0, 0,
            { { " 5 ", 46, 5 }, { " 12 ", 21.4167, 46 }, { "χ", 51, 51 } } },
        LabelCase { "G2_legs_3_4_kind_5", 3, 4, 5, 0, 0,
            { { " 3 ", 46, 5 }, { "χ", 13.75, 46 }, { " 5 ", 53, 53 } } },
        LabelCase { "G3_legs_1_8_kind_7", 1, 8, 7, 0, 0,
            { { "χ", 86, 46 }, { " 8 ", 46, 35.625 }, { "√65", 30, 51 } } },
        LabelCase { "G3_legs_12_4_kind_8", 12, 4, 8, 0, 0,
            { { " 12 ", 62.6667, 46 }, { "χ", 46, 5 }, { "4√10", 25, 51 } } },
        LabelCase { "G3_legs_5_12_kind_9", 5, 12, 9, 0, 0,
            { { " 5 ", 86, 46 }, { " 12 ", 40, 25.4167 }, { "χ", 40, 51 } } },
        LabelCase { "G3_legs_3_4_kind_8", 3, 4, 8, 0, 0,
            { { " 3 ", 86, 46 }, { "χ", 46, 13.75 }, { " 5 ", 36, 51 } } },
        LabelCase { "G4_legs_1_8_kind_10", 1, 8, 10, 0, 0,
            { { "χ", 46, 86 }, { " 8 ", 54.375, 46 }, { "√65", 30, 40 } } },
        LabelCase { "G4_legs_12_4_kind_11", 12, 4, 11, 0, 0,
            { { " 12 ", 46, 62.6667 }, { "χ", 85, 46 }, { "4√10", 25, 40 } } },
        LabelCase { "G4_legs_5_12_kind_12", 5, 12, 12, 0, 0,
            { { " 5 ", 46, 86 }, { " 12 ", 64.5833, 46 }, { "χ", 40, 40 } } },
        LabelCase { "G4_legs_3_4_kind_11", 3, 4, 11, 0, 0,
            { { " 3 ", 46, 86 }, { "χ", 76.25, 46 }, { " 5 ", 36, 40 } } },
        LabelCase { "S1_k_10_special_1", 3, 4, 13, 10, 1,
            { { "χ", 71.2073, 48 }, { " 10 ", 42, 86 }, { " 20 ", 32, 46 } } },
        LabelCase { "S1_k_3_special_2", 3, 4, 14, 3, 2,
            { { "3√3", 72.2073, 48 }, { "χ", 46, 86 }, { " 6 ", 38, 46 } } },
        LabelCase { "S1_k_10_special_3", 3, 4, 15, 10, 3,
            { { "10√3", 72.2073, 48 }, { " 10 ", 42, 86 }, { "χ", 40, 40 } } },
        LabelCase { "S1_k_2_special_3", 3, 4, 15, 2, 3,
            { { "2√3", 72.2073, 48 }, { " 2 ", 46, 86 }, { "χ", 40, 40 } } },
        LabelCase { "S1_k_1_special_2", 3, 4, 14, 1, 2,
            { { "√3", 72.2073, 48 }, { "χ", 46, 86 }, { " 2 ", 38, 46 } } },
        LabelCase { "S2_k_10_special_4", 3, 4, 13, 10, 4,
            { { "χ", 46, 72.2073 }, { " 10 ", 85, 48 }, { " 20 ", 34, 42 } } },
        LabelCase { "S2_k_3_special_5", 3, 4, 14, 3, 5,
            { { "3√3", 40, 72.2073 }, { "χ", 85, 48 }, { " 6 ", 40, 42 } } },
        LabelCase { "S2_k_10_special_6", 3, 4, 15, 10, 6,
            { { "10√3", 40, 72.2073 }, { " 10 ", 85, 48 }, { "χ", 40, 42 } } },
        LabelCase { "S2_k_2_special_6", 3, 4, 15, 2, 6,
            { { "2√3", 40, 72.2073 }, { " 2 ", 85, 48 }, { "χ", 40, 42 } } },
        LabelCase { "S2_k_1_special_5", 3, 4, 14, 1, 5,
            { { "√3", 40, 72.2073 }, { "χ", 85, 48 }, { " 2 ", 40, 42 } } },
        LabelCase { "S3_k_10_special_7", 3, 4, 13, 10, 7,
            { { "χ", 47, 19.7927 }, { " 10 ", 1, 48 }, { " 20 ", 50, 50 } } },
        LabelCase { "S3_k_3_special_8", 3, 4, 14, 3, 8,
            { { "3√3", 40, 19.7927 }, { "χ", 5, 46 }, { " 6 ", 50, 50 } } },
        LabelCase { "S3_k_10_special_9", 3, 4, 15, 10, 9,
            { { "10√3", 40, 19.7927 }, { " 10 ", 1, 48 }, { "χ", 50, 50 } } },
        LabelCase { "S3_k_2_special_9", 3, 4, 15, 2, 9,
            { { "2√3", 40, 19.7927 }, { " 2 ", 5, 48 }, { "χ", 50, 50 } } },
        LabelCase { "S3_k_1_special_8", 3, 4, 14, 1, 8,
            { { "√3", 40, 19.7927 }, { "χ", 5, 46 }, { " 2 ", 50, 50 } } }),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(DrawSideLabels, EveryProblemShowsTwoValuesAndTheMarkerInsideTheArea)
{
    // Recomputes the expected texts from the problem's own fields, so it covers value combinations
    // the table has no row for.
    for (const auto& p : testing_support::everyProblem()) {
        SCOPED_TRACE("kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind)
            + " legs " + std::to_string(p.legA) + ", " + std::to_string(p.legB));
        const auto items = drawnLabels(p);
        ASSERT_EQ(items.size(), 3u);

        const std::optional<problem::Decoded> d = problem::decode(p);
        // Decoding can give nothing, so this has to pass before d is dereferenced below.
        ASSERT_TRUE(d);
        // Turns the unknown side into the index of its label; whatever is neither leg is the
        // hypotenuse, index 2.
        const std::size_t unknownIndex = d->unknown() == problem::Side::LegA ? 0
            : d->unknown() == problem::Side::LegB                            ? 1
                                                                             : 2;
        const auto number = figure::numberForm;
        std::vector<std::string> values;
        if (d->isSpecial()) {
            // The first label of a special triangle is its long leg, written as the unit times a
            // root and not taken from p.legA. With unit 3 the three values are "3√3", " 3 " and "
            // 6 ".
            values = { problem::rootText(p.unitLength, problem::longLegRadicand), number(p.legB),
                number(p.hypotenuse) };
        } else {
            // A radicand of 1 means the root came out whole, and the coefficient is then the
            // hypotenuse itself. Legs 7 and 24 give 625, so 25 with radicand 1; legs 4 and 12 give
            // 160, which is 16 times 10, so "4√10".
            const bool whole = p.rootRadicand == 1;
            values = { number(p.legA), number(p.legB),
                whole ? number(p.rootCoefficient)
                      : problem::rootText(p.rootCoefficient, p.rootRadicand) };
        }
        for (std::size_t i = 0; i < 3; ++i) {
            // The unknown side must show the marker and not its value, so values[i] is left unused
            // for that index.
            EXPECT_EQ(items[i].text, i == unknownIndex ? std::string("χ") : values[i])
                << "label " << i;
            // These bounds hold for text positions, not for ink: 86 is the furthest a layout puts
            // a label to the right or down, and 5 the highest, as the table's rows show.
            EXPECT_GE(items[i].x, 0.0f);
            EXPECT_LE(items[i].x, 86.0f + tolerance);
            EXPECT_GE(items[i].y, 5.0f - tolerance);
            EXPECT_LE(items[i].y, 86.0f + tolerance);
        }
    }
}

namespace {

// A surface that measures its text as a plain monospaced face would: a leading blank is 3 units
// of space, every other character 5.25 units of ink (or as wide as asked), 8 units tall from 1
// below the text position; trailing blanks carry no ink.
class MeasuringSurface : public RecordingSurface {
public:
    explicit MeasuringSurface(float characterWidth = 5.25f)
        : m_width(characterWidth)
    {
    }
    figure::Box textInk(std::string_view utf8) const override { return ink(utf8); }
    figure::Box numberInk(double wholeNumber) const override
    {
        // Measures the number with the blanks it is printed with, so 20 is measured as " 20 " and
        // its ink starts 3 units in.
        return ink(figure::numberForm(wholeNumber));
    }

private:
    figure::Box ink(std::string_view utf8) const
    {
        // Both scans stop at the ends of the text, so empty or blank text gives a box of no width
        // instead of reading outside it.
        std::size_t start = 0;
        while (start < utf8.size() && utf8[start] == ' ')
            ++start;
        std::size_t end = utf8.size();
        while (end > start && utf8[end - 1] == ' ')
            --end;
        int characters = 0;
        // Counts a UTF-8 character once by skipping its continuation bytes, whose top two bits are
        // 10. "√3" has four bytes but counts as two characters, 10.5 units at the usual width.
        for (std::size_t i = start; i < end; ++i)
            characters += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        const float left = 3.0f * static_cast<float>(start);
        // Relative to the text position. " 20 " gives 3 to 13.5 across and 1 to 9 down, so the
        // caller has to shift the box to where the item was printed.
        return { left, 1, left + m_width * static_cast<float>(characters), 9 };
    }
    float m_width;
};

struct MoveCase {
    const char* name;
    int legA, legB, problemKind;
    // An index of 3 matches no label, which is how a row says that nothing moves; its x and y are
    // then never read.
    std::size_t label; // the one that moves: 0 legA, 1 legB, 2 hypotenuse
    float x, y; // where it ends
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ", kind " << c.problemKind << ")";
}

class MoveCases : public testing::TestWithParam<MoveCase> { };

} // namespace

// Draws the same problem with and without measuring. The label named by the row must end at the
// row's position, and the others must stay where the plain recording has them.
TEST_P(MoveCases, OnlyTheLabelInTheWayMovesAndByTheLeastDistance)
{
    const MoveCase& c = GetParam();
    const problem::Problem p = scriptedProblem(c.legA, c.legB, c.problemKind);
    RecordingSurface described;
    figure::drawFigure(described, p);
    MeasuringSurface measured;
    figure::drawFigure(measured, p);
    // The loop reads three items, so a shorter list must end the test first.
    ASSERT_EQ(measured.items.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(measured.items[i].text);
        EXPECT_EQ(measured.items[i].text, described.items[i].text);
        const float x = i == c.label ? c.x : described.items[i].x;
        const float y = i == c.label ? c.y : described.items[i].y;
        // The search moves in steps of a tenth of a unit.
        EXPECT_NEAR(measured.items[i].x, x, 0.101f);
        // Checked along with x, so a label that should move only sideways also fails if it drifts
        // up or down.
        EXPECT_NEAR(measured.items[i].y, y, 0.101f);
    }
}

INSTANTIATE_TEST_SUITE_P(FakeFace, MoveCases,
    testing::Values(
        // Nothing in the way: every label keeps its place.
        MoveCase { "G1_clear", 3, 4, 3, 3, 0, 0 },
        // " 20 " at x2 - 14 = 27.25 would end 0.5 from the left side at 41.25: it moves left
        // until 1.8 units part them, 1.3 units.
        MoveCase { "G2_two_digit_leg_against_its_side", 5, 20, 4, 1, 25.95f, 46 },
        // " 18 " at x1 + 1 = 86 would end at 99.5, less than a unit from the edge: it moves left
        // until 1.5 units are left, 1 unit, still 3 units clear of the right side at 85.
        MoveCase { "G3_two_digit_leg_at_the_edge", 18, 24, 8, 0, 85, 46 }),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

namespace {

// Which way from the line through the segment the point lies: the sign of the cross product.
float sideOf(const figure::Segment& s, figure::Point p)
{
    // Positive on one side, negative on the other, zero on the line. For a segment from (0, 0) to
    // (10, 0), the point (5, 3) gives 30 and (5, -3) gives -30. Reversing the segment flips the
    // sign, so only a comparison over the same segment means anything.
    return (s.to.x - s.from.x) * (p.y - s.from.y) - (s.to.y - s.from.y) * (p.x - s.from.x);
}

// The parameter is the width of one character of the fake face, in figure units.
class MovedLabels : public testing::TestWithParam<float> { };

} // namespace

// With the fake face at its usual width, and wider: wide labels crowd each other and their
// sides, so more of them move, and further.
TEST_P(MovedLabels, EndClearOfEveryLineAndBesideTheirSides)
{
    int moved = 0;
    for (const auto& p : testing_support::everyProblem()) {
        RecordingSurface described;
        // Draws in two steps instead of through drawFigure because the vertices are needed below,
        // for the sides and their opposite corners.
        const figure::Vertices v = figure::drawTriangle(described, p);
        figure::drawSideLabels(described, p, v);
        MeasuringSurface measured(GetParam());
        figure::drawFigure(measured, p);
        // The sides come in the order of the labels, so lines[i] is the side that items[i] belongs
        // to.
        const auto lines = figure::triangleLines(*problem::decode(p), v);
        // The vertex each side faces away from: P3 for legA (P1-P2), P1 for legB (P2-P3), P2
        // for the hypotenuse (P3-P1).
        const figure::Point opposite[] { { v.x3, v.y3 }, { v.x1, v.y1 }, { v.x2, v.y2 } };
        std::vector<figure::Box> inks;
        // The boxes of all three labels are gathered before any check, as each moved label is
        // compared with the other two. A recorded number is turned back from its text, stod
        // skipping the leading blank, so it is measured as a number again.
        for (const auto& item : measured.items)
            inks.push_back(
                figure::translated(item.isNumber ? measured.numberInk(std::stod(item.text))
                                                 : measured.textInk(item.text),
                    item.x, item.y));
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& item = measured.items[i];
            // Exact comparison is meant: a label left alone has the very coordinates of the plain
            // recording. The clearances below are asked only of labels that moved.
            if (item.x == described.items[i].x && item.y == described.items[i].y)
                continue;
            ++moved;
            SCOPED_TRACE("kind " + std::to_string(p.problemKind) + "/"
                + std::to_string(p.specialKind) + " legs " + std::to_string(p.legA) + ", "
                + std::to_string(p.legB) + " label " + item.text);
            const figure::Box& ink = inks[i];
            // Every side counts here, the label's own included, so a move away from one line may
            // not end against another.
            for (const auto& line : lines)
                EXPECT_GE(figure::distance(ink, line), 1.8f - tolerance);
            // The area is 100 units across, so a margin of 1.5 on each edge leaves 1.5 to 98.5 for
            // the ink.
            EXPECT_GE(ink.left, 1.5f - tolerance);
            EXPECT_GE(ink.top, 1.5f - tolerance);
            EXPECT_LE(ink.right, 98.5f + tolerance);
            EXPECT_LE(ink.bottom, 98.5f + tolerance);
            // Beside its side: outside the triangle, across its own side from the vertex
            // that side faces away from.
            const figure::Point centre { (ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2 };
            // Opposite signs make the product negative, so the ink's centre lies across the side
            // from the triangle. A centre exactly on the line gives zero and fails too.
            EXPECT_LT(sideOf(lines[i], centre) * sideOf(lines[i], opposite[i]), 0.0f);
            // And a unit of space between it and each other label.
            for (std::size_t j = 0; j < 3; ++j) {
                if (j != i) {
                    // The other label may have kept its place; the gap is owed to it all the same.
                    EXPECT_GE(figure::gapBetween(ink, inks[j]), 1.0f - tolerance) << "label " << j;
                }
            }
        }
    }
    // The fake face puts some labels in the way, so the checks above do run.
    EXPECT_GT(moved, 0);
}

// At width 12 a two-digit number has 24 units of ink, against 10.5 at 5.25.
INSTANTIATE_TEST_SUITE_P(FakeFace, MovedLabels, testing::Values(5.25f, 8.0f, 12.0f),
    [](const testing::TestParamInfo<float>& info) {
        // A test name may not hold a point, so the width is given in hundredths: 5.25 becomes
        // "width_525".
        return "width_" + std::to_string(static_cast<int>(info.param * 100));
    });

#include "figure/figure.h"

#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using testing_support::RecordingSurface;
using testing_support::scriptedProblem;

namespace {

// Coordinates are compared within this margin because some expected values are irrational. It is
// still small enough to tell the mark's 4 units from a leg of 3.89.
constexpr float tolerance = 0.005f;
// The legs of a 30-60-90 triangle are in the ratio √3 to 1. With the long leg drawn 70 units, the
// short one takes 70 / √3 = 40.41, which is 20.21 on each side of the centre 50.
constexpr double shortSpecialLow = 50 - 35 / 1.7320508075688772; // 29.79
constexpr double shortSpecialHigh = 50 + 35 / 1.7320508075688772; // 70.21

struct Segment {
    double x1, y1, x2, y2;
};

void expectLines(
    const std::vector<RecordingSurface::Line>& actual, const std::vector<Segment>& expected)
{
    // Leaves the helper when the counts differ, so the loop never indexes past the end of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_NEAR(actual[i].x1, expected[i].x1, tolerance);
        EXPECT_NEAR(actual[i].y1, expected[i].y1, tolerance);
        EXPECT_NEAR(actual[i].x2, expected[i].x2, tolerance);
        EXPECT_NEAR(actual[i].y2, expected[i].y2, tolerance);
    }
}

// Sides P1-P2, P2-P3, P3-P1, then the two segments of the mark.
std::vector<Segment> triangleLines(
    double x1, double y1, double x2, double y2, double x3, double y3, double markDx, double markDy)
{
    // With P2 at (15, 76.25) and offsets 4 and -4, the mark runs from (15, 72.25) to (19, 72.25)
    // and then to (19, 76.25), back level with P2.
    return { { x1, y1, x2, y2 }, { x2, y2, x3, y3 }, { x3, y3, x1, y1 },
        { x2, y2 + markDy, x2 + markDx, y2 + markDy },
        { x2 + markDx, y2 + markDy, x2 + markDx, y2 } };
}

struct TriangleCase {
    const char* name;
    int legA, legB, problemKind, unitLength, specialKind;
    std::vector<Segment> lines;
};

void PrintTo(const TriangleCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ", kind " << c.problemKind;
    if (c.unitLength != 0)
        *out << ", unit " << c.unitLength << ", special " << c.specialKind;
    *out << ")";
}

class TriangleCases : public testing::TestWithParam<TriangleCase> { };

} // namespace

TEST_P(TriangleCases, DrawsSidesThenMark)
{
    const TriangleCase& c = GetParam();
    RecordingSurface surface;
    figure::drawTriangle(
        surface, scriptedProblem(c.legA, c.legB, c.problemKind, c.unitLength, c.specialKind));
    expectLines(surface.lines, c.lines);
}

// Legs 3 and 4 give a scale of 70 / 4 = 17.5, so legA is drawn 52.5 units long, from 23.75 to
// 76.25, and legB 70, from 15 to 85. The mark offsets take their signs from the direction of the
// triangle's inside as seen from P2. In the S rows the unit length cancels out, so units 1 and 7
// give the same figure.
INSTANTIATE_TEST_SUITE_P(Layouts, TriangleCases,
    testing::Values(TriangleCase { "G1_legs_3_4", 3, 4, 3, 0, 0,
                        triangleLines(15, 23.75, 15, 76.25, 85, 76.25, 4, -4) },
        TriangleCase {
            "G2_legs_3_4", 3, 4, 4, 0, 0, triangleLines(76.25, 15, 23.75, 15, 23.75, 85, 4, 4) },
        TriangleCase {
            "G3_legs_3_4", 3, 4, 7, 0, 0, triangleLines(85, 76.25, 85, 23.75, 15, 23.75, -4, 4) },
        TriangleCase {
            "G4_legs_3_4", 3, 4, 12, 0, 0, triangleLines(23.75, 85, 76.25, 85, 76.25, 15, -4, -4) },
        TriangleCase { "G1_equal_legs_isosceles", 5, 5, 2, 0, 0,
            triangleLines(15, 15, 15, 85, 85, 85, 4, -4) },
        TriangleCase { "S1_k1", 9, 12, 13, 1, 1,
            triangleLines(
                shortSpecialHigh, 15, shortSpecialHigh, 85, shortSpecialLow, 85, -4, -4) },
        TriangleCase { "S1_k7_same_figure", 1, 1, 15, 7, 3,
            triangleLines(
                shortSpecialHigh, 15, shortSpecialHigh, 85, shortSpecialLow, 85, -4, -4) },
        TriangleCase { "S2_k4", 3, 4, 14, 4, 5,
            triangleLines(
                15, shortSpecialHigh, 85, shortSpecialHigh, 85, shortSpecialLow, -4, -4) },
        TriangleCase { "S3_k10", 3, 4, 13, 10, 8,
            triangleLines(85, shortSpecialLow, 15, shortSpecialLow, 15, shortSpecialHigh, 4, 4) }),
    [](const testing::TestParamInfo<TriangleCase>& info) { return std::string(info.param.name); });

TEST(DrawScale, LongerLegSpansSeventyUnits)
{
    EXPECT_DOUBLE_EQ(figure::drawScale(3, 4), 17.5);
    EXPECT_DOUBLE_EQ(figure::drawScale(4, 3), 17.5);
    EXPECT_DOUBLE_EQ(figure::drawScale(5, 5), 14);
    EXPECT_DOUBLE_EQ(figure::drawScale(1, 25), 2.8);
    EXPECT_DOUBLE_EQ(figure::drawScale(std::sqrt(3.0) * 2, 2), 35 / std::sqrt(3.0));
}

TEST(DrawTriangle, MarkKeepsItsSizeOnALegShorterThanTheMark)
{
    // Legs 1 and 18: the short leg spans 70 / 18 = 3.89 units, less than the mark's 4.
    RecordingSurface surface;
    const auto v = figure::drawTriangle(surface, scriptedProblem(1, 18, 1));
    ASSERT_EQ(surface.lines.size(), 5u);
    EXPECT_NEAR(std::abs(v.y2 - v.y1), 70.0 / 18, tolerance);
    // The mark does not shrink to fit the leg: it reaches 4 units from P2 while P1 is 3.89 away,
    // so it ends about 0.11 beyond P1.
    const auto& first = surface.lines[3];
    EXPECT_NEAR(first.y1, v.y2 - 4, tolerance);
    EXPECT_LT(first.y1, v.y1); // past the far end of the vertical leg
}

TEST(DrawTriangle, SpecialFigureIgnoresTheDiscardedGenericLegs)
{
    RecordingSurface a;
    RecordingSurface b;
    // Kind 14 takes its sides from unit length 6, so changing the first two arguments must leave
    // every coordinate exactly equal.
    figure::drawFigure(a, scriptedProblem(1, 1, 14, 6, 4));
    figure::drawFigure(b, scriptedProblem(25, 25, 14, 6, 4));
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].x1, b.lines[i].x1);
        EXPECT_EQ(a.lines[i].y1, b.lines[i].y1);
        EXPECT_EQ(a.lines[i].x2, b.lines[i].x2);
        EXPECT_EQ(a.lines[i].y2, b.lines[i].y2);
    }
}

TEST(DrawFigure, EveryProblemIsACentredRightTriangleWithItsMarkInside)
{
    using Call = RecordingSurface::Call;
    const std::vector<Call> expectedCalls { Call::Clear, Call::Line, Call::Line, Call::Line,
        Call::Line, Call::Line, Call::Item, Call::Item, Call::Item };
    for (const auto& p : testing_support::everyProblem()) {
        SCOPED_TRACE("kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind)
            + " legs " + std::to_string(p.legA) + ", " + std::to_string(p.legB));
        RecordingSurface surface;
        figure::drawFigure(surface, p);
        ASSERT_EQ(surface.calls, expectedCalls);

        const auto& l = surface.lines;
        const float x1 = l[0].x1, y1 = l[0].y1, x2 = l[0].x2, y2 = l[0].y2, x3 = l[1].x2,
                    y3 = l[1].y2;
        // Closed: each side starts where the last one ended.
        EXPECT_EQ(l[1].x1, x2);
        EXPECT_EQ(l[1].y1, y2);
        EXPECT_EQ(l[2].x1, x3);
        EXPECT_EQ(l[2].y1, y3);
        EXPECT_EQ(l[2].x2, x1);
        EXPECT_EQ(l[2].y2, y1);

        // Right angle at P2: one leg vertical, the other horizontal; P1-P2 is legA.
        const bool legAVertical = x1 == x2;
        // These comparisons are exact, so both ends of a leg must carry the same coordinate value,
        // not merely one within tolerance.
        if (legAVertical) {
            EXPECT_EQ(y3, y2);
        } else {
            EXPECT_EQ(y1, y2);
            EXPECT_EQ(x3, x2);
        }
        const double scale = figure::drawScale(p.legA, p.legB);
        EXPECT_NEAR(std::hypot(x1 - x2, y1 - y2), scale * p.legA, tolerance);
        EXPECT_NEAR(std::hypot(x3 - x2, y3 - y2), scale * p.legB, tolerance);
        EXPECT_NEAR(
            std::max(std::hypot(x1 - x2, y1 - y2), std::hypot(x3 - x2, y3 - y2)), 70, tolerance);

        // Centred on (50, 50).
        const auto [minX, maxX] = std::minmax({ x1, x2, x3 });
        const auto [minY, maxY] = std::minmax({ y1, y2, y3 });
        // Smallest plus largest is 100 exactly when their midpoint is 50, as with 15 + 85 or 23.75
        // + 76.25.
        EXPECT_NEAR(minX + maxX, 100, tolerance);
        EXPECT_NEAR(minY + maxY, 100, tolerance);

        // The mark: 4 units from P2 towards both other vertices, closing a square.
        const auto& m1 = l[3];
        const auto& m2 = l[4];
        // P3 lies across from P2 horizontally when legA is vertical, and P1 does otherwise. Which
        // side of P2 that vertex is on decides the sign expected of the mark's offset.
        const float otherX = legAVertical ? x3 : x1;
        const float otherY = legAVertical ? y1 : y3;
        EXPECT_EQ(m1.x1, x2);
        EXPECT_NEAR(std::abs(m1.y1 - y2), 4, tolerance);
        EXPECT_EQ(m1.y2, m1.y1);
        EXPECT_NEAR(m1.x2 - x2, otherX > x2 ? 4 : -4, tolerance);
        EXPECT_NEAR(m1.y1 - y2, otherY > y2 ? 4 : -4, tolerance);
        EXPECT_EQ(m2.x1, m1.x2);
        EXPECT_EQ(m2.y1, m1.y2);
        EXPECT_EQ(m2.x2, m1.x2);
        EXPECT_EQ(m2.y2, y2);

        for (const auto& s : l) {
            for (float c : { s.x1, s.y1, s.x2, s.y2 }) {
                // The triangle itself reaches from 15 to 85 at most, and these limits allow 4
                // units more at either end.
                EXPECT_GE(c, 11.0f);
                EXPECT_LE(c, 89.0f);
            }
        }
    }
}

TEST(DrawScale, NoLegsGiveNoScale)
{
    // Dividing 70 by such legs would give an infinite, negative or NaN factor, so the expected
    // scale is 0 instead.
    EXPECT_EQ(figure::drawScale(0, 0), 0);
    EXPECT_EQ(figure::drawScale(-3, -4), 0);
    EXPECT_EQ(figure::drawScale(std::nan(""), std::nan("")), 0);
}

namespace {

// Problems that are none: the default, kinds past either end, a special kind past its end, a
// 30-60-90 triangle without a unit length.
std::vector<problem::Problem> noProblems()
{
    std::vector<problem::Problem> out { problem::Problem {} };
    for (const int kind : { -1, 0, problem::kindCount + 1 }) {
        problem::Problem p = scriptedProblem(3, 4, 3);
        p.problemKind = kind;
        out.push_back(p);
    }
    for (const int special : { -1, 0, problem::specialKindCount + 1 }) {
        // The base problem needs a 30-60-90 kind such as 14, because a generic kind would ignore
        // the special kind altogether.
        problem::Problem p = scriptedProblem(3, 4, 14, 2, 5);
        p.specialKind = special;
        out.push_back(p);
    }
    problem::Problem noUnit = scriptedProblem(3, 4, 13, 2, 5);
    noUnit.unitLength = 0;
    out.push_back(noUnit);
    return out;
}

// Answers every item with a box of ink, so that the labels would be kept clear if drawn.
class InkySurface : public RecordingSurface {
public:
    figure::Box textInk(std::string_view) const override { return { 0, 0, 5, 8 }; }
    figure::Box numberInk(double) const override { return { 0, 0, 5, 8 }; }
};

} // namespace

TEST(DrawFigure, NoProblemDrawsNothingButTheClear)
{
    for (const problem::Problem& p : noProblems()) {
        SCOPED_TRACE("kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind)
            + " unit " + std::to_string(p.unitLength));
        InkySurface figure;
        // The local variable hides the namespace name, but lookup before :: considers only
        // namespaces, types and templates, so the qualified call still finds the function.
        figure::drawFigure(figure, p);
        EXPECT_EQ(figure.calls, std::vector { RecordingSurface::Call::Clear });

        InkySurface triangle;
        const figure::Vertices v = figure::drawTriangle(triangle, p);
        EXPECT_TRUE(triangle.calls.empty());
        for (const float c : { v.x1, v.y1, v.x2, v.y2, v.x3, v.y3 })
            EXPECT_EQ(c, 0.0f);

        // Not even beside the vertices of a real triangle.
        InkySurface labels;
        // Takes the lines of a valid triangle, whose returned vertices give the labels real
        // positions. Only the bad problem p is then left to hold the labels back.
        RecordingSurface unused;
        figure::drawSideLabels(labels, p, figure::drawTriangle(unused, scriptedProblem(3, 4, 3)));
        EXPECT_TRUE(labels.calls.empty());
    }
}

/*
 * Checks the draw lists built from problems, and how such lists reach a surface. The census tests
 * draw the problems of each listed kind on a recording surface and look for strokes out of the
 * area, labels that touch something and labels on the wrong side. Text is measured by a fixed
 * width table rather than a font, so the limits hold on machines with different faces. The tests
 * of solids find vertices by their printed letters and compare the edges between them. The rest
 * play hand-made lists on two surfaces, one that takes whole shapes and one that gets plain lines,
 * and run the placing of tags alone. Surfaces and lists are built afresh inside the tests, so no
 * test depends on another having run.
 */
#include "figure/drawlist.h"

#include "figure/geometry.h"
#include "figure/shapes.h"
#include "problem/kinds.h"
#include "problem/kinds/modules.h"
#include "problem/utf8.h"
#include "support/kindcensus.h"
#include "support/recordingsurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using figure::Box;
using figure::DrawList;
using figure::Point;
using figure::Segment;
using problem::KindProblem;
using testing_support::RecordingSurface;

namespace problem {
// Stands in the namespace of Kind because googletest finds PrintTo through its argument's
// namespace. A failing parameter is then shown by name.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
} // namespace problem

namespace {

// Widths in figure units by a fixed table, near the window's 9 pt: the same on every build.
float advanceOf(char32_t c)
{
    // The order of the tests matters: blanks and digits are below 0x80 too and must be caught
    // before the general ASCII width.
    if (c == U' ')
        return 2.5f;
    if (c >= U'0' && c <= U'9')
        return 5.5f;
    if (c < 0x80)
        return 6.5f;
    // Whatever is left beyond ASCII takes a wide 10 units, as a full-width character would.
    return c == U'χ' || c == U'√' ? 6.0f : 10.0f;
}

// The ink box of a text printed with the pen at the origin. For "12" the pen goes 0, 5.5, 11, so
// the ink runs from 0.4 to 11 - 0.4 = 10.6 across and from 1.5 to 9.5 down. Text that is empty or
// all blanks gives an empty box.
Box tableInk(std::string_view utf8)
{
    constexpr float top = 1.5f, bottom = 9.5f, bearing = 0.4f;
    // A left of -1 means no ink has been met yet. It can't be mistaken for a real edge, as the
    // least real one is the bearing, 0.4.
    float pen = 0, left = -1, right = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        // The loop has no step of its own: nextCodePoint moves `at` past the bytes it reads.
        const char32_t c = problem::nextCodePoint(utf8, at);
        if (c != U' ') {
            if (left < 0)
                left = pen + bearing;
            right = pen + advanceOf(c) - bearing;
        }
        // Blanks move the pen without touching left or right, so a blank between letters widens
        // the box while one at either end adds no ink.
        pen += advanceOf(c);
    }
    return left < 0 ? Box {} : Box { left, top, right, bottom };
}

// Records every call, the kinds' strokes as themselves, and measures text by the table.
class ShapeRecording : public figure::ShapeSurface {
public:
    // The pen's place at the time of printing and the text as printed. The ink on the page is the
    // text's table box moved by that place.
    struct Item {
        Point at;
        std::string text;
    };

    // Counts the call but keeps what was recorded, so a surface used for two figures would hold
    // the strokes of both.
    void cls() override { ++clears; }
    void line(float x1, float y1, float x2, float y2) override
    {
        lines.push_back({ { x1, y1 }, { x2, y2 } });
    }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override
    {
        // The pen stays where it is after printing, so a second text printed without setting the
        // pen again is recorded at the same place.
        items.push_back({ { m_x, m_y }, std::string(utf8) });
    }
    void printNumber(double n) override
    {
        // Kept in the same text form that numberInk measures, so the census can measure a number
        // and a text alike from the recorded string.
        items.push_back({ { m_x, m_y }, figure::numberForm(n) });
    }
    Box textInk(std::string_view utf8) const override { return tableInk(utf8); }
    Box numberInk(double n) const override { return tableInk(figure::numberForm(n)); }

    void dashedLine(float x1, float y1, float x2, float y2) override
    {
        dashed.push_back({ { x1, y1 }, { x2, y2 } });
    }
    void circle(float cx, float cy, float r) override { circles.push_back({ { cx, cy }, r }); }
    void dot(float x, float y, float r) override { dots.push_back({ { x, y }, r }); }
    void ellipseArc(float cx, float cy, float rx, float ry, float from, float to) override
    {
        // The angles are kept as passed. Tests that need points on the curve turn the arc into
        // short segments with ellipseStrokes.
        ellipses.push_back({ { cx, cy }, rx, ry, from, to });
    }
    void dashedEllipseArc(float cx, float cy, float rx, float ry, float from, float to) override
    {
        dashedEllipses.push_back({ { cx, cy }, rx, ry, from, to });
    }
    void gridLine(float x1, float y1, float x2, float y2) override
    {
        grid.push_back({ { x1, y1 }, { x2, y2 } });
    }

    int clears = 0;
    // Solid, dashed and grid strokes go to separate lists, since tests ask which style an edge was
    // drawn in and the label census leaves the grid out.
    std::vector<Segment> lines, dashed, grid;
    std::vector<figure::Circle> circles, dots;
    std::vector<figure::EllipseArc> ellipses, dashedEllipses;
    std::vector<Item> items;

private:
    float m_x = 0, m_y = 0;
};

// The border counts as inside, so a stroke that ends exactly at 0 or at surfaceUnits passes.
bool inside(Point p)
{
    return p.x >= 0 && p.x <= figure::surfaceUnits && p.y >= 0 && p.y <= figure::surfaceUnits;
}

// What the census finds wrong with one figure, measured on what the surface recorded: empty
// when every stroke lies in the area and every letter and label is clear of every stroke, point
// and other letter or label, and inside the area.
std::string figureFaults(const KindProblem& p)
{
    ShapeRecording surface;
    figure::drawKindFigure(surface, p);
    std::string faults;
    // The figure is described a second time only for the number of tags it holds, to compare with
    // what was printed.
    const DrawList list = figure::kindFigure(p, surface);
    // Solid and dashed strokes are joined because a label must keep clear of both. Grid lines are
    // left out, so a label may lie over the grid.
    std::vector<Segment> strokes = surface.lines;
    strokes.insert(strokes.end(), surface.dashed.begin(), surface.dashed.end());
    for (const std::vector<figure::EllipseArc>* arcs :
        { &surface.ellipses, &surface.dashedEllipses }) {
        for (const figure::EllipseArc& arc : *arcs) {
            // A curve is tested as the short segments it is made of, which lets the label check
            // treat it like any other stroke.
            for (const Segment& s : figure::ellipseStrokes(arc)) {
                strokes.push_back(s);
                if (!inside(s.from) || !inside(s.to))
                    faults += "an ellipse leaves the area; ";
            }
        }
    }
    for (const Segment& s : strokes) {
        if (!inside(s.from) || !inside(s.to))
            faults += "a stroke leaves the area; ";
    }
    // Two opposite corners of the square round the circle are enough: if both are inside, so is
    // the whole circle.
    for (const figure::Circle& c : surface.circles) {
        if (!inside({ c.centre.x - c.radius, c.centre.y - c.radius })
            || !inside({ c.centre.x + c.radius, c.centre.y + c.radius }))
            faults += "a circle leaves the area; ";
    }
    // Letters and labels, from what was printed.
    constexpr float meets = 1.2f; // nearer than this, ink and a stroke share a pixel
    constexpr float edge = 1.0f;
    std::vector<Box> inks;
    for (const ShapeRecording::Item& item : surface.items) {
        // tableInk measures from the origin, so the box is moved to where the pen stood.
        const Box ink = figure::translated(tableInk(item.text), item.at.x, item.at.y);
        faults += testing_support::inkFaults(
            ink, item.text, strokes, surface.circles, surface.dots, inks, meets, edge);
        // Added only after its own check, so a label is compared with those before it, never with
        // itself, and each pair is looked at once.
        inks.push_back(ink);
    }
    // Every tag printed once, χ among them where the figure asks for a length.
    if (surface.items.size() != list.letters.size() + list.labels.size())
        faults += "tags missing; ";
    // Matches the whole text, so a longer label that merely contains χ isn't counted.
    const auto unknowns = std::count_if(surface.items.begin(), surface.items.end(),
        [](const ShapeRecording::Item& item) { return item.text == "χ"; });
    // An area or a volume asked is no length of the figure.
    const bool asksNoLength = (p.kind == "equilateral" && p.form == 1)
        || (p.kind == "cone" && p.asked == problem::modules::cone::Volume);
    // Both ways fail: a χ on a figure whose question asks for no length, and none or two where one
    // is due.
    if (unknowns != (asksNoLength ? 0 : 1))
        faults += "χ not shown once; ";
    // The messages are joined, so one figure may report several faults at once. An empty string
    // means it passed.
    return faults;
}

class KindFigure : public testing::TestWithParam<problem::Kind> { };

// The parameters are the kinds themselves, so a kind newly listed in the census support gets both
// tests below with no change here.
INSTANTIATE_TEST_SUITE_P(Listed, KindFigure,
    testing::ValuesIn(testing_support::listedFigureKinds()),
    [](const testing::TestParamInfo<problem::Kind>& info) {
        std::string name(info.param.name);
        // Googletest allows only letters, digits and underscores in a parameter's name, so hyphens
        // have to go.
        std::erase(name, '-');
        return name;
    });

TEST_P(KindFigure, CensusKeepsEveryLabelClearAndInside)
{
    // Counts the faulty figures while only the first five are described, so that one bad rule
    // doesn't flood the output. The check after the loop gives the full count.
    int faulty = 0;
    for (const KindProblem& p : testing_support::censusOf(GetParam())) {
        const std::string faults = figureFaults(p);
        if (!faults.empty() && ++faulty <= 5)
            ADD_FAILURE() << p.spoken << ": " << faults;
    }
    EXPECT_EQ(faulty, 0);
}

// Looks only at the labels, as the letters name vertices and have no value to match. A label must
// be χ or the exact text of one of the problem's values, and must stand on the proper side of its
// edge.
TEST_P(KindFigure, LabelsShowTheGivenValuesAndTheirSide)
{
    for (const KindProblem& p : testing_support::censusOf(GetParam())) {
        ShapeRecording measure;
        const DrawList list = figure::kindFigure(p, measure);
        for (const figure::Tag& tag : list.labels) {
            // The cast drops any fraction, so a number label is compared as a whole number. Values
            // that aren't whole have to come as text.
            const std::string shown = tag.item.isNumber
                ? std::to_string(static_cast<int>(tag.item.number))
                : tag.item.text;
            const bool known = shown == "χ"
                || std::any_of(p.values.begin(), p.values.end(),
                    [&](const problem::Exact& v) { return problem::exactText(v) == shown; });
            EXPECT_TRUE(known) << p.spoken << " shows " << shown;
            // Still on its side's far side from what it faces away from: it reads as that side's.
            const Box ink = figure::translated(tag.item.ink(measure), tag.at.x, tag.at.y);
            const Point c { (ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2 };
            // A cross product whose sign tells on which side of the edge a point lies. For the
            // edge (20, 60) to (80, 60), the point (50, 30) gives 60 * -30 = -1800 and (50, 70)
            // gives 60 * 10 = 600.
            const auto sideOf = [&](Point q) {
                const Segment& s = tag.side;
                return (s.to.x - s.from.x) * (q.y - s.from.y)
                    - (s.to.y - s.from.y) * (q.x - s.from.x);
            };
            // Opposite signs make the product negative. A label centred exactly on the edge's line
            // gives 0 and fails as well.
            EXPECT_LT(sideOf(c) * sideOf(tag.away), 0) << p.spoken << ": " << shown;
        }
    }
}

// ---- The solids ------------------------------------------------------------------------------

const problem::Kind& kindNamed(std::string_view name)
{
    const problem::Kind* kind = problem::findKind(name);
    // Throwing stops the test with a clear message when a name is misspelt, where going on would
    // dereference a null pointer.
    if (!kind)
        throw std::invalid_argument("no kind of that name");
    return *kind;
}

// Where the figure letters its vertices.
std::map<std::string, Point> vertices(const DrawList& list)
{
    // Relies on a letter's side starting at the vertex it names. If two tags had the same letter,
    // the later would win. Callers read the map with at(), so a missing letter throws instead of
    // giving a point at the origin.
    std::map<std::string, Point> out;
    for (const figure::Tag& tag : list.letters)
        out[tag.item.text] = tag.side.from;
    return out;
}

// The vector that leads from b to a, so an edge "AB" is minus(B, A).
Point minus(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }

bool sameVector(Point u, Point v)
{
    // A thousandth of a unit allows for float rounding. Also used on two points, to ask whether
    // they are the same place.
    return std::abs(u.x - v.x) < 1e-3f && std::abs(u.y - v.y) < 1e-3f;
}

bool sameSegment(const Segment& s, Point a, Point b)
{
    // An edge has no direction here: the figure may draw AB from either end.
    return (sameVector(s.from, a) && sameVector(s.to, b))
        || (sameVector(s.from, b) && sameVector(s.to, a));
}

// Strictly inside the polygon, its corners in order either way round.
bool strictlyInside(Point p, const std::vector<Point>& polygon)
{
    // Keeps the sign of the last cross product, with 0 for none yet. In a convex polygon an inner
    // point lies on the same side of every edge. For the square (0, 0), (10, 0), (10, 10), (0,
    // 10), the point (5, 5) gives 50 four times, while (15, 5) gives 50 and then -50 and is
    // refused.
    float sign = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A cross product near 0 puts the point on an edge or on its extension, which isn't
        // strictly inside.
        if (std::abs(cross) < 1e-3f || (sign != 0 && (cross > 0) != (sign > 0)))
            return false;
        sign = cross;
    }
    return true;
}

// In oblique projection every edge is drawn as the three edges parallel to it in space: the same
// vector on the page.
TEST(SolidFigure, ParallelEdgesAreDrawnAsTheSameVector)
{
    // The order of the letters counts, as vectors are compared with their direction: DC goes the
    // same way as AB, and CD would fail.
    const std::vector<std::vector<std::string>> boxEdges { { "AB", "DC", "EF", "HG" },
        { "BC", "AD", "FG", "EH" }, { "AE", "BF", "CG", "DH" } };
    // A pyramid's slanting edges meet at the apex, so only the base has parallel pairs.
    const std::vector<std::vector<std::string>> baseEdges { { "AB", "DC" }, { "AD", "BC" } };
    for (const auto& [kind, groups] : { std::pair { "cuboid", boxEdges },
             std::pair { "cube", boxEdges }, std::pair { "pyramid", baseEdges } }) {
        for (const KindProblem& p : testing_support::censusOf(kindNamed(kind))) {
            ShapeRecording measure;
            const auto at = vertices(figure::kindFigure(p, measure));
            for (const std::vector<std::string>& group : groups) {
                // The first edge of the group is the one the others must match. In "AB" the first
                // letter is the start and the rest is the end.
                const Point first = minus(at.at(group[0].substr(1)), at.at(group[0].substr(0, 1)));
                for (const std::string& edge : group) {
                    const Point v = minus(at.at(edge.substr(1)), at.at(edge.substr(0, 1)));
                    EXPECT_TRUE(sameVector(v, first)) << p.spoken << ": " << edge;
                }
            }
        }
    }
}

// The edges dashed are the three that meet at the one vertex hidden behind the solid (F of a
// box, D of the pyramid), and it is drawn inside the solid's outline; every other edge is solid.
TEST(SolidFigure, HiddenEdgesAreThoseOfTheHiddenVertex)
{
    // The outline must list its corners in order round the solid, since strictlyInside walks them
    // as a polygon.
    struct Solid {
        const char* kind;
        std::string hidden;
        std::vector<std::string> hiddenEdges, outline;
    };
    for (const Solid& solid :
        { Solid { "cuboid", "F", { "BF", "EF", "FG" }, { "A", "B", "C", "G", "H", "E" } },
            Solid { "cube", "F", { "BF", "EF", "FG" }, { "A", "B", "C", "G", "H", "E" } },
            Solid { "pyramid", "D", { "CD", "DA", "OD" }, { "O", "C", "B", "A" } } }) {
        for (const KindProblem& p : testing_support::censusOf(kindNamed(solid.kind))) {
            ShapeRecording measure;
            const DrawList list = figure::kindFigure(p, measure);
            const auto at = vertices(list);
            for (const std::string& edge : solid.hiddenEdges) {
                const Point a = at.at(edge.substr(0, 1)), b = at.at(edge.substr(1));
                EXPECT_TRUE(std::any_of(list.dashed.begin(), list.dashed.end(),
                    [&](const Segment& s) { return sameSegment(s, a, b); }))
                    << p.spoken << ": " << edge;
                // Being dashed isn't enough: a solid stroke over the same edge would hide the
                // gaps.
                EXPECT_FALSE(std::any_of(list.lines.begin(), list.lines.end(),
                    [&](const Segment& s) { return sameSegment(s, a, b); }))
                    << p.spoken << ": " << edge;
            }
            // Wider than the check by edge, as it catches a solid line from the hidden vertex to
            // any point, not just to a lettered neighbour.
            for (const Segment& s : list.lines) {
                EXPECT_FALSE(sameVector(s.from, at.at(solid.hidden))
                    || sameVector(s.to, at.at(solid.hidden)))
                    << p.spoken << ": a solid line from the hidden vertex";
            }
            std::vector<Point> outline;
            for (const std::string& name : solid.outline)
                outline.push_back(at.at(name));
            EXPECT_TRUE(strictlyInside(at.at(solid.hidden), outline)) << p.spoken;
        }
    }
}

// A longer edge is never drawn shorter than a shorter one (depth measured before it is halved):
// the figure reads as the numbers say, where the least lengths it keeps allow.
TEST(SolidFigure, ALongerEdgeIsNeverDrawnShorter)
{
    using namespace problem::modules::cuboid;
    for (const KindProblem& p : testing_support::censusOf(kindNamed("cuboid"))) {
        ShapeRecording measure;
        const auto at = vertices(figure::kindFigure(p, measure));
        // Dividing by the share undoes the shortening of depth: an edge drawn 10 long at a share
        // of 0.5 counts as 20. Width and height are drawn in full and use 1.
        const auto drawn = [&](const char* from, const char* to, float share) {
            const Point v = minus(at.at(to), at.at(from));
            return std::hypot(v.x, v.y) / share;
        };
        const std::vector<std::pair<double, float>> edges {
            { p.values[Depth].value(), drawn("A", "B", 0.5f) },
            { p.values[Width].value(), drawn("B", "C", 1) },
            { p.values[Height].value(), drawn("C", "G", 1) },
        };
        // Compares each ordered pair of edges, so whichever of the two is longer gets its turn as
        // `length`. An edge paired with itself, or with an equal one, asks for nothing.
        for (const auto& [length, shown] : edges) {
            for (const auto& [other, otherShown] : edges) {
                if (length > other + 1e-9)
                    EXPECT_GE(shown, otherShown - 1e-3f) << p.spoken;
            }
        }
    }
}

// The cone's base: the near half of the ellipse solid, the far half dashed, both about H, its
// ends where the slant heights meet it; the height square to the radius at H.
TEST(SolidFigure, TheConesBaseHidesItsFarHalf)
{
    for (const KindProblem& p : testing_support::censusOf(kindNamed("cone"))) {
        ShapeRecording measure;
        const DrawList list = figure::kindFigure(p, measure);
        const auto at = vertices(list);
        // The counts are asserted rather than expected because the next lines index the first
        // element of each list.
        ASSERT_EQ(list.ellipses.size(), 1u);
        ASSERT_EQ(list.dashedEllipses.size(), 1u);
        const figure::EllipseArc& near = list.ellipses[0];
        const figure::EllipseArc& far = list.dashedEllipses[0];
        EXPECT_TRUE(sameVector(near.centre, at.at("H")));
        EXPECT_TRUE(sameVector(far.centre, at.at("H")));
        EXPECT_LT(near.radiusY, near.radiusX);
        // On the page y grows downwards, so the far half, drawn as the upper one, has y no greater
        // than the centre's.
        for (const Segment& s : figure::ellipseStrokes(far))
            EXPECT_LE(s.from.y, far.centre.y + 1e-3f) << "the far half lies behind the centre";
        for (const Segment& s : figure::ellipseStrokes(near))
            EXPECT_GE(s.from.y, near.centre.y - 1e-3f) << "the near half lies before it";
        const Point a = at.at("A"), o = at.at("O"), h = at.at("H");
        // The radius drawn ends at the right tip of the ellipse, level with H, and the apex stands
        // straight above or below H. That makes the angle at H a right angle on the page too.
        EXPECT_FLOAT_EQ(a.x, h.x + near.radiusX);
        EXPECT_FLOAT_EQ(a.y, h.y);
        EXPECT_FLOAT_EQ(o.x, h.x);
        EXPECT_TRUE(std::any_of(list.dashed.begin(), list.dashed.end(),
            [&](const Segment& s) { return sameSegment(s, o, h); }));
        EXPECT_TRUE(std::any_of(list.dashed.begin(), list.dashed.end(),
            [&](const Segment& s) { return sameSegment(s, h, a); }));
        ASSERT_EQ(list.rightAngles.size(), 1u);
        EXPECT_TRUE(sameVector(list.rightAngles[0].corner, h));
    }
}

// ---- The seed's triangles -------------------------------------------------------------------

TEST(KindFigureOfTheSeed, IsTheWindowsFigureCallForCall)
{
    // Draws each problem twice, through its kind and straight from its triangle, and compares the
    // recordings with exact float equality, since both ways should do the same sums.
    for (const problem::Kind* kind : problem::defaultKinds()) {
        for (const KindProblem& p : problem::everyProblem(*kind)) {
            // Must come first, as the triangle is dereferenced below.
            ASSERT_TRUE(p.triangle.has_value());
            RecordingSurface viaKind, direct;
            figure::drawKindFigure(viaKind, p);
            figure::drawFigure(direct, *p.triangle);
            ASSERT_EQ(viaKind.calls, direct.calls);
            ASSERT_EQ(viaKind.lines.size(), direct.lines.size());
            for (std::size_t i = 0; i < direct.lines.size(); ++i) {
                EXPECT_EQ(viaKind.lines[i].x1, direct.lines[i].x1);
                EXPECT_EQ(viaKind.lines[i].y2, direct.lines[i].y2);
            }
            ASSERT_EQ(viaKind.items.size(), direct.items.size());
            for (std::size_t i = 0; i < direct.items.size(); ++i) {
                EXPECT_EQ(viaKind.items[i].text, direct.items[i].text);
                EXPECT_EQ(viaKind.items[i].x, direct.items[i].x);
                EXPECT_EQ(viaKind.items[i].y, direct.items[i].y);
            }
            // The list of such a problem has no lines, so the strokes recorded above can't have
            // come from a list's lines.
            EXPECT_TRUE(figure::kindFigure(p, direct).lines.empty());
        }
    }
}

// ---- Playing a list -------------------------------------------------------------------------

float length(const Segment& s) { return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y); }

// Distance to the endless line through the segment, not to the segment itself. From (10, 30) to
// the line of (10, 20) to (70, 80) it is 600 / 84.85 = 7.07. The segment must have a length, or
// this divides by zero.
float fromLine(Point p, const Segment& s)
{
    const float dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    return std::abs(dx * (p.y - s.from.y) - dy * (p.x - s.from.x)) / std::hypot(dx, dy);
}

TEST(DrawList, ShapesReachASurfaceOfLinesAsSegmentsOfThemselves)
{
    // The shapes are placed so that a stroke can be told by where it lies: the circle and the arc
    // share a centre but have radii 30 and 20, and the dot's centre is 14.1 from that centre and
    // 7.07 from the dashed side.
    DrawList list;
    const Segment dashedSide { { 10, 20 }, { 70, 80 } };
    list.dashed = { dashedSide };
    list.circles = { { { 50, 50 }, 30 } };
    list.arcs = { { { 50, 50 }, 20, 0, 90 } };
    list.dots = { { 40, 60 } };
    RecordingSurface plain;
    figure::drawList(plain, list);
    float dashedLength = 0;
    std::size_t onCircle = 0, onArc = 0, nearDot = 0;
    for (const RecordingSurface::Line& l : plain.lines) {
        const Segment s { { l.x1, l.y1 }, { l.x2, l.y2 } };
        const auto at = [](Point p, Point c) { return std::hypot(p.x - c.x, p.y - c.y); };
        if (fromLine(s.from, dashedSide) < 1e-3f && fromLine(s.to, dashedSide) < 1e-3f) {
            dashedLength += length(s);
        } else if (std::abs(at(s.from, { 50, 50 }) - 30) < 1e-3f
            && std::abs(at(s.to, { 50, 50 }) - 30) < 1e-3f) {
            // Both ends of a chord lie on the circle though its middle falls inside, so only the
            // ends are tested.
            ++onCircle;
        } else if (std::abs(at(s.from, { 50, 50 }) - 20) < 1e-3f
            && std::abs(at(s.to, { 50, 50 }) - 20) < 1e-3f) {
            // The quarter from the x axis up (y falls on the screen).
            EXPECT_GE(s.from.x, 50 - 1e-3f);
            EXPECT_LE(s.from.y, 50 + 1e-3f);
            ++onArc;
        } else if (at(s.from, { 40, 60 }) <= figure::dotRadius + 1e-3f) {
            ++nearDot;
        } else {
            // Makes the sorting complete: a stroke that fits none of the four shapes fails the
            // test.
            ADD_FAILURE() << "a stroke of nothing in the list";
        }
    }
    // Dashes: along the side, with gaps between them.
    EXPECT_GT(dashedLength, 0.4f * length(dashedSide));
    // With dashes of 2 and gaps of 1.5 about 2 / 3.5 = 0.57 of the side is inked. The limits leave
    // room for a dash cut at the end, yet fail both an unbroken line and a nearly empty one.
    EXPECT_LT(dashedLength, 0.8f * length(dashedSide));
    EXPECT_EQ(onCircle, static_cast<std::size_t>(figure::circleSegments));
    // The arc is a quarter turn, so it gets a quarter of a full circle's segments.
    EXPECT_EQ(onArc, static_cast<std::size_t>(figure::circleSegments / 4));
    EXPECT_GT(nearDot, 1u);
}

TEST(DrawList, AnEllipseReachesASurfaceOfLinesOnItsCurveAndDashedWithGaps)
{
    const Point c { 50, 60 };
    constexpr float rx = 30, ry = 10;
    // Scales the ellipse to a unit circle and asks whether the point is on it. (80, 60) gives u =
    // 1, v = 0 and passes.
    const auto onCurve = [&](Point p) {
        const float u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
        return std::abs(u * u + v * v - 1) < 1e-3f;
    };
    // Sums the lengths and on the way checks that both ends of each stroke lie on the curve.
    const auto arcLength = [&](const std::vector<RecordingSurface::Line>& lines) {
        float total = 0;
        for (const RecordingSurface::Line& l : lines) {
            EXPECT_TRUE(onCurve({ l.x1, l.y1 }) && onCurve({ l.x2, l.y2 }));
            total += std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        }
        return total;
    };
    DrawList near;
    near.ellipses = { { c, rx, ry, 180, 360 } };
    RecordingSurface solid;
    figure::drawList(solid, near);
    const float half = arcLength(solid.lines);
    // Half the ellipse's perimeter (Ramanujan's approximation), all of it drawn, below the centre.
    const float perimeter
        = std::numbers::pi_v<float> * (3 * (rx + ry) - std::sqrt((3 * rx + ry) * (rx + 3 * ry)));
    // The perimeter is π * (120 - √6000) = 133.6, so the half is about 66.8. Chords cut the
    // curve's corners and come out a little shorter, which the half unit allows for.
    EXPECT_NEAR(half, perimeter / 2, 0.5f);
    for (const RecordingSurface::Line& l : solid.lines)
        EXPECT_GE(l.y1, c.y - 1e-3f);
    DrawList far;
    far.dashedEllipses = { { c, rx, ry, 0, 180 } };
    RecordingSurface dashed;
    figure::drawList(dashed, far);
    const float dashes = arcLength(dashed.lines);
    // The solid half has the same length as the far half, so it serves as the measure: the dashes
    // must add up to between about 27 and 53 units.
    EXPECT_GT(dashes, 0.4f * half);
    EXPECT_LT(dashes, 0.8f * half);
    for (const RecordingSurface::Line& l : dashed.lines)
        EXPECT_LE(l.y1, c.y + 1e-3f);
}

TEST(DrawList, AShapeSurfaceGetsEachShapeWhole)
{
    DrawList list;
    list.dashed = { { { 10, 20 }, { 70, 80 } } };
    list.circles = { { { 50, 50 }, 30 } };
    list.dots = { { 40, 60 } };
    // The 7 is what the grid count below rests on: seven lines on each side of the origin, both
    // ways, make 2 * 2 * 7 = 28.
    list.plane = figure::CoordinatePlane { { 50, 50 }, 6, 7, 3 };
    list.ellipses = { { { 50, 70 }, 30, 10, 180, 360 } };
    list.dashedEllipses = { { { 50, 70 }, 30, 10, 0, 180 } };
    ShapeRecording surface;
    figure::drawList(surface, list);
    ASSERT_EQ(surface.ellipses.size(), 1u);
    EXPECT_EQ(surface.ellipses[0].fromDegrees, 180);
    ASSERT_EQ(surface.dashedEllipses.size(), 1u);
    EXPECT_EQ(surface.dashedEllipses[0].toDegrees, 180);
    ASSERT_EQ(surface.dashed.size(), 1u);
    EXPECT_EQ(surface.dashed[0].to.x, 70);
    ASSERT_EQ(surface.circles.size(), 1u);
    EXPECT_EQ(surface.circles[0].radius, 30);
    ASSERT_EQ(surface.dots.size(), 1u);
    // Grid lines at every whole number but 0 (the axes), both ways; the axes and their
    // arrowheads in black.
    EXPECT_EQ(surface.grid.size(), 2u * 2 * 7);
    // Each axis is one line and two arrowhead strokes. An exact 6 also shows that no circle, dash
    // or ellipse was broken up into plain lines.
    EXPECT_EQ(surface.lines.size(), 2u * 3);
    for (const Segment& s : surface.grid) {
        EXPECT_FALSE(s.from.x == 50 && s.to.x == 50);
        EXPECT_FALSE(s.from.y == 50 && s.to.y == 50);
    }
}

TEST(DrawList, ARightAngleMarkClosesASquareWithTheTwoSides)
{
    // From the corner (10, 10) with size 3, the sides run right to (13, 10) and up to (10, 7). The
    // mark's two strokes go from (13, 10) to (13, 7) and on to (10, 7), and the sides themselves
    // close the square.
    const figure::RightAngleMark mark { { 10, 10 }, { 1, 0 }, { 0, -1 }, 3 };
    const std::vector<Segment> strokes = figure::markStrokes(mark);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].from.x, 13);
    EXPECT_EQ(strokes[0].from.y, 10);
    EXPECT_EQ(strokes[0].to.x, 13);
    EXPECT_EQ(strokes[0].to.y, 7);
    EXPECT_EQ(strokes[1].to.x, 10);
    EXPECT_EQ(strokes[1].to.y, 7);
}

TEST(DrawList, TicksCrossTheMiddleOfTheirSide)
{
    const Segment side { { 20, 40 }, { 60, 40 } };
    // One tick stands on the middle, two stand either side of it and three do both, so in each
    // case the mean place has to be the middle, x = 40.
    for (const int count : { 1, 2, 3 }) {
        const std::vector<Segment> strokes = figure::tickStrokes({ side, count });
        ASSERT_EQ(strokes.size(), static_cast<std::size_t>(count));
        float meanX = 0;
        for (const Segment& s : strokes) {
            EXPECT_EQ(s.from.x, s.to.x); // across the side
            EXPECT_FLOAT_EQ(std::abs(s.to.y - s.from.y), figure::tickLength);
            EXPECT_FLOAT_EQ((s.from.y + s.to.y) / 2, 40);
            meanX += s.from.x / static_cast<float>(count);
        }
        EXPECT_FLOAT_EQ(meanX, 40);
    }
}

// A label whose own place a line crosses moves clear of it, and no further than it must.
TEST(PlaceTags, MovesALabelOffALineThroughItsPlace)
{
    DrawList list;
    const Segment side { { 20, 60 }, { 80, 60 } };
    // The crossing line runs through x = 50, where a label centred under the side would stand.
    list.lines = { side, { { 50, 20 }, { 50, 95 } } }; // the second crosses under the side's middle
    list.labels = { { figure::Item::ofText("χ"), side, { 50, 30 }, {} } };
    ShapeRecording measure;
    figure::placeTags(list, measure);
    const Box ink = figure::translated(tableInk("χ"), list.labels[0].at.x, list.labels[0].at.y);
    // The ink of χ is 5.2 wide, so to stand beside the crossing line its centre must be at least
    // 2.6 + 1.8 = 4.4 from x = 50.
    EXPECT_GE(figure::distance(ink, list.lines[1]), 1.8f - 1e-3f);
    EXPECT_GE(figure::distance(ink, side), 1.8f - 1e-3f);
    EXPECT_GT(ink.top, 60); // under the side, away from (50, 30)
    // The upper limit guards against a placing that clears the line by throwing the label far
    // away.
    EXPECT_LT(figure::distance(ink, list.lines[1]), 3.0f); // beside the crossing line, not far off
}

// A surface that cannot measure keeps each tag at its kind's own place: a line through it moves
// nothing.
TEST(PlaceTags, ASurfaceThatCannotMeasureKeepsTheDescribedPlaces)
{
    const Segment side { { 20, 60 }, { 80, 60 } };
    DrawList clear;
    clear.lines = { side };
    clear.labels = { { figure::Item::ofNumber(12), side, { 50, 30 }, {} } };
    // Copied before either list is placed, so the two differ only in the crossing line.
    DrawList crossed = clear;
    crossed.lines.push_back({ { 50, 20 }, { 50, 95 } });
    RecordingSurface plain;
    figure::placeTags(clear, plain);
    figure::placeTags(crossed, plain);
    EXPECT_EQ(crossed.labels[0].at.x, clear.labels[0].at.x);
    EXPECT_EQ(crossed.labels[0].at.y, clear.labels[0].at.y);
    EXPECT_GT(clear.labels[0].at.y, 60); // under the side, away from (50, 30)
    // The counterpart of the check above: with a surface that does measure, the same list has its
    // label moved sideways, so the crossing line really is in the way.
    ShapeRecording measure;
    figure::placeTags(crossed, measure);
    EXPECT_NE(crossed.labels[0].at.x, clear.labels[0].at.x);
}

} // namespace

/*
 * Draws a whole lesson triangle and, on a special one, an arc and a text at each acute angle.
 * drawLessonFigure sends the triangle and its side labels through a recorder that forwards each
 * call and keeps the box of each measured print. Those boxes go to drawAngleMarks, which searches
 * along each angle's bisector for a spot free of them, so the side labels must be drawn before the
 * angle marks.
 */
#include "figure/figure.h"
#include "figure/geometry.h"
#include "problem/problem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace figure {

namespace {

    // The arc at each acute angle of a 30-60-90 triangle, in figure units from its vertex, drawn
    // in this many strokes; its text stands past it, inside the triangle, as near the vertex as
    // it keeps clear of the lines, the arc, the edge and the side labels.
    constexpr float arcRadius = 7.0f;
    constexpr int arcStrokes = 12;
    constexpr float lineClear = 1.8f; // as a side label moved clear of a line keeps
    constexpr float edgeClear = 1.5f;
    constexpr float labelClear = 1.0f;
    constexpr float arcClear = 1.0f;
    constexpr float searchStep = 0.25f;
    constexpr std::string_view thirty = "30°", sixty = "60°";

    Point minus(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }
    float length(Point a) { return std::hypot(a.x, a.y); }
    Point unit(Point a)
    {
        const float l = length(a);
        return l > 0 ? Point { a.x / l, a.y / l } : Point { 0, 0 };
    }

    // Records where the side labels' ink falls, and passes everything on.
    class LabelRecorder : public Surface {
    public:
        explicit LabelRecorder(Surface& surface)
            : m_surface(surface)
        {
        }
        void cls() override { m_surface.cls(); }
        void line(float x1, float y1, float x2, float y2) override
        {
            m_surface.line(x1, y1, x2, y2);
        }
        void setCurrentX(float x) override { m_surface.setCurrentX(x); }
        void setCurrentY(float y) override { m_surface.setCurrentY(y); }
        float currentX() const override { return m_surface.currentX(); }
        float currentY() const override { return m_surface.currentY(); }
        void printText(std::string_view utf8) override
        {
            // Measured and recorded before printing, because the box is built from the current
            // position, which printing itself may move.
            keep(m_surface.textInk(utf8));
            m_surface.printText(utf8);
        }
        void printNumber(double wholeNumber) override
        {
            keep(m_surface.numberInk(wholeNumber));
            m_surface.printNumber(wholeNumber);
        }
        Box textInk(std::string_view utf8) const override { return m_surface.textInk(utf8); }
        Box numberInk(double wholeNumber) const override
        {
            return m_surface.numberInk(wholeNumber);
        }
        // The base class has an answer of its own here, so a missing override would still compile
        // but lose the wrapped surface's clearance.
        float lineClearance() const override { return m_surface.lineClearance(); }
        bool keepsLabelsNear() const override { return m_surface.keepsLabelsNear(); }

        std::vector<Box> labels;

    private:
        void keep(const Box& ink)
        {
            if (!ink.isEmpty())
                labels.push_back(translated(ink, currentX(), currentY()));
        }
        Surface& m_surface;
    };

    float distanceToPoint(const Box& box, Point p)
    {
        // At most one of the two differences is positive, and a point inside the box gives 0. For
        // a box from (10, 10) to (20, 14) and p at (7, 6), dx is 3, dy is 4 and the distance 5.
        const float dx = std::max({ box.left - p.x, 0.0f, p.x - box.right });
        const float dy = std::max({ box.top - p.y, 0.0f, p.y - box.bottom });
        return std::hypot(dx, dy);
    }

    // Where the text's ink may stand for the angle at `vertex`: the first place along the
    // bisector, then a little to either side of it, that keeps clear of everything drawn.
    std::optional<Point> placeText(const Box& ink, Point vertex, Point bisector, Point across,
        const std::array<Segment, 5>& lines, const std::vector<Box>& taken, float clear)
    {
        // Ink need not start at the print position, so the search moves the ink's centre, and the
        // result subtracts this offset again to give a position to print at.
        const Point inkCentre { (ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2 };
        const auto fits = [&](Point centre) {
            const Box box = translated(ink, centre.x - inkCentre.x, centre.y - inkCentre.y);
            if (box.left < edgeClear || box.top < edgeClear || box.right > surfaceUnits - edgeClear
                || box.bottom > surfaceUnits - edgeClear)
                return false;
            if (distanceToPoint(box, vertex) < arcRadius + arcClear)
                return false;
            for (const Segment& line : lines)
                if (nearerThan(box, line, clear))
                    return false;
            return std::none_of(taken.begin(), taken.end(),
                [&](const Box& other) { return gapBetween(box, other) < labelClear; });
        };
        // The quarter step is exact in binary, so t does not drift. All seven sidesteps are tried
        // before t grows: a spot 3 units off the bisector at t = 12 wins over one on it at 12.25.
        for (float t = arcRadius; t <= surfaceUnits; t += searchStep) {
            for (const float side : { 0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f }) {
                const Point centre { vertex.x + bisector.x * t + across.x * side,
                    vertex.y + bisector.y * t + across.y * side };
                if (fits(centre))
                    return Point { centre.x - inkCentre.x, centre.y - inkCentre.y };
            }
        }
        return std::nullopt;
    }

} // namespace

bool drawAngleMarks(
    Surface& surface, const problem::Problem& p, const Vertices& v, const std::vector<Box>& labels)
{
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d || !d->isSpecial())
        return true;
    bool clear = true;
    const std::array<Segment, 5> lines = triangleLines(*d, v);
    const float keep = std::max(lineClear, surface.lineClearance());
    const Point right { v.x2, v.y2 };
    // A copy, because the first angle's text is added to it so that the second keeps clear of that
    // too.
    std::vector<Box> taken = labels;
    const std::array<std::pair<Point, Point>, 2> acute { { { { v.x1, v.y1 }, { v.x3, v.y3 } },
        { { v.x3, v.y3 }, { v.x1, v.y1 } } } };
    for (const auto& [vertex, other] : acute) {
        const Point toRight = unit(minus(right, vertex)), toOther = unit(minus(other, vertex));
        if (length(toRight) == 0 || length(toOther) == 0)
            continue;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // hence the clamp.
        const float angle
            = std::acos(std::clamp(toRight.x * toOther.x + toRight.y * toOther.y, -1.0f, 1.0f));
        // The limit is 45 degrees, midway between the two angles possible here, so rounding cannot
        // swap the texts.
        const bool isThirty = angle < std::acos(-1.0f) / 4;
        // The arc from the leg to the hypotenuse.
        Point last { vertex.x + toRight.x * arcRadius, vertex.y + toRight.y * arcRadius };
        // Each point blends the two directions and is pushed back out to the radius. With
        // directions at 0 and 60 degrees, s = 0.5 blends to (0.75, 0.433), which unit() turns into
        // the direction of 30 degrees.
        for (int i = 1; i <= arcStrokes; ++i) {
            const float s = static_cast<float>(i) / arcStrokes;
            const Point u = unit(
                { toRight.x * (1 - s) + toOther.x * s, toRight.y * (1 - s) + toOther.y * s });
            const Point next { vertex.x + u.x * arcRadius, vertex.y + u.y * arcRadius };
            surface.line(last.x, last.y, next.x, next.y);
            last = next;
        }
        const std::string_view text = isThirty ? thirty : sixty;
        const Box ink = surface.textInk(text);
        const Point bisector = unit({ toRight.x + toOther.x, toRight.y + toOther.y });
        const Point across { -bisector.y, bisector.x };
        std::optional<Point> at;
        if (!ink.isEmpty())
            at = placeText(ink, vertex, bisector, across, lines, taken, keep);
        if (!at) {
            // A surface that cannot measure, or no clear place: past the arc on the bisector, as
            // near as a label.
            if (!ink.isEmpty())
                clear = false;
            // The offsets centre a text 10 by 8 units on the point 15 units from the vertex: with
            // the vertex at (20, 80) and a bisector of (0.8, -0.6), printing starts at (27, 67).
            at = Point { vertex.x + bisector.x * (arcRadius + 8) - 5,
                vertex.y + bisector.y * (arcRadius + 8) - 4 };
        } else {
            taken.push_back(translated(ink, at->x, at->y));
        }
        surface.setCurrentX(at->x);
        surface.setCurrentY(at->y);
        surface.printText(text);
    }
    return clear;
}

bool drawLessonFigure(Surface& surface, const problem::Problem& p)
{
    LabelRecorder recorder(surface);
    recorder.cls();
    const Vertices v = drawTriangle(recorder, p);
    const bool sidesClear = drawSideLabels(recorder, p, v);
    const bool marksClear = drawAngleMarks(surface, p, v, recorder.labels);
    // Both results are taken before they are combined; calling drawAngleMarks inside the && would
    // skip the marks whenever a side label was crowded.
    return sidesClear && marksClear;
}

} // namespace figure

/*
 * Turns a list of shapes into calls on a surface and finds where its letters and labels may stand.
 * kindFigure builds the list, and placeTags then writes each tag's print position into it,
 * searching outwards from the tag's own place until its ink clears the strokes, circles, dots and
 * earlier tags. drawList comes last, since it prints the tags at those stored positions. The same
 * stroke helpers feed both the search and the drawing, so a change to a mark's shape also changes
 * what tags avoid. Shapes go whole to a ShapeSurface and as plain strokes to any other surface.
 */
#include "figure/drawlist.h"

#include "figure/kinds/figures.h"
#include "figure/shapes.h"

#include "problem/kind.h"
#include "problem/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace figure {

namespace {

    // Keeping tags clear, in figure units: a tag's ink keeps this far from every stroke (more
    // where the surface asks), from the edge of the area and from the tags before it. Near
    // enough to read as its side's, the ink stands `nearGap` off it where nothing is in the way.
    constexpr float strokeKeep = 1.8f;
    constexpr float edgeKeep = 1.5f;
    constexpr float tagKeep = 2.0f; // wider than a blank, so that "H" and "χ" never read as one
    constexpr float nearGap = 2.0f;
    // The search: rings round the tag's own place, this far apart and at most this far out, each
    // tried in these many directions, the most directly away from what the tag belongs to first.
    constexpr float ringStep = 0.5f;
    // With ringStep this gives 80 rings of 48 tries, so one pass tests at most 3840 moved boxes
    // per tag.
    constexpr float searchReach = 40.0f;
    constexpr int ringDirections = 48;

    // Where a surface that cannot measure is taken to put ink: a fixed width a character, about
    // the window's 9 pt in figure units, so that the figure keeps its described places.
    constexpr float describedNarrowWidth = 5.0f;
    constexpr float describedWideWidth = 10.0f;
    constexpr float describedHeight = 10.0f;

    Box describedInk(const Item& item)
    {
        const std::string text = item.isNumber ? numberForm(item.number) : item.text;
        float width = 0;
        // nextCodePoint moves `at` forward itself, so the loop has no step of its own. Width is
        // counted by code point, not by byte: "30°" comes to 5 + 5 + 10 = 20 units, since the
        // degree sign lies beyond ASCII.
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = problem::nextCodePoint(text, at);
            width += c < 0x80 ? describedNarrowWidth : describedWideWidth;
        }
        return { 0, 0, width, describedHeight };
    }

    Point unit(Point v)
    {
        const float length = std::hypot(v.x, v.y);
        // Never a zero vector: two equal points give straight up (y grows downwards), so a tag
        // always has a way to go.
        return length > 0 ? Point { v.x / length, v.y / length } : Point { 0, -1 };
    }

    bool isPointTag(const Tag& tag)
    {
        return tag.side.from.x == tag.side.to.x && tag.side.from.y == tag.side.to.y;
    }

    // The way a tag goes from what it belongs to: away from `away`, across its side.
    Point outward(const Tag& tag)
    {
        if (isPointTag(tag))
            return unit({ tag.side.from.x - tag.away.x, tag.side.from.y - tag.away.y });
        const Point along
            = unit({ tag.side.to.x - tag.side.from.x, tag.side.to.y - tag.side.from.y });
        Point normal { -along.y, along.x };
        const Point mid { (tag.side.from.x + tag.side.to.x) / 2,
            (tag.side.from.y + tag.side.to.y) / 2 };
        // Of the two normals, the one pointing towards `away` is turned round. For a side from (0,
        // 0) to (10, 0) and `away` at (5, 8), the normal (0, 1) has a dot product of 8 and becomes
        // (0, -1), above the side.
        if ((tag.away.x - mid.x) * normal.x + (tag.away.y - mid.y) * normal.y > 0)
            normal = { -normal.x, -normal.y };
        return normal;
    }

    Point anchorOf(const Tag& tag)
    {
        return { (tag.side.from.x + tag.side.to.x) / 2, (tag.side.from.y + tag.side.to.y) / 2 };
    }

    float sideOf(const Segment& s, Point p)
    {
        // A cross product whose sign tells on which side of the line through s the point lies, 0
        // being on it. Only the sign is of use to place(); the size grows with the segment's
        // length.
        return (s.to.x - s.from.x) * (p.y - s.from.y) - (s.to.y - s.from.y) * (p.x - s.from.x);
    }

    Point centreOf(const Box& b) { return { (b.left + b.right) / 2, (b.top + b.bottom) / 2 }; }

    // What a tag must keep clear of.
    struct Obstacles {
        std::vector<Segment> strokes;
        std::vector<Circle> circles;
        std::vector<Point> dots;
        std::vector<Box> tags;
        float keep = strokeKeep;

        bool clear(const Box& box) const
        {
            if (box.left < edgeKeep || box.top < edgeKeep || box.right > surfaceUnits - edgeKeep
                || box.bottom > surfaceUnits - edgeKeep)
                return false;
            for (const Segment& s : strokes) {
                if (nearerThan(box, s, keep))
                    return false;
            }
            for (const Circle& c : circles) {
                // The ring meets the box's neighbourhood where the radius lies between the box's
                // nearest and farthest distance from the centre.
                const float nx = std::clamp(c.centre.x, box.left, box.right) - c.centre.x;
                const float ny = std::clamp(c.centre.y, box.top, box.bottom) - c.centre.y;
                const float fx
                    = std::max(std::abs(box.left - c.centre.x), std::abs(box.right - c.centre.x));
                const float fy
                    = std::max(std::abs(box.top - c.centre.y), std::abs(box.bottom - c.centre.y));
                // The distances to the box's nearest point (0 when the centre is inside) and to
                // its farthest corner both count, so a tag may stand wholly inside a circle. With
                // radius 20 and a 10 by 10 box on the centre, farthest is 7.07, and 20 is not
                // below 7.07 + 1.8.
                const float nearest = std::hypot(nx, ny), farthest = std::hypot(fx, fy);
                if (c.radius > nearest - keep && c.radius < farthest + keep)
                    return false;
            }
            for (const Point& d : dots) {
                const Box disc { d.x - dotRadius, d.y - dotRadius, d.x + dotRadius,
                    d.y + dotRadius };
                if (gapBetween(box, disc) < keep)
                    return false;
            }
            for (const Box& other : tags) {
                if (gapBetween(box, other) < tagKeep)
                    return false;
            }
            return true;
        }
    };

    const std::array<Point, ringDirections>& directions()
    {
        // Built on the first call and kept for later ones: 48 unit vectors, 7.5 degrees apart.
        static const std::array<Point, ringDirections> all = [] {
            std::array<Point, ringDirections> out {};
            for (int k = 0; k < ringDirections; ++k) {
                const double a = 2 * std::numbers::pi * k / ringDirections;
                out[static_cast<std::size_t>(k)]
                    = { static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)) };
            }
            return out;
        }();
        return all;
    }

    // Places one tag; returns its ink where it stands.
    // `near` turns false when the tag finds no clear place, or a point's letter only one
    // farther from its point than its own height: it would be read as another point's.
    Box place(Tag& tag, const Surface& surface, const Obstacles& obstacles, bool& near)
    {
        Box ink = tag.item.ink(surface);
        const bool measured = !ink.isEmpty();
        if (!measured)
            ink = describedInk(tag.item);
        const Point n = outward(tag);
        const Point anchor = anchorOf(tag);
        const float width = ink.right - ink.left, height = ink.bottom - ink.top;
        // Half the box's extent along n, plus the gap, so that the nearest corner or edge ends
        // nearGap from the side. For ink 10 wide and 8 tall going straight up, reach is 2 + 4 = 6,
        // which leaves the lower edge 2 units above the anchor.
        const float reach = nearGap + (std::abs(n.x) * width + std::abs(n.y) * height) / 2;
        const Point centre { anchor.x + n.x * reach, anchor.y + n.y * reach };
        const Point inkCentre = centreOf(ink);
        tag.at = { centre.x - inkCentre.x, centre.y - inkCentre.y };
        const Box own = translated(ink, tag.at.x, tag.at.y);
        // Without a real measure there is nothing to search with: the tag keeps its own place and
        // `near` is left as it was.
        if (!measured)
            return own;

        // A negative product means the tag's centre and `away` lie on opposite sides of the line.
        // An `away` on the line itself gives 0, which leaves such a tag to the second pass.
        const auto staysBeside = [&](const Box& box) {
            return isPointTag(tag)
                || sideOf(tag.side, centreOf(box)) * sideOf(tag.side, tag.away) < 0;
        };
        // The directions most directly away from what the tag belongs to first.
        std::array<std::pair<float, Point>, ringDirections> order {};
        for (std::size_t k = 0; k < ringDirections; ++k) {
            const Point u = directions()[k];
            order[k] = { u.x * n.x + u.y * n.y, u };
        }
        // Stable, so directions with equal scores keep the order of directions() and ties are
        // broken the same way on every run.
        std::stable_sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
        // The first pass accepts only places on the tag's own side of its line, out to the full
        // reach; the second drops that demand. A far place on the right side thus wins over a near
        // one across the line.
        for (const bool beside : { true, false }) {
            if (obstacles.clear(own) && (!beside || staysBeside(own)))
                return own;
            // Rings go outwards, so a shorter move beats a better direction; the direction decides
            // only within one ring.
            for (float r = ringStep; r <= searchReach; r += ringStep) {
                for (const auto& [away, u] : order) {
                    const Box moved = translated(own, u.x * r, u.y * r);
                    if ((!beside || staysBeside(moved)) && obstacles.clear(moved)) {
                        tag.at = { tag.at.x + u.x * r, tag.at.y + u.y * r };
                        // r counts from the tag's own place, not from the point: a letter 8 units
                        // tall may move by 8 and still pass, but at 8.5 it is placed and reported
                        // as not near.
                        if (isPointTag(tag) && r > height)
                            near = false;
                        return moved;
                    }
                }
            }
        }
        near = false;
        return own;
    }

    // Collects what a default body draws, so that what is kept clear is what is drawn.
    class Collect : public Surface {
    public:
    public:
        void cls() override { }
        void line(float x1, float y1, float x2, float y2) override
        {
            out.push_back({ { x1, y1 }, { x2, y2 } });
        }
        void setCurrentX(float) override { }
        void setCurrentY(float) override { }
        float currentX() const override { return 0; }
        float currentY() const override { return 0; }
        void printText(std::string_view) override { }
        void printNumber(double) override { }
        std::vector<Segment> out;
    };

    std::vector<Segment> arcStrokes(const Arc& arc)
    {
        Collect collect;
        arcSegments(
            collect, arc.centre.x, arc.centre.y, arc.radius, arc.fromDegrees, arc.toDegrees);
        return collect.out;
    }

} // namespace

Box Item::ink(const Surface& surface) const
{
    // Must branch as print() does: a number measured as text could get a different width from the
    // one the surface prints.
    return isNumber ? surface.numberInk(number) : surface.textInk(text);
}

void Item::print(Surface& surface) const
{
    if (isNumber)
        surface.printNumber(number);
    else
        surface.printText(text);
}

// Runs from left to right, because arrowStrokes puts its head at the segment's `to`, which has to
// be the positive end. yAxis() runs upwards for the same reason.
Segment CoordinatePlane::xAxis() const
{
    const float reach = unit * static_cast<float>(extent) + overhang;
    return { { origin.x - reach, origin.y }, { origin.x + reach, origin.y } };
}

Segment CoordinatePlane::yAxis() const
{
    const float reach = unit * static_cast<float>(extent) + overhang;
    return { { origin.x, origin.y + reach }, { origin.x, origin.y - reach } };
}

Point CoordinatePlane::at(double x, double y) const
{
    // The sign of y flips between the plane and the figure: with the origin at (50, 50) and unit
    // 8, (2, 3) lands at (66, 26).
    return { origin.x + unit * static_cast<float>(x), origin.y - unit * static_cast<float>(y) };
}

std::vector<Segment> markStrokes(const RightAngleMark& mark)
{
    const float s = mark.size;
    const Point a { mark.corner.x + mark.along1.x * s, mark.corner.y + mark.along1.y * s };
    const Point b { mark.corner.x + mark.along2.x * s, mark.corner.y + mark.along2.y * s };
    const Point c { a.x + mark.along2.x * s, a.y + mark.along2.y * s };
    // Only the two sides away from the corner, as the other two lie along the arms. A corner at
    // (0, 0) with arms (1, 0) and (0, 1) and size 4 gives (4, 0) to (4, 4) to (0, 4).
    return { { a, c }, { c, b } };
}

std::vector<Segment> tickStrokes(const Ticks& ticks)
{
    const Segment& s = ticks.side;
    const Point along = unit({ s.to.x - s.from.x, s.to.y - s.from.y });
    const Point across { -along.y, along.x };
    const Point mid { (s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2 };
    std::vector<Segment> out;
    for (int i = 0; i < ticks.count; ++i) {
        // Centres the group on the side's middle: two ticks shift by -0.5 and 0.5 of tickSpacing,
        // three by -1, 0 and 1. The cast before dividing keeps the half.
        const float shift
            = (static_cast<float>(i) - static_cast<float>(ticks.count - 1) / 2) * tickSpacing;
        const Point c { mid.x + along.x * shift, mid.y + along.y * shift };
        const float h = tickLength / 2;
        out.push_back({ { c.x - across.x * h, c.y - across.y * h },
            { c.x + across.x * h, c.y + across.y * h } });
    }
    return out;
}

std::vector<Segment> arrowStrokes(const Segment& axis)
{
    const Point u = unit({ axis.to.x - axis.from.x, axis.to.y - axis.from.y });
    const Point n { -u.y, u.x };
    const Point tip = axis.to;
    const float s = axisArrowSize;
    return { { tip, { tip.x - u.x * s + n.x * s / 2, tip.y - u.y * s + n.y * s / 2 } },
        { tip, { tip.x - u.x * s - n.x * s / 2, tip.y - u.y * s - n.y * s / 2 } } };
}

std::vector<Segment> ellipseStrokes(const EllipseArc& arc)
{
    Collect collect;
    ellipseArcSegments(collect, arc.centre.x, arc.centre.y, arc.radiusX, arc.radiusY,
        arc.fromDegrees, arc.toDegrees);
    return collect.out;
}

std::vector<Segment> solidSegments(const DrawList& list)
{
    // Dashed lines count as unbroken, so no tag settles in a gap. Circles and dots are left out
    // because Obstacles tests them by their own shape, and the plane's grid is left out
    // altogether, so tags may stand on it.
    std::vector<Segment> out = list.lines;
    out.insert(out.end(), list.dashed.begin(), list.dashed.end());
    if (list.plane) {
        for (const Segment& axis : { list.plane->xAxis(), list.plane->yAxis() }) {
            out.push_back(axis);
            for (const Segment& s : arrowStrokes(axis))
                out.push_back(s);
        }
    }
    for (const RightAngleMark& mark : list.rightAngles) {
        for (const Segment& s : markStrokes(mark))
            out.push_back(s);
    }
    for (const Ticks& ticks : list.ticks) {
        for (const Segment& s : tickStrokes(ticks))
            out.push_back(s);
    }
    for (const Arc& arc : list.arcs) {
        for (const Segment& s : arcStrokes(arc))
            out.push_back(s);
    }
    for (const std::vector<EllipseArc>* ellipses : { &list.ellipses, &list.dashedEllipses }) {
        for (const EllipseArc& arc : *ellipses) {
            for (const Segment& s : ellipseStrokes(arc))
                out.push_back(s);
        }
    }
    return out;
}

bool placeTags(DrawList& list, const Surface& surface)
{
    Obstacles obstacles { solidSegments(list), list.circles, list.dots, {},
        std::max(strokeKeep, surface.lineClearance()) };
    bool near = true;
    // Letters get the first choice of places, and labels must then avoid them. Each box is added
    // even when its tag found no clear place, so later tags still keep off it.
    for (std::vector<Tag>* tags : { &list.letters, &list.labels }) {
        for (Tag& tag : *tags)
            obstacles.tags.push_back(place(tag, surface, obstacles, near));
    }
    return near;
}

void drawList(Surface& surface, const DrawList& list)
{
    auto* shapes = dynamic_cast<ShapeSurface*>(&surface);
    const auto line = [&](const Segment& s) { surface.line(s.from.x, s.from.y, s.to.x, s.to.y); };
    if (list.plane) {
        const CoordinatePlane& plane = *list.plane;
        const float reach = plane.unit * static_cast<float>(plane.extent);
        for (int i = -plane.extent; i <= plane.extent; ++i) {
            if (i == 0)
                continue; // the axes stand there
            const Point v = plane.at(i, 0), h = plane.at(0, i);
            const Segment across { { v.x, plane.origin.y - reach },
                { v.x, plane.origin.y + reach } };
            const Segment along { { plane.origin.x - reach, h.y },
                { plane.origin.x + reach, h.y } };
            if (shapes) {
                for (const Segment& s : { across, along })
                    shapes->gridLine(s.from.x, s.from.y, s.to.x, s.to.y);
                continue;
            }
            // Black lines only: the grid as a dot at each crossing, as light as black goes.
            for (int j = -plane.extent; j <= plane.extent; ++j) {
                // Crossings on the x axis are included (j = 0), those on the y axis are not, since
                // i = 0 was skipped: an extent of 5 gives 10 times 11 dots.
                const Point crossing = plane.at(i, j);
                surface.line(crossing.x, crossing.y, crossing.x + gridDotLength, crossing.y);
            }
        }
        for (const Segment& axis : { plane.xAxis(), plane.yAxis() }) {
            line(axis);
            for (const Segment& s : arrowStrokes(axis))
                line(s);
        }
    }
    for (const Segment& s : list.lines)
        line(s);
    for (const Segment& s : list.dashed) {
        if (shapes)
            shapes->dashedLine(s.from.x, s.from.y, s.to.x, s.to.y);
        else
            dashedSegments(surface, s.from.x, s.from.y, s.to.x, s.to.y);
    }
    for (const Circle& c : list.circles) {
        if (shapes)
            shapes->circle(c.centre.x, c.centre.y, c.radius);
        else
            arcSegments(surface, c.centre.x, c.centre.y, c.radius, 0, 360);
    }
    for (const Arc& a : list.arcs) {
        if (shapes)
            shapes->arc(a.centre.x, a.centre.y, a.radius, a.fromDegrees, a.toDegrees);
        else
            arcSegments(surface, a.centre.x, a.centre.y, a.radius, a.fromDegrees, a.toDegrees);
    }
    for (const EllipseArc& e : list.ellipses) {
        if (shapes)
            shapes->ellipseArc(
                e.centre.x, e.centre.y, e.radiusX, e.radiusY, e.fromDegrees, e.toDegrees);
        else
            ellipseArcSegments(
                surface, e.centre.x, e.centre.y, e.radiusX, e.radiusY, e.fromDegrees, e.toDegrees);
    }
    for (const EllipseArc& e : list.dashedEllipses) {
        if (shapes)
            shapes->dashedEllipseArc(
                e.centre.x, e.centre.y, e.radiusX, e.radiusY, e.fromDegrees, e.toDegrees);
        else
            dashedEllipseArcSegments(
                surface, e.centre.x, e.centre.y, e.radiusX, e.radiusY, e.fromDegrees, e.toDegrees);
    }
    for (const RightAngleMark& mark : list.rightAngles) {
        for (const Segment& s : markStrokes(mark))
            line(s);
    }
    for (const Ticks& ticks : list.ticks) {
        for (const Segment& s : tickStrokes(ticks))
            line(s);
    }
    for (const Point& d : list.dots) {
        if (shapes)
            shapes->dot(d.x, d.y, dotRadius);
        else
            dotSegments(surface, d.x, d.y, dotRadius);
    }
    for (const std::vector<Tag>* tags : { &list.letters, &list.labels }) {
        for (const Tag& tag : *tags) {
            surface.setCurrentX(tag.at.x);
            surface.setCurrentY(tag.at.y);
            tag.item.print(surface);
        }
    }
}

DrawList kindFigure(const problem::KindProblem& p, const Surface& measure, bool* placedNear)
{
    DrawList list = kinds::figureOf(p);
    const bool near = placeTags(list, measure);
    if (placedNear)
        *placedNear = near;
    return list;
}

bool drawKindFigure(Surface& surface, const problem::KindProblem& p)
{
    if (p.triangle) {
        drawFigure(surface, *p.triangle);
        return true;
    }
    surface.cls();
    bool near = true;
    // The same surface measures and draws, so the tags are printed with the ink they were placed
    // by. kindFigure finishes before drawList starts, as its result is an argument, so `near` is
    // set by the return.
    drawList(surface, kindFigure(p, surface, &near));
    return near;
}

} // namespace figure

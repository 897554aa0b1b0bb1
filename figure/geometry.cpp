#include "figure/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace figure {

namespace {

    // From the point to the nearest point of the segment.
    Point toSegment(Point p, const Segment& s)
    {
        const float dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
        const float lengthSquared = dx * dx + dy * dy;
        float t = lengthSquared > 0
            ? ((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / lengthSquared
            : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        return { p.x - (s.from.x + t * dx), p.y - (s.from.y + t * dy) };
    }

    float pointToSegment(Point p, const Segment& s)
    {
        const Point d = toSegment(p, s);
        return std::hypot(d.x, d.y);
    }

    // Whether std::hypot(d.x, d.y) < limit. The squared length, exact enough in double, settles
    // all but the lengths within a millionth of the limit without the root; those are left to
    // std::hypot itself, so the answer is always the one it would give.
    bool shorterThan(Point d, float limit)
    {
        constexpr double margin = 1e-6;
        const double squared = double(d.x) * d.x + double(d.y) * d.y;
        const double bound = double(limit) * limit;
        if (squared < bound * (1 - margin))
            return true;
        if (squared > bound * (1 + margin))
            return false;
        return std::hypot(d.x, d.y) < limit;
    }

    float cross(Point o, Point a, Point b)
    {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }

    bool crosses(const Segment& a, const Segment& b)
    {
        const float d1 = cross(b.from, b.to, a.from), d2 = cross(b.from, b.to, a.to);
        const float d3 = cross(a.from, a.to, b.from), d4 = cross(a.from, a.to, b.to);
        return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))
            && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
    }

    bool contains(const Box& box, Point p)
    {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    }

    std::array<Point, 4> cornersOf(const Box& box)
    {
        return { { { box.left, box.top }, { box.right, box.top }, { box.right, box.bottom },
            { box.left, box.bottom } } };
    }

} // namespace

float distance(const Box& box, const Segment& segment)
{
    if (contains(box, segment.from) || contains(box, segment.to))
        return 0;
    const std::array<Point, 4> corners = cornersOf(box);
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < 4; ++i) {
        const Segment edge { corners[i], corners[(i + 1) % 4] };
        if (crosses(edge, segment))
            return 0;
        nearest = std::min({ nearest, pointToSegment(corners[i], segment),
            pointToSegment(segment.from, edge), pointToSegment(segment.to, edge) });
    }
    return nearest;
}

bool nearerThan(const Box& box, const Segment& segment, float limit)
{
    // The same answer as distance(box, segment) < limit, but it stops at the first part of the
    // box found near enough, and most candidate boxes of a label lie plainly far or near.
    if (!(limit > 0))
        return false;
    if (std::max(segment.from.x, segment.to.x) < box.left - limit
        || std::min(segment.from.x, segment.to.x) > box.right + limit
        || std::max(segment.from.y, segment.to.y) < box.top - limit
        || std::min(segment.from.y, segment.to.y) > box.bottom + limit)
        return false;
    if (contains(box, segment.from) || contains(box, segment.to))
        return true;
    const std::array<Point, 4> corners = cornersOf(box);
    for (int i = 0; i < 4; ++i) {
        const Segment edge { corners[i], corners[(i + 1) % 4] };
        if (crosses(edge, segment) || shorterThan(toSegment(corners[i], segment), limit)
            || shorterThan(toSegment(segment.from, edge), limit)
            || shorterThan(toSegment(segment.to, edge), limit))
            return true;
    }
    return false;
}

Box translated(const Box& box, float dx, float dy)
{
    return { box.left + dx, box.top + dy, box.right + dx, box.bottom + dy };
}

float gapBetween(const Box& a, const Box& b)
{
    const float dx = std::max({ 0.0f, a.left - b.right, b.left - a.right });
    const float dy = std::max({ 0.0f, a.top - b.bottom, b.top - a.bottom });
    return std::hypot(dx, dy);
}

} // namespace figure

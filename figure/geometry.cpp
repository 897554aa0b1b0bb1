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

NearBand::NearBand(const Box& box, const Segment& segment, float limit)
{
    // The moved box surely comes nearer than the limit where it meets a band along the
    // segment, a little narrower and shorter than the reach of the limit: any of its points in
    // the band lies within the limit less that margin, far more than rounding can take away.
    // Box and band are convex, so they meet exactly where their shadows overlap on each of the
    // four axes: x, y, along the segment and across it.
    constexpr double margin = 1e-3;
    const double px = segment.from.x, py = segment.from.y;
    const double dx = double(segment.to.x) - px, dy = double(segment.to.y) - py;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double halfWidth = double(limit) - margin;
    if (!(length > 2 * margin) || !(halfWidth > 0))
        return;
    m_empty = false;
    const double ex = dx / length, ey = dy / length; // along
    const double nx = -ey, ny = ex; // across
    const double alongFrom = margin, alongTo = length - margin;

    const std::array<Point, 4> corners = cornersOf(box);
    const double band[4][2] { { ex * alongFrom + nx * halfWidth, ey * alongFrom + ny * halfWidth },
        { ex * alongFrom - nx * halfWidth, ey * alongFrom - ny * halfWidth },
        { ex * alongTo + nx * halfWidth, ey * alongTo + ny * halfWidth },
        { ex * alongTo - nx * halfWidth, ey * alongTo - ny * halfWidth } };
    const double axes[4][2] { { 1, 0 }, { 0, 1 }, { ex, ey }, { nx, ny } };
    for (std::size_t a = 0; a < m_shadows.size(); ++a) {
        const double ax = axes[a][0], ay = axes[a][1];
        Shadow& shadow = m_shadows[a];
        shadow = { ax, ay, std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity() };
        for (const Point& c : corners) {
            const double v = (c.x - px) * ax + (c.y - py) * ay;
            shadow.low = std::min(shadow.low, v);
            shadow.high = std::max(shadow.high, v);
        }
        for (const auto& b : band) {
            const double v = b[0] * ax + b[1] * ay;
            shadow.bandLow = std::min(shadow.bandLow, v);
            shadow.bandHigh = std::max(shadow.bandHigh, v);
        }
    }
}

Span NearBand::along(Point u) const
{
    if (m_empty)
        return {};
    Span span { -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
    for (const Shadow& s : m_shadows) {
        // The box's shadow [low, high] + t * speed must overlap the band's.
        const double speed = s.axisX * u.x + s.axisY * u.y;
        if (speed == 0) {
            if (s.low > s.bandHigh || s.high < s.bandLow)
                return {};
            continue;
        }
        double from = (s.bandLow - s.high) / speed, to = (s.bandHigh - s.low) / speed;
        if (from > to)
            std::swap(from, to);
        span.from = std::max(span.from, from);
        span.to = std::min(span.to, to);
    }
    return span;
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

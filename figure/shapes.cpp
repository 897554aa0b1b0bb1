/*
 * Breaks dashed lines, circular and elliptical arcs and discs into short straight pieces that
 * reach the surface through its line(). The ShapeSurface methods pass themselves to the free
 * functions, which hold the geometry and also take a plain Surface. Straight strokes share one
 * on-and-off walker, and the ellipse strokes share one that hands each piece to a callback.
 * Nothing is kept between calls, so a dash pattern starts afresh with each stroke.
 */
#include "figure/shapes.h"

#include "figure/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace figure {

namespace {

    // Pieces of `on` units with `off` between them along the line, the last cut at its end.
    void brokenSegments(
        Surface& surface, float x1, float y1, float x2, float y2, float on, float off)
    {
        const float length = std::hypot(x2 - x1, y2 - y1);
        // Also catches NaN. A line without length has no direction, and the division below would
        // give NaN.
        if (!(length > 0))
            return;
        const float ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        // The period on + off must be above zero or the loop never ends. With dashes of 2 and gaps
        // of 1.5, a line of 8 units gets 0 to 2, 3.5 to 5.5 and a cut piece from 7 to 8.
        for (float from = 0; from < length; from += on + off) {
            const float to = std::min(length, from + on);
            surface.line(x1 + ux * from, y1 + uy * from, x1 + ux * to, y1 + uy * to);
        }
    }

    constexpr float degrees = std::numbers::pi_v<float> / 180;

} // namespace

void dashedSegments(Surface& surface, float x1, float y1, float x2, float y2)
{
    brokenSegments(surface, x1, y1, x2, y2, dashOn, dashOff);
}

void dottedSegments(Surface& surface, float x1, float y1, float x2, float y2)
{
    brokenSegments(surface, x1, y1, x2, y2, gridDotLength, gridDotGap);
}

void arcSegments(
    Surface& surface, float cx, float cy, float radius, float fromDegrees, float toDegrees)
{
    // An end before the start goes round through 0: 300 to 30 becomes 300 to 390, a sweep of 90.
    // Equal angles stay a sweep of 0, not a full circle.
    while (toDegrees < fromDegrees)
        toDegrees += 360;
    const float sweep = toDegrees - fromDegrees;
    // Rounded up, so no piece turns more than 5 degrees: a sweep of 90 takes 18. At least one
    // piece keeps point() from dividing by zero.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 360 * circleSegments)));
    const auto point = [&](int i) {
        const float a
            = (fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(pieces)) * degrees;
        // The sine is subtracted because y grows downwards on the surface while angles run
        // anticlockwise.
        return Point { cx + radius * std::cos(a), cy - radius * std::sin(a) };
    };
    Point from = point(0);
    for (int i = 1; i <= pieces; ++i) {
        const Point to = point(i);
        surface.line(from.x, from.y, to.x, to.y);
        from = to;
    }
}

namespace {

    // The arc's points, finer than a circle's so that its dashes keep their length.
    constexpr int ellipseFineness = 4;

    // Calls piece(from, to) in order along the arc, each piece starting where the last ended; the
    // dashed arc's running length depends on that order.
    template <typename Piece>
    void ellipsePieces(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees,
        int fineness, Piece piece)
    {
        while (toDegrees < fromDegrees)
            toDegrees += 360;
        const float sweep = toDegrees - fromDegrees;
        const int pieces
            = std::max(1, static_cast<int>(std::ceil(sweep / 360 * circleSegments * fineness)));
        const auto point = [&](int i) {
            const float a
                = (fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(pieces))
                * degrees;
            return Point { cx + rx * std::cos(a), cy - ry * std::sin(a) };
        };
        Point from = point(0);
        for (int i = 1; i <= pieces; ++i) {
            const Point to = point(i);
            piece(from, to);
            from = to;
        }
    }

} // namespace

void ellipseArcSegments(
    Surface& surface, float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    // Twice as fine as a circle: a flat ellipse turns sharply at its ends.
    ellipsePieces(cx, cy, rx, ry, fromDegrees, toDegrees, 2,
        [&](Point a, Point b) { surface.line(a.x, a.y, b.x, b.y); });
}

void dashedEllipseArcSegments(
    Surface& surface, float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    // Each fine piece drawn where its middle falls on a dash.
    float along = 0;
    // The middle's distance along the curve is taken modulo 3.5: at 1.9 the piece is drawn, at 2.1
    // skipped, at 3.6 drawn again.
    ellipsePieces(cx, cy, rx, ry, fromDegrees, toDegrees, ellipseFineness, [&](Point a, Point b) {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fmod(along + length / 2, dashOn + dashOff) < dashOn)
            surface.line(a.x, a.y, b.x, b.y);
        // Skipped pieces count too, or the pattern would never get past its first gap.
        along += length;
    });
}

void dotSegments(Surface& surface, float x, float y, float radius)
{
    // Filled by strokes across it, a surface's line being about a unit wide.
    constexpr float stroke = 0.5f;
    // A radius of 1 takes five strokes, at -1, -0.5, 0, 0.5 and 1; a negative radius draws
    // nothing.
    for (float dy = -radius; dy <= radius; dy += stroke) {
        // Half the chord at this height. The clamp keeps a rounding error below zero from turning
        // the root into NaN.
        const float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        surface.line(x - half, y + dy, x + half, y + dy);
    }
}

void ShapeSurface::dashedLine(float x1, float y1, float x2, float y2)
{
    dashedSegments(*this, x1, y1, x2, y2);
}

void ShapeSurface::circle(float cx, float cy, float radius)
{
    arcSegments(*this, cx, cy, radius, 0, 360);
}

void ShapeSurface::arc(float cx, float cy, float radius, float fromDegrees, float toDegrees)
{
    arcSegments(*this, cx, cy, radius, fromDegrees, toDegrees);
}

void ShapeSurface::ellipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    ellipseArcSegments(*this, cx, cy, rx, ry, fromDegrees, toDegrees);
}

void ShapeSurface::dashedEllipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    dashedEllipseArcSegments(*this, cx, cy, rx, ry, fromDegrees, toDegrees);
}

void ShapeSurface::dot(float x, float y, float radius) { dotSegments(*this, x, y, radius); }

void ShapeSurface::gridLine(float x1, float y1, float x2, float y2)
{
    dottedSegments(*this, x1, y1, x2, y2);
}

} // namespace figure

#include "figure/figure.h"

#include "figure/geometry.h"

#include "problem/problem.h"

#include <algorithm>
#include <array>
#include <optional>

namespace figure {

namespace {

    // The longer leg spans this many units, centred on the middle of the drawing area.
    constexpr double longLegSpan = 70.0;
    constexpr double centre = surfaceUnits / 2;
    constexpr float markSize = 4.0f;

    enum class Leg { A, B };
    enum class Edge { Low, High };

    // One coordinate of a vertex: the low or high end of a leg centred on 50.
    struct Coordinate {
        Edge edge;
        Leg leg;
    };
    struct Corner {
        Coordinate x, y;
    };
    struct Placement {
        Corner p1, p2, p3; // p2 holds the right angle
        float markDx, markDy; // where the right-angle mark goes from p2
    };

    constexpr Coordinate lowA { Edge::Low, Leg::A };
    constexpr Coordinate highA { Edge::High, Leg::A };
    constexpr Coordinate lowB { Edge::Low, Leg::B };
    constexpr Coordinate highB { Edge::High, Leg::B };

    constexpr float toRight = markSize, toLeft = -markSize;
    constexpr float downwards = markSize, upwards = -markSize;

    // clang-format off
    // Indexed by problem::Layout. x-coordinates come from the horizontal leg, y from the vertical one.
    constexpr std::array<Placement, 7> placements { {
        //       P1              P2 (right angle)  P3                mark towards
        /* G1 */ { { lowB, lowA }, { lowB, highA }, { highB, highA }, toRight, upwards },
        /* G2 */ { { highA, lowB }, { lowA, lowB }, { lowA, highB }, toRight, downwards },
        /* G3 */ { { highB, highA }, { highB, lowA }, { lowB, lowA }, toLeft, downwards },
        /* G4 */ { { lowA, highB }, { highA, highB }, { highA, lowB }, toLeft, upwards },
        /* S1 */ { { highB, lowA }, { highB, highA }, { lowB, highA }, toLeft, upwards },
        /* S2 */ { { lowA, highB }, { highA, highB }, { highA, lowB }, toLeft, upwards },
        /* S3 */ { { highA, lowB }, { lowA, lowB }, { lowA, highB }, toRight, downwards },
    } };
    // clang-format on

    static_assert(placements.size() == static_cast<std::size_t>(problem::Layout::S3) + 1);

    const Placement& placementOf(const problem::Decoded& problem)
    {
        return placements[static_cast<std::size_t>(problem.layout())];
    }

} // namespace

double drawScale(double legA, double legB)
{
    const double longer = std::max(legA, legB);
    return longer > 0 ? longLegSpan / longer : 0;
}

Vertices drawTriangle(Surface& surface, const problem::Problem& p)
{
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d)
        return {};
    const double scale = drawScale(d->legA(), d->legB());
    const Placement& placement = placementOf(*d);

    const auto coordinate = [&](Coordinate c) {
        const double halfSpan = scale * (c.leg == Leg::A ? d->legA() : d->legB()) / 2;
        return static_cast<float>(c.edge == Edge::Low ? centre - halfSpan : centre + halfSpan);
    };
    const Vertices v { coordinate(placement.p1.x), coordinate(placement.p1.y),
        coordinate(placement.p2.x), coordinate(placement.p2.y), coordinate(placement.p3.x),
        coordinate(placement.p3.y) };

    for (const Segment& line : triangleLines(*d, v))
        surface.line(line.from.x, line.from.y, line.to.x, line.to.y);
    return v;
}

std::array<Segment, 5> triangleLines(const problem::Decoded& problem, const Vertices& v)
{
    const Placement& placement = placementOf(problem);
    const Point p1 { v.x1, v.y1 }, p2 { v.x2, v.y2 }, p3 { v.x3, v.y3 };
    // Two strokes that close a small square with the legs in the right angle.
    const Point corner { v.x2 + placement.markDx, v.y2 + placement.markDy };
    return { { { p1, p2 }, { p2, p3 }, { p3, p1 }, { { v.x2, corner.y }, corner },
        { corner, { corner.x, v.y2 } } } };
}

void drawFigure(Surface& surface, const problem::Problem& p)
{
    surface.cls();
    const Vertices v = drawTriangle(surface, p);
    drawSideLabels(surface, p, v);
}

} // namespace figure

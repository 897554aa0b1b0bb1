// 2 点間の距離: the coordinate plane with its grid, axes x and y and origin O, the points A and B
// and the segment AB; the right triangle under it dashed, its right angle marked.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <algorithm>
#include <cmath>

namespace figure::kinds {

namespace {
    constexpr int planeExtent = 7; // grid lines from −7 to 7, one past the farthest point
    constexpr float planeUnit = 6;
    constexpr float axisOverhang = 3.5f;
    // Beside a leg of one or two grid steps the mark keeps to this share of it.
    constexpr float markShareOfLeg = 0.4f;
} // namespace

DrawList distanceFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::distance;
    const CoordinatePlane plane { { centre, centre }, planeUnit, planeExtent, axisOverhang };
    const auto coordinate = [&](std::size_t place) { return p.values.at(place).coefficient; };
    const Point a = plane.at(coordinate(AX), coordinate(AY));
    const Point b = plane.at(coordinate(BX), coordinate(BY));
    const Point corner = plane.at(coordinate(BX), coordinate(AY));
    const Segment x = plane.xAxis(), y = plane.yAxis();
    DrawList list;
    list.plane = plane;
    list.lines = { segment(a, b) };
    list.dashed = { segment(a, corner), segment(corner, b) };
    RightAngleMark mark = rightAngle(corner, a, b);
    mark.size = std::min(rightAngleMarkSize,
        markShareOfLeg * std::min(std::abs(corner.x - a.x), std::abs(corner.y - b.y)));
    list.rightAngles = { mark };
    list.dots = { a, b };
    // x under the end of its axis, y to the right of its end, O below left of the origin.
    list.letters
        = { letter("x", x.to, { x.to.x, x.to.y - 1 }), letter("y", y.to, { y.to.x - 1, y.to.y }),
              letter("O", plane.origin, { plane.origin.x + 1, plane.origin.y - 1 }),
              letter("A", a, b), letter("B", b, a) };
    list.labels = { label(p, Length, segment(a, b), corner) };
    return list;
}

} // namespace figure::kinds

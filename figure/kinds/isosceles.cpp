// 二等辺三角形 ABC on its base BC, AB and AC ticked equal, its height AH dashed, square to BC at
// H. The equal side is labelled on AB, the base under BC, the height beside AH.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <algorithm>

namespace figure::kinds {

namespace {
    constexpr float longest = 60; // the base or the height, whichever is longer
    // A narrow or flat triangle is drawn no narrower or flatter, so that its labels have room.
    constexpr float shortestBase = 30, shortestHeight = 24;
} // namespace

DrawList isoscelesFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::isosceles;
    const double base = p.values.at(Base).value(), height = p.values.at(Height).value();
    const double scale = longest / std::max(base, height);
    const float w = fitScale(base, scale, shortestBase);
    const float t = fitScale(height, scale, shortestHeight);
    const Point a { centre, centre - t / 2 }, b { centre - w / 2, centre + t / 2 },
        c { centre + w / 2, centre + t / 2 }, h { centre, centre + t / 2 };
    const Point inside { centre, centre + t / 6 };
    // H inside, left of the height, so that the base's label has the middle under BC.
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(c, a) };
    list.dashed = { segment(a, h) };
    list.rightAngles = { rightAngle(h, a, c) };
    list.ticks = { { segment(a, b), 1 }, { segment(a, c), 1 } };
    list.letters = { letter("A", a, inside), letter("B", b, inside), letter("C", c, inside),
        letter("H", h, { h.x + 1, h.y + 1 }) };
    list.labels = { label(p, EqualSide, segment(a, b), c), label(p, Base, segment(b, c), a),
        label(p, Height, segment(a, h), b) };
    return list;
}

} // namespace figure::kinds

// 直角二等辺三角形 ABC: the right angle at B below A, C to the right; AB and BC ticked equal,
// the equal side labelled on AB and the hypotenuse on AC.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

namespace figure::kinds {

namespace {
    constexpr float leg = 50; // the same triangle whatever its size
}

DrawList isoscelesRightFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::isoscelesright;
    const float half = leg / 2;
    const Point a { centre - half, centre - half }, b { centre - half, centre + half },
        c { centre + half, centre + half };
    const Point inside { (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3 };
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(c, a) };
    list.rightAngles = { rightAngle(b, a, c) };
    list.ticks = { { segment(a, b), 1 }, { segment(b, c), 1 } };
    list.letters = { letter("A", a, inside), letter("B", b, inside), letter("C", c, inside) };
    list.labels = { label(p, EqualSide, segment(a, b), c), label(p, Hypotenuse, segment(a, c), b) };
    return list;
}

} // namespace figure::kinds

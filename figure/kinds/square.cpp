// 正方形 ABCD: A at the top left, B below it; its four sides ticked equal, the side labelled on
// AB and the diagonal AC above it.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

namespace figure::kinds {

namespace {
    constexpr float side = 54;
}

DrawList squareFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::square;
    const float half = side / 2;
    const Point a { centre - half, centre - half }, b { centre - half, centre + half },
        c { centre + half, centre + half }, d { centre + half, centre - half };
    const Point inside { centre, centre };
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(c, d), segment(d, a), segment(a, c) };
    list.rightAngles = { rightAngle(b, a, c) };
    list.ticks = { { segment(a, b), 1 }, { segment(b, c), 1 }, { segment(c, d), 1 },
        { segment(d, a), 1 } };
    list.letters = { letter("A", a, inside), letter("B", b, inside), letter("C", c, inside),
        letter("D", d, inside) };
    list.labels = { label(p, SideLength, segment(a, b), c), label(p, Diagonal, segment(a, c), b) };
    return list;
}

} // namespace figure::kinds

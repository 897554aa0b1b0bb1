// 正三角形 ABC on its base BC and its height AH, dashed, square to BC at its middle H. The side
// is labelled on AB; the height, where it is asked, beside AH.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <cmath>

namespace figure::kinds {

namespace {
    constexpr float side = 64;
}

DrawList equilateralFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::equilateral;
    const float height = side * std::sqrt(3.0f) / 2;
    const float top = centre - height / 2, base = centre + height / 2;
    const Point a { centre, top }, b { centre - side / 2, base }, c { centre + side / 2, base },
        h { centre, base };
    const Point inside { centre, (top + 2 * base) / 3 };
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(c, a) };
    list.dashed = { segment(a, h) };
    list.rightAngles = { rightAngle(h, a, c) };
    list.letters = { letter("A", a, inside), letter("B", b, inside), letter("C", c, inside),
        letter("H", h, a) };
    list.labels = { label(p, SideLength, segment(a, b), c) };
    if (p.asked == Height)
        list.labels.push_back(label(p, Height, segment(a, h), b));
    return list;
}

} // namespace figure::kinds

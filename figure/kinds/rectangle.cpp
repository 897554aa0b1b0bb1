// 長方形 ABCD: A at the top left, B below it, C and D to the right; its diagonal AC. 縦 is
// labelled on AB, 横 on BC, the diagonal above it.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <algorithm>

namespace figure::kinds {

namespace {
    constexpr float longSide = 60;
    // A long thin rectangle is drawn no thinner, so that its mark and labels have room.
    constexpr float shortestSide = 14;
} // namespace

DrawList rectangleFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::rectangle;
    const double height = p.values.at(Height).value(), width = p.values.at(Width).value();
    const double scale = longSide / std::max(height, width);
    const float h = fitScale(height, scale, shortestSide);
    const float w = fitScale(width, scale, shortestSide);
    const Point a { centre - w / 2, centre - h / 2 }, b { centre - w / 2, centre + h / 2 },
        c { centre + w / 2, centre + h / 2 }, d { centre + w / 2, centre - h / 2 };
    const Point inside { centre, centre };
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(c, d), segment(d, a), segment(a, c) };
    list.rightAngles = { rightAngle(b, a, c) };
    list.letters = { letter("A", a, inside), letter("B", b, inside), letter("C", c, inside),
        letter("D", d, inside) };
    list.labels = { label(p, Height, segment(a, b), c), label(p, Width, segment(b, c), a),
        label(p, Diagonal, segment(a, c), b) };
    return list;
}

} // namespace figure::kinds

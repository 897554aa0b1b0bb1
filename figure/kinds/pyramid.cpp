// 正四角錐 O-ABCD: its square base ABCD seen aslant (A at the front left, B to its right, C behind
// B, D behind A), O above the base's centre H. D, at the back, is hidden, and so are its three
// edges (dashed). The base's diagonal AC and the height OH dashed, square at H. The base's edge
// is labelled under AB, the other edges beside OA, the height right of OH.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"
#include "figure/kinds/solid.h"

#include "problem/kinds/modules.h"

#include <algorithm>
#include <numbers>

namespace figure::kinds {

namespace {
    constexpr float widest = 54, narrowest = 38; // the base's edge as drawn
    // The height as drawn: never so low that D would show past OA, never past the area.
    constexpr float tallest = 56, lowestShare = 0.75f;
    constexpr float baseY = 80; // the front edge AB
    // The base deeper than a box's, so that D and H stand apart and clear of OA.
    constexpr float baseDepthStep = 0.65f * std::numbers::sqrt2_v<float> / 2;
} // namespace

DrawList pyramidFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::pyramid;
    const double base = p.values.at(BaseEdge).value(), height = p.values.at(Height).value();
    const double scale = std::min(widest / base, tallest / height);
    const float side = std::clamp(static_cast<float>(base * scale), narrowest, widest);
    const float tall = std::clamp(static_cast<float>(height * scale), lowestShare * side, tallest);
    const float across = side + side * baseDepthStep;
    const Oblique at { { centre - across / 2, baseY }, baseDepthStep };
    const Point a = at.at(0, 0, 0), b = at.at(side, 0, 0), c = at.at(side, 0, side),
                d = at.at(0, 0, side), h = at.at(side / 2, 0, side / 2),
                o = at.at(side / 2, tall, side / 2);
    DrawList list;
    list.lines = { segment(a, b), segment(b, c), segment(o, a), segment(o, b), segment(o, c) };
    list.dashed = { segment(c, d), segment(d, a), segment(o, d), segment(a, c), segment(o, h) };
    list.rightAngles = { rightAngle(h, o, a) };
    list.letters = { letter("O", o, h), letter("A", a, c), letter("B", b, d), letter("C", c, a),
        letter("D", d, a), letter("H", h, o) };
    list.labels = { label(p, BaseEdge, segment(a, b), o), label(p, Edge, segment(o, a), b),
        label(p, Height, segment(o, h), a) };
    return list;
}

} // namespace figure::kinds

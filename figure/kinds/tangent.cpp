// 円の接線: circle O, the point A outside it to the right, the tangent AP touching at P above;
// the radius OP and OA dashed, the right angle at P marked.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <cmath>

namespace figure::kinds {

namespace {
    constexpr float span = 74; // from the circle's left to A
    constexpr float left = 10;
    constexpr float centreY = 58;
} // namespace

DrawList tangentFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::tangent;
    const double r = p.values.at(Radius).value(), d = p.values.at(Distance).value();
    const double scale = span / (r + d);
    const auto radius = static_cast<float>(r * scale);
    const Point o { left + radius, centreY };
    const Point a { o.x + static_cast<float>(d * scale), centreY };
    const double cosine = r / d, sine = std::sqrt(1 - cosine * cosine);
    const Point touch { o.x + static_cast<float>(radius * cosine),
        o.y - static_cast<float>(radius * sine) };
    DrawList list;
    list.circles = { { o, radius } };
    list.lines = { segment(a, touch) };
    list.dashed = { segment(o, touch), segment(o, a) };
    list.rightAngles = { rightAngle(touch, o, a) };
    list.dots = { o, a };
    list.letters = { letter("O", o, touch), letter("A", a, o), letter("P", touch, o) };
    list.labels = { label(p, Radius, segment(o, touch), a),
        label(p, Distance, segment(o, a), touch), label(p, Tangent, segment(a, touch), o) };
    return list;
}

} // namespace figure::kinds

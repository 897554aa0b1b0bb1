// 円錐: its apex O above the centre H of its base, the base an ellipse whose far half is hidden
// (dashed); the slant heights from O to the ends of the base's horizontal diameter, A at the
// right one. The height OH and the radius HA dashed, square at H. The radius is labelled under
// HA, the slant height beside OA, the height left of OH; a volume asked shows no χ in the figure.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"
#include "figure/kinds/solid.h"

#include "problem/kinds/modules.h"

#include <algorithm>

namespace figure::kinds {

namespace {
    constexpr float widest = 32, narrowest = 20; // the base's radius as drawn
    // The height as drawn: never so low that the middle of OH, where its label goes, is behind
    // the base.
    constexpr float tallest = 58, lowest = 40;
    constexpr float flatness = 0.34f; // the base seen from above: its depth over its width
} // namespace

DrawList coneFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::cone;
    const double radius = p.values.at(Radius).value(), height = p.values.at(Height).value();
    const double scale = std::min(widest / radius, tallest / height);
    const float rx = std::clamp(static_cast<float>(radius * scale), narrowest, widest);
    const float tall = std::clamp(static_cast<float>(height * scale), lowest, tallest);
    const float ry = rx * flatness;
    // Set in the middle of the area, O's letter above it and the radius's label below.
    const float apexY = centre - (tall + ry) / 2;
    const Point o { centre, apexY }, h { centre, apexY + tall };
    const Point a { centre + rx, h.y }, left { centre - rx, h.y };
    DrawList list;
    list.lines = { segment(o, a), segment(o, left) };
    list.ellipses = { { h, rx, ry, 180, 360 } };
    list.dashedEllipses = { { h, rx, ry, 0, 180 } };
    list.dashed = { segment(o, h), segment(h, a) };
    list.rightAngles = { rightAngle(h, o, a) };
    list.letters = { letter("O", o, h), letter("H", h, a), letter("A", a, { a.x - 1, a.y }) };
    list.labels = { label(p, Radius, segment(h, a), o), label(p, Slant, segment(o, a), h) };
    if (p.asked == Height)
        list.labels.push_back(label(p, Height, segment(o, h), a));
    return list;
}

} // namespace figure::kinds

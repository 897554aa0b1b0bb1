// 円の弦: circle O, its chord AB below the centre, OH dashed and square to AB at its middle H,
// the radius OA dashed. The radius is labelled on OA, the distance beside OH, the chord under AB.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"

#include "problem/kinds/modules.h"

#include <algorithm>
#include <cmath>

namespace figure::kinds {

namespace {
    constexpr float radius = 34;
    constexpr float centreY = 46;
    // How far below the centre the chord is drawn, as a share of the radius: as far as it is,
    // but never so near the centre or the circle that OH or the segment under AB has no room.
    constexpr double nearest = 0.45, farthest = 0.72;
} // namespace

DrawList chordFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::chord;
    const double share = std::clamp(
        p.values.at(Distance).value() / p.values.at(Radius).value(), nearest, farthest);
    const float down = static_cast<float>(radius * share);
    const float across = static_cast<float>(radius * std::sqrt(1 - share * share));
    const Point o { centre, centreY };
    const Point a { centre - across, centreY + down }, b { centre + across, centreY + down },
        h { centre, centreY + down };
    DrawList list;
    list.circles = { { o, radius } };
    list.lines = { segment(a, b) };
    list.dashed = { segment(o, h), segment(o, a) };
    list.rightAngles = { rightAngle(h, o, b) };
    list.dots = { o };
    // H above the chord, left of OH, so that the chord's label has the middle under AB.
    list.letters = { letter("O", o, h), letter("A", a, o), letter("B", b, o),
        letter("H", h, { h.x + 1, h.y + 1 }) };
    list.labels = { label(p, Radius, segment(o, a), h), label(p, Distance, segment(o, h), a),
        label(p, Chord, segment(a, b), o) };
    return list;
}

} // namespace figure::kinds

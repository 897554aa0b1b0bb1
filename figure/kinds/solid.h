#pragma once

// How the solids are drawn: a 見取図 in oblique projection, the front face as it is, depth drawn
// up and to the right at 45° and shortened by half, as a textbook draws it.

#include "figure/drawlist.h"

#include <cmath>
#include <numbers>

namespace figure::kinds {

inline constexpr float depthShare = 0.5f;
inline const float depthStep = depthShare * std::numbers::sqrt2_v<float> / 2; // per axis

// A point of the solid, x to the right, y up, z away from the viewer, in figure units from the
// front bottom left corner `origin` of its drawing.
struct Oblique {
    Point origin;
    float step = depthStep; // how far a unit of depth moves right and up
    Point at(float x, float y, float z) const
    {
        return { origin.x + x + z * step, origin.y - y - z * step };
    }
};

} // namespace figure::kinds

#pragma once

// What the kinds' figures are built from: letters at vertices, labels on sides, marks.

#include "figure/drawlist.h"

#include "problem/kind.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace figure::kinds {

inline constexpr float centre = surfaceUnits / 2;

inline Point towards(Point from, Point to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    return length > 0 ? Point { dx / length, dy / length } : Point { 0, 0 };
}

inline Segment segment(Point a, Point b) { return { a, b }; }

// The letter of a vertex, set beside it on its far side from `away` (the figure's middle).
inline Tag letter(std::string name, Point vertex, Point away)
{
    return { Item::ofText(std::move(name)), { vertex, vertex }, away, {} };
}

// The label of a value on its side, on the side's far side from `away`: "χ" where it is asked,
// a whole number in the number form, a root as "5√2".
inline Tag label(const problem::KindProblem& p, std::size_t place, Segment side, Point away)
{
    if (place == p.asked)
        return { Item::ofText(std::string(problem::unknownMarker)), side, away, {} };
    const problem::Exact value = p.values.at(place);
    Item item = value.isWhole() ? Item::ofNumber(value.coefficient)
                                : Item::ofText(problem::exactText(value));
    return { std::move(item), side, away, {} };
}

inline RightAngleMark rightAngle(Point corner, Point toward1, Point toward2)
{
    return { corner, towards(corner, toward1), towards(corner, toward2) };
}

inline Point middle(Point a, Point b) { return { (a.x + b.x) / 2, (a.y + b.y) / 2 }; }

// A length as drawn: at the figure's scale, but never shorter than its least, so that the
// figure's marks and letters have room beside it.
inline float fitScale(double length, double scale, float least)
{
    return std::max(least, static_cast<float>(length * scale));
}

} // namespace figure::kinds

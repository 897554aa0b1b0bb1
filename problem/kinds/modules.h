#pragma once

#include "problem/kind.h"

#include <cstddef>

// Each kind's module: its descriptor for the list, and the places of its values in a problem's
// values, which its figure reads.
namespace problem::modules {

// The seed's right triangles: the legs and the hypotenuse (legA, legB, hypotenuse).
namespace triangle {
    enum Value : std::size_t { LegA, LegB, Hypotenuse };
}
const Kind& hypotenuseKind();
const Kind& legKind();
const Kind& specialKind();

// Triangle ABC with the right angle at B and AB = BC.
namespace isoscelesright {
    enum Value : std::size_t { EqualSide, Hypotenuse };
}
const Kind& isoscelesRightKind();

// Rectangle ABCD (A top left, B below it) and its diagonal AC; 縦 AB, 横 BC.
namespace rectangle {
    enum Value : std::size_t { Height, Width, Diagonal };
}
const Kind& rectangleKind();

// Square ABCD and its diagonal AC.
namespace square {
    enum Value : std::size_t { SideLength, Diagonal };
}
const Kind& squareKind();

// Equilateral triangle ABC on its base BC, its height AH.
namespace equilateral {
    enum Value : std::size_t { SideLength, Height, Area };
}
const Kind& equilateralKind();

// Triangle ABC with AB = AC on its base BC, its height AH.
namespace isosceles {
    enum Value : std::size_t { EqualSide, Base, Height };
}
const Kind& isoscelesKind();

// Points A and B on the coordinate plane.
namespace distance {
    enum Value : std::size_t { AX, AY, BX, BY, Length };
}
const Kind& distanceKind();

// Circle O, its chord AB, H the foot of the perpendicular from O.
namespace chord {
    enum Value : std::size_t { Radius, Distance, Chord };
}
const Kind& chordKind();

// Circle O, a point A outside it and the tangent AP from A, touching at P.
namespace tangent {
    enum Value : std::size_t { Radius, Distance, Tangent };
}
const Kind& tangentKind();

// Cuboid ABCD-EFGH: ABCD the top face (A at the back left, B before it, C to the right of B),
// E to H under A to D; its diagonal AG. 縦 is AB, 横 BC, 高さ CG.
namespace cuboid {
    enum Value : std::size_t { Depth, Width, Height, Diagonal };
}
const Kind& cuboidKind();

// Cube ABCD-EFGH, lettered as the cuboid; its diagonal AG.
namespace cube {
    enum Value : std::size_t { Edge, Diagonal };
}
const Kind& cubeKind();

// Cone: its apex O, H the centre of its base, A on the base's circle. The radius AH, the slant
// height (母線) OA, the height OH; the volume where it is asked (then the height is worked out
// on the way, and the problem holds all four).
namespace cone {
    enum Value : std::size_t { Radius, Slant, Height, Volume };
}
const Kind& coneKind();

// Regular square pyramid O-ABCD: its square base ABCD (A at the front left, B to its right), O
// above the base's centre H. The base's edge AB, the other edges OA, the height OH.
namespace pyramid {
    enum Value : std::size_t { BaseEdge, Edge, Height };
}
const Kind& pyramidKind();

// 三平方の定理の逆: three lengths, in the order the statement gives them; the problem asks whether
// they make a right triangle (KindProblem::choice).
namespace converse {
    enum Value : std::size_t { First, Second, Third };
}
const Kind& converseKind();

} // namespace problem::modules

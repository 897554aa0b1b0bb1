#pragma once

// Plane geometry of a figure in figure units: its lines as segments and how far a label's ink
// box stands from them.

#include "figure/figure.h"

#include <array>

namespace figure {

struct Point {
    float x, y;
};
struct Segment {
    Point from, to;
};

// The lines a figure draws, in drawing order: the sides P1-P2 (legA), P2-P3 (legB) and P3-P1
// (the hypotenuse), then the two strokes of the right-angle mark.
std::array<Segment, 5> triangleLines(Layout layout, const Vertices& v);

// The shortest distance between the box and the segment; 0 where they touch or cross.
float distance(const Box& box, const Segment& segment);
// Whether that distance is below the limit; quick where the two lie far apart.
bool nearerThan(const Box& box, const Segment& segment, float limit);

Box translated(const Box& box, float dx, float dy);

// The space between two boxes, 0 where they touch or overlap.
float gapBetween(const Box& a, const Box& b);

} // namespace figure

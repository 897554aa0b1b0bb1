#pragma once

// Plane geometry of a figure in figure units: its lines as segments and how far a label's ink
// box stands from them.

#include "figure/figure.h"

#include <array>

namespace problem {
class Decoded;
}

namespace figure {

struct Point {
    float x, y;
};
struct Segment {
    Point from, to;
};

// The lines a figure draws, in drawing order: the sides P1-P2 (legA), P2-P3 (legB) and P3-P1
// (the hypotenuse), then the two strokes of the right-angle mark.
std::array<Segment, 5> triangleLines(const problem::Decoded& problem, const Vertices& v);

// The shortest distance between the box and the segment; 0 where they touch or cross.
float distance(const Box& box, const Segment& segment);
// Whether that distance is below the limit; quick where the two lie far apart.
bool nearerThan(const Box& box, const Segment& segment, float limit);

// A closed range of distances; empty where `from` exceeds `to`.
struct Span {
    double from = 1, to = 0;
    bool contains(double t) const { return t >= from && t <= to; }
};

// Where a box, moved in a straight line, surely comes nearer a segment than a limit: for each
// distance of the span that along() gives, nearerThan() answers true, its rounding included.
// The span may leave out some moves that do come nearer. Made once for a box, it answers each
// direction quickly.
class NearBand {
public:
    NearBand(const Box& box, const Segment& segment, float limit);

    // The distances t for which the box moved by t along the unit direction u is surely near.
    Span along(Point u) const;

private:
    // The box's shadow on one axis and the band's: they overlap while the box moves.
    struct Shadow {
        double axisX, axisY, low, high, bandLow, bandHigh;
    };
    std::array<Shadow, 4> m_shadows {};
    bool m_empty = true;
};

Box translated(const Box& box, float dx, float dy);

// The space between two boxes, 0 where they touch or overlap.
float gapBetween(const Box& a, const Box& b);

} // namespace figure

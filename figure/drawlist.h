#pragma once

// A figure as a list of what to draw, in the 100 x 100 figure units of figure.h: the kinds'
// figures are made as such lists, their labels and letters placed clear of everything else, and
// every surface plays the same list.

#include "figure/figure.h"
#include "figure/geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace problem {
struct KindProblem;
}

namespace figure {

// The sizes every kind's figure draws with, in figure units.
inline constexpr float rightAngleMarkSize = 4.0f;
inline constexpr float tickLength = 3.0f;
inline constexpr float tickSpacing = 1.2f;
inline constexpr float dotRadius = 1.0f;
inline constexpr float axisArrowSize = 2.0f;

struct Circle {
    Point centre;
    float radius = 0;
};

// Part of a circle, from one angle to the other anticlockwise as seen (y up), in degrees from
// the x axis.
struct Arc {
    Point centre;
    float radius = 0;
    float fromDegrees = 0, toDegrees = 0;
};

// Part of an ellipse whose axes lie along x and y, from one angle to the other anticlockwise as
// seen (y up), in degrees of its parameter: the point at a is (cx + rx cos a, cy − ry sin a). A
// circle seen aslant, as a solid's base is drawn.
struct EllipseArc {
    Point centre;
    float radiusX = 0, radiusY = 0;
    float fromDegrees = 0, toDegrees = 0;
};

// The small square in a right angle at a corner, its sides along the two unit directions; smaller
// than usual beside short sides.
struct RightAngleMark {
    Point corner;
    Point along1, along2;
    float size = rightAngleMarkSize;
};

// Short strokes across the middle of a side, as many as the side's mark of equality.
struct Ticks {
    Segment side;
    int count = 1;
};

// What a label or a letter shows: a text as it is ("A", "χ", "5√2") or a whole number in the
// surface's number form.
struct Item {
    std::string text;
    double number = 0;
    bool isNumber = false;

    static Item ofText(std::string t) { return { std::move(t), 0, false }; }
    static Item ofNumber(double n) { return { {}, n, true }; }
    Box ink(const Surface& surface) const;
    void print(Surface& surface) const;
};

// A label or a letter: what it shows, what it belongs to, and where it stands. It belongs to a
// side (a label: the middle of the side, on its far side from `away`) or to a point (a letter,
// or a label of a point: beside the point, on its far side from `away`). `at` is the item's
// top-left corner once placed.
struct Tag {
    Item item;
    Segment side; // a point's tag has side.from == side.to, the point
    Point away;
    Point at;
};

// The coordinate plane: grid lines (light grey) at every whole number from -extent to extent,
// the axes through the origin a little beyond them, and their names x, y and O.
struct CoordinatePlane {
    Point origin;
    float unit = 0; // figure units per 1
    int extent = 0;
    float overhang = 0; // how far the axes run past the last grid line

    Segment xAxis() const;
    Segment yAxis() const;
    // The point (x, y) of the plane in figure units.
    Point at(double x, double y) const;
};

struct DrawList {
    std::optional<CoordinatePlane> plane;
    std::vector<Segment> lines; // black
    std::vector<Segment> dashed; // auxiliary lines: heights, radii, distances
    std::vector<Circle> circles;
    std::vector<Arc> arcs;
    std::vector<EllipseArc> ellipses; // black: the near half of a solid's base
    std::vector<EllipseArc> dashedEllipses; // hidden: its far half
    std::vector<RightAngleMark> rightAngles;
    std::vector<Ticks> ticks;
    std::vector<Point> dots; // points marked as small discs: a centre, a point of the plane
    std::vector<Tag> letters; // A, B, C, O, H, x, y
    std::vector<Tag> labels; // the lengths and χ
};

// The strokes every mark is drawn with: a right-angle mark's two, a side's ticks, an axis's
// arrowhead.
std::vector<Segment> markStrokes(const RightAngleMark& mark);
std::vector<Segment> tickStrokes(const Ticks& ticks);
std::vector<Segment> arrowStrokes(const Segment& axis);

// The segments an ellipse's arc is drawn with on a surface of lines (its dashes joined).
std::vector<Segment> ellipseStrokes(const EllipseArc& arc);

// Every black stroke of the list as segments, circles and arcs set apart: what no label may
// touch (the grid's lines are not among them).
std::vector<Segment> solidSegments(const DrawList& list);

// Places the list's letters, then its labels, each in the nearest place to its own where its
// ink keeps clear of every stroke, circle, point, letter and label before it and inside the
// area, measured on the surface. A surface that cannot measure keeps each where its kind puts it.
// False when a tag found no clear place, or a point's letter found one only farther from its
// point than its own height (the figure too small for its type).
bool placeTags(DrawList& list, const Surface& surface);

// Draws the list: the grid, the axes, the lines, the dashed lines, the circles, arcs and
// ellipses, the marks, the points, the letters and the labels. A surface that draws no more than
// lines (figure::Surface) gets each of them as line segments (shapes.h).
void drawList(Surface& surface, const DrawList& list);

// The figure of a kind's problem, its letters and labels placed on the surface. Empty for the
// seed's right triangles, which drawKindFigure() draws as the window always has.
// placedNear, when given, says whether every tag found a clear place, each point's letter within
// its own height of its point.
DrawList kindFigure(
    const problem::KindProblem& p, const Surface& measure, bool* placedNear = nullptr);

// cls, then the problem's figure: the seed's triangles through drawFigure(), byte for byte as
// before, every other kind through its list.
// False where kindFigure()'s placedNear would be.
bool drawKindFigure(Surface& surface, const problem::KindProblem& p);

} // namespace figure

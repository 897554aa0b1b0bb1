#pragma once

// The drawing surface with the strokes the kinds' figures need beside the line: dashed lines,
// circles, arcs, ellipses (a solid's base, its hidden half dashed), points and the light grey of
// a grid. Each has a body of line segments, so that
// every surface that draws lines draws these too; a surface that can do better (a smooth circle, a
// real dash pattern, grey ink) overrides them.

#include "figure/figure.h"
#include "figure/style.h"

namespace figure {

class ShapeSurface : public Surface {
public:
    virtual void dashedLine(float x1, float y1, float x2, float y2);
    virtual void circle(float cx, float cy, float radius);
    // Anticlockwise as seen (y up), in degrees from the x axis.
    virtual void arc(float cx, float cy, float radius, float fromDegrees, float toDegrees);
    // Part of an ellipse with its axes along x and y, as EllipseArc (drawlist.h) describes it.
    virtual void ellipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees);
    virtual void dashedEllipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees);
    // A point of the figure: a small disc.
    virtual void dot(float x, float y, float radius);
    // A grid line in light grey, which a label may cross.
    virtual void gridLine(float x1, float y1, float x2, float y2);
};

// The default bodies, for any surface: each stroke as Surface::line() segments.
void dashedSegments(Surface& surface, float x1, float y1, float x2, float y2);
void arcSegments(
    Surface& surface, float cx, float cy, float radius, float fromDegrees, float toDegrees);
void ellipseArcSegments(
    Surface& surface, float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees);
// The same arc in dashes as long as a dashed line's, measured along the curve.
void dashedEllipseArcSegments(
    Surface& surface, float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees);
void dotSegments(Surface& surface, float x, float y, float radius);
// A grid line as a dotted line, the nearest a surface of black lines comes to light grey.
void dottedSegments(Surface& surface, float x1, float y1, float x2, float y2);

// How finely a circle is drawn in segments, and the grid's dots.
inline constexpr int circleSegments = 72;
inline constexpr float gridDotLength = 0.4f;
inline constexpr float gridDotGap = 2.6f;
// A dashed line's dashes and the gaps between them, in figure units.
inline constexpr float dashOn = 2.0f, dashOff = 1.5f;
// The grid's colour, for the surfaces that draw it grey.
inline constexpr Rgb gridGrey { 200, 200, 200 };

} // namespace figure

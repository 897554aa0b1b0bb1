#pragma once

#include <QPointF>

class QPainter;

namespace drawing {

// The shapes of the kinds' figures (figure/shapes.h) drawn whole with a painter: dashes as the
// pen's own pattern, circles, arcs and ellipses as curves, points as filled discs and the grid in
// light grey. Positions and lengths are in the painter's coordinates, `perUnit` of them to a
// figure unit; the painter's pen is the figure's black line, and each call leaves the painter as
// it found it. Curves and discs are smoothed; a surface whose lines are not (the window's pixels)
// draws its curves `curveWeight` times the line's width, so that they look as dark as its lines.
class ShapeStrokes {
public:
    ShapeStrokes(QPainter& painter, qreal perUnit, qreal curveWeight = 1.0);

    void dashedLine(QPointF from, QPointF to) const;
    // Part of an ellipse with its axes along x and y, anticlockwise as seen from one angle of its
    // parameter to the other, in degrees; a circle's arc where the radii are equal.
    void ellipseArc(
        QPointF centre, qreal rx, qreal ry, float fromDegrees, float toDegrees, bool dashed) const;
    // A point: a disc of the radius, its edge as far out as a line's ink would reach.
    void disc(QPointF centre, qreal radius) const;
    void gridLine(QPointF from, QPointF to) const;

private:
    QPainter& m_painter;
    qreal m_perUnit;
    qreal m_curveWeight;
};

} // namespace drawing

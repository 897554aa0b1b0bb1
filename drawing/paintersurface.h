#pragma once

#include "drawing/shapestrokes.h"
#include "drawing/textsurface.h"

#include <QRectF>

class QPainter;

namespace drawing {

// The figure drawn in vector onto any painter (a PDF, a printer, an image) inside a given
// square: the same figure as the window's, lines and text to the same proportions, the text in
// the Japanese face with roots drawn as the window draws them. The painter must be active for
// as long as the surface lives; the surface sets its coordinates on the painter when it is made
// and gives them back when it goes.
class PainterSurface : public TextSurface {
public:
    // What clearing the surface does: paints its square white, or, on a page that is still
    // blank there, leaves it as it is.
    enum class Clearing { PaintWhite, PageIsBlank };

    // A lineClearance (figure units) asks the figure to keep its labels' ink that far from the
    // middle of every line; 0 keeps the figure's own.
    PainterSurface(QPainter& painter, const QRectF& square,
        Clearing clearing = Clearing::PaintWhite, float lineClearance = 0);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void cls() override;
    void line(float x1, float y1, float x2, float y2) override;
    // The kinds' strokes whole, in vector: real dashes, curves, filled points, the grid grey.
    void dashedLine(float x1, float y1, float x2, float y2) override;
    void circle(float cx, float cy, float radius) override;
    void arc(float cx, float cy, float radius, float fromDegrees, float toDegrees) override;
    void ellipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override;
    void dashedEllipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override;
    void dot(float x, float y, float radius) override;
    void gridLine(float x1, float y1, float x2, float y2) override;
    float lineClearance() const override { return m_lineClearance; }
    // How wide a line is drawn, in figure units.
    static float lineWidthInUnits();

private:
    ShapeStrokes strokes();
    void print(const QString& text) override;

    QPainter& m_painter;
    Clearing m_clearing;
    float m_lineClearance = 0;
};

} // namespace drawing

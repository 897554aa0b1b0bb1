#pragma once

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

    PainterSurface(
        QPainter& painter, const QRectF& square, Clearing clearing = Clearing::PaintWhite);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void cls() override;
    void line(float x1, float y1, float x2, float y2) override;

private:
    void print(const QString& text) override;

    QPainter& m_painter;
    Clearing m_clearing;
};

} // namespace drawing

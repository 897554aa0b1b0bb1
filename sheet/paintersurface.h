#pragma once

#include "figure/figure.h"

#include <QRectF>

class QPainter;
class QString;

namespace sheet {

// The figure drawn in vector onto any painter (a PDF, a printer, an image) inside a given
// square: the same figure as the window's, lines and text to the same proportions, the text in
// the Japanese face with roots drawn as the window draws them. The painter must be active for
// as long as the surface lives; the surface sets its coordinates on the painter when it is made
// and gives them back when it goes.
class PainterSurface : public figure::Surface {
public:
    PainterSurface(QPainter& painter, const QRectF& square);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void cls() override;
    void line(float x1, float y1, float x2, float y2) override;
    void setCurrentX(float x) override { m_currentX = x; }
    void setCurrentY(float y) override { m_currentY = y; }
    float currentX() const override { return m_currentX; }
    float currentY() const override { return m_currentY; }
    void printText(std::string_view utf8) override;
    void printNumber(double wholeNumber) override;
    figure::Box textInk(std::string_view utf8) const override;
    figure::Box numberInk(double wholeNumber) const override;

private:
    void print(const QString& text);
    figure::Box ink(const QString& text) const;

    QPainter& m_painter;
    qreal m_ascent = 0;
    float m_currentX = 0;
    float m_currentY = 0;
};

} // namespace sheet

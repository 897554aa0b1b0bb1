#pragma once

#include "figure/shapes.h"

#include <QPointF>
#include <QString>

class QPainter;

namespace drawing {

class RadicalLayouts;

// What the program's surfaces share: they keep the text position, print an item as a line of
// the Japanese face with its roots drawn whole (a number in the number form, " 5 "), with the
// item's top-left corner at the text position, and measure its ink the same way. A surface
// says how many of its drawing units make a figure unit, and draws lines its own way; the kinds'
// other strokes are line segments unless it draws them better.
class TextSurface : public figure::ShapeSurface {
public:
    void setCurrentX(float x) override { m_currentX = x; }
    void setCurrentY(float y) override { m_currentY = y; }
    float currentX() const override { return m_currentX; }
    float currentY() const override { return m_currentY; }
    void printText(std::string_view utf8) final;
    void printNumber(double wholeNumber) final;
    figure::Box textInk(std::string_view utf8) const final;
    figure::Box numberInk(double wholeNumber) const final;

protected:
    // The layouts must outlive the surface; ascent and units are in the surface's drawing
    // units.
    TextSurface(RadicalLayouts& layouts, qreal ascent, qreal drawnPerUnit);

    void resetPosition();
    // Draws the text at the text position with the given painter.
    void drawText(QPainter& painter, const QString& text);
    virtual void print(const QString& text) = 0;

private:
    figure::Box ink(const QString& text) const;

    RadicalLayouts& m_layouts;
    qreal m_ascent;
    qreal m_drawnPerUnit;
    float m_currentX = 0;
    float m_currentY = 0;
};

} // namespace drawing

/*
 * Printing and measuring share one path, so they agree: text, or a number put through
 * figure::numberForm, becomes a QString that is looked up in m_layouts. Derived surfaces supply
 * print and can call drawText from it.
 */
#include "drawing/textsurface.h"

#include "drawing/radicaltext.h"

#include <cmath>

namespace drawing {

namespace {

    QString fromUtf8(std::string_view utf8)
    {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

} // namespace

TextSurface::TextSurface(RadicalLayouts& layouts, qreal ascent, qreal drawnPerUnit)
    : m_layouts(layouts)
    , m_ascent(ascent)
    , m_drawnPerUnit(drawnPerUnit)
{
}

void TextSurface::printText(std::string_view utf8) { print(fromUtf8(utf8)); }

void TextSurface::printNumber(double wholeNumber)
{
    print(fromUtf8(figure::numberForm(wholeNumber)));
}

figure::Box TextSurface::textInk(std::string_view utf8) const { return ink(fromUtf8(utf8)); }

figure::Box TextSurface::numberInk(double wholeNumber) const
{
    return ink(fromUtf8(figure::numberForm(wholeNumber)));
}

void TextSurface::resetPosition()
{
    m_currentX = 0;
    m_currentY = 0;
}

void TextSurface::drawText(QPainter& painter, const QString& text)
{
    // The item's top-left corner stands at the text position: the baseline lies one ascent
    // below it.
    m_layouts.of(text).draw(
        painter, QPointF(m_currentX * m_drawnPerUnit, m_currentY * m_drawnPerUnit + m_ascent));
}

// The box is relative to the item's top-left corner, without the text position. With an ascent of
// 12 and 1.2 drawing units per figure unit, ink starting 9 above the baseline has its top at (12 -
// 9) / 1.2 = 2.5.
figure::Box TextSurface::ink(const QString& text) const
{
    const QRectF ink = m_layouts.of(text).inkBounds().translated(0, m_ascent);
    // Spaces alone leave no ink; they give a default box, not a zero-sized one at the baseline.
    if (ink.isEmpty())
        return {};
    const auto units = [this](qreal drawn) { return static_cast<float>(drawn / m_drawnPerUnit); };
    return { units(ink.left()), units(ink.top()), units(ink.right()), units(ink.bottom()) };
}

} // namespace drawing

#include "sheet/paintersurface.h"

#include "figure/fonts.h"
#include "figure/radicaltext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace sheet {

namespace {

    // The surface draws in a square of 1200 units of its own, ten to the window's pixel, with
    // the window's 12-pixel text at 120 units: large enough that the face's outlines and metrics
    // are used as designed, whatever size the square has on paper.
    constexpr qreal drawingUnits = 1200;
    constexpr qreal perFigureUnit = drawingUnits / figure::surfaceUnits;
    constexpr int textSize = 120;
    constexpr qreal lineWidth = 10; // one window pixel

    QString fromUtf8(std::string_view utf8)
    {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    // One face for every figure of a sheet, and its lines laid out once.
    figure::RadicalLayouts& layouts()
    {
        static figure::RadicalLayouts kept = [] {
            QFont font = figure::japaneseGothic(textSize);
            font.setHintingPreference(QFont::PreferNoHinting);
            return figure::RadicalLayouts(font);
        }();
        return kept;
    }

    QString numberForm(double wholeNumber)
    {
        return QLatin1Char(' ') + QString::number(std::llround(wholeNumber)) + QLatin1Char(' ');
    }

} // namespace

PainterSurface::PainterSurface(QPainter& painter, const QRectF& square)
    : m_painter(painter)
    , m_ascent(QFontMetricsF(layouts().font()).ascent())
{
    m_painter.save();
    m_painter.translate(square.topLeft());
    m_painter.scale(square.width() / drawingUnits, square.height() / drawingUnits);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.setFont(layouts().font());
}

PainterSurface::~PainterSurface() { m_painter.restore(); }

void PainterSurface::cls()
{
    m_painter.fillRect(QRectF(0, 0, drawingUnits, drawingUnits), Qt::white);
    m_currentX = 0;
    m_currentY = 0;
}

void PainterSurface::line(float x1, float y1, float x2, float y2)
{
    m_painter.drawLine(QPointF(x1 * perFigureUnit, y1 * perFigureUnit),
        QPointF(x2 * perFigureUnit, y2 * perFigureUnit));
}

void PainterSurface::printText(std::string_view utf8) { print(fromUtf8(utf8)); }

void PainterSurface::printNumber(double wholeNumber) { print(numberForm(wholeNumber)); }

figure::Box PainterSurface::textInk(std::string_view utf8) const { return ink(fromUtf8(utf8)); }

figure::Box PainterSurface::numberInk(double wholeNumber) const
{
    return ink(numberForm(wholeNumber));
}

void PainterSurface::print(const QString& text)
{
    // The item's top-left corner stands at the text position, the baseline one ascent below.
    layouts().of(text).draw(
        m_painter, QPointF(m_currentX * perFigureUnit, m_currentY * perFigureUnit + m_ascent));
}

figure::Box PainterSurface::ink(const QString& text) const
{
    const QRectF ink = layouts().of(text).inkBounds().translated(0, m_ascent);
    if (ink.isEmpty())
        return {};
    const auto units = [](qreal drawn) { return static_cast<float>(drawn / perFigureUnit); };
    return { units(ink.left()), units(ink.top()), units(ink.right()), units(ink.bottom()) };
}

} // namespace sheet

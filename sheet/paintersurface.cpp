#include "sheet/paintersurface.h"

#include "figure/fonts.h"
#include "figure/radicaltext.h"
#include "sheet/linetext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace sheet {

namespace {

    // The surface draws in a square of 1200 units of its own, ten to the window's pixel, with
    // the window's 12-pixel text at 120 units: large enough that the face's outlines and metrics
    // are used as designed, whatever size the square has on paper.
    constexpr qreal drawingUnits = 1200;
    constexpr qreal perFigureUnit = drawingUnits / figure::surfaceUnits;
    constexpr int textSize = 120;
    constexpr qreal lineWidth = 10; // one window pixel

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

} // namespace

PainterSurface::PainterSurface(QPainter& painter, const QRectF& square, Clearing clearing)
    : TextSurface(layouts(), QFontMetricsF(layouts().font()).ascent(), perFigureUnit)
    , m_painter(painter)
    , m_clearing(clearing)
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
    if (m_clearing == Clearing::PaintWhite)
        m_painter.fillRect(QRectF(0, 0, drawingUnits, drawingUnits), Qt::white);
    resetPosition();
}

void PainterSurface::line(float x1, float y1, float x2, float y2)
{
    m_painter.drawLine(QPointF(x1 * perFigureUnit, y1 * perFigureUnit),
        QPointF(x2 * perFigureUnit, y2 * perFigureUnit));
}

void PainterSurface::print(const QString& text)
{
    // The item's top-left corner stands at the text position.
    static const qreal ascent = QFontMetricsF(layouts().font()).ascent();
    drawLineOfText(m_painter, layouts(), text,
        QPointF(currentX() * perFigureUnit, currentY() * perFigureUnit + ascent));
}

} // namespace sheet

#include "drawing/paintersurface.h"

#include "drawing/fonts.h"
#include "drawing/linetext.h"
#include "drawing/radicaltext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace drawing {

namespace {

    // The surface draws in a square of 1200 units of its own, ten to the window's pixel, with
    // the window's 12-pixel text at 120 units: large enough that the face's outlines and metrics
    // are used as designed, whatever size the square has on paper.
    constexpr qreal drawingUnits = 1200;
    constexpr qreal perFigureUnit = drawingUnits / figure::surfaceUnits;
    constexpr int textSize = 120;
    constexpr qreal lineWidth = 10; // one window pixel

    // One face for every figure of a sheet, and its lines laid out once.
    LineTexts& lineTexts()
    {
        static LineTexts kept([] {
            QFont font = japaneseGothic(textSize);
            font.setHintingPreference(QFont::PreferNoHinting);
            return font;
        }());
        return kept;
    }

    QPointF drawn(float x, float y) { return { x * perFigureUnit, y * perFigureUnit }; }

    qreal ascent()
    {
        static const qreal kept = QFontMetricsF(lineTexts().font()).ascent();
        return kept;
    }

} // namespace

PainterSurface::PainterSurface(
    QPainter& painter, const QRectF& square, Clearing clearing, float lineClearance)
    : TextSurface(lineTexts().layouts(), ascent(), perFigureUnit)
    , m_painter(painter)
    , m_clearing(clearing)
    , m_lineClearance(lineClearance)
{
    m_painter.save();
    m_painter.translate(square.topLeft());
    m_painter.scale(square.width() / drawingUnits, square.height() / drawingUnits);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.setFont(lineTexts().font());
}

PainterSurface::~PainterSurface() { m_painter.restore(); }

float PainterSurface::lineWidthInUnits() { return static_cast<float>(lineWidth / perFigureUnit); }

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

ShapeStrokes PainterSurface::strokes() { return ShapeStrokes(m_painter, perFigureUnit); }

void PainterSurface::dashedLine(float x1, float y1, float x2, float y2)
{
    strokes().dashedLine(drawn(x1, y1), drawn(x2, y2));
}

void PainterSurface::circle(float cx, float cy, float radius) { arc(cx, cy, radius, 0, 360); }

void PainterSurface::arc(float cx, float cy, float radius, float fromDegrees, float toDegrees)
{
    ellipseArc(cx, cy, radius, radius, fromDegrees, toDegrees);
}

void PainterSurface::ellipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    strokes().ellipseArc(
        drawn(cx, cy), rx * perFigureUnit, ry * perFigureUnit, fromDegrees, toDegrees, false);
}

void PainterSurface::dashedEllipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    strokes().ellipseArc(
        drawn(cx, cy), rx * perFigureUnit, ry * perFigureUnit, fromDegrees, toDegrees, true);
}

void PainterSurface::dot(float x, float y, float radius)
{
    strokes().disc(drawn(x, y), radius * perFigureUnit);
}

void PainterSurface::gridLine(float x1, float y1, float x2, float y2)
{
    strokes().gridLine(drawn(x1, y1), drawn(x2, y2));
}

void PainterSurface::print(const QString& text)
{
    // The item's top-left corner stands at the text position.
    lineTexts().draw(m_painter, text,
        QPointF(currentX() * perFigureUnit, currentY() * perFigureUnit + ascent()));
}

} // namespace drawing

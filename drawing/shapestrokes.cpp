#include "drawing/shapestrokes.h"

#include "figure/shapes.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace drawing {

namespace {

    // A pen's dash pattern counts in pen widths: the figure's dashes, whatever the pen's width.
    QPen dashedPen(QPen pen, qreal perUnit)
    {
        const qreal width = pen.widthF() > 0 ? pen.widthF() : 1.0;
        pen.setDashPattern(
            { figure::dashLength * perUnit / width, figure::dashGap * perUnit / width });
        // Flat ends: a square cap would lengthen every dash by a pen's width into its gap.
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

} // namespace

ShapeStrokes::ShapeStrokes(QPainter& painter, qreal perUnit, qreal curveWeight)
    : m_painter(painter)
    , m_perUnit(perUnit)
    , m_curveWeight(curveWeight)
{
}

void ShapeStrokes::dashedLine(QPointF from, QPointF to) const
{
    m_painter.save();
    m_painter.setPen(dashedPen(m_painter.pen(), m_perUnit));
    m_painter.drawLine(from, to);
    m_painter.restore();
}

void ShapeStrokes::ellipseArc(
    QPointF centre, qreal rx, qreal ry, float fromDegrees, float toDegrees, bool dashed) const
{
    while (toDegrees < fromDegrees)
        toDegrees += 360;
    const QRectF bounds(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    QPainterPath path;
    // Qt's angles run anticlockwise as seen from the x axis, along the ellipse's parameter.
    path.arcMoveTo(bounds, fromDegrees);
    path.arcTo(bounds, fromDegrees, toDegrees - fromDegrees);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = m_painter.pen();
    pen.setWidthF((pen.widthF() > 0 ? pen.widthF() : 1.0) * m_curveWeight);
    m_painter.setPen(dashed ? dashedPen(pen, m_perUnit) : pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
    m_painter.restore();
}

void ShapeStrokes::disc(QPointF centre, qreal radius) const
{
    // The brush takes the pen's colour, read before the pen is put away.
    const QColor ink = m_painter.pen().color();
    const qreal width = m_painter.pen().widthF() > 0 ? m_painter.pen().widthF() : 1.0;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ink);
    m_painter.drawEllipse(centre, radius + width / 2, radius + width / 2);
    m_painter.restore();
}

void ShapeStrokes::gridLine(QPointF from, QPointF to) const
{
    m_painter.save();
    QPen pen = m_painter.pen();
    pen.setColor(QColor(figure::gridGrey.red, figure::gridGrey.green, figure::gridGrey.blue));
    m_painter.setPen(pen);
    m_painter.drawLine(from, to);
    m_painter.restore();
}

} // namespace drawing

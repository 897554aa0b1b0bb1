#include "drawing/imagesurface.h"

#include "drawing/fonts.h"
#include "drawing/radicaltext.h"

#include <QFontMetricsF>
#include <QPen>

#include <cmath>

namespace drawing {

namespace {

    constexpr double metresPerInch = 0.0254;
    constexpr double baseDpi = 96.0;

    // Aliased one-pixel lines run through pixel centres: a point of the figure lights the pixel
    // that contains it, as on the window, so horizontal and vertical sides stay one pixel wide.
    qreal pixelCentre(float units) { return std::floor(units * ImageSurface::pixelsPerUnit) + 0.5; }
    QPointF pixelCentre(float x, float y) { return { pixelCentre(x), pixelCentre(y) }; }

} // namespace

RadicalLayouts& ImageSurface::textLayouts()
{
    static RadicalLayouts kept(japaneseGothic(figure::figureTextPixels));
    return kept;
}

ImageSurface::ImageSurface(qreal devicePixelRatio)
    : TextSurface(textLayouts(), QFontMetricsF(textLayouts().font()).ascent(), pixelsPerUnit)
    , m_image(qRound(logicalPixels * devicePixelRatio), qRound(logicalPixels * devicePixelRatio),
          QImage::Format_RGB32)
{
    m_image.setDevicePixelRatio(devicePixelRatio);
    // Pasted into a word processor, the figure keeps its size of 120 pixels at 96 dpi.
    const int dotsPerMetre = qRound(baseDpi * devicePixelRatio / metresPerInch);
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    cls();
}

ImageSurface::~ImageSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

const QImage& ImageSurface::image() const
{
    if (m_painter.isActive())
        m_painter.end();
    return m_image;
}

QPainter& ImageSurface::painter()
{
    if (!m_painter.isActive()) {
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        m_painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap));
        m_painter.setFont(textLayouts().font());
    }
    return m_painter;
}

void ImageSurface::cls()
{
    if (m_painter.isActive())
        m_painter.end();
    m_image.fill(Qt::white);
    resetPosition();
}

void ImageSurface::line(float x1, float y1, float x2, float y2)
{
    painter().drawLine(
        QPointF(pixelCentre(x1), pixelCentre(y1)), QPointF(pixelCentre(x2), pixelCentre(y2)));
}

// Smoothed, a curve one pixel wide spreads over two at half their darkness: a little wider, it
// reads as black as the aliased lines beside it.
ShapeStrokes ImageSurface::strokes() { return ShapeStrokes(painter(), pixelsPerUnit, 1.3); }

void ImageSurface::dashedLine(float x1, float y1, float x2, float y2)
{
    strokes().dashedLine(pixelCentre(x1, y1), pixelCentre(x2, y2));
}

void ImageSurface::circle(float cx, float cy, float radius) { arc(cx, cy, radius, 0, 360); }

void ImageSurface::arc(float cx, float cy, float radius, float fromDegrees, float toDegrees)
{
    ellipseArc(cx, cy, radius, radius, fromDegrees, toDegrees);
}

void ImageSurface::ellipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    strokes().ellipseArc(
        pixelCentre(cx, cy), rx * pixelsPerUnit, ry * pixelsPerUnit, fromDegrees, toDegrees, false);
}

void ImageSurface::dashedEllipseArc(
    float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees)
{
    strokes().ellipseArc(
        pixelCentre(cx, cy), rx * pixelsPerUnit, ry * pixelsPerUnit, fromDegrees, toDegrees, true);
}

void ImageSurface::dot(float x, float y, float radius)
{
    strokes().disc(pixelCentre(x, y), radius * pixelsPerUnit);
}

void ImageSurface::gridLine(float x1, float y1, float x2, float y2)
{
    strokes().gridLine(pixelCentre(x1, y1), pixelCentre(x2, y2));
}

void ImageSurface::print(const QString& text) { drawText(painter(), text); }

} // namespace drawing

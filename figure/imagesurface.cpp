#include "figure/imagesurface.h"

#include "figure/fonts.h"

#include <QFontMetricsF>
#include <QPen>

#include <cmath>

namespace figure {

namespace {

    constexpr double metresPerInch = 0.0254;
    constexpr double baseDpi = 96.0;

    // Aliased one-pixel lines run through pixel centres: a point of the figure lights the pixel
    // that contains it, as on the window, so horizontal and vertical sides stay one pixel wide.
    qreal pixelCentre(float units) { return std::floor(units * ImageSurface::pixelsPerUnit) + 0.5; }

} // namespace

ImageSurface::ImageSurface(qreal devicePixelRatio)
    : m_image(qRound(logicalPixels * devicePixelRatio), qRound(logicalPixels * devicePixelRatio),
        QImage::Format_RGB32)
    , m_layouts(japaneseGothic(figureTextPixels))
{
    m_image.setDevicePixelRatio(devicePixelRatio);
    // Pasted into a word processor, the figure keeps its size of 120 pixels at 96 dpi.
    const int dotsPerMetre = qRound(baseDpi * devicePixelRatio / metresPerInch);
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    m_ascent = QFontMetricsF(m_layouts.font(), &m_image).ascent();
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
        m_painter.setFont(m_layouts.font());
    }
    return m_painter;
}

void ImageSurface::cls()
{
    if (m_painter.isActive())
        m_painter.end();
    m_image.fill(Qt::white);
    m_currentX = 0;
    m_currentY = 0;
}

void ImageSurface::line(float x1, float y1, float x2, float y2)
{
    painter().drawLine(
        QPointF(pixelCentre(x1), pixelCentre(y1)), QPointF(pixelCentre(x2), pixelCentre(y2)));
}

namespace {

    QString fromUtf8(std::string_view utf8)
    {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    // The number form: a blank where a minus sign would stand, the digits, one blank after.
    QString numberForm(double wholeNumber)
    {
        return QLatin1Char(' ') + QString::number(std::llround(wholeNumber)) + QLatin1Char(' ');
    }

} // namespace

void ImageSurface::printText(std::string_view utf8) { print(fromUtf8(utf8)); }

void ImageSurface::printNumber(double wholeNumber) { print(numberForm(wholeNumber)); }

Box ImageSurface::textInk(std::string_view utf8) const { return ink(fromUtf8(utf8)); }

Box ImageSurface::numberInk(double wholeNumber) const { return ink(numberForm(wholeNumber)); }

void ImageSurface::print(const QString& text)
{
    // The item's top-left corner stands at the text position: the baseline lies one ascent
    // below it.
    const QPointF topLeft(m_currentX * pixelsPerUnit, m_currentY * pixelsPerUnit);
    m_layouts.of(text).draw(painter(), topLeft + QPointF(0, m_ascent));
}

Box ImageSurface::ink(const QString& text) const
{
    const QRectF ink = m_layouts.of(text).inkBounds().translated(0, m_ascent);
    if (ink.isEmpty())
        return {};
    const auto units = [](qreal pixels) { return static_cast<float>(pixels / pixelsPerUnit); };
    return { units(ink.left()), units(ink.top()), units(ink.right()), units(ink.bottom()) };
}

} // namespace figure

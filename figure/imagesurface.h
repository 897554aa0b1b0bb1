#pragma once

#include "figure/figure.h"
#include "figure/radicaltext.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace figure {

// The figure's persistent image: 120 x 120 pixels at 96 dots per inch (times the device pixel
// ratio), 1.2 pixels to a figure unit, black on white. The window shows this image and the copy
// puts this same image on the clipboard.
class ImageSurface : public Surface {
public:
    static constexpr int logicalPixels = 120;
    static constexpr double pixelsPerUnit = logicalPixels / surfaceUnits;

    explicit ImageSurface(qreal devicePixelRatio = 1.0);
    ~ImageSurface() override;

    // The figure as drawn so far; any drawing still in progress is finished first.
    const QImage& image() const;
    qreal devicePixelRatio() const { return m_image.devicePixelRatio(); }

    void cls() override;
    void line(float x1, float y1, float x2, float y2) override;
    void setCurrentX(float x) override { m_currentX = x; }
    void setCurrentY(float y) override { m_currentY = y; }
    float currentX() const override { return m_currentX; }
    float currentY() const override { return m_currentY; }
    void printText(std::string_view utf8) override;
    void printNumber(double wholeNumber) override;
    Box textInk(std::string_view utf8) const override;
    Box numberInk(double wholeNumber) const override;

private:
    QPainter& painter();
    void print(const QString& text);
    Box ink(const QString& text) const;

    QImage m_image;
    mutable RadicalLayouts m_layouts;
    qreal m_ascent = 0;
    mutable QPainter m_painter; // kept open between items, ended when the image is read
    float m_currentX = 0;
    float m_currentY = 0;
};

} // namespace figure

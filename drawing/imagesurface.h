#pragma once

#include "drawing/shapestrokes.h"
#include "drawing/textsurface.h"

#include <QImage>
#include <QPainter>

namespace drawing {

// The figure's persistent image: 120 x 120 pixels at 96 dots per inch (times the device pixel
// ratio), 1.2 pixels to a figure unit, black on white. The window shows this image and the copy
// puts this same image on the clipboard.
class ImageSurface : public TextSurface {
public:
    static constexpr int logicalPixels = 120;
    static constexpr double pixelsPerUnit = logicalPixels / figure::surfaceUnits;

    explicit ImageSurface(qreal devicePixelRatio = 1.0);
    ~ImageSurface() override;

    // The face of every raster figure and its lines as laid out once. A surface that must put
    // its labels exactly where the bitmap has them measures with these same layouts.
    static RadicalLayouts& textLayouts();

    // The figure as drawn so far; any drawing still in progress is finished first.
    const QImage& image() const;
    qreal devicePixelRatio() const { return m_image.devicePixelRatio(); }

    void cls() override;
    void line(float x1, float y1, float x2, float y2) override;
    // The kinds' strokes whole: straight ones aliased through pixel centres as the lines are,
    // curves and points smoothed.
    void dashedLine(float x1, float y1, float x2, float y2) override;
    void circle(float cx, float cy, float radius) override;
    void arc(float cx, float cy, float radius, float fromDegrees, float toDegrees) override;
    void ellipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override;
    void dashedEllipseArc(
        float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override;
    void dot(float x, float y, float radius) override;
    void gridLine(float x1, float y1, float x2, float y2) override;

private:
    QPainter& painter();
    ShapeStrokes strokes();
    void print(const QString& text) override;

    QImage m_image;
    mutable QPainter m_painter; // kept open between items, ended when the image is read
};

} // namespace drawing

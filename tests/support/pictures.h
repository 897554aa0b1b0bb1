#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

// A picture as another program gets it: opaque 32-bit pixels, one pixel per device pixel.
inline QImage rgb(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

// The largest difference of one colour channel between two pictures of the same size. Text drawn
// large can come out a quarter of the grey scale apart on the edges of its strokes from one
// painting to the next, depending on what the toolkit's glyph cache holds by then: the same
// picture to the eye. Other glyphs or lines differ by all of it.
inline int difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({ most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return most;
}
inline constexpr int sameToTheEye = 64;
inline constexpr int plainlyDifferent = 192;

} // namespace testing_support

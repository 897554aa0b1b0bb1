#pragma once

#include <QImage>

namespace testing_support {

// A picture as another program gets it: opaque 32-bit pixels, one pixel per device pixel.
inline QImage rgb(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

} // namespace testing_support

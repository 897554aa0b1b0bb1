/*
 * Serves the banner and the credit strip from embedded raw pixels, and draws them at run time when
 * no embedded picture covers the ratio or can be used.
 */
#include "window/artwork.h"

#include <QFile>
#include <QString>

#include <cstring>

namespace window {

namespace {

    QImage baked(const QString& name, QSize size, qreal devicePixelRatio, QImage (*draw)(qreal))
    {
        for (const int ratio : bakedRatios) {
            // The ratios ascend, so this settles on the smallest one not below the ratio asked
            // for: 1.5 takes the 2x picture, 3.5 finds none and is drawn.
            if (ratio < devicePixelRatio)
                continue;
            QFile file(QStringLiteral(":/artwork/%1@%2x.rgb").arg(name).arg(ratio));
            if (!file.open(QIODevice::ReadOnly))
                break;
            const QByteArray pixels = file.readAll();
            QImage image(size * ratio, QImage::Format_RGB32);
            const qsizetype rowBytes = qsizetype(image.width()) * 4;
            // The banner at 2x must hold 542 x 120 x 4 = 260160 bytes; with fewer, the copy below
            // would read past the end.
            if (pixels.size() != rowBytes * image.height())
                break;
            for (int y = 0; y < image.height(); ++y)
                std::memcpy(image.scanLine(y), pixels.constData() + y * rowBytes, rowBytes);
            image.setDevicePixelRatio(ratio);
            return image;
        }
        return draw(devicePixelRatio);
    }

} // namespace

QImage bakedTitleBanner(qreal devicePixelRatio)
{
    return baked(QStringLiteral("banner"), bannerSize, devicePixelRatio, titleBanner);
}

QImage bakedCreditStrip(qreal devicePixelRatio)
{
    return baked(QStringLiteral("credit"), creditSize, devicePixelRatio, creditStrip);
}

} // namespace window

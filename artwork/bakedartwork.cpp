/*
 * Serves the banner and the credit strip from pixels embedded as Qt resources, and draws them at
 * run time when none of those can be used. Both public functions share one lookup, which takes a
 * name, a size and a draw function; the three must describe the same picture.
 */
#include "artwork/bakedartwork.h"

#include "artwork/artwork.h"

#include <QFile>
#include <QString>

namespace artwork {

namespace {

    constexpr int bakedRatios[] = { DRILL_BAKED_RATIOS };

    QImage baked(const QString& name, QSize size, qreal devicePixelRatio, QImage (*draw)(qreal))
    {
        // Takes the first ratio not below the requested one, so the list has to ascend: with 1, 2
        // and 3 listed, a request for 1.5 loads the 2x pixels.
        for (const int ratio : bakedRatios) {
            if (ratio < devicePixelRatio)
                continue;
            QFile file(QStringLiteral(":/artwork/%1@%2x.rgb").arg(name).arg(ratio));
            if (!file.open(QIODevice::ReadOnly))
                break;
            const QByteArray pixels = file.readAll();
            const QSize pixelSize = size * ratio;
            // At ratio 2 the 271 x 60 banner needs 542 * 120 * 4 = 260160 bytes; another length
            // falls back to drawing.
            if (pixels.size() != qsizetype(pixelSize.width()) * pixelSize.height() * 4)
                break;
            // 32-bit rows need no padding, so the file is the image's memory as it stands.
            QImage image = QImage(reinterpret_cast<const uchar*>(pixels.constData()),
                pixelSize.width(), pixelSize.height(), QImage::Format_RGB32)
                               .copy();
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

} // namespace artwork

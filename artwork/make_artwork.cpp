// Draws the window's banner and credit strip at build time, at each device pixel ratio the
// program embeds, so that start-up only copies them, and writes their sizes beside them for the
// other builds that embed them (the web page). Usage: make-artwork OUTPUT_DIR [RATIO...]; without
// ratios, the ones the program embeds.
//
// The files hold raw 32-bit pixels (QImage::Format_RGB32, rows top to bottom): decoding a PNG
// would make Qt scan its image-format plugins at start-up. rcc compresses them in the binary.
// Beside each, the same pixels as a PNG (NAME@RATIOx.png, written by Qt, compressed as far as it
// goes), for the page.
// sizes.json gives the ratios and each picture's size in device-independent pixels:
//   {"ratios": [1, 2, 3], "images": {"banner": [271, 60], "credit": [277, 26]}}
#include "artwork/artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cstdio>

namespace {

constexpr int embeddedRatios[] = { DRILL_BAKED_RATIOS };

struct Picture {
    const char* name;
    QSize size;
    QImage (*draw)(qreal);
};
const Picture pictures[] = {
    { "banner", artwork::bannerSize, artwork::titleBanner },
    { "credit", artwork::creditSize, artwork::creditStrip },
};

QJsonArray sizeOf(QSize size) { return { size.width(), size.height() }; }

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-artwork OUTPUT_DIR [RATIO...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> ratios;
    for (int i = 2; i < argc; ++i) {
        const int ratio = QString::fromLatin1(argv[i]).toInt();
        if (ratio < 1) {
            std::fprintf(stderr, "make-artwork: ratio %s is not a whole number from 1\n", argv[i]);
            return 2;
        }
        ratios.append(ratio);
    }
    if (ratios.isEmpty())
        ratios = QList<int>(std::begin(embeddedRatios), std::end(embeddedRatios));

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(out.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto pixelsOf = [](const QImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    };
    // Qt's quality 0 is zlib's strongest compression.
    const auto writePng = [&](const QString& name, const QImage& image) {
        return image.save(out.filePath(name), "png", 0);
    };
    QJsonObject sizes;
    for (const Picture& picture : pictures) {
        sizes.insert(QLatin1String(picture.name), sizeOf(picture.size));
        for (const int ratio : std::as_const(ratios)) {
            const QString file
                = QStringLiteral("%1@%2x").arg(QLatin1String(picture.name)).arg(ratio);
            const QImage image = picture.draw(ratio).convertToFormat(QImage::Format_RGB32);
            if (!write(file + QStringLiteral(".rgb"), pixelsOf(image))
                || !writePng(file + QStringLiteral(".png"), image)) {
                std::fprintf(stderr, "make-artwork: cannot write into %s\n", argv[1]);
                return 1;
            }
        }
    }
    QJsonArray ratioList;
    for (const int ratio : std::as_const(ratios))
        ratioList.append(ratio);
    const QJsonObject description { { QStringLiteral("ratios"), ratioList },
        { QStringLiteral("images"), sizes } };
    if (!write(QStringLiteral("sizes.json"),
            QJsonDocument(description).toJson(QJsonDocument::Compact))) {
        std::fprintf(stderr, "make-artwork: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Draws the window's banner and credit strip at build time, at each device pixel ratio the
// program embeds, so that start-up only copies them. Usage: make-artwork OUTPUT_DIR RATIO...
//
// The files hold raw 32-bit pixels (QImage::Format_RGB32, rows top to bottom): decoding a PNG
// would make Qt scan its image-format plugins at start-up. rcc compresses them in the binary.
#include "window/artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-artwork OUTPUT_DIR RATIO...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const auto write = [&](const QString& name, const QImage& image) {
        QFile file(out.filePath(name));
        const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
        const auto* bits = reinterpret_cast<const char*>(pixels.constBits());
        return file.open(QIODevice::WriteOnly)
            && file.write(bits, pixels.sizeInBytes()) == pixels.sizeInBytes();
    };
    for (int i = 2; i < argc; ++i) {
        const int ratio = QString::fromLatin1(argv[i]).toInt();
        if (ratio < 1) {
            std::fprintf(stderr, "make-artwork: ratio %s is not a whole number from 1\n", argv[i]);
            return 2;
        }
        const QString suffix = QStringLiteral("@%1x.rgb").arg(ratio);
        if (!write(QStringLiteral("banner") + suffix, window::titleBanner(ratio))
            || !write(QStringLiteral("credit") + suffix, window::creditStrip(ratio))) {
            std::fprintf(stderr, "make-artwork: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}

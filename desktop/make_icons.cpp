// Writes the window icon as hicolor PNGs, from the same drawing the window uses.
// Usage: make-icons OUTPUT_DIR SIZE...   (files OUTPUT_DIR/SIZExSIZE/NAME.png)
#include "window/artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-icons OUTPUT_DIR NAME SIZE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size < window::iconSize.width()) {
            std::fprintf(stderr, "make-icons: size %s is below 32\n", argv[i]);
            return 2;
        }
        QImage icon = window::windowIcon(qreal(size) / window::iconSize.width());
        icon.setDevicePixelRatio(1.0);
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)
            || !icon.save(
                out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(
                stderr, "make-icons: cannot write into %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
    }
    return 0;
}

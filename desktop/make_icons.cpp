// Writes the window icon, from the same drawing the window uses: as hicolor PNGs for Linux, or
// as one Windows .ico that holds every size.
// Usage: make-icons OUTPUT_DIR NAME SIZE...   (files OUTPUT_DIR/SIZExSIZE/apps/NAME.png)
//        make-icons --ico FILE SIZE...        (sizes up to 256)
#include "artwork/artwork.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QtEndian>

#include <cstdio>

namespace {

// The drawing is scaled by the ratio of the wanted size to its own width: for a width of 16, a
// size of 48 would give 3.0. The pixel ratio is set to 1 so that the image's logical size is its
// size in pixels.
QImage iconAt(int size)
{
    QImage icon = artwork::windowIcon(qreal(size) / artwork::iconSize.width());
    icon.setDevicePixelRatio(1.0);
    return icon;
}

// Sizes below the drawing's own width are refused, so iconAt never has to shrink it. Text that is
// not a number leaves ok false and is refused with the same message.
bool parseSize(const char* text, int largest, int* size)
{
    bool ok = false;
    *size = QString::fromLatin1(text).toInt(&ok);
    if (!ok || *size < artwork::iconSize.width() || *size > largest) {
        std::fprintf(stderr, "make-icons: size %s is not from %d to %d\n", text,
            artwork::iconSize.width(), largest);
        return false;
    }
    return true;
}

// Callers must spell out T, as it fixes how many bytes are written: a bare 0 would be deduced as
// int and add four bytes where the format wants one or two.
template <typename T> void append(QByteArray* out, T value)
{
    const T little = qToLittleEndian(value);
    out->append(reinterpret_cast<const char*>(&little), sizeof little);
}

// An icon directory whose images are PNG streams, as Windows reads them since Vista.
int writeIco(const QString& path, char** sizes, int count)
{
    // The images are encoded first because the directory in front of them holds their lengths and
    // offsets. A bad size returns 2 before the file is opened.
    QList<QByteArray> images;
    QList<int> sideLengths;
    for (int i = 0; i < count; ++i) {
        int size = 0;
        if (!parseSize(sizes[i], 256, &size))
            return 2;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!iconAt(size).save(&buffer, "PNG"))
            return 1;
        images.append(png);
        sideLengths.append(size);
    }
    QByteArray ico;
    append<quint16>(&ico, 0); // reserved
    append<quint16>(&ico, 1); // an icon, not a cursor
    append<quint16>(&ico, quint16(images.size()));
    // The images start after a header of 6 bytes and 16 bytes for each entry. With three images
    // the first lies at 6 + 48 = 54; if it is 1000 bytes long, the second lies at 1054.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const quint8 side = sideLengths[i] == 256 ? 0 : quint8(sideLengths[i]); // 0 means 256
        append<quint8>(&ico, side);
        append<quint8>(&ico, side);
        append<quint8>(&ico, 0); // no palette
        append<quint8>(&ico, 0);
        append<quint16>(&ico, 1); // planes
        append<quint16>(&ico, 32); // bits per pixel
        append<quint32>(&ico, quint32(images[i].size()));
        append<quint32>(&ico, offset);
        offset += quint32(images[i].size());
    }
    // Must keep the order of the entries, since their offsets were summed in it.
    for (const QByteArray& png : std::as_const(images))
        ico.append(png);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Both forms need two arguments and at least one size.
    if (argc < 4) {
        std::fprintf(stderr,
            "usage: make-icons OUTPUT_DIR NAME SIZE...\n       make-icons --ico FILE SIZE...\n");
        return 2;
    }
    // Set before the application object, which picks its platform plugin when constructed; this
    // way no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qstrcmp(argv[1], "--ico") == 0)
        return writeIco(QString::fromLocal8Bit(argv[2]), argv + 3, argc - 3);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    // Each PNG is written as its turn comes, so a size refused later leaves the earlier files in
    // place, unlike writeIco.
    for (int i = 3; i < argc; ++i) {
        int size = 0;
        if (!parseSize(argv[i], 4096, &size))
            return 2;
        // Both markers take the one value: 48 gives 48x48/apps.
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)
            || !iconAt(size).save(
                out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(
                stderr, "make-icons: cannot write into %s\n", qPrintable(out.filePath(folder)));
            return 1;
        }
    }
    return 0;
}

// Writes one figure as the copy offers it on Windows, to look at side by side: the bitmap, the
// bitmap drawn at device pixel ratio 4, the metafile played back at 4 x and at 8 x, and the
// metafile itself (figure.emf).
//   metafile_pictures DIR -platform windows:fontengine=freetype
#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "platform/windows/metafile.h"

#include "support/pictures.h"
#include "support/scriptedrandom.h"
#include "windows/playback.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: metafile_pictures DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // A root among the labels, and one that stepped clear of the hypotenuse.
    const problem::Problem p = testing_support::scriptedProblem(2, 14, 10);
    bool written = true;
    for (const qreal ratio : { 1.0, 4.0 }) {
        drawing::ImageSurface surface(ratio);
        figure::drawFigure(surface, p);
        written &= testing_support::rgb(surface.image())
                       .save(dir.filePath(QStringLiteral("bitmap@%1x.png").arg(ratio)));
    }
    HENHMETAFILE metafile = platform::figureMetafile(p);
    for (const int times : { 4, 8 }) {
        written
            &= testing_support::playedBack(metafile, drawing::ImageSurface::logicalPixels * times)
                   .save(dir.filePath(QStringLiteral("metafile@%1x.png").arg(times)));
    }
    const std::wstring file = dir.filePath(QStringLiteral("figure.emf")).toStdWString();
    HENHMETAFILE saved = CopyEnhMetaFileW(metafile, file.c_str());
    written &= saved != nullptr;
    if (saved)
        DeleteEnhMetaFile(saved);
    DeleteEnhMetaFile(metafile);
    return written ? 0 : 1;
}

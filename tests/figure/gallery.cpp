// Writes one figure per layout as PNG files into the folder given, for a person to look at.
#include "figure/imagesurface.h"

#include "problem/problem.h"
#include "support/scriptedrandom.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// The first argument is the folder, the working directory if absent; the second is the surface's
// scale, 1.0 if absent, so a scale can only follow a folder.
int main(int argc, char** argv)
{
    // Qt's fonts need a QGuiApplication, so it is made before any surface draws text.
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    struct Sample {
        const char* name;
        int legA, legB, kind, k, special;
    };
    // The S rows set k and special; the plain rows leave both at 0.
    const Sample samples[] = {
        { "G1", 12, 5, 3, 0, 0 },
        { "G2", 1, 8, 4, 0, 0 },
        { "G3", 7, 24, 7, 0, 0 },
        { "G4", 5, 5, 10, 0, 0 },
        { "S1", 3, 4, 13, 10, 2 },
        { "S2", 3, 4, 15, 3, 6 },
        { "S3", 3, 4, 15, 10, 8 },
        { "G4_wide", 24, 18, 10, 0, 0 },
        { "G3_wide", 18, 24, 9, 0, 0 },
    };
    for (const Sample& s : samples) {
        figure::ImageSurface surface(argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1.0);
        figure::drawFigure(
            surface, testing_support::scriptedProblem(s.legA, s.legB, s.kind, s.k, s.special));
        const QString path = dir.filePath(QString::fromLatin1(s.name) + QStringLiteral(".png"));
        // A failed save is reported and the loop goes on to the next sample.
        if (!surface.image().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    return 0;
}

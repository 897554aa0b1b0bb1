// Writes one figure per layout as PNG files into the folder given, for a person to look at.
// With --every FILE: every figure the program can draw, side by side in one PNG, so that two
// builds can be compared pixel for pixel.
#include "drawing/imagesurface.h"

#include "problem/problem.h"
#include "support/scriptedrandom.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--every") == 0) {
        const std::vector<problem::Problem> every = testing_support::everyProblem();
        constexpr int columns = 60, side = 120;
        const int rows = static_cast<int>((every.size() + columns - 1) / columns);
        QImage sheet(columns * side, rows * side, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < every.size(); ++i) {
            drawing::ImageSurface surface;
            figure::drawFigure(surface, every[i]);
            const int at = static_cast<int>(i);
            painter.drawImage(at % columns * side, at / columns * side, surface.image());
        }
        painter.end();
        if (!sheet.save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "could not write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    struct Sample {
        const char* name;
        int legA, legB, kind, k, special;
    };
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
        drawing::ImageSurface surface(argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1.0);
        figure::drawFigure(
            surface, testing_support::scriptedProblem(s.legA, s.legB, s.kind, s.k, s.special));
        const QString path = dir.filePath(QString::fromLatin1(s.name) + QStringLiteral(".png"));
        if (!surface.image().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
    return 0;
}

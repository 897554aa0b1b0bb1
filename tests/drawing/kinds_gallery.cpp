// Writes the figures of a few problems of every kind drawn as a list (the first, middle and last
// of each question) as PNG files into the folder given, for a person to look at: one file a
// problem, named by its kind, question and place. A second argument sets the device pixel ratio.
#include "drawing/imagesurface.h"

#include "figure/drawlist.h"
#include "support/kindcensus.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const qreal ratio = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1.0;
    int failures = 0;
    for (const problem::Kind& kind : testing_support::listedFigureKinds()) {
        for (int form = 0; form < kind.formCount; ++form) {
            const std::size_t count = kind.caseCount(form);
            for (const std::size_t index : { std::size_t { 0 }, count / 2, count - 1 }) {
                drawing::ImageSurface surface(ratio);
                figure::drawKindFigure(surface, kind.make(form, index));
                const QString name = QStringLiteral("%1-%2-%3.png")
                                         .arg(QString::fromUtf8(kind.name.data(),
                                             static_cast<qsizetype>(kind.name.size())))
                                         .arg(form)
                                         .arg(index);
                if (!surface.image().save(dir.filePath(name))) {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(dir.filePath(name)));
                    ++failures;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

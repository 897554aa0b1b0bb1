#include "sheet/linetext.h"

#include "drawing/radicaltext.h"
#include "problem/problem.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <unordered_map>

namespace sheet {

namespace {

    const QString rootSign = QString::fromUtf8(problem::rootSign);

    // The glyphs of a line, placed with the left end of its baseline at (0, 0).
    struct ShapedLine {
        QList<QGlyphRun> runs;
    };

    ShapedLine shape(const QString& text, const QFont& font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        ShapedLine shaped;
        shaped.runs = layout.glyphRuns();
        const QPointF toBaseline(0, -line.ascent());
        for (QGlyphRun& run : shaped.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions)
                at += toBaseline;
            run.setPositions(positions);
        }
        return shaped;
    }

} // namespace

void drawLineOfText(
    QPainter& painter, figure::RadicalLayouts& layouts, const QString& text, QPointF origin)
{
    if (text.contains(rootSign)) {
        layouts.of(text).draw(painter, origin);
        return;
    }
    // The layouts stand for their face: each is made once for the life of the program.
    static std::unordered_map<const figure::RadicalLayouts*, QHash<QString, ShapedLine>> kept;
    QHash<QString, ShapedLine>& ofFace = kept[&layouts];
    auto found = ofFace.constFind(text);
    if (found == ofFace.constEnd())
        found = ofFace.insert(text, shape(text, layouts.font()));
    for (const QGlyphRun& run : found->runs)
        painter.drawGlyphRun(origin, run);
}

} // namespace sheet

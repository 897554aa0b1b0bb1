/*
 * Lines are kept by their text alone, which suffices because each object has one fixed face. Those
 * with a root go to m_layouts, the others become glyph runs on first use and are replayed at each
 * origin.
 */
#include "drawing/linetext.h"

#include "problem/problem.h"

#include <QPainter>
#include <QTextLayout>

namespace drawing {

namespace {

    const QString rootSign = QString::fromUtf8(problem::rootSign);

    // The glyphs of a line, placed with the left end of its baseline at (0, 0).
    QList<QGlyphRun> shape(const QString& text, const QFont& font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QList<QGlyphRun> runs = layout.glyphRuns();
        // The layout measures glyph positions from the top of the line: with an ascent of 105 the
        // baseline lies at y = 105, and this shift brings it to 0.
        const QPointF toBaseline(0, -line.ascent());
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions)
                at += toBaseline;
            run.setPositions(positions);
        }
        return runs;
    }

} // namespace

void LineTexts::draw(QPainter& painter, const QString& text, QPointF origin)
{
    if (text.contains(rootSign)) {
        m_layouts.of(text).draw(painter, origin);
        return;
    }
    auto found = m_shaped.constFind(text);
    if (found == m_shaped.constEnd())
        found = m_shaped.insert(text, shape(text, font()));
    for (const QGlyphRun& run : *found)
        painter.drawGlyphRun(origin, run);
}

} // namespace drawing

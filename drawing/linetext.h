#pragma once

#include "drawing/radicaltext.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace drawing {

// The lines of text of one face, each laid out once and kept with the face, since a sheet draws
// the same few numbers and texts hundreds of times: a root as the figure draws it, any other
// text as the glyphs it was shaped into.
class LineTexts {
public:
    explicit LineTexts(const QFont& font)
        : m_layouts(font)
    {
    }
    LineTexts(const LineTexts&) = delete;
    LineTexts& operator=(const LineTexts&) = delete;

    const QFont& font() const { return m_layouts.font(); }
    // The face's roots and measured lines, for a surface that prints in this face.
    RadicalLayouts& layouts() { return m_layouts; }

    // Draws the line with the left end of its baseline at origin, in the painter's pen colour.
    void draw(QPainter& painter, const QString& text, QPointF origin);

private:
    RadicalLayouts m_layouts;
    QHash<QString, QList<QGlyphRun>> m_shaped; // text without a root, placed on the baseline
};

} // namespace drawing

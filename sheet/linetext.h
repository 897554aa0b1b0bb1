#pragma once

#include <QPointF>

class QPainter;
class QString;

namespace figure {
class RadicalLayouts;
}

namespace sheet {

// Draws a line of text in the face of the layouts, the left end of its baseline at origin, in
// the painter's pen colour: a root as the figure draws it, any other text from glyphs shaped
// once and kept, since a sheet draws the same few numbers and texts hundreds of times. The
// layouts must live as long as the program: what is kept is kept for them.
void drawLineOfText(
    QPainter& painter, figure::RadicalLayouts& layouts, const QString& text, QPointF origin);

} // namespace sheet

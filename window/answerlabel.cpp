/*
 * Paints a label's text, roots included, with its ink centred in the label and shrunk where it
 * would not fit.
 */
#include "window/answerlabel.h"

#include "drawing/radicaltext.h"

#include <QPainter>

#include <algorithm>

namespace window {

namespace {

    constexpr qreal inkMargin
        = 1.5; // pixels kept free of ink on every side, with room for smoothing

} // namespace

AnswerLabel::AnswerLabel(QWidget* parent)
    : QLabel(parent)
{
}

void AnswerLabel::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    const drawing::RadicalText line(text(), font());
    const QRectF ink = line.inkBounds();
    const QRectF room = QRectF(rect()).adjusted(inkMargin, inkMargin, -inkMargin, -inkMargin);
    // The 1.0 caps the scale, so short text is never enlarged. A 121 x 25 label leaves 118 x 22 of
    // room, and ink 44 high then gets 0.5.
    const qreal scale = std::min({ 1.0, room.width() / ink.width(), room.height() / ink.height() });

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(foregroundRole()));
    painter.translate(room.center());
    painter.scale(scale, scale);
    line.draw(painter, -ink.center());
}

} // namespace window

#pragma once

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace drawing {

// A line of text drawn as a textbook prints roots: where it holds "√", the bar of the sign runs
// on over the whole radicand, joined to the sign, and the radicand stands close under it. The
// sign is drawn a little shorter or taller than the face's own, so that its bar sits just
// above the digits with a thin gap between. Text without a root
// is drawn as it is. One layout serves measuring and drawing, so what is measured is what is
// drawn.
class RadicalText {
public:
    RadicalText(const QString& text, const QFont& font);

    // The ink of the line, relative to the left end of its baseline.
    QRectF inkBounds() const { return m_ink; }
    qreal advance() const { return m_advance; }

    // Draws the line with the left end of its baseline at origin, in the painter's pen colour.
    // The bar is snapped to the device's pixel rows, so it stays as crisp as the glyphs.
    void draw(QPainter& painter, QPointF origin) const;

private:
    QFont m_font;
    QString m_before; // up to the sign, as it is
    QString m_radicand; // after the sign
    // Both parts and the sign shaped once, drawn as QPainter::drawText draws them.
    std::shared_ptr<const QTextLayout> m_beforeLine, m_radicandLine, m_signLine;
    bool m_hasRoot = false;
    qreal m_radicandX = 0; // where the radicand's pen starts
    qreal m_signX = 0; // where the sign's pen starts
    qreal m_signScale = 1; // how much taller or shorter than the face's the sign is drawn
    QRectF m_check; // the part of the face's sign that is drawn, in the sign's own coordinates
    QPainterPath m_sign; // the part drawn, at its place on the baseline
    QRectF m_bar; // the bar over the radicand, relative to the baseline origin
    QRectF m_ink;
    qreal m_advance = 0;
};

// The lines of one face, laid out once for each text and kept: a figure measures each label
// before it draws it, and a sheet draws the same few numbers again and again.
class RadicalLayouts {
public:
    explicit RadicalLayouts(const QFont& font)
        : m_font(font)
    {
    }

    const QFont& font() const { return m_font; }
    // Valid until the next call.
    const RadicalText& of(const QString& text);

private:
    QFont m_font;
    QHash<QString, RadicalText> m_kept;
};

} // namespace drawing

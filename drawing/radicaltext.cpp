#include "drawing/radicaltext.h"

#include "problem/problem.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

    const QString rootSign = QString::fromUtf8(problem::rootSign);

    // Spacing of the root, in ems of the face: between the top of the digits and the bar, between
    // the sign and the radicand, and how far the bar reaches past the last digit.
    constexpr qreal barGapEm = 0.08;
    constexpr qreal radicandGapEm = 0.04;
    constexpr qreal barOverhangEm = 0.05;
    // How far the sign may be stretched or squashed to bring its bar to the digits.
    constexpr qreal shortestSign = 0.8;
    constexpr qreal tallestSign = 1.1;

    QPainterPath outline(const QString& text, const QFont& font)
    {
        QPainterPath path;
        path.addText(0, 0, font, text);
        return path;
    }

    // The text shaped once as one line, its layout kept for drawing again and again. A face
    // sized in points is left to the painter, which sizes it for its device.
    std::shared_ptr<const QTextLayout> shapedLine(const QString& text, const QFont& font)
    {
        if (text.isEmpty() || font.pixelSize() <= 0)
            return {};
        auto layout = std::make_shared<QTextLayout>(text, font);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        return layout;
    }

    // Draws the line with the left end of its baseline at origin, to the same positions as
    // QPainter::drawText(origin, text). A layout draws its line from the top, the top's y cut to
    // the text engine's 64th of a unit first. The PDF engine cuts every text position so in the
    // painter's own units, which comes to the same. The raster engine cuts only the glyphs'
    // device positions: on a painter that scales (a HiDPI image), the part the layout cuts away
    // is moved into the transform, so that the glyphs land where drawText puts them. Any other
    // engine is left to drawText.
    void drawLine(QPainter& painter, const QTextLayout* layout, const QString& text,
        const QFont& font, QPointF origin)
    {
        const QPaintEngine* engine = painter.paintEngine();
        const QPaintEngine::Type type = engine ? engine->type() : QPaintEngine::User;
        if (!layout || (type != QPaintEngine::Raster && type != QPaintEngine::Pdf)) {
            if (text.isEmpty())
                return;
            // Setting even the same font again makes the painter look its face up anew.
            if (painter.font() != font)
                painter.setFont(font);
            painter.drawText(origin, text);
            return;
        }
        constexpr qreal steps = 64; // the text engine's fixed point
        const qreal top = origin.y() - layout->lineAt(0).ascent();
        const qreal cut = std::trunc(top * steps) / steps;
        const bool scales = painter.deviceTransform().type() > QTransform::TxTranslate;
        if (type == QPaintEngine::Pdf || !scales || cut == top) {
            layout->draw(&painter, QPointF(origin.x(), top));
            return;
        }
        const QTransform world = painter.worldTransform();
        painter.translate(0, top - cut);
        layout->draw(&painter, QPointF(origin.x(), cut));
        painter.setWorldTransform(world);
    }

    // The stroke of the face's bar along the top of its sign: where the rising stroke meets
    // it (the band's left end) and how thick it is, measured near its right end.
    struct TopStroke {
        qreal left, thickness;
    };
    TopStroke topStroke(const QPainterPath& sign, qreal em, qreal fallback)
    {
        const QRectF bounds = sign.boundingRect();
        QPainterPath probe;
        probe.addRect(QRectF(bounds.right() - 0.05 * em, bounds.top() - 1, 0.02 * em, 0.3 * em));
        const QRectF stroke = sign.intersected(probe).boundingRect();
        const qreal thickness = stroke.height() > 0 ? stroke.height() : fallback;
        QPainterPath band;
        band.addRect(QRectF(bounds.left(), bounds.top() - 1, bounds.width(), 1 + thickness / 2));
        const QRectF top = sign.intersected(band).boundingRect();
        return { top.width() > 0 ? top.left() : bounds.left(), thickness };
    }

} // namespace

RadicalText::RadicalText(const QString& text, const QFont& font)
    : m_font(font)
{
    const QFontMetricsF metrics(font);
    const qsizetype at = text.indexOf(rootSign);
    m_hasRoot = at >= 0;
    m_before = m_hasRoot ? text.left(at) : text;
    m_ink = outline(m_before, font).boundingRect();
    m_advance = metrics.horizontalAdvance(m_before);
    if (!m_hasRoot) {
        m_beforeLine = shapedLine(m_before, font);
        return;
    }

    m_radicand = text.mid(at + 1);
    const qreal em = QFontInfo(font).pixelSize();
    const QPainterPath sign = outline(QString(rootSign), font);
    const QRectF signBounds = sign.boundingRect();
    const QRectF radicand = outline(m_radicand, font).boundingRect();
    const TopStroke top = topStroke(sign, em, metrics.lineWidth());

    // Size the sign so that its top, and the bar on it, stand just above the digits.
    const qreal wantedTop = radicand.top() - barGapEm * em - top.thickness;
    const qreal scale = signBounds.top() < 0
        ? std::clamp(wantedTop / signBounds.top(), shortestSign, tallestSign)
        : 1.0;
    // Keep the check and its rising stroke; the bar is drawn anew over the radicand.
    m_signX = m_advance;
    m_signScale = scale;
    m_check = QRectF(signBounds.left() - 1, signBounds.top() - 1,
        top.left + top.thickness - signBounds.left() + 1, signBounds.height() + 2);
    QPainterPath check;
    check.addRect(m_check);
    m_sign = QTransform::fromTranslate(m_advance, 0).scale(1, scale).map(sign.intersected(check));

    const qreal barLeft = m_advance + top.left;
    m_radicandX = barLeft + top.thickness + radicandGapEm * em - radicand.left();
    const qreal barTop = m_sign.boundingRect().top();
    m_bar = QRectF(QPointF(barLeft, barTop),
        QPointF(
            m_radicandX + radicand.right() + barOverhangEm * em, barTop + top.thickness * scale));

    m_ink |= m_sign.boundingRect();
    m_ink |= radicand.translated(m_radicandX, 0);
    m_ink |= m_bar;
    m_advance = std::max(m_radicandX + metrics.horizontalAdvance(m_radicand), m_bar.right());
    // Shaped last: laid out before the outlines are taken, the digits' layout was seen to move
    // the outline of the sign by a trace.
    m_beforeLine = shapedLine(m_before, font);
    m_radicandLine = shapedLine(m_radicand, font);
    m_signLine = shapedLine(QString(rootSign), font);
}

void RadicalText::draw(QPainter& painter, QPointF origin) const
{
    drawLine(painter, m_beforeLine.get(), m_before, m_font, origin);
    if (!m_hasRoot)
        return;

    // Snap the bar's rows to whole device pixels and move the sign with it, so that the bar
    // is as sharp as the glyphs and meets the sign's stub exactly.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF bar = m_bar.translated(origin);
    const QRectF onDevice = toDevice.mapRect(bar);
    const qreal top = std::round(onDevice.top());
    const qreal rows = std::max<qreal>(1, std::round(onDevice.height()));
    const QRectF snapped
        = toDevice.inverted().mapRect(QRectF(onDevice.left(), top, onDevice.width(), rows));
    const QPointF shift(0, snapped.top() - bar.top());

    // On paper the sign stays text, so that a PDF keeps "√" searchable: squashed or stretched
    // to its height and cut off where the bar takes over, nothing of it above the bar. On a
    // raster image it is filled from its outline, which is quicker and the same to the eye.
    const bool raster
        = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    painter.save();
    const QPointF signOrigin = origin + shift + QPointF(m_signX, 0);
    if (raster) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(m_sign.translated(origin + shift), painter.pen().color());
    } else {
        painter.setClipRect(QRectF(QPointF(signOrigin.x() + m_check.left(), snapped.top()),
                                QPointF(signOrigin.x() + m_check.right(),
                                    signOrigin.y() + m_check.bottom() * m_signScale)),
            Qt::IntersectClip);
        painter.translate(signOrigin);
        painter.scale(1, m_signScale);
        drawLine(painter, m_signLine.get(), QString(rootSign), m_font, QPointF(0, 0));
    }
    painter.restore();

    // The bar covers whole device rows, so it needs no smoothing; each change of a hint costs
    // a PDF a new graphics state, so there none is made.
    const bool smoothed = raster && painter.testRenderHint(QPainter::Antialiasing);
    if (smoothed)
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(snapped, painter.pen().color());
    if (smoothed)
        painter.setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, m_radicandLine.get(), m_radicand, m_font, origin + QPointF(m_radicandX, 0));
}

const RadicalText& RadicalLayouts::of(const QString& text)
{
    // The texts of a figure or a sheet are few; should they ever grow many, all are let go.
    constexpr qsizetype most = 1024;
    const auto found = m_kept.constFind(text);
    if (found != m_kept.constEnd())
        return *found;
    if (m_kept.size() >= most)
        m_kept.clear();
    return *m_kept.insert(text, RadicalText(text, m_font));
}

} // namespace drawing

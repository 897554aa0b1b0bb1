#include "artwork/artwork.h"

#include "drawing/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace artwork {

namespace {

    // Banner and strip.
    constexpr QColor bannerRed { 255, 0, 0 };
    constexpr QColor creditCrimson { 255, 0, 51 };
    constexpr QColor paleHighlight { 255, 196, 206 };
    constexpr QColor bannerShadow { 0, 0, 0 };
    constexpr QColor creditShadow { 96, 0, 16 };
    constexpr QColor ruleColour { 255, 220, 226 };
    constexpr int bannerBevel = 3;
    constexpr int creditBevel = 2;
    constexpr qreal slant = -0.25; // forward lean of the lettering
    // An outline that thickens the regular face into a heavy one, in proportion to the letter
    // height: small lettering would close up under a fixed stroke.
    constexpr qreal heavyStrokePerPixel = 0.045;

    // Icon.
    constexpr QColor iconGround { 255, 176, 200 };
    constexpr QColor iconTitle { 0, 40, 200 };
    constexpr QColor iconBand { 230, 0, 0 };
    constexpr QColor iconPage { 255, 248, 214 };
    constexpr QColor iconDivider { 255, 140, 180 };
    constexpr QColor iconGreen { 0, 170, 0 };
    constexpr QColor iconCyan { 0, 200, 230 };
    constexpr QColor iconRed { 220, 0, 0 };
    constexpr QColor iconOrange { 255, 150, 0 };
    constexpr QColor iconDark { 40, 40, 40 };

    const QString bannerName = QStringLiteral("☆Varentoscalia☆");
    const QString bannerTitle = QStringLiteral("三平方の定理のドリル作成");
    const QString creditLine = QStringLiteral("制作：Varentoscalia　数学の授業のために");

    QImage canvas(QSize size, qreal devicePixelRatio)
    {
        QImage image(size * devicePixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::white);
        return image;
    }

    // A raised field: light along the top and left, shadow along the bottom and right, mitred
    // at the corners.
    void drawRaisedField(
        QPainter& painter, QSize size, QColor field, QColor light, QColor shadow, int bevel)
    {
        const qreal w = size.width();
        const qreal h = size.height();
        const qreal b = bevel;
        painter.fillRect(QRectF(0, 0, w, h), field);
        painter.setPen(Qt::NoPen);
        painter.setBrush(light);
        painter.drawPolygon(
            QPolygonF({ { 0, 0 }, { w, 0 }, { w - b, b }, { b, b }, { b, h - b }, { 0, h } }));
        painter.setBrush(shadow);
        painter.drawPolygon(QPolygonF(
            { { w, 0 }, { w, h }, { 0, h }, { b, h - b }, { w - b, h - b }, { w - b, b } }));
    }

    // Heavy, forward-slanted white lettering, scaled to fill the box: its ink spans the box's
    // width and height.
    void drawLettering(QPainter& painter, const QString& text, const QRectF& box)
    {
        const qreal heavyStroke = heavyStrokePerPixel * box.height();
        QFont font = drawing::japaneseGothic(qRound(box.height()));
        font.setWeight(QFont::Black);
        QPainterPath path;
        path.addText(0, 0, font, text);
        path = QTransform().shear(slant, 0).map(path);
        const QRectF ink
            = path.boundingRect().adjusted(-heavyStroke, -heavyStroke, heavyStroke, heavyStroke);
        QTransform fit;
        fit.translate(box.left(), box.top());
        fit.scale(box.width() / ink.width(), box.height() / ink.height());
        fit.translate(-ink.left(), -ink.top());
        path = fit.map(path);

        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white, heavyStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::white);
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

} // namespace

QImage titleBanner(qreal devicePixelRatio)
{
    QImage image = canvas(bannerSize, devicePixelRatio);
    QPainter painter(&image);
    drawRaisedField(painter, bannerSize, bannerRed, paleHighlight, bannerShadow, bannerBevel);
    drawLettering(painter, bannerName, QRectF(8, 6, 200, 14));
    painter.fillRect(QRectF(bannerBevel, 23, 235 - bannerBevel, 1), ruleColour);
    drawLettering(painter, bannerTitle, QRectF(8, 29, 255, 22));
    return image;
}

QImage creditStrip(qreal devicePixelRatio)
{
    QImage image = canvas(creditSize, devicePixelRatio);
    QPainter painter(&image);
    drawRaisedField(painter, creditSize, creditCrimson, paleHighlight, creditShadow, creditBevel);
    drawLettering(painter, creditLine, QRectF(7, 6.5, 263, 13));
    return image;
}

QImage windowIcon(qreal devicePixelRatio)
{
    QImage image = canvas(iconSize, devicePixelRatio);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 32, 32), iconGround);
    // A miniature window: title strip, red band with marks, and a cream page in two panels.
    painter.fillRect(QRect(2, 3, 28, 4), iconTitle);
    painter.fillRect(QRect(2, 7, 28, 4), iconBand);
    for (int x = 4; x < 28; x += 5)
        painter.fillRect(QRect(x, 8, 3, 2), Qt::black);
    painter.fillRect(QRect(2, 11, 28, 18), iconPage);
    painter.fillRect(QRect(21, 11, 1, 18), iconDivider);
    // Left panel: rows of text, a green and a cyan bar, a few red marks.
    for (int y = 13; y <= 19; y += 3)
        for (int x = 4; x < 19; x += 4)
            painter.fillRect(QRect(x, y, 3, 1), Qt::black);
    painter.fillRect(QRect(4, 22, 14, 2), iconGreen);
    painter.fillRect(QRect(4, 25, 10, 2), iconCyan);
    painter.fillRect(QRect(16, 25, 2, 2), iconRed);
    painter.fillRect(QRect(19, 13, 1, 2), iconRed);
    // Right column: an orange block, red and dark marks.
    painter.fillRect(QRect(23, 13, 5, 4), iconOrange);
    painter.fillRect(QRect(23, 19, 4, 1), iconRed);
    painter.fillRect(QRect(23, 22, 5, 1), iconDark);
    painter.fillRect(QRect(23, 25, 3, 1), iconDark);
    return image;
}

QString bannerText() { return bannerName + QLatin1Char(' ') + bannerTitle; }

QString creditText() { return creditLine; }

} // namespace artwork

#include "figure/fonts.h"

#include <QFontInfo>
#include <QStringList>

namespace figure {

namespace {

    void installFallbacks()
    {
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
            {
                QStringLiteral("MS PGothic"),
#ifdef Q_OS_WIN
                // Japanese Windows without ＭＳ Ｐゴシック has its successors.
                QStringLiteral("Meiryo"),
                QStringLiteral("Yu Gothic"),
#endif
                QStringLiteral("IPAPGothic"),
                QStringLiteral("VL PGothic"),
                QStringLiteral("Noto Sans CJK JP"),
                QStringLiteral("Source Han Sans JP"),
                QStringLiteral("Takao PGothic"),
                QStringLiteral("Meiryo"),
                QStringLiteral("Yu Gothic"),
                QStringLiteral("Hiragino Kaku Gothic ProN"),
                QStringLiteral("Hiragino Sans"),
                QStringLiteral("IPAGothic"),
            });
    }

    // The face that "ＭＳ Ｐゴシック" resolves to here. Matching a family that is not installed
    // makes fontconfig search its fallbacks again for every size; the window needs several.
    const QString& resolvedFamily()
    {
        static const QString family = [] {
            installFallbacks();
            return QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family();
        }();
        return family;
    }

} // namespace

QFont japaneseGothic(int pixelSize)
{
    QFont font(resolvedFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    // Grey-scale smoothing only: colour fringes of sub-pixel text would print on paper.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // Glyphs fitted to the pixel rows only, advances as designed: the figure comes out the same
    // on every system, whatever its own font settings (FreeType's light hinting).
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace figure

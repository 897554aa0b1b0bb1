#include "figure/fonts.h"

#include <QStringList>

namespace figure {

namespace {

    void installFallbacks()
    {
        static const bool installed = [] {
            QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                {
                    QStringLiteral("MS PGothic"),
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
            return true;
        }();
        (void)installed;
    }

} // namespace

QFont japaneseGothic(int pixelSize)
{
    installFallbacks();
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    // Grey-scale smoothing only: colour fringes of sub-pixel text would print on paper.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace figure

#include "drawing/fonts.h"

#include "figure/style.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace drawing {

namespace {

    QString qString(std::string_view utf8)
    {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }

    void installFallbacks()
    {
        QStringList faces;
        for (const std::string_view face : figure::fallbackFaces)
            faces.append(qString(face));
        QFont::insertSubstitutions(qString(figure::preferredFace), faces);
    }

    // The face that "ＭＳ Ｐゴシック" resolves to here. Matching a family that is not installed
    // makes fontconfig search its fallbacks again for every size; the window needs several.
    // Qt's own match takes the first of the name and its substitutes that is installed; looking
    // that up in the list of families gives the same face without loading a font (and the
    // fallback searches for each missing name) only to ask it its name.
    const QString& resolvedFamily()
    {
        static const QString family = [] {
            installFallbacks();
            const QString wanted = qString(figure::preferredFace);
            const QStringList installed = QFontDatabase::families();
            for (const QString& name : QStringList { wanted } + QFont::substitutes(wanted)) {
                for (const QString& present : installed) {
                    if (present.compare(name, Qt::CaseInsensitive) == 0)
                        return present;
                }
            }
            // None of them: whatever Qt falls back to.
            return QFontInfo(QFont(wanted)).family();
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

} // namespace drawing

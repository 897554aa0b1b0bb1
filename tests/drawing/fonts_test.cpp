#include "drawing/fonts.h"

#include <QFontInfo>
#include <QString>

#include <gtest/gtest.h>

// The face is found by name in the list of installed families, without asking the toolkit to
// match a font; it must be the very face the toolkit's own match gives for the same request.
TEST(FigureFont, IsTheFaceTheToolkitMatchesForTheWindowsName)
{
    // Asking for a font first also installs the substitutions the toolkit's match goes by.
    const QString resolved = drawing::japaneseGothic(figure::figureTextPixels).family();
    const QString matched = QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family();
    EXPECT_EQ(resolved, matched);
    EXPECT_EQ(QFontInfo(drawing::japaneseGothic(figure::answerTextPixels)).family(), matched);
}

#pragma once

#include <QFont>

namespace figure {

// Pixel sizes of the program's text at 96 dots per inch: 9, 9.75, 20.25 and 24 pt.
inline constexpr int figureTextPixels = 12;
inline constexpr int instructionTextPixels = 13;
inline constexpr int answerTextPixels = 27;
inline constexpr int windowTextPixels = 32;

// "ＭＳ Ｐゴシック" where it is installed; elsewhere the nearest proportional Japanese gothic
// face. Fontconfig has no alias for the Windows name and would otherwise hand out a Latin face
// without kana, "χ" or "√".
QFont japaneseGothic(int pixelSize);

} // namespace figure

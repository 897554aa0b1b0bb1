#pragma once

#include "figure/style.h"

#include <QFont>

namespace drawing {

// "ＭＳ Ｐゴシック" where it is installed; elsewhere the nearest proportional Japanese gothic
// face. Fontconfig has no alias for the Windows name and would otherwise hand out a Latin face
// without kana, "χ" or "√".
QFont japaneseGothic(int pixelSize);

} // namespace drawing

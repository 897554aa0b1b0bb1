#pragma once

// The figure as Windows word processors take it best: an enhanced metafile, which prints sharp
// and stays sharp when the picture is resized. Windows only.

#include <windows.h>

namespace problem {
struct Problem;
}

namespace platform {

// The figure's size on paper, as the bitmap pastes (120 pixels at 96 dpi): 31.75 mm, in the
// metafile frame's hundredths of a millimetre.
inline constexpr LONG metafileFrame = 3175;
// Logical units of the metafile's drawing per pixel of the bitmap: positions and widths keep
// what the bitmap's layout measured to a hundredth of a pixel.
inline constexpr int metafileUnitsPerPixel = 100;

// The figure of the problem drawn as the bitmap draws it, in vector: a white background, the
// lines one bitmap pixel wide, the labels as text where the bitmap has them, roots as "√" with
// the bar as a line. The reference device is a 96 dpi one, whatever the screen. The caller owns
// the handle (DeleteEnhMetaFile); null when Windows could not make it.
HENHMETAFILE figureMetafile(const problem::Problem& p);

} // namespace platform

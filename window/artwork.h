#pragma once

#include <QImage>

namespace window {

// The window's own artwork, drawn by the program at its pixel sizes (times the device pixel
// ratio, so it stays sharp on HiDPI screens). One source for the window and the installed icon.
QImage windowIcon(qreal devicePixelRatio = 1.0); // 32 x 32
QImage titleBanner(qreal devicePixelRatio = 1.0); // 271 x 60
QImage creditStrip(qreal devicePixelRatio = 1.0); // 277 x 26

// The banner and strip as the window shows them: drawn at build time for these device pixel
// ratios and embedded, since drawing their lettering costs more than the rest of start-up.
// Other ratios draw at run time.
inline constexpr int bakedRatios[] = { 1, 2, 3 };
QImage bakedTitleBanner(qreal devicePixelRatio);
QImage bakedCreditStrip(qreal devicePixelRatio);

inline constexpr QSize iconSize { 32, 32 };
inline constexpr QSize bannerSize { 271, 60 };
inline constexpr QSize creditSize { 277, 26 };

} // namespace window

#pragma once

#include <QImage>
#include <QString>

namespace artwork {

// The window's own artwork, drawn by the program at its pixel sizes (times the device pixel
// ratio, so it stays sharp on HiDPI screens). One source for the window and the installed icon.
QImage windowIcon(qreal devicePixelRatio = 1.0); // 32 x 32
QImage titleBanner(qreal devicePixelRatio = 1.0); // 271 x 60
QImage creditStrip(qreal devicePixelRatio = 1.0); // 277 x 26

// What the banner and the credit strip say, for a screen reader.
QString bannerText();
QString creditText();

inline constexpr QSize iconSize { 32, 32 };
inline constexpr QSize bannerSize { 271, 60 };
inline constexpr QSize creditSize { 277, 26 };

} // namespace artwork

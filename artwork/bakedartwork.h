#pragma once

#include <QImage>

namespace artwork {

// The banner and strip as the window shows them: drawn at build time (make-artwork) for the
// device pixel ratios listed in artwork/CMakeLists.txt and embedded, since drawing their
// lettering took a quarter of start-up. A ratio above the largest embedded one draws at run
// time.
QImage bakedTitleBanner(qreal devicePixelRatio);
QImage bakedCreditStrip(qreal devicePixelRatio);

} // namespace artwork

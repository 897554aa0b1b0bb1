#include "artwork/artwork.h"
#include "artwork/bakedartwork.h"

#include <QColor>

#include <algorithm>

#include <gtest/gtest.h>

using namespace artwork;

namespace {

// Lettering pixels: white, or nearly so where the smoothing meets the field.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::min({ c.red(), c.green(), c.blue() }) >= 230 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(Artwork, PicturesHaveTheirPixelSizesAtEveryRatio)
{
    for (qreal ratio : { 1.0, 2.0 }) {
        EXPECT_EQ(windowIcon(ratio).size(), QSize(32, 32) * ratio);
        EXPECT_EQ(titleBanner(ratio).size(), QSize(271, 60) * ratio);
        EXPECT_EQ(creditStrip(ratio).size(), QSize(277, 26) * ratio);
        EXPECT_EQ(titleBanner(ratio).deviceIndependentSize(), QSizeF(271, 60));
    }
}

TEST(Artwork, BannerIsARaisedRedFieldWithWhiteLettering)
{
    const QImage banner = titleBanner();
    EXPECT_EQ(banner.pixelColor(5, 30), QColor(255, 0, 0)); // field left of the lettering
    EXPECT_EQ(banner.pixelColor(1, 30), QColor(255, 196, 206)); // highlight on the left
    EXPECT_EQ(banner.pixelColor(135, 1), QColor(255, 196, 206)); // and along the top
    EXPECT_EQ(banner.pixelColor(269, 30), QColor(0, 0, 0)); // shadow on the right
    EXPECT_EQ(banner.pixelColor(135, 58), QColor(0, 0, 0)); // and along the bottom
    EXPECT_GT(whitePixels(banner), 800);
    // The lower line runs across nearly the whole width.
    int left = banner.width(), right = 0;
    for (int x = 0; x < banner.width(); ++x) {
        for (int y = 29; y < 51; ++y) {
            if (banner.pixelColor(x, y) == QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_LT(left, 15);
    EXPECT_GT(right, 255);
}

TEST(Artwork, CreditStripIsCrimsonWithWhiteLettering)
{
    const QImage strip = creditStrip();
    EXPECT_EQ(strip.pixelColor(4, 13), QColor(255, 0, 51));
    EXPECT_EQ(strip.pixelColor(0, 13), QColor(255, 196, 206));
    EXPECT_NE(strip.pixelColor(276, 13), QColor(255, 0, 51));
    EXPECT_GT(whitePixels(strip), 150);
}

TEST(Artwork, IconIsOpaque)
{
    const QImage icon = windowIcon();
    EXPECT_FALSE(icon.hasAlphaChannel());
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(255, 176, 200)); // pink ground
    EXPECT_EQ(icon.pixelColor(10, 4), QColor(0, 40, 200)); // blue title strip
}

TEST(Artwork, EmbeddedPicturesAreTheDrawnOnes)
{
    for (qreal ratio : { 1.0, 2.0, 3.0 }) {
        const QImage banner = bakedTitleBanner(ratio);
        EXPECT_EQ(banner.devicePixelRatio(), ratio);
        EXPECT_EQ(banner, titleBanner(ratio).convertToFormat(QImage::Format_RGB32)) << ratio;
        EXPECT_EQ(bakedCreditStrip(ratio), creditStrip(ratio).convertToFormat(QImage::Format_RGB32))
            << ratio;
    }
    // A ratio between two embedded ones takes the sharper picture, shown at the same size.
    EXPECT_EQ(bakedTitleBanner(1.5).deviceIndependentSize(), QSizeF(271, 60));
    EXPECT_EQ(bakedTitleBanner(1.5).devicePixelRatio(), 2.0);
    // Beyond them the picture is drawn on the spot.
    EXPECT_EQ(bakedTitleBanner(4.0).size(), QSize(271, 60) * 4);
}

// The kinds' strokes as the window's pixels and the sheet's vector draw them, looked at in the
// pixels they leave: dashes of the figure's length, round circles, arcs and ellipses going the
// way the figure means, filled points and a grey grid.
#include "drawing/imagesurface.h"
#include "drawing/paintersurface.h"
#include "figure/shapes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

namespace {

using Drawing = std::function<void(figure::ShapeSurface&)>;

// A surface drawn on and read back as pixels, with how many of them make a figure unit.
struct Canvas {
    const char* name;
    qreal pixelsPerUnit;
    std::function<QImage(const Drawing&)> draw;
};
void PrintTo(const Canvas& canvas, std::ostream* out) { *out << canvas.name; }

QImage onWindowSurface(qreal ratio, const Drawing& drawing)
{
    drawing::ImageSurface surface(ratio);
    drawing(surface);
    QImage image = surface.image().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage onPainterSurface(int side, const Drawing& drawing)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        drawing::PainterSurface surface(painter, QRectF(0, 0, side, side));
        surface.cls();
        drawing(surface);
    }
    painter.end();
    return image;
}

const Canvas canvases[] = {
    { "window", drawing::ImageSurface::pixelsPerUnit,
        [](const Drawing& d) { return onWindowSurface(1.0, d); } },
    { "window2x", 2 * drawing::ImageSurface::pixelsPerUnit,
        [](const Drawing& d) { return onWindowSurface(2.0, d); } },
    { "vector", 6.0, [](const Drawing& d) { return onPainterSurface(600, d); } },
};

bool isInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Whether any ink lies within `reach` pixels of the point (in figure units).
bool inkNear(const QImage& image, qreal ppu, float x, float y, qreal reach)
{
    const qreal cx = x * ppu, cy = y * ppu;
    for (int py = static_cast<int>(std::floor(cy - reach)); py <= std::ceil(cy + reach); ++py) {
        for (int px = static_cast<int>(std::floor(cx - reach)); px <= std::ceil(cx + reach); ++px) {
            if (image.rect().contains(px, py) && std::hypot(px + 0.5 - cx, py + 0.5 - cy) <= reach
                && isInk(image, px, py))
                return true;
        }
    }
    return false;
}

class Strokes : public testing::TestWithParam<Canvas> { };

INSTANTIATE_TEST_SUITE_P(Surfaces, Strokes, testing::ValuesIn(canvases),
    [](const testing::TestParamInfo<Canvas>& info) { return std::string(info.param.name); });

TEST_P(Strokes, ADashedLineIsDashesAndGapsOfTheFiguresLengths)
{
    const Canvas& c = GetParam();
    const QImage image = c.draw([](figure::ShapeSurface& s) { s.dashedLine(10, 50, 90, 50); });
    const int row = static_cast<int>(std::floor(50 * c.pixelsPerUnit));
    // Runs of ink and of white along the line, from its first ink to its last.
    std::vector<int> dashes, gaps;
    int run = 0;
    bool inDash = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = isInk(image, x, row);
        if (ink != inDash && (ink ? !dashes.empty() : true) && run > 0)
            (inDash ? dashes : gaps).push_back(run);
        run = ink == inDash ? run + 1 : 1;
        inDash = ink;
    }
    if (inDash)
        dashes.push_back(run);
    // 80 units of dashes of 2 with gaps of 1.5: 23 dashes.
    ASSERT_GE(dashes.size(), 22u);
    ASSERT_LE(dashes.size(), 24u);
    // Every dash and every gap between them (the first and last dash may be cut) near its length.
    const qreal tolerance = std::max<qreal>(1.5, 0.35 * c.pixelsPerUnit);
    for (std::size_t i = 1; i + 1 < dashes.size(); ++i)
        EXPECT_NEAR(dashes[i], figure::dashLength * c.pixelsPerUnit, tolerance) << "dash " << i;
    for (std::size_t i = 1; i + 1 < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], figure::dashGap * c.pixelsPerUnit, tolerance) << "gap " << i;
}

TEST_P(Strokes, ACircleIsOneUnbrokenRoundRing)
{
    const Canvas& c = GetParam();
    constexpr float cx = 50, cy = 50, r = 30;
    const QImage image = c.draw([](figure::ShapeSurface& s) { s.circle(cx, cy, r); });
    // Ink at every degree of the ring (the window's pixels may stand half a pixel off, as its
    // lines run through pixel centres)...
    for (int degree = 0; degree < 360; ++degree) {
        const double a = degree * std::numbers::pi / 180;
        EXPECT_TRUE(inkNear(image, c.pixelsPerUnit, cx + r * static_cast<float>(std::cos(a)),
            cy - r * static_cast<float>(std::sin(a)), 1.5))
            << "no ink at " << degree << "°";
    }
    // ...and none off it farther than half a thick stroke (0.54 units) and that half pixel.
    const qreal ringWidth = 0.54 * c.pixelsPerUnit + 1.5;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const qreal d
                = std::hypot(x + 0.5 - cx * c.pixelsPerUnit, y + 0.5 - cy * c.pixelsPerUnit);
            if (std::abs(d - r * c.pixelsPerUnit) > ringWidth) {
                ASSERT_FALSE(isInk(image, x, y)) << x << "," << y;
            }
        }
    }
}

struct ArcCase {
    const char* name;
    float rx, ry, fromDegrees, toDegrees;
    std::vector<float> inked, blank; // parameter angles, in degrees
    bool dashed;
};
void PrintTo(const ArcCase& c, std::ostream* out) { *out << c.name; }

const ArcCase arcCases[] = {
    // Anticlockwise as seen with y up: 0 to 90 is the upper right quarter.
    { "upperRightQuarter", 30, 30, 0, 90, { 10, 45, 80 }, { 135, 225, 315 }, false },
    // Past 360: from 300 round to 30.
    { "acrossTheXAxis", 30, 30, 300, 30, { 315, 0, 20 }, { 90, 180, 270 }, false },
    // The near half of a solid's base, its lowest point at 270; along the ellipse's parameter,
    // not the angle seen from its centre (225 seen lies at another place of a flat ellipse).
    { "nearHalfOfABase", 30, 10, 180, 360, { 200, 225, 270, 340 }, { 90, 45, 135 }, false },
    { "farHalfDashed", 30, 10, 0, 180, {}, { 270, 225, 315 }, true },
};

class Arcs : public testing::TestWithParam<std::tuple<Canvas, ArcCase>> { };

INSTANTIATE_TEST_SUITE_P(Surfaces, Arcs,
    testing::Combine(testing::ValuesIn(canvases), testing::ValuesIn(arcCases)),
    [](const testing::TestParamInfo<std::tuple<Canvas, ArcCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_P(Arcs, InkLiesOnTheArcFromItsFirstAngleToItsLast)
{
    const auto& [c, arc] = GetParam();
    constexpr float cx = 50, cy = 60;
    const QImage image = c.draw([&](figure::ShapeSurface& s) {
        if (arc.dashed)
            s.dashedEllipseArc(cx, cy, arc.rx, arc.ry, arc.fromDegrees, arc.toDegrees);
        else
            s.ellipseArc(cx, cy, arc.rx, arc.ry, arc.fromDegrees, arc.toDegrees);
    });
    const auto at = [&](float degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return std::pair { cx + arc.rx * static_cast<float>(std::cos(a)),
            cy - arc.ry * static_cast<float>(std::sin(a)) };
    };
    for (const float degrees : arc.inked) {
        const auto [x, y] = at(degrees);
        EXPECT_TRUE(inkNear(image, c.pixelsPerUnit, x, y, 1.5)) << "no ink at " << degrees;
    }
    for (const float degrees : arc.blank) {
        const auto [x, y] = at(degrees);
        EXPECT_FALSE(inkNear(image, c.pixelsPerUnit, x, y, 2.0 * c.pixelsPerUnit))
            << "ink at " << degrees;
    }
    if (!arc.dashed)
        return;
    // Dashed: along the arc, dashes and gaps by turns, each about its length (a run shorter than
    // half a unit is a pixel's edge, not a dash or a gap).
    constexpr int steps = 2000;
    std::vector<std::pair<bool, int>> runs;
    for (int i = 0; i <= steps; ++i) {
        const auto [x, y] = at(arc.fromDegrees + (arc.toDegrees - arc.fromDegrees) * i / steps);
        // Within half a window pixel, which the window's strokes may stand off.
        const bool ink = inkNear(image, c.pixelsPerUnit, x, y, 0.5 * c.pixelsPerUnit / 1.2);
        if (runs.empty() || runs.back().first != ink)
            runs.push_back({ ink, 0 });
        ++runs.back().second;
    }
    // The half ellipse is about 66 units long, 0.033 units a step: some 19 dashes.
    constexpr int halfUnit = 15;
    int dashes = 0, gaps = 0;
    for (const auto& [ink, length] : runs) {
        if (length >= halfUnit)
            ++(ink ? dashes : gaps);
    }
    EXPECT_GE(dashes, 15);
    EXPECT_LE(dashes, 23);
    EXPECT_GE(gaps, 14);
    EXPECT_LE(gaps, 23);
}

TEST_P(Strokes, APointIsAFilledDisc)
{
    const Canvas& c = GetParam();
    const QImage image = c.draw([](figure::ShapeSurface& s) { s.dot(40, 30, 1.0f); });
    const int x = static_cast<int>(40 * c.pixelsPerUnit),
              y = static_cast<int>(30 * c.pixelsPerUnit);
    EXPECT_TRUE(isInk(image, x, y));
    EXPECT_LT(qGray(image.pixel(x, y)), 60) << "the middle is not filled";
    EXPECT_FALSE(inkNear(image, c.pixelsPerUnit, 40, 33, 0.5 * c.pixelsPerUnit));
    EXPECT_FALSE(inkNear(image, c.pixelsPerUnit, 37, 30, 0.5 * c.pixelsPerUnit));
}

TEST_P(Strokes, AGridLineIsLightGreyAndWhole)
{
    const Canvas& c = GetParam();
    const QImage image = c.draw([](figure::ShapeSurface& s) { s.gridLine(10, 30, 90, 30); });
    const int row = static_cast<int>(std::floor(30 * c.pixelsPerUnit));
    for (int x = static_cast<int>(11 * c.pixelsPerUnit); x < 89 * c.pixelsPerUnit; ++x) {
        const QColor seen = image.pixelColor(x, row);
        ASSERT_NEAR(seen.red(), figure::gridGrey.red, 12) << x;
        ASSERT_NEAR(seen.green(), figure::gridGrey.green, 12) << x;
        ASSERT_NEAR(seen.blue(), figure::gridGrey.blue, 12) << x;
    }
    EXPECT_EQ(image.pixelColor(
                  static_cast<int>(50 * c.pixelsPerUnit), static_cast<int>(35 * c.pixelsPerUnit)),
        QColor(Qt::white));
}

} // namespace

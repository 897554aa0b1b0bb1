#include "drawing/imagesurface.h"

#include "drawing/fonts.h"
#include "problem/problem.h"
#include "support/scriptedrandom.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using drawing::ImageSurface;

namespace {

bool isWhite(QRgb pixel)
{
    return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}
bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

int inkCount(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isWhite(image.pixel(x, y)) ? 0 : 1;
    return count;
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isWhite(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST(ImageSurface, IsA120PixelSquareAt96DotsPerInch)
{
    ImageSurface surface;
    const QImage& image = surface.image();
    EXPECT_EQ(image.size(), QSize(120, 120));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 96, 0.05);
    EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, 96, 0.05);
    EXPECT_EQ(inkCount(image), 0);
}

TEST(ImageSurface, HighDpiSurfaceKeepsThePhysicalSize)
{
    ImageSurface surface(2.0);
    const QImage& image = surface.image();
    EXPECT_EQ(image.size(), QSize(240, 240));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(120, 120));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 192, 0.05);
    // A horizontal line is two device pixels thick: one pixel at the logical scale.
    surface.line(15, 50, 85, 50);
    const QImage& drawn = surface.image();
    EXPECT_TRUE(isDark(drawn.pixel(100, 120)));
    EXPECT_TRUE(isDark(drawn.pixel(100, 121)));
    EXPECT_TRUE(isWhite(drawn.pixel(100, 119)));
    EXPECT_TRUE(isWhite(drawn.pixel(100, 122)));
}

TEST(ImageSurface, ClearLeavesNothingOfTheLastFigure)
{
    ImageSurface surface;
    figure::drawFigure(surface, testing_support::scriptedProblem(12, 5, 3));
    ASSERT_GT(inkCount(surface.image()), 100);
    surface.setCurrentX(40);
    surface.setCurrentY(60);
    surface.cls();
    EXPECT_EQ(inkCount(surface.image()), 0);
    EXPECT_EQ(surface.currentX(), 0);
    EXPECT_EQ(surface.currentY(), 0);
}

struct LineCase {
    const char* name;
    float x1, y1, x2, y2; // figure units
    QRect pixels; // exactly the pixels the line lights
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.x1 << ", " << c.y1 << " to " << c.x2 << ", " << c.y2 << ")";
}

class LineCases : public testing::TestWithParam<LineCase> { };

TEST_P(LineCases, LightsOnePixelWideRunAndNothingElse)
{
    const LineCase& c = GetParam();
    ImageSurface surface;
    surface.line(c.x1, c.y1, c.x2, c.y2);
    const QImage& image = surface.image();
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 120; ++y) {
            const bool onLine = c.pixels.contains(x, y);
            ASSERT_EQ(isDark(image.pixel(x, y)), onLine) << x << ", " << y;
            if (!onLine) {
                ASSERT_TRUE(isWhite(image.pixel(x, y))) << x << ", " << y; // aliased: no grey
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ImageSurface, LineCases,
    testing::Values(
        // y 76.25 units is 91.5 pixels; x 15 to 85 units is 18 to 102 pixels.
        LineCase { "horizontal_bottom_side", 15, 76.25f, 85, 76.25f,
            QRect(QPoint(18, 91), QPoint(102, 91)) },
        // x 70.2073 units is 84.25 pixels: the pixel that holds it is column 84.
        LineCase { "vertical_special_leg", 70.2073f, 15, 70.2073f, 85,
            QRect(QPoint(84, 18), QPoint(84, 102)) },
        LineCase { "mark_segment_right_to_left", 19, 72.25f, 15, 72.25f,
            QRect(QPoint(18, 86), QPoint(22, 86)) }),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ImageSurface, ItemInkStartsAtItsTopLeftCorner)
{
    // (46, 48) in figure units is (55.2, 57.6) in pixels.
    for (const char* text : { "χ", "8", "√3" }) {
        ImageSurface surface;
        surface.setCurrentX(46);
        surface.setCurrentY(48);
        surface.printText(text);
        const QRect ink = inkBounds(surface.image());
        SCOPED_TRACE(text);
        ASSERT_FALSE(ink.isNull());
        EXPECT_GE(ink.left(), 55);
        EXPECT_GE(ink.top(), 57);
        // Close to the corner, within one 12-pixel character cell.
        EXPECT_LE(ink.left(), 55 + 3);
        EXPECT_LE(ink.top(), 57 + 12);
        EXPECT_LE(ink.bottom(), 57 + 14);
    }
}

TEST(ImageSurface, NumberFormLeadsWithABlank)
{
    ImageSurface number;
    number.setCurrentX(46);
    number.setCurrentY(48);
    number.printNumber(5);
    ImageSurface text;
    text.setCurrentX(46);
    text.setCurrentY(48);
    text.printText("5");
    const QRect numberInk = inkBounds(number.image());
    const QRect textInk = inkBounds(text.image());
    const qreal blank = QFontMetricsF(drawing::japaneseGothic(figure::figureTextPixels))
                            .horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(blank, 1.0);
    EXPECT_NEAR(numberInk.left() - textInk.left(), blank, 1.0);
    EXPECT_EQ(numberInk.width(), textInk.width());
}

TEST(FigureFont, IsAJapaneseFaceWithEveryCharacterTheFigureDraws)
{
    const QFont font = drawing::japaneseGothic(figure::figureTextPixels);
    const QFontInfo info(font);
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
        << info.family().toStdString();
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (const QChar c : QStringLiteral("χ√0123456789三平方の定理"))
        EXPECT_TRUE(raw.supportsCharacter(c)) << "U+" << std::hex << int(c.unicode());
}

TEST(ImageSurface, EveryFigureStaysInsideTheSquare)
{
    // Ink touching the outermost pixels would mean a label or line cut off by the edge.
    for (const auto& p : testing_support::everyProblem()) {
        ImageSurface surface;
        figure::drawFigure(surface, p);
        const QRect ink = inkBounds(surface.image());
        ASSERT_TRUE(QRect(1, 1, 118, 118).contains(ink))
            << "kind " << p.problemKind << "/" << p.specialKind << " legs " << p.legA << ", "
            << p.legB << " ink " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
            << ink.bottom();
    }
}

TEST(ImageSurface, TheBarOfARootRunsOverTheWholeRadicandJoinedToTheSign)
{
    for (const char* text : { "√2", "5√13", "√65", "10√3" }) {
        SCOPED_TRACE(text);
        ImageSurface surface;
        surface.setCurrentX(20);
        surface.setCurrentY(40);
        surface.printText(text);
        const QImage& image = surface.image();
        const QRect ink = inkBounds(image);
        ASSERT_FALSE(ink.isNull());

        // The bar is the topmost row of ink: one dark run, with nothing of the digits in it.
        const int bar = ink.top();
        int runLeft = -1, runRight = -1;
        for (int x = ink.left(); x <= ink.right(); ++x) {
            if (!isDark(image.pixel(x, bar)))
                continue;
            if (runLeft < 0)
                runLeft = x;
            EXPECT_TRUE(runRight < 0 || runRight == x - 1) << "a gap in the bar at " << x;
            runRight = x;
        }
        ASSERT_GE(runLeft, 0);
        // The radicand: the ink right of the sign's rising stroke, below the bar and a clear row.
        int digitsLeft = image.width(), digitsRight = -1;
        for (int y = bar + 2; y <= ink.bottom(); ++y)
            for (int x = runLeft + 2; x <= ink.right(); ++x)
                if (isDark(image.pixel(x, y))) {
                    digitsLeft = std::min(digitsLeft, x);
                    digitsRight = std::max(digitsRight, x);
                }
        ASSERT_GE(digitsRight, 0);
        EXPECT_LE(runLeft, digitsLeft) << "the bar starts after the radicand";
        EXPECT_GE(runRight, digitsRight) << "the bar stops short of the radicand's end";
        // No digit runs into the bar: the row under it stays light over the radicand.
        for (int x = digitsLeft; x <= digitsRight; ++x)
            EXPECT_FALSE(isDark(image.pixel(x, bar + 1))) << "at " << x;
        // The bar meets the sign: ink right under its left end, where the stroke rises to it.
        bool joined = false;
        for (int dx = -1; dx <= 1; ++dx)
            joined = joined || !isWhite(image.pixel(runLeft + dx, bar + 1));
        EXPECT_TRUE(joined);
    }
}

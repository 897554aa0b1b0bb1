// Every figure the program can draw, with the ink of its lines and of each label kept apart:
// no label may touch a line, leave the square or touch another label, and each stays nearest
// its own side. Taken on the window's raster surface at 1x and 2x, and on the sheet's surface
// painted into an image.
#include "figure/figure.h"

#include "drawing/imagesurface.h"
#include "drawing/paintersurface.h"
#include "figure/geometry.h"
#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Something to draw one figure, or one part of it, on, and the picture that comes of it.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual figure::Surface& surface() = 0;
    virtual QImage picture() = 0;
};

// The window's surface at a device pixel ratio.
class RasterCanvas : public Canvas {
public:
    explicit RasterCanvas(qreal ratio)
        : m_surface(ratio)
    {
    }
    figure::Surface& surface() override { return m_surface; }
    QImage picture() override { return m_surface.image(); }

private:
    drawing::ImageSurface m_surface;
};

// The sheet's surface on a QPainter over an image of the given side.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(int side)
        : m_image(side, side, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_surface = std::make_unique<drawing::PainterSurface>(m_painter, QRectF(0, 0, side, side));
    }
    figure::Surface& surface() override { return *m_surface; }
    QImage picture() override
    {
        m_surface.reset();
        m_painter.end();
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<drawing::PainterSurface> m_surface;
};

using MakeCanvas = std::function<std::unique_ptr<Canvas>()>;

// Lines go to one canvas and each item to a canvas of its own; text is measured as the
// canvas's surface measures it.
class SplitSurface : public figure::Surface {
public:
    // Without measuring, the labels keep the places their layouts give them.
    SplitSurface(const MakeCanvas& make, bool measures)
        : m_make(make)
        , m_lines(make())
        , m_measures(measures)
    {
    }

    void cls() override
    {
        m_lines->surface().cls();
        items.clear();
    }
    void line(float x1, float y1, float x2, float y2) override
    {
        m_lines->surface().line(x1, y1, x2, y2);
    }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override { next().printText(utf8); }
    void printNumber(double wholeNumber) override { next().printNumber(wholeNumber); }
    figure::Box textInk(std::string_view utf8) const override
    {
        return m_measures ? m_lines->surface().textInk(utf8) : figure::Box {};
    }
    figure::Box numberInk(double n) const override
    {
        return m_measures ? m_lines->surface().numberInk(n) : figure::Box {};
    }

    QImage lines() { return m_lines->picture(); }
    std::vector<std::unique_ptr<Canvas>> items;
    std::vector<figure::Point> positions;

private:
    figure::Surface& next()
    {
        items.push_back(m_make());
        figure::Surface& surface = items.back()->surface();
        surface.cls();
        surface.setCurrentX(m_x);
        surface.setCurrentY(m_y);
        positions.push_back({ m_x, m_y });
        return surface;
    }
    MakeCanvas m_make;
    std::unique_ptr<Canvas> m_lines;
    bool m_measures;
    float m_x = 0, m_y = 0;
};

// A pixel darker than `level` is ink.
bool inked(QRgb pixel, int level) { return qGray(pixel) < level; }

std::vector<QPoint> inkOf(const QImage& image, int level)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image.pixel(x, y), level))
                ink.push_back({ x, y });
    return ink;
}

// Whether any inked pixel of `image` lies within `reach` pixels (either way) of `point`.
bool near(const QImage& image, QPoint point, int reach, int level)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (image.rect().contains(p) && inked(image.pixel(p), level))
                return true;
        }
    return false;
}

std::string describe(const problem::Problem& p)
{
    return "kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind) + " legs "
        + std::to_string(static_cast<int>(p.legA)) + ", " + std::to_string(static_cast<int>(p.legB))
        + " k " + std::to_string(p.unitLength);
}

struct Census {
    int touching = 0, clipped = 0, overlapping = 0, strayed = 0, moved = 0, labels = 0;
    float largestMove = 0;
    std::string largestMoveAt;
};

// How one surface is looked at: its canvas, how many pixels make a figure unit, how many
// pixels a moved label's ink must keep from line ink, and the grey below which a pixel is ink.
struct CensusSurface {
    const char* name;
    MakeCanvas make;
    double pixelsPerUnit;
    int movedReach;
    int inkLevel;
};

// Draws every figure and counts the figures in which label ink lies on line ink (or, for a
// label that moved, within the surface's reach of it), reaches the outermost pixels, touches
// another label's ink, or stands nearer another side than its own.
Census takeCensus(const CensusSurface& on, bool measures)
{
    Census census;
    for (const problem::Problem& p : testing_support::everyProblem()) {
        SplitSurface split(on.make, measures);
        figure::drawFigure(split, p);
        testing_support::RecordingSurface described;
        const figure::Vertices v = figure::drawTriangle(described, p);
        figure::drawSideLabels(described, p, v);
        EXPECT_EQ(split.items.size(), 3u);
        if (split.items.size() != 3)
            return census;
        const QImage lines = split.lines();
        const int last = lines.width() - 1;
        const auto sides = figure::triangleLines(*problem::decode(p), v);

        std::vector<QImage> pictures;
        for (const auto& item : split.items)
            pictures.push_back(item->picture());
        bool touches = false, clips = false, overlaps = false, strays = false;
        for (std::size_t i = 0; i < 3; ++i) {
            ++census.labels;
            const float move = std::hypot(split.positions[i].x - described.items[i].x,
                split.positions[i].y - described.items[i].y);
            const bool moved = move > 0.001f;
            census.moved += moved;
            if (move > census.largestMove) {
                census.largestMove = move;
                census.largestMoveAt = describe(p) + " label " + std::to_string(i);
            }

            const std::vector<QPoint> ink = inkOf(pictures[i], on.inkLevel);
            EXPECT_FALSE(ink.empty()) << describe(p);
            double cx = 0, cy = 0;
            for (const QPoint& point : ink) {
                touches = touches || near(lines, point, moved ? on.movedReach : 0, on.inkLevel);
                clips = clips || point.x() == 0 || point.y() == 0 || point.x() == last
                    || point.y() == last;
                for (std::size_t j = 0; j < 3; ++j)
                    overlaps = overlaps || (j != i && near(pictures[j], point, 0, on.inkLevel));
                cx += point.x() + 0.5;
                cy += point.y() + 0.5;
            }
            const auto n = static_cast<double>(std::max<std::size_t>(ink.size(), 1));
            const float x = static_cast<float>(cx / n / on.pixelsPerUnit),
                        y = static_cast<float>(cy / n / on.pixelsPerUnit);
            const figure::Box centre { x, y, x, y };
            const float own = figure::distance(centre, sides[i]);
            for (std::size_t j = 0; j < 3; ++j)
                strays = strays || (j != i && figure::distance(centre, sides[j]) < own);
        }
        census.touching += touches;
        census.clipped += clips;
        census.overlapping += overlaps;
        census.strayed += strays;
    }
    return census;
}

void PrintTo(const CensusSurface& on, std::ostream* out) { *out << on.name; }

class Censuses : public testing::TestWithParam<CensusSurface> { };

} // namespace

TEST_P(Censuses, NoLabelTouchesALineAnEdgeOrAnotherLabel)
{
    const CensusSurface& on = GetParam();
    const Census before = takeCensus(on, false);
    const Census after = takeCensus(on, true);
    std::printf("%s, where the layouts put them: %d figures with label ink on a line, %d clipped\n",
        on.name, before.touching, before.clipped);
    std::printf("%s, as drawn: %d of %d labels moved, the largest move %.2f units (%s)\n", on.name,
        after.moved, after.labels, after.largestMove, after.largestMoveAt.c_str());
    // The census sees collisions where there are some.
    EXPECT_GT(before.touching, 0);
    EXPECT_EQ(before.moved, 0);

    EXPECT_GT(after.moved, 0);
    EXPECT_EQ(after.touching, 0);
    EXPECT_EQ(after.clipped, 0);
    EXPECT_EQ(after.overlapping, 0);
    EXPECT_EQ(after.strayed, 0);
}

// The window's figure is 120 pixels, 1.2 to a unit: a moved label keeps a clear pixel from
// every line, whatever the rounding, and every pixel not white is ink. At 2x a pixel is half as
// wide, and the same clearance leaves two. The sheet's surface paints for paper, lines a window
// pixel wide and everything antialiased: drawn 240 pixels square, ink is what covers more than
// half a pixel (the faint rim of a stroke is no ink on paper), and a moved label keeps two
// pixels from the lines.
INSTANTIATE_TEST_SUITE_P(Surfaces, Censuses,
    testing::Values(CensusSurface { "window_1x", [] { return std::make_unique<RasterCanvas>(1.0); },
                        1.2, 1, 255 },
        CensusSurface {
            "window_2x", [] { return std::make_unique<RasterCanvas>(2.0); }, 2.4, 2, 255 },
        CensusSurface {
            "sheet_painter", [] { return std::make_unique<PainterCanvas>(240); }, 2.4, 2, 128 }),
    [](const testing::TestParamInfo<CensusSurface>& info) { return std::string(info.param.name); });

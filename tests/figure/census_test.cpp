// Every figure the program can draw, on the raster surface, with the ink of its lines and of
// each label kept apart: no label may touch a line, leave the square or touch another label,
// and each stays nearest its own side.
#include "figure/figure.h"

#include "figure/geometry.h"
#include "figure/imagesurface.h"
#include "problem/problem.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lines go to one raster surface and each item to a raster surface of its own; text is
// measured as the program's surface measures it.
class SplitSurface : public figure::Surface {
public:
    // Without measuring, the labels keep the places their layouts give them.
    explicit SplitSurface(bool measures)
        : m_measures(measures)
    {
    }

    void cls() override
    {
        lines.cls();
        items.clear();
    }
    void line(float x1, float y1, float x2, float y2) override { lines.line(x1, y1, x2, y2); }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override { next().printText(utf8); }
    void printNumber(double wholeNumber) override { next().printNumber(wholeNumber); }
    figure::Box textInk(std::string_view utf8) const override
    {
        return m_measures ? lines.textInk(utf8) : figure::Box {};
    }
    figure::Box numberInk(double n) const override
    {
        return m_measures ? lines.numberInk(n) : figure::Box {};
    }

    figure::ImageSurface lines;
    std::vector<std::unique_ptr<figure::ImageSurface>> items;
    std::vector<figure::Point> positions;

private:
    figure::ImageSurface& next()
    {
        items.push_back(std::make_unique<figure::ImageSurface>());
        items.back()->setCurrentX(m_x);
        items.back()->setCurrentY(m_y);
        positions.push_back({ m_x, m_y });
        return *items.back();
    }
    bool m_measures;
    float m_x = 0, m_y = 0;
};

bool inked(QRgb pixel) { return qGray(pixel) < 255; }

std::vector<QPoint> inkOf(const QImage& image)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image.pixel(x, y)))
                ink.push_back({ x, y });
    return ink;
}

// Whether any inked pixel of `image` lies within `reach` pixels (either way) of `point`.
bool near(const QImage& image, QPoint point, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (image.rect().contains(p) && inked(image.pixel(p)))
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

// Draws every figure and counts the figures in which label ink lies on line ink (or, for a
// label that moved, within a pixel of it), reaches the outermost pixels, touches another
// label's ink, or stands nearer another side than its own.
Census takeCensus(bool measures)
{
    Census census;
    for (const problem::Problem& p : testing_support::everyProblem()) {
        SplitSurface split(measures);
        figure::drawFigure(split, p);
        testing_support::RecordingSurface described;
        const figure::Vertices v = figure::drawTriangle(described, p);
        figure::drawSideLabels(described, p, v);
        EXPECT_EQ(split.items.size(), 3u);
        if (split.items.size() != 3)
            return census;
        const QImage lines = split.lines.image();
        const auto sides = figure::triangleLines(figure::layoutOf(p), v);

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

            const std::vector<QPoint> ink = inkOf(split.items[i]->image());
            EXPECT_FALSE(ink.empty()) << describe(p);
            double cx = 0, cy = 0;
            for (const QPoint& point : ink) {
                touches = touches || near(lines, point, moved ? 1 : 0);
                clips = clips || point.x() == 0 || point.y() == 0 || point.x() == 119
                    || point.y() == 119;
                for (std::size_t j = 0; j < 3; ++j)
                    overlaps = overlaps || (j != i && near(split.items[j]->image(), point, 0));
                cx += point.x() + 0.5;
                cy += point.y() + 0.5;
            }
            const auto n = static_cast<double>(std::max<std::size_t>(ink.size(), 1));
            const float x = static_cast<float>(cx / n / 1.2), y = static_cast<float>(cy / n / 1.2);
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

} // namespace

TEST(Census, NoLabelTouchesALineAnEdgeOrAnotherLabel)
{
    const Census before = takeCensus(false);
    const Census after = takeCensus(true);
    std::printf("where the layouts put them: %d figures with label ink on a line, %d clipped\n",
        before.touching, before.clipped);
    std::printf("as drawn: %d of %d labels moved, the largest move %.2f units (%s)\n", after.moved,
        after.labels, after.largestMove, after.largestMoveAt.c_str());
    // The census sees collisions where there are some.
    EXPECT_GT(before.touching, 0);
    EXPECT_EQ(before.moved, 0);

    EXPECT_EQ(after.touching, 0);
    EXPECT_EQ(after.clipped, 0);
    EXPECT_EQ(after.overlapping, 0);
    EXPECT_EQ(after.strayed, 0);
}

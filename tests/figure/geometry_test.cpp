#include "figure/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using figure::Box;
using figure::Point;
using figure::Segment;

namespace {

// Sides as the figures have them: upright, level, slanting, and one short stroke.
const std::vector<Segment> segments {
    { { 15, 15 }, { 15, 85 } },
    { { 15, 85 }, { 85, 85 } },
    { { 85, 85 }, { 15, 15 } },
    { { 20, 70 }, { 80, 30 } },
    { { 50, 50 }, { 54, 50 } },
};

// Label-sized boxes on, beside and away from those sides.
std::vector<Box> boxes()
{
    std::vector<Box> out;
    for (float x = 2; x < 90; x += 6.5f)
        for (float y = 2; y < 90; y += 7.25f)
            out.push_back({ x, y, x + 10.5f, y + 8 });
    return out;
}

Box moved(const Box& box, Point u, float d) { return figure::translated(box, u.x * d, u.y * d); }

} // namespace

TEST(Geometry, NearerThanGivesTheAnswerOfTheDistance)
{
    for (const Segment& s : segments) {
        for (const Box& b : boxes()) {
            for (float limit : { 0.75f, 1.8f, 4.0f }) {
                for (float shift = 0; shift < 1; shift += 0.0625f) {
                    const Box box = figure::translated(b, shift, shift / 3);
                    EXPECT_EQ(figure::nearerThan(box, s, limit), figure::distance(box, s) < limit)
                        << box.left << ", " << box.top << " limit " << limit;
                }
            }
        }
    }
}

TEST(Geometry, ABandSaysNearOnlyWhereTheBoxIsNear)
{
    constexpr float limit = 1.8f;
    int near = 0;
    for (const Segment& s : segments) {
        for (const Box& box : boxes()) {
            const figure::NearBand band(box, s, limit);
            for (int k = 0; k < 36; ++k) {
                const double angle = 2 * std::numbers::pi * k / 36;
                const Point u { static_cast<float>(std::cos(angle)),
                    static_cast<float>(std::sin(angle)) };
                const figure::Span span = band.along(u);
                for (int step = 0; step <= 300; ++step) {
                    const float d = static_cast<float>(step) * 0.1f;
                    if (!span.contains(d))
                        continue;
                    ++near;
                    ASSERT_TRUE(figure::nearerThan(moved(box, u, d), s, limit))
                        << "box " << box.left << ", " << box.top << " direction " << k
                        << " distance " << d;
                }
            }
        }
    }
    // The band does cover moves, so the check above has run on many.
    EXPECT_GT(near, 10000);
}

TEST(Geometry, ABandCoversABoxOnItsSideUntilItHasAlmostLeft)
{
    // A box across the level side at y = 85, moved straight down: it is near the side until
    // its top is 1.8 below it, 1.8 + 4 units on; the band gives up only just before that.
    const Segment level { { 15, 85 }, { 85, 85 } };
    const Box box { 40, 81, 50, 89 };
    const figure::Span span = figure::NearBand(box, level, 1.8f).along({ 0, 1 });
    EXPECT_TRUE(span.contains(0));
    EXPECT_NEAR(span.to, 5.8, 0.01);
    EXPECT_TRUE(figure::nearerThan(moved(box, { 0, 1 }, 5.79f), level, 1.8f));
    EXPECT_FALSE(figure::nearerThan(moved(box, { 0, 1 }, 5.81f), level, 1.8f));
    // Moved along the side it stays near until its left edge reaches the end of the side.
    const figure::Span along = figure::NearBand(box, level, 1.8f).along({ 1, 0 });
    EXPECT_NEAR(along.to, 85 - 40, 0.01);
}

#include "sheet/sheet.h"

#include "figure/figure.h"
#include "figure/imagesurface.h"
#include "sheet/paintersurface.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

struct PageCase {
    int count;
    bool answers;
    int pages;
};

class PageCases : public testing::TestWithParam<PageCase> { };

} // namespace

TEST_P(PageCases, TwelveProblemsToAPageAndOneForTheAnswers)
{
    const PageCase& c = GetParam();
    sheet::Options options;
    options.count = c.count;
    options.answers = c.answers;
    options.seed = 5;
    const sheet::Sheet sheet(options);
    EXPECT_EQ(sheet.pageCount(), c.pages);
    EXPECT_EQ(static_cast<int>(sheet.problems().size()), c.count);
}

INSTANTIATE_TEST_SUITE_P(Sheet, PageCases,
    testing::Values(PageCase { 1, true, 2 }, PageCase { 12, true, 2 }, PageCase { 13, true, 3 },
        PageCase { 24, false, 2 }, PageCase { 25, false, 3 }, PageCase { 30, true, 4 }));

TEST(SheetProblems, NoFigureTwiceAndTheSameSeedGivesTheSameSheet)
{
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        const auto problems = sheet::sheetProblems(sheet::mostProblems, seed);
        std::set<std::tuple<int, int, int, int, int>> figures;
        for (const auto& p : problems) {
            // What the figure shows: its layout and unknown side, and its lengths.
            const auto figure = p.isSpecial()
                ? std::tuple { 0, p.specialKind, p.unitLength, 0, 0 }
                : std::tuple { 1, p.problemKind, static_cast<int>(p.legA), static_cast<int>(p.legB),
                      0 };
            EXPECT_TRUE(figures.insert(figure).second)
                << "seed " << seed << ": a figure comes twice";
        }
        const auto again = sheet::sheetProblems(sheet::mostProblems, seed);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(again[i].problemKind, problems[i].problemKind);
            EXPECT_EQ(again[i].legA, problems[i].legA);
            EXPECT_EQ(again[i].specialKind, problems[i].specialKind);
        }
    }
    EXPECT_NE(sheet::sheetProblems(12, 1)[0].legA * 100 + sheet::sheetProblems(12, 1)[1].legA,
        sheet::sheetProblems(12, 2)[0].legA * 100 + sheet::sheetProblems(12, 2)[1].legA);
}

TEST(SheetProblems, FollowTheGeneratorsRules)
{
    // One in five is a 30-60-90 triangle, as in the window; every problem is one the generator
    // can make.
    int special = 0, all = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        for (const auto& p : sheet::sheetProblems(sheet::mostProblems, seed)) {
            ++all;
            special += p.isSpecial();
            ASSERT_GE(p.problemKind, 1);
            ASSERT_LE(p.problemKind, 15);
            if (!p.isSpecial()) {
                ASSERT_TRUE(problem::isAdmitted(
                    problem::reduceRoot(static_cast<int>(p.legA * p.legA + p.legB * p.legB))));
            }
        }
    }
    EXPECT_NEAR(static_cast<double>(special) / all, 0.2, 0.03);
}

TEST(PainterSurface, MeasuresTextAsTheWindowsFigureDoes)
{
    // The sheet's figure is the window's, drawn larger: its labels are measured to within a
    // fraction of a unit of the window's, so that they clear the lines in the same places.
    QImage page(480, 480, QImage::Format_RGB32);
    QPainter painter(&page);
    sheet::PainterSurface onPaper(painter, QRectF(0, 0, 480, 480));
    figure::ImageSurface onScreen;
    for (const char* text : { "χ", "√3", "5√13", "10√3", "√65" }) {
        SCOPED_TRACE(text);
        const figure::Box paper = onPaper.textInk(text);
        const figure::Box screen = onScreen.textInk(text);
        EXPECT_NEAR(paper.left, screen.left, 0.6f);
        EXPECT_NEAR(paper.right, screen.right, 0.6f);
        EXPECT_NEAR(paper.top, screen.top, 0.6f);
        EXPECT_NEAR(paper.bottom, screen.bottom, 0.6f);
    }
    for (const double number : { 5.0, 12.0, 25.0 }) {
        const figure::Box paper = onPaper.numberInk(number);
        const figure::Box screen = onScreen.numberInk(number);
        EXPECT_NEAR(paper.left, screen.left, 0.6f);
        EXPECT_NEAR(paper.right, screen.right, 0.6f);
    }
}

TEST(PainterSurface, DrawsTheFigureInItsSquareToScale)
{
    // Legs 3 and 4, right angle at the bottom-left: on a 400-pixel square at (100, 150), a unit
    // is 4 pixels; the left side runs at x = 15 units from y = 23.75 to 76.25 units.
    QImage page(600, 600, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
        QPainter painter(&page);
        sheet::PainterSurface surface(painter, QRectF(100, 150, 400, 400));
        figure::drawFigure(surface, testing_support::scriptedProblem(3, 4, 3));
    }
    const auto at
        = [&](double x, double y) { return qGray(page.pixel(int(100 + 4 * x), int(150 + 4 * y))); };
    QRect painted;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::gray))
                painted |= QRect(x, y, 1, 1);
    EXPECT_EQ(painted, QRect(100, 150, 400, 400));
    for (const double y : { 25.0, 50.0, 75.0 })
        EXPECT_LT(at(15, y), 100) << "left side at y " << y;
    for (const double x : { 20.0, 50.0, 80.0 })
        EXPECT_LT(at(x, 76.25), 100) << "bottom side at x " << x;
    EXPECT_EQ(at(30, 60), 255); // inside the triangle
    EXPECT_EQ(at(60, 40), 255); // outside it, above the hypotenuse and clear of the label
    // The label " 3 " stands left of the left side, at (5, 48): some ink between.
    int labelInk = 0;
    for (double x = 5; x < 14; x += 0.25)
        for (double y = 48; y < 58; y += 0.25)
            labelInk += at(x, y) < 128;
    EXPECT_GT(labelInk, 10);
}

#include "sheet/sheet.h"

#include "drawing/imagesurface.h"
#include "drawing/paintersurface.h"
#include "figure/figure.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PageCase {
    int count, perPage;
    bool answers;
    sheet::KeyForm key;
    int versions, pages;
};

// "13 problems, 12 to a page, key as a list, 45 versions".
std::string pageCaseName(const PageCase& c)
{
    std::string name = std::to_string(c.count) + (c.count == 1 ? " problem, " : " problems, ")
        + std::to_string(c.perPage) + " to a page, ";
    if (!c.answers)
        name += "no key";
    else
        name += c.key == sheet::KeyForm::Sheet ? "key as the sheet"
            : c.key == sheet::KeyForm::List    ? "key as a list"
            : c.key == sheet::KeyForm::Table   ? "key as a table"
                                               : "key with the working";
    if (c.versions > 1)
        name += ", " + std::to_string(c.versions) + " versions";
    return name;
}

void PrintTo(const PageCase& c, std::ostream* out) { *out << pageCaseName(c); }

class PageCases : public testing::TestWithParam<PageCase> { };

// What a figure shows, as drawn: two problems that draw the same lines and labels are the same
// figure to a pupil.
std::string drawnFigure(const problem::Problem& p)
{
    testing_support::RecordingSurface surface;
    figure::drawFigure(surface, p);
    std::ostringstream out;
    for (const auto& l : surface.lines)
        out << l.x1 << ',' << l.y1 << ',' << l.x2 << ',' << l.y2 << ';';
    for (const auto& item : surface.items)
        out << item.x << ',' << item.y << ',' << item.text << ';';
    return out.str();
}

} // namespace

TEST_P(PageCases, ProblemPagesForEachPageOfProblemsThenTheKeyForEachVersion)
{
    const PageCase& c = GetParam();
    sheet::Choices choices;
    choices.count = c.count;
    choices.perPage = c.perPage;
    choices.answers = c.answers;
    choices.key = c.key;
    choices.versions = c.versions;
    choices.seed = 5;
    const sheet::Sheet sheet(choices);
    EXPECT_EQ(sheet.pageCount(), c.pages);
    EXPECT_EQ(static_cast<int>(sheet.problems().size()), c.count);
}

INSTANTIATE_TEST_SUITE_P(Sheet, PageCases,
    testing::Values(PageCase { 1, 12, true, sheet::KeyForm::Sheet, 1, 2 },
        PageCase { 12, 12, true, sheet::KeyForm::List, 1, 2 },
        PageCase { 13, 12, true, sheet::KeyForm::Sheet, 1, 4 },
        PageCase { 13, 12, true, sheet::KeyForm::List, 1, 3 },
        PageCase { 24, 12, false, sheet::KeyForm::Sheet, 1, 2 },
        PageCase { 25, 12, false, sheet::KeyForm::Sheet, 1, 3 },
        PageCase { 30, 12, true, sheet::KeyForm::Sheet, 1, 6 },
        PageCase { 30, 9, true, sheet::KeyForm::List, 1, 5 },
        PageCase { 30, 6, true, sheet::KeyForm::Sheet, 1, 10 },
        PageCase { 12, 12, true, sheet::KeyForm::Sheet, 45, 90 },
        PageCase { 12, 12, true, sheet::KeyForm::Table, 35, 36 },
        // Eleven versions of thirty to a page of the table, each whole: four pages for 35.
        PageCase { 30, 12, true, sheet::KeyForm::Table, 35, 109 },
        PageCase { 13, 12, true, sheet::KeyForm::Working, 2, 10 }),
    [](const testing::TestParamInfo<PageCase>& info) {
        std::string name;
        for (const char c : pageCaseName(info.param))
            if (c != ',')
                name += c == ' ' ? '_' : c;
        return name;
    });

// A triangle as a pupil reads it: its three lengths as written, in any order.
std::string triangleOf(const problem::Problem& p)
{
    std::vector<std::string> sides { problem::sideText(p, problem::Side::LegA),
        problem::sideText(p, problem::Side::LegB),
        problem::sideText(p, problem::Side::Hypotenuse) };
    std::sort(sides.begin(), sides.end());
    return sides[0] + "," + sides[1] + "," + sides[2];
}

TEST(SheetProblems, TheGeneratorsOwnSeriesLeavingOutOnlyOtherKindsAndWhatTheSheetHas)
{
    // Whatever the kinds, a sheet takes the generator's problems in the order it makes them and
    // leaves out only a problem of another kind, or one whose triangle is on the sheet already:
    // so the generator's proportions hold within the kinds chosen, and the same seed gives the
    // same sheet.
    const sheet::Kinds kindSets[] = { {}, { true, false, false }, { false, true, true } };
    for (const sheet::Kinds& kinds : kindSets) {
        for (std::uint64_t seed = 0; seed < 100; ++seed) {
            const auto sheetProblems = sheet::sheetProblems(sheet::mostProblems, seed, kinds);
            problem::ClockSeededRandom random(seed);
            std::set<std::string> triangles;
            for (const problem::Problem& p : sheetProblems) {
                problem::Problem next = problem::generateProblem(random);
                while (drawnFigure(next) != drawnFigure(p)) {
                    ASSERT_TRUE(!kinds.admits(next) || triangles.count(triangleOf(next)))
                        << "seed " << seed << " left out " << problem::answerText(next);
                    next = problem::generateProblem(random);
                }
                ASSERT_TRUE(triangles.insert(triangleOf(p)).second) << "seed " << seed;
            }
        }
    }
    EXPECT_NE(
        drawnFigure(sheet::sheetProblems(12, 1)[0]) + drawnFigure(sheet::sheetProblems(12, 1)[1]),
        drawnFigure(sheet::sheetProblems(12, 2)[0]) + drawnFigure(sheet::sheetProblems(12, 2)[1]));
}

TEST(PainterSurface, MeasuresTextAsTheWindowsFigureDoes)
{
    // The sheet's figure is the window's, drawn larger: its labels are measured to within a
    // fraction of a unit of the window's, so that they clear the lines in the same places.
    QImage page(480, 480, QImage::Format_RGB32);
    QPainter painter(&page);
    drawing::PainterSurface onPaper(painter, QRectF(0, 0, 480, 480));
    drawing::ImageSurface onScreen;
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
        drawing::PainterSurface surface(painter, QRectF(100, 150, 400, 400));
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

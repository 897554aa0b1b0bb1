// Every figure the program can draw, drawn as the sheet draws it at each size a figure has on
// paper (a 30-60-90 triangle's angles marked): no label's ink may come within labelWhite of a
// line's ink. The labels are painted at
// print resolution, the lines are taken where they are drawn, with the width of their stroke.
#include "sheet/sheet.h"

#include "figure/figure.h"
#include "support/kindcensus.h"
#include "support/scriptedrandom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Pixels of the labels' picture to a tenth of a millimetre of paper: 20 to the millimetre.
constexpr double pixelsPerTenth = 2;
// A pixel at least this dark is ink: it is more than half covered.
constexpr int inkLevel = 128;

struct Segment {
    double x1, y1, x2, y2;
};

// Lines are kept as drawn, in figure units; labels go onto the sheet's own surface over a
// picture, which also measures them and says how clear of the lines they must keep.
class SplitSurface : public figure::Surface {
public:
    explicit SplitSurface(sheet::FigureSurface& labels)
        : m_labels(labels)
    {
    }
    void cls() override { m_labels.cls(); }
    void line(float x1, float y1, float x2, float y2) override
    {
        lines.push_back({ x1, y1, x2, y2 });
    }
    void setCurrentX(float x) override { m_labels.setCurrentX(x); }
    void setCurrentY(float y) override { m_labels.setCurrentY(y); }
    float currentX() const override { return m_labels.currentX(); }
    float currentY() const override { return m_labels.currentY(); }
    void printText(std::string_view utf8) override
    {
        note(m_labels.textInk(utf8));
        m_labels.printText(utf8);
    }
    void printNumber(double n) override
    {
        note(m_labels.numberInk(n));
        m_labels.printNumber(n);
    }
    figure::Box textInk(std::string_view utf8) const override { return m_labels.textInk(utf8); }
    figure::Box numberInk(double n) const override { return m_labels.numberInk(n); }
    float lineClearance() const override { return m_labels.lineClearance(); }

    std::vector<Segment> lines;
    std::vector<figure::Box> labelBoxes; // where each label's ink is said to fall

private:
    void note(const figure::Box& ink)
    {
        labelBoxes.push_back({ ink.left + currentX(), ink.top + currentY(),
            ink.right + currentX(), ink.bottom + currentY() });
    }
    sheet::FigureSurface& m_labels;
};

double distanceToSegment(double x, double y, const Segment& s)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

struct Size {
    const char* what;
    int perPage;
    sheet::KeyForm key;
    bool keyPage; // the figure of a key page rather than of a problem page
};

void PrintTo(const Size& s, std::ostream* out) { *out << s.what; }

// The side of the figures on such a page, as the layout sets them.
double figureSide(const Size& size)
{
    sheet::Choices choices;
    choices.count = 1;
    choices.perPage = size.perPage;
    choices.key = size.key;
    const sheet::Layout layout(choices, sheet::pageMeasure());
    const sheet::Page& page = size.keyPage ? layout.pages().back() : layout.pages().front();
    return page.figures.at(0).side;
}

class SheetCensus : public testing::TestWithParam<Size> { };

} // namespace

TEST_P(SheetCensus, NoLabelInkWithinTheWhiteOfAnyLine)
{
    const double side = figureSide(GetParam());
    const double unit = side / figure::surfaceUnits; // tenths of a millimetre to a figure unit
    const double halfStroke = drawing::PainterSurface::lineWidthInUnits() / 2 * unit;
    const int pixels = static_cast<int>(std::ceil(side * pixelsPerTenth));
    // A pixel's ink may reach to its corner.
    const double pixelReach = std::sqrt(0.5) / pixelsPerTenth;
    // Label ink is looked for this far round where the label says its ink falls.
    constexpr double searchMargin = 3; // figure units
    QImage picture(pixels, pixels, QImage::Format_Grayscale8);

    int figures = 0, near = 0, inkless = 0;
    double nearest = std::numeric_limits<double>::infinity();
    std::string nearestAt;
    for (const problem::Problem& p : testing_support::everyProblem()) {
        ++figures;
        picture.fill(Qt::white);
        std::vector<Segment> lines;
        std::vector<figure::Box> boxes;
        {
            QPainter painter(&picture);
            painter.scale(pixelsPerTenth, pixelsPerTenth);
            sheet::Figure placed;
            placed.problem = p;
            placed.side = side;
            sheet::FigureSurface surface(painter, placed);
            SplitSurface split(surface);
            figure::drawLessonFigure(split, p);
            lines = split.lines;
            boxes = split.labelBoxes;
        }
        // The side labels, and a 30-60-90 triangle's 「30°」 and 「60°」 with their arcs.
        ASSERT_EQ(boxes.size(), p.isSpecial() ? 5u : 3u);
        // Each label's ink, and the white between it and the nearest line's ink, in tenths of
        // a millimetre.
        double white = std::numeric_limits<double>::infinity();
        for (const figure::Box& box : boxes) {
            const auto toPixel = [&](double units) {
                return std::clamp(static_cast<int>(units * unit * pixelsPerTenth), 0, pixels - 1);
            };
            int ink = 0;
            for (int y = toPixel(box.top - searchMargin); y <= toPixel(box.bottom + searchMargin); ++y) {
                const uchar* row = picture.constScanLine(y);
                for (int x = toPixel(box.left - searchMargin); x <= toPixel(box.right + searchMargin); ++x) {
                    if (row[x] >= inkLevel)
                        continue;
                    ++ink;
                    const double px = (x + 0.5) / pixelsPerTenth, py = (y + 0.5) / pixelsPerTenth;
                    for (const Segment& l : lines) {
                        const Segment onPaper { l.x1 * unit, l.y1 * unit, l.x2 * unit, l.y2 * unit };
                        white = std::min(white,
                            distanceToSegment(px, py, onPaper) - halfStroke - pixelReach);
                    }
                }
            }
            inkless += ink == 0;
        }
        if (white < sheet::labelWhite)
            ++near;
        if (white < nearest) {
            nearest = white;
            nearestAt = "kind " + std::to_string(p.problemKind) + "/" + std::to_string(p.specialKind)
                + " legs " + std::to_string(p.legA) + ", " + std::to_string(p.legB);
        }
    }
    std::printf("%s: %d figures %.0f mm square, %d with label ink within %.2f mm of a line; the "
                "nearest %.3f mm (%s)\n",
        GetParam().what, figures, side / 10, near, sheet::labelWhite / 10, nearest / 10,
        nearestAt.c_str());
    EXPECT_EQ(figures, 2574);
    EXPECT_EQ(inkless, 0) << "every label is drawn where it says";
    EXPECT_EQ(near, 0);
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetCensus,
    testing::Values(Size { "twelve_to_a_page", 12, sheet::KeyForm::Sheet, false },
        Size { "nine_to_a_page", 9, sheet::KeyForm::Sheet, false },
        Size { "six_to_a_page", 6, sheet::KeyForm::Sheet, false },
        Size { "key_with_the_working", 12, sheet::KeyForm::Working, true }),
    [](const testing::TestParamInfo<Size>& info) { return std::string(info.param.what); });

namespace {

struct KindSize {
    const char* what;
    int perPage;
    sheet::KeyForm key;
    bool keyPage;
};

// The side of a kind's figure, under its heading, on such a page.
double kindFigureSide(const problem::Kind& kind, const KindSize& size)
{
    sheet::Choices choices;
    choices.count = 1;
    choices.perPage = size.perPage;
    choices.key = size.key;
    choices.kinds = sheet::Kinds::ofBits(0);
    choices.kinds.set(kind, true);
    const sheet::Layout layout(choices, sheet::pageMeasure());
    const sheet::Page& page = size.keyPage ? layout.pages().back() : layout.pages().front();
    return page.figures.at(0).side;
}

class KindSheetCensus : public testing::TestWithParam<problem::Kind> { };

} // namespace

namespace problem {
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
} // namespace problem

// Every figure of each kind (a sample of a kind with more, with the extremes of each question),
// as the sheet draws it under its heading at every size a figure has on paper: no letter or label
// within the sheet's white of a line, on a circle, a point or another, none past the square.
TEST_P(KindSheetCensus, KeepsEveryLabelClearAtEverySizeOnPaper)
{
    const KindSize sizes[] = {
        { "12 to a page", 12, sheet::KeyForm::Sheet, false },
        { "9 to a page", 9, sheet::KeyForm::Sheet, false },
        { "6 to a page", 6, sheet::KeyForm::Sheet, false },
        { "the working key", 12, sheet::KeyForm::Working, true },
    };
    const std::vector<problem::KindProblem> census = testing_support::censusOf(GetParam());
    QImage paper(8, 8, QImage::Format_Grayscale8);
    QPainter painter(&paper);
    for (const KindSize& size : sizes) {
        sheet::Figure placed;
        placed.side = kindFigureSide(GetParam(), size);
        const sheet::FigureSurface surface(painter, placed);
        // The placing keeps lineClearance(); a hair less is allowed for the rounding of floats.
        const float meets = surface.lineClearance() * 0.999f;
        int faulty = 0;
        for (const problem::KindProblem& p : census) {
            const std::string faults
                = testing_support::listFaults(figure::kindFigure(p, surface), surface, meets, 0);
            if (!faults.empty() && ++faulty <= 5)
                ADD_FAILURE() << size.what << ", " << p.spoken << ": " << faults;
        }
        std::printf("%s, %s: %zu figures %.0f mm square, %d with a label too near\n",
            std::string(GetParam().name).c_str(), size.what, census.size(), placed.side / 10,
            faulty);
        EXPECT_EQ(faulty, 0) << size.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Listed, KindSheetCensus,
    testing::ValuesIn(testing_support::listedFigureKinds()),
    [](const testing::TestParamInfo<problem::Kind>& info) {
        std::string name(info.param.name);
        std::erase(name, '-');
        return name;
    });

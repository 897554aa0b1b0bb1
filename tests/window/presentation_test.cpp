// The problem shown big for a class: where it goes on the screen, what it shows before and after
// the answer is revealed, and the keys, driven as a teacher would.
#include "window/presentationview.h"

#include "drawing/fonts.h"
#include "drawing/imagesurface.h"
#include "drawing/paintersurface.h"
#include "drawing/radicaltext.h"
#include "figure/bigview.h"
#include "figure/figure.h"
#include "figure/geometry.h"
#include "problem/working.h"
#include "support/copycountingform.h"
#include "support/pictures.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"
#include "window/bigview_cases.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using testing_support::concat;
using testing_support::CopyCountingForm;
using testing_support::difference;
using testing_support::plainlyDifferent;
using testing_support::problemDraws;
using testing_support::rgb;
using testing_support::sameToTheEye;
using testing_support::scriptedProblem;
using testing_support::ScriptedRandom;
using window::PresentationView;

namespace {

// The layouts are asked for this size and the views resized to it; the two must agree, or layout
// coordinates would not match the pixels read.
const QSize fullHd(1920, 1080);

// The smallest rectangle holding every pixel that is not white.
QRect ink(const QImage& image)
{
    // Starts as a null rectangle, which adds nothing to a union, so an all-white image gives an
    // empty result that callers test with isEmpty().
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                found |= QRect(x, y, 1, 1);
    return found;
}

// Dark means below the middle of the grey scale, so the pale edge pixels of smoothed glyphs do not
// count, though they do count for ink().
bool hasDarkPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

QImage shown(PresentationView& view)
{
    // The view keeps this size afterwards. grab() paints it into a picture, so it need not be open
    // on a screen.
    view.resize(fullHd);
    return rgb(view.grab().toImage());
}

QRect answerLineOf(const problem::Problem& p, const QSize& screen)
{
    // This is the line's place with no working shown; with working the line may move, and
    // presentationLayout has to be asked instead. Rounding outwards keeps pixels that are only
    // partly covered.
    const figure::Box line = window::bigLayout(p, screen).view.answerLine;
    return QRectF(QPointF(line.left, line.top), QPointF(line.right, line.bottom)).toAlignedRect();
}

// The answer's line, less the corners where the count stands.
QImage answerBand(const QImage& screen, const problem::Problem& p)
{
    // A view made only to ask where the count ends at this size.
    PresentationView corners;
    corners.resize(screen.size());
    // Rounded up so that no column of the count is left in. The same width comes off both ends,
    // which keeps the band's middle where the line's middle is; the centring check relies on that.
    const int count = static_cast<int>(std::ceil(corners.countBox().right()));
    return screen.copy(answerLineOf(p, screen.size()).adjusted(count, 0, -count, 0));
}

std::string answerLabel(const window::Form1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString();
}

QImage windowFigure(const problem::Problem& p, qreal ratio)
{
    // Drawn at the window's ratio when it is to be compared with the form's own picture, since
    // equality covers the pixel size too.
    drawing::ImageSurface surface(ratio);
    figure::drawFigure(surface, p);
    return surface.image();
}

} // namespace

TEST(PresentationLayout, FillsMostOfTheScreenAndKeepsTheAnswerOnIt)
{
    // Wide, nearly square and upright screens, so that both the height and the width get to be the
    // shorter side.
    for (const QSize screen : { QSize(1920, 1080), QSize(1280, 1024), QSize(1366, 768),
             QSize(1024, 768), QSize(3840, 2160), QSize(1080, 1920) }) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const window::PresentationLayout layout = window::presentationLayout(screen);
        const QRectF whole(QPointF(0, 0), screen);
        // The figure's place is a square. The floor checked next is 0.6 of the shorter side: 648
        // pixels on 1920 x 1080 and on 1080 x 1920 alike.
        EXPECT_EQ(layout.figure.width(), layout.figure.height());
        // Most of the height, or on an upright screen most of the width.
        EXPECT_GE(layout.figure.height(), 0.6 * std::min(screen.height(), screen.width()));
        EXPECT_NEAR(layout.figure.center().x(), screen.width() / 2.0, 1.0);
        EXPECT_TRUE(whole.contains(layout.figure));
        EXPECT_TRUE(whole.contains(layout.answerLine));
        // From top to bottom the order is figure, answer's line, and the baseline strictly inside
        // that line.
        EXPECT_GE(layout.answerLine.top(), layout.figure.bottom());
        EXPECT_GT(layout.answerBaseline, layout.answerLine.top());
        EXPECT_LT(layout.answerBaseline, layout.answerLine.bottom());
        // The answer in the big view's type, working or not.
        EXPECT_EQ(layout.answerPixels, window::bigTypePixels(screen.height()));
    }
}

TEST(PresentationView, DrawsTheFigureToFillTheFreeAreaNotTheWindowsPictureBlownUp)
{
    // The extreme shapes are used so that the free area's width binds for one figure and its
    // height for another.
    const testing_support::ExtremeFigures& extremes = testing_support::extremeFigures();
    for (const problem::Problem& p : { extremes.widest, extremes.tallest, extremes.squarest }) {
        SCOPED_TRACE(problem::spokenProblem(p));
        PresentationView view;
        view.showProblem(p);
        const QImage screen = shown(view);
        const window::BigLayout layout = window::bigLayout(p, fullHd);
        // The free area is the part of the screen the figure may use; its edges are fractions of
        // pixels, hence the allowance of one pixel below.
        const figure::Box& free = layout.view.freeArea;
        // Everything above the answer's line is the figure: inside the free area, and filling
        // it the way that binds.
        const QRect figureInk
            = ink(screen.copy(0, 0, fullHd.width(), answerLineOf(p, fullHd).top()));
        // Pixel (x, y) covers x to x + 1: each edge pixel of ink lies at least partly inside.
        EXPECT_GE(figureInk.left() + 1, free.left);
        EXPECT_GE(figureInk.top() + 1, free.top);
        // QRect::right() is the last column itself, not the one after it, so it is compared
        // without the extra pixel that the left edge gets.
        EXPECT_LE(figureInk.right(), free.right);
        EXPECT_LE(figureInk.bottom(), free.bottom);
        // Only one direction can bind, so the larger of the two shares is taken: a figure as wide
        // as the area but half as high counts as 1, not 0.5.
        EXPECT_GE(std::max(figureInk.width() / (free.right - free.left),
                      figureInk.height() / (free.bottom - free.top)),
            0.85);
        // The window's picture is stretched to the very size of the ink, so a difference cannot
        // come from size alone; it shows that the view draws the figure anew.
        const QImage blownUp
            = rgb(windowFigure(p, 1.0))
                  .scaled(figureInk.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_GE(difference(screen.copy(figureInk), blownUp), plainlyDifferent);
    }
}

TEST(PresentationLayout, FitsEveryFigureInTheRealFaceToEveryClassroomScreen)
{
    // Built once, outside the loop over the screens, because each screen goes through the whole
    // list.
    const std::vector<problem::Problem> all = testing_support::everyProblem();
    for (const QSize screen :
        { QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160) }) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        // Starts at 1, a full fit, and is lowered by each figure that fills less; it is reported
        // and not checked, the check being made for each figure below.
        double leastFill = 1;
        for (const problem::Problem& p : all) {
            const window::BigLayout layout = window::bigLayout(p, screen);
            const figure::Box& free = layout.view.freeArea;
            const figure::Box& box = layout.view.figure.drawn;
            // Checked first, since an empty fit has no box worth comparing.
            ASSERT_FALSE(layout.view.figure.isEmpty());
            ASSERT_TRUE(box.left >= free.left && box.top >= free.top && box.right <= free.right
                && box.bottom <= free.bottom && box.bottom < layout.view.answerLine.top)
                << problem::spokenProblem(p);
            // The share in the direction that binds, as the drawn box reaches it; labels are part
            // of that box, as the checks below require.
            const double fill = std::max((box.right - box.left) / (free.right - free.left),
                (box.bottom - box.top) / (free.bottom - free.top));
            leastFill = std::min(leastFill, fill);
            ASSERT_GE(fill, 0.85) << problem::spokenProblem(p);
            // The lines where the view draws them, and each label clear of them by more than
            // half their width and a pixel, inside the figure's box, apart from the others.
            testing_support::RecordingSurface lines;
            // The recording surface keeps the lines in the figure's own units and paints nothing,
            // so they can be measured rather than looked for in pixels.
            figure::drawTriangle(lines, p);
            const figure::FigureFit& fit = layout.view.figure;
            // The view's own mapping from figure units to pixels: with an origin of 100 and 2
            // pixels to the unit, u = 30 lands on 160.
            const auto px = [&](float u, double origin) {
                return static_cast<float>(origin + u * fit.unitPixels);
            };
            // The side labels, then on a 30-60-90 triangle its angles' 「30°」 and 「60°」.
            ASSERT_EQ(layout.labels.size(), p.isSpecial() ? 5u : 3u);
            // The loop takes in the angles' marks as well as the side labels, so a 30-60-90
            // triangle has five boxes to keep apart.
            for (std::size_t i = 0; i < layout.labels.size(); ++i) {
                const QRectF& r = layout.labels[i].ink;
                const figure::Box label { static_cast<float>(r.left()), static_cast<float>(r.top()),
                    static_cast<float>(r.right()), static_cast<float>(r.bottom()) };
                ASSERT_TRUE(label.left >= box.left && label.top >= box.top
                    && label.right <= box.right && label.bottom <= box.bottom)
                    << problem::spokenProblem(p);
                // Each label is held against the recorded lines one by one, whichever part of the
                // figure they belong to.
                for (const auto& l : lines.lines) {
                    const figure::Segment s { { px(l.x1, fit.originX), px(l.y1, fit.originY) },
                        { px(l.x2, fit.originX), px(l.y2, fit.originY) } };
                    ASSERT_GT(figure::distance(label, s), layout.view.linePixels / 2 + 1)
                        << problem::spokenProblem(p) << " label " << i;
                }
                // Only the labels before this one are looked at, so each pair is tested once and
                // none against itself.
                for (std::size_t j = 0; j < i; ++j) {
                    const QRectF& o = layout.labels[j].ink;
                    ASSERT_FALSE(r.intersects(o)) << problem::spokenProblem(p);
                }
            }
        }
        // Written to the test report under a name that carries the screen's width, so the screens
        // do not overwrite each other.
        RecordProperty("leastFill" + std::to_string(screen.width()), std::to_string(leastFill));
    }
}

TEST(PresentationView, HidesEveryAnswerBehindTheSameLineUntilRevealed)
{
    // The answers here use the full-width 「＝」 of the big view, unlike problem::answerText, which
    // writes 「χ=5」.
    struct Case {
        problem::Problem p;
        const char* answer;
    };
    // A whole number, a root with a factor and a longer root: three answers of different width
    // behind one hidden line.
    const Case cases[] = {
        { scriptedProblem(3, 4, 3), "χ＝5" },
        { scriptedProblem(3, 4, 15, 4, 7), "χ＝4√3" },
        { scriptedProblem(25, 25, 3), "χ＝25√2" },
    };
    // Kept over all cases, because the last loop compares the lines of different problems with
    // each other.
    std::vector<QImage> hidden, revealed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PresentationView view;
        view.showProblem(c.p);
        EXPECT_FALSE(view.answerShown());
        EXPECT_EQ(view.answerLine().toStdString(), "χ＝？");
        // Taken before revealAnswer(), since the picture shows the view as it is at that moment.
        hidden.push_back(answerBand(shown(view), c.p));
        view.revealAnswer();
        EXPECT_TRUE(view.answerShown());
        EXPECT_EQ(view.answerLine().toStdString(), c.answer);
        revealed.push_back(answerBand(shown(view), c.p));
        // The line's ink stands whole inside its band, clear of the band's edges; 「？」 is
        // centred, and 「χ＝」 stands where it stood, pixel for pixel: only what follows moved.
        const QRect line = ink(revealed.back());
        const QRect hiddenLine = ink(hidden.back());
        EXPECT_FALSE(line.isEmpty());
        // A margin of one pixel all round: ink that touched the band's edge could have been cut
        // off by it.
        EXPECT_TRUE(revealed.back().rect().adjusted(1, 1, -1, -1).contains(line));
        EXPECT_NEAR(hiddenLine.center().x(), hidden.back().width() / 2.0, 2.0);
        // The line is placed by its hidden form and keeps its left end when the answer appears, so
        // a long answer grows to the right only.
        EXPECT_EQ(line.left(), hiddenLine.left());
        // The same face and size as the view's, so the width measured here is the width of 「χ＝」 on
        // the screen.
        const QFont font = drawing::japaneseGothic(window::bigTypePixels(fullHd.height()));
        const int head = static_cast<int>(
            std::ceil(QFontMetricsF(font).tightBoundingRect(QStringLiteral("χ＝")).width()));
        // One column more than the measured width, to take in the rounding; the full height of the
        // band is compared.
        const QRect headPart(hiddenLine.left(), 0, head + 1, hidden.back().height());
        EXPECT_LE(
            difference(revealed.back().copy(headPart), hidden.back().copy(headPart)), sameToTheEye);
        // Without this, two blank strips would pass the comparison above.
        EXPECT_TRUE(hasDarkPixel(revealed.back().copy(headPart)));
        // A new problem hides the answer again.
        view.showProblem(c.p);
        // Showing a problem hides the answer even when it is the problem already on the screen.
        EXPECT_FALSE(view.answerShown());
        EXPECT_LE(difference(answerBand(shown(view), c.p), hidden.back()), sameToTheEye);
    }
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        EXPECT_FALSE(ink(hidden[i]).isEmpty());
        // Each hidden line is held against the first one: if its place or width followed the
        // answer, the pictures would differ and give a hint.
        EXPECT_LE(difference(hidden[i], hidden[0]), sameToTheEye)
            << "the hidden line gives away something of " << i;
        // The counterpart: the same measure has to see a revealed answer, or a blind comparison
        // would pass the check above.
        EXPECT_GE(difference(revealed[i], hidden[i]), plainlyDifferent);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(difference(revealed[i], revealed[j]), plainlyDifferent) << i << " and " << j;
    }
}

TEST(PresentationView, RevealsTheRootWithItsWholeBar)
{
    PresentationView view;
    view.showProblem(scriptedProblem(8, 24, 3)); // χ=8√10
    view.revealAnswer();
    // The band is cut for the problem the view holds, after the reveal.
    const QImage band = answerBand(shown(view), view.problem());
    const QRect line = ink(band);
    // The bar is the line's top row of ink, and it runs on over both digits of the radicand to
    // the line's right end: a quarter of the line, where the face's own sign covers neither.
    const int barRow = line.top() + 1;
    // Counts from the line's right end leftwards and stops at the first pixel that is not dark, so
    // a gap between sign and bar ends the run. The row read is one below the top, within the bar
    // and not on its edge.
    int run = 0;
    for (int x = line.right(); x >= line.left() && qGray(band.pixel(x, barRow)) < 128; --x)
        ++run;
    EXPECT_GE(run, line.width() / 4) << "bar of " << run << " pixels on a line " << line.width();
}

TEST(PresentationView, AScreenReaderReadsTheProblemAndTheAnswerOnlyOnceRevealed)
{
    PresentationView view;
    view.showProblem(scriptedProblem(1, 2, 3)); // 1, 2 and χ: χ=√5
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(),
        "直角三角形。直角をはさむ辺は 1 と 2、斜辺は χ。");
    // The digit 5 stands only in the answer, the legs being 1 and 2, so finding it here would mean
    // that the answer was read out early.
    EXPECT_FALSE(read->text(QAccessible::Description).contains(QLatin1Char('5')));
    view.revealAnswer();
    EXPECT_EQ(read->text(QAccessible::Description).toStdString(), "答えは χ=ルート5。");
    view.showProblem(scriptedProblem(3, 4, 14, 4, 8));
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(),
        "直角三角形。直角をはさむ辺は 4ルート3 と χ、斜辺は 8。");
    // The new answer is 4, since 8² − (4√3)² = 64 − 48 = 16, and has no root in it; a 「ルート」 here
    // could only be left over from the answer before.
    EXPECT_FALSE(read->text(QAccessible::Description).contains(QStringLiteral("ルート")));
}

namespace {

// What one case sends to the view, and what has to have happened afterwards to the view and to the
// window behind it.
struct KeyCase {
    const char* name;
    std::function<void(PresentationView&)> act;
    // Looked at only when the view is still open on the first problem; a case that goes on to a
    // new problem expects the answer hidden whatever stands here.
    bool reveals;
    bool newProblem;
    // The exact number of copies asked of the window, so a second copy for one key press fails
    // too.
    int copies;
    bool closes;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class PresentationKeys : public testing::TestWithParam<KeyCase> { };

void key(PresentationView& view, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A press and a release sent straight to the view, without the repeat mark of a held key.
    QTest::keyClick(&view, k, modifiers);
}

} // namespace

TEST_P(PresentationKeys, DoWhatTheTeacherAsksAndNothingElse)
{
    const KeyCase& c = GetParam();
    // The form takes the first problem, χ=5; the second, χ=12, is there for the cases that go on.
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    CopyCountingForm form(random);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The window's picture and the count of draws are taken before the view opens, so that opening
    // it is covered by 「nothing else changed」 as well.
    const QImage before = form.figureImage();
    const std::size_t drawsBefore = random.taken();

    QTest::keyClick(&form, Qt::Key_F5);
    // A QPointer turns null when its object is deleted, which is how the test learns below that
    // the view has gone.
    QPointer<PresentationView> view = form.findChild<PresentationView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_EQ(view->geometry(), form.screen()->geometry());
    EXPECT_EQ(problem::answerText(view->problem()), "χ=5");
    EXPECT_FALSE(view->answerShown());

    c.act(*view);
    // Deferred deletion waits for the event loop. Delivering it here makes a closed view go at
    // once; without it the pointer could still be set at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(view.isNull(), c.closes);
    EXPECT_EQ(form.copies, c.copies);
    // The picture handed to the copy is the window's present figure; with no copy made there is
    // nothing to compare.
    if (c.copies) {
        EXPECT_EQ(form.copied, form.figureImage());
    }
    if (c.newProblem) {
        // The window follows: its answer and figure are the new problem's, as the view's.
        EXPECT_EQ(answerLabel(form), "χ=12");
        // The expected figure is drawn at the form's own ratio, since equality covers the pixel
        // size.
        EXPECT_EQ(form.figureImage(),
            windowFigure(scriptedProblem(12, 5, 1), form.figureImage().devicePixelRatio()));
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(problem::answerText(view->problem()), "χ=12");
        EXPECT_FALSE(view->answerShown());
    } else {
        EXPECT_EQ(answerLabel(form), "χ=5");
        EXPECT_EQ(form.figureImage(), before);
        // No random number was used, so the window's next problem is still the one it would have
        // been.
        EXPECT_EQ(random.taken(), drawsBefore);
        // After Escape the view is gone, and only the window's state is left to check.
        if (view) {
            EXPECT_EQ(view->answerShown(), c.reveals);
        }
    }
    // Closing the view gives the window the focus back, so the teacher's next key reaches it.
    if (c.closes) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
}

INSTANTIATE_TEST_SUITE_P(PresentationView, PresentationKeys,
    testing::Values(
        KeyCase { "Space_reveals", [](auto& v) { key(v, Qt::Key_Space); }, true, false, 0, false },
        KeyCase {
            "Return_reveals", [](auto& v) { key(v, Qt::Key_Return); }, true, false, 0, false },
        KeyCase { "Enter_reveals", [](auto& v) { key(v, Qt::Key_Enter, Qt::KeypadModifier); }, true,
            false, 0, false },
        KeyCase { "a_click_reveals",
            [](auto& v) { QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(300, 300)); }, true,
            false, 0, false },
        KeyCase { "Right_after_the_answer_shows_a_new_problem_hidden",
            [](auto& v) {
                // The first key reveals and the second goes on. Right alone on a hidden answer
                // would only reveal it.
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Right);
            },
            false, true, 0, false },
        KeyCase { "N_reveals", [](auto& v) { key(v, Qt::Key_N); }, true, false, 0, false },
        KeyCase {
            "Page_Down_reveals", [](auto& v) { key(v, Qt::Key_PageDown); }, true, false, 0, false },
        KeyCase { "Page_Down_after_the_answer_shows_a_new_problem_hidden",
            [](auto& v) {
                key(v, Qt::Key_PageDown);
                key(v, Qt::Key_PageDown);
            },
            false, true, 0, false },
        KeyCase { "Ctrl_C_copies_the_figure",
            [](auto& v) { key(v, Qt::Key_C, Qt::ControlModifier); }, false, false, 1, false },
        KeyCase { "Escape_returns_to_the_window", [](auto& v) { key(v, Qt::Key_Escape); }, false,
            false, 0, true },
        KeyCase { "other_keys_do_nothing",
            [](auto& v) {
                // Left has nowhere to go: the first problem is on the screen with its answer still
                // hidden. N and Space act only without Ctrl, so both are sent with it here.
                key(v, Qt::Key_Left);
                key(v, Qt::Key_A);
                key(v, Qt::Key_N, Qt::ControlModifier);
                key(v, Qt::Key_Space, Qt::ControlModifier);
                QTest::mouseClick(&v, Qt::RightButton, {}, QPoint(300, 300));
            },
            false, false, 0, false }),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(PresentationView, AFailedCopySaysSoAndTheViewStays)
{
    ScriptedRandom random(problemDraws(3, 4, 3));
    // With false given here the copy is counted but reported as failed, which brings up the
    // message looked for below.
    CopyCountingForm form(random, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.presentProblem();
    QPointer<PresentationView> view = form.findChild<PresentationView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    // The message is looked for under the window, not under the view.
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("copyFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // Closed before the next key, so that the key meets the view with no message over it.
    box->close();
    // The view still answers the teacher.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(view->answerShown());
    EXPECT_TRUE(view->isVisible());
}

namespace {

// The longest workings there are: each 30-60-90 triangle on the largest unit length (seven lines
// with a leg asked, a root in brackets), and the widest generic line (its root simplified on the
// way).
struct LongWorking {
    // Shown by SCOPED_TRACE when a check fails; it is not a test name, so spaces and commas are
    // allowed.
    const char* name;
    problem::Problem p;
};

std::vector<LongWorking> longWorkings()
{
    // For the 30-60-90 triangles the fourth number is the unit length, 10 here, and the legs 3 and
    // 4 play no part; the generic triangle uses its legs, 25 and 25, alone.
    return {
        { "30-60-90, long leg unknown", scriptedProblem(3, 4, 14, 10, 1) },
        { "30-60-90, short leg unknown", scriptedProblem(3, 4, 13, 10, 2) },
        { "30-60-90, hypotenuse unknown", scriptedProblem(3, 4, 15, 10, 3) },
        { "25 and 25, hypotenuse unknown", scriptedProblem(25, 25, 3) },
    };
}

QStringList workingOf(const problem::Problem& p)
{
    // The expected lines come straight from the problem's working, not from the view, so the
    // view's own list can be checked against them.
    QStringList lines;
    for (const problem::WorkingLine& line : problem::working(p).lines)
        lines.append(QString::fromStdString(problem::lineText(line)));
    return lines;
}

QStringList spokenWorkingOf(const problem::Problem& p)
{
    // Goes through the same lines in the same order as workingOf, so index i means the same line
    // in both.
    QStringList lines;
    for (const problem::WorkingLine& line : problem::working(p).lines)
        lines.append(QString::fromStdString(problem::spokenLine(line)));
    return lines;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The longest run of dark pixels along one row of the image, within [left, right].
int longestRun(const QImage& image, int y, int left, int right)
{
    // A light pixel sets the run back to 0 while the longest is kept: dark, dark, light, dark,
    // dark, dark gives 3. Both ends are included, and a range with left beyond right gives 0.
    int longest = 0, run = 0;
    for (int x = left; x <= right; ++x) {
        run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

struct Screen {
    const char* name;
    QSize size;
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

class WorkingOnScreen : public testing::TestWithParam<Screen> { };

// Whether every line of the layout is on the screen, clear of the figure, the answer and the
// other lines.
bool standsApart(const window::PresentationLayout& layout, const QSize& screen)
{
    // Only the geometry is looked at and nothing is painted, so it is quick enough for the full
    // list of problems.
    const QRectF whole(QPointF(0, 0), screen);
    for (std::size_t i = 0; i < layout.working.size(); ++i) {
        const QRectF line = layout.working[i].ink;
        // A line without ink counts as a failure: an empty rectangle intersects nothing and would
        // otherwise pass for being clear of the rest.
        if (line.isEmpty() || !whole.contains(line) || line.intersects(layout.figure)
            || line.intersects(layout.answerLine))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (line.intersects(layout.working[j].ink))
                return false;
    }
    // A layout without lines gets here too; their number is for the caller to check.
    return true;
}

} // namespace

TEST_P(WorkingOnScreen, EveryLineStandsOnTheScreenApartFromTheFigureTheAnswerAndEachOther)
{
    const QSize screen = GetParam().size;
    const QRectF whole(QPointF(0, 0), screen);
    for (const LongWorking& c : longWorkings()) {
        SCOPED_TRACE(c.name);
        // The order is fixed: the problem, then its answer, then the working, since lines are
        // written only once the answer is shown.
        PresentationView view;
        view.showProblem(c.p);
        view.revealAnswer();
        view.showAllWorking();
        // Makes sure that the view holds all the lines before the layout is asked for them.
        ASSERT_EQ(view.workingShown(), workingOf(c.p));
        // Asked with the view's own problem, answer and lines, and with the size the view is given
        // below, so the places are those it paints to.
        const window::PresentationLayout layout = window::presentationLayout(
            screen, view.problem(), view.answerLine(), view.workingShown());
        ASSERT_EQ(layout.working.size(), static_cast<std::size_t>(workingOf(c.p).size()));
        if (c.p.isSpecial()) {
            EXPECT_GE(layout.working.size(), 5u);
        }
        EXPECT_TRUE(whole.contains(layout.figure)) << describe(layout.figure).toStdString();
        EXPECT_TRUE(whole.contains(layout.answerLine));
        EXPECT_FALSE(layout.answerLine.intersects(layout.figure));
        // As near the answer's size as the screen allows: never larger, never small print.
        EXPECT_LE(layout.workingPixels, layout.answerPixels);
        // The floor follows the shorter side: 768 / 24 = 32 pixels on 1366 x 768, and 1080 / 24 =
        // 45 on the upright screen.
        EXPECT_GE(layout.workingPixels, std::min(screen.width(), screen.height()) / 24);
        for (std::size_t i = 0; i < layout.working.size(); ++i) {
            const QRectF line = layout.working[i].ink;
            SCOPED_TRACE("line " + std::to_string(i) + " " + describe(line).toStdString());
            EXPECT_FALSE(line.isEmpty());
            EXPECT_TRUE(whole.contains(line));
            EXPECT_FALSE(line.intersects(layout.figure));
            EXPECT_FALSE(line.intersects(layout.answerLine));
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(line.intersects(layout.working[j].ink)) << "and line " << j;
        }

        // What is drawn is what was laid out: no ink outside the figure, the answer and the
        // lines, and ink in every line.
        view.resize(screen);
        const QImage shownNow = rgb(view.grab().toImage());
        // One picture pixel for each layout pixel; otherwise the coordinates below would point at
        // other places in the picture.
        ASSERT_EQ(shownNow.size(), screen);
        // The union of the places where ink is allowed: figure, answer, count and, in the loop,
        // the lines.
        QRegion drawn(layout.figure.toAlignedRect());
        drawn += layout.answerLine.toAlignedRect();
        drawn += view.countBox().toAlignedRect();
        for (const window::PlacedLine& line : layout.working) {
            // Widened by a pixel on each side for the smoothed edges of the glyphs; the ink itself
            // is looked for in the place as laid out.
            drawn += line.ink.toAlignedRect().adjusted(-1, -1, 1, 1);
            EXPECT_FALSE(ink(shownNow.copy(line.ink.toAlignedRect())).isEmpty());
        }
        // Counted rather than stopped at the first, so that a failure tells how much was drawn
        // outside.
        int stray = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (shownNow.pixel(x, y) != qRgb(255, 255, 255) && !drawn.contains(QPoint(x, y)))
                    ++stray;
        EXPECT_EQ(stray, 0) << "pixels drawn outside what was laid out";
    }
}

INSTANTIATE_TEST_SUITE_P(PresentationLayout, WorkingOnScreen,
    testing::Values(Screen { "1366x768", QSize(1366, 768) },
        Screen { "1920x1080", QSize(1920, 1080) }, Screen { "4_3_1024x768", QSize(1024, 768) },
        Screen { "upright_1080x1920", QSize(1080, 1920) }),
    [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

TEST(PresentationLayout, FitsTheWorkingOfEveryProblemOnTheSmallestScreen)
{
    const QSize screen(1024, 768);
    for (const problem::Problem& p : testing_support::everyProblem()) {
        // The answer and the lines are given as text and no view is made: the layout alone decides
        // here.
        const window::PresentationLayout layout = window::presentationLayout(
            screen, p, QString::fromStdString(problem::answerText(p)), workingOf(p));
        ASSERT_TRUE(standsApart(layout, screen)) << problem::spokenProblem(p);
        // 768 / 24 gives 32 pixels as the least type, the same rule as on the larger screens.
        ASSERT_GE(layout.workingPixels, screen.height() / 24) << problem::spokenProblem(p);
    }
}

TEST(PresentationView, ShowsTheAnswerAsBeforeWithTheWorkingBesideIt)
{
    // The answer's line is the same line, moved at most: the same ink, the same size.
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        PresentationView view;
        view.showProblem(scriptedProblem(3, 4, 13, 10, 2));
        view.revealAnswer();
        // Resized before the first picture, so that both pictures are of one size and only the
        // working differs.
        view.resize(screen);
        const QImage before = rgb(view.grab().toImage());
        // Taken while no line is shown; answerBand knows only the place the answer's line has
        // without working.
        const QImage answerBefore = answerBand(before, view.problem());
        view.showAllWorking();
        const QImage after = rgb(view.grab().toImage());
        // The same cut as in answerBand, made by hand, because the line's new place comes from the
        // layout with the working.
        PresentationView corners;
        corners.resize(screen);
        const int count = static_cast<int>(std::ceil(corners.countBox().right()));
        const QImage answerAfter = after.copy(window::presentationLayout(
            screen, view.problem(), view.answerLine(), view.workingShown())
                                                  .answerLine.toAlignedRect()
                                                  .adjusted(count, 0, -count, 0));
        // Both pictures are cut down to their ink, so a line that moved compares equal while one
        // that was resized or drawn differently does not.
        const QRect inkBefore = ink(answerBefore), inkAfter = ink(answerAfter);
        ASSERT_FALSE(inkBefore.isEmpty());
        EXPECT_EQ(inkAfter.size(), inkBefore.size());
        EXPECT_LE(
            difference(answerAfter.copy(inkAfter), answerBefore.copy(inkBefore)), sameToTheEye);
    }
}

TEST(PresentationView, WritesEachRootOfTheWorkingWithABarOverItsRadicandAlone)
{
    // "χ² ＋ (10√3)² ＝ 20²" and "10 : 20 : 10√3": a bar over the 3, in the top of the line, and
    // none running on over the bracket and what follows it.
    const problem::Problem p = scriptedProblem(3, 4, 13, 10, 2);
    const QSize screen(1366, 768);
    PresentationView view;
    view.showProblem(p);
    view.revealAnswer();
    view.showAllWorking();
    view.resize(screen);
    const QImage shownNow = rgb(view.grab().toImage());
    const window::PresentationLayout layout = window::presentationLayout(
        screen, view.problem(), view.answerLine(), view.workingShown());
    // Seven lines, so that the indices 0 and 6 below are the first and the last; the two checks
    // that follow make sure that both hold a root.
    ASSERT_EQ(layout.working.size(), 7u);
    ASSERT_TRUE(view.workingShown().at(0).contains(QStringLiteral("(10√3)²")));
    ASSERT_TRUE(view.workingShown().at(6).endsWith(QStringLiteral("10√3")));
    // The bar's length is measured against the type's size, so the bounds hold on a screen of
    // another size as well.
    const int em = layout.workingPixels;
    for (const std::size_t i : { std::size_t(0), std::size_t(6) }) {
        SCOPED_TRACE(view.workingShown().at(static_cast<qsizetype>(i)).toStdString());
        const QRect line = layout.working[i].ink.toAlignedRect();
        int bar = 0;
        // Only the top quarter of the line is searched, where the bar is; lower down the strokes
        // of 「＝」 would also give long runs.
        for (int y = line.top(); y < line.top() + line.height() / 4; ++y)
            bar = std::max(bar, longestRun(shownNow, y, line.left(), line.right()));
        // With type of 40 pixels the bar has to be 16 to 40 pixels long: room for one digit, too
        // short to reach over the bracket or the exponent after it.
        EXPECT_GE(bar, em * 4 / 10) << "no bar over the radicand";
        EXPECT_LE(bar, em) << "a bar over more than the radicand";
    }
}

namespace {

struct WorkingKeys {
    const char* name;
    std::function<void(PresentationView&)> act;
    // How many lines from the top are expected; lines appear in order, so a number is enough to
    // say which.
    int linesShown;
};

void PrintTo(const WorkingKeys& c, std::ostream* out) { *out << c.name; }

class PresentationWorkingKeys : public testing::TestWithParam<WorkingKeys> { };

void heldKey(PresentationView& view, Qt::Key k, const QString& text)
{
    // The last argument marks the event as a repeat, which is what a held key sends and keyClick
    // does not.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text, true);
    QApplication::sendEvent(&view, &press);
}

} // namespace

TEST_P(PresentationWorkingKeys, WriteTheWorkingOnlyOnceTheAnswerIsShown)
{
    const WorkingKeys& c = GetParam();
    const problem::Problem p = scriptedProblem(3, 4, 13, 10, 2); // seven lines
    const QStringList spoken = spokenWorkingOf(p);
    ASSERT_EQ(spoken.size(), 7);
    // The view stands alone here, with no window behind it; the problem is given to it directly.
    PresentationView view;
    view.showProblem(p);
    view.resize(fullHd);
    c.act(view);
    // mid(0, n) is the first n lines: none for 0 and all seven for 7.
    EXPECT_EQ(view.workingShown(), workingOf(p).mid(0, c.linesShown));
    // A screen reader is given the lines on screen, in words, in their order, after the answer.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(read, nullptr);
    const QString description = read->text(QAccessible::Description);
    // Each line found has to begin after the one before it, starting from the answer; that checks
    // the order as well as the presence.
    qsizetype from = description.indexOf(QStringLiteral("答えは"));
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        const qsizetype at = description.indexOf(spoken.at(i));
        if (i < c.linesShown) {
            EXPECT_GT(at, from) << "line " << i << " in " << description.toStdString();
            from = at;
        } else {
            // indexOf gives -1 when the text is not there, so a line not yet written must not be
            // heard either.
            EXPECT_EQ(at, -1) << "line " << i << " in " << description.toStdString();
        }
    }
    // The lines drawn are the lines shown; with none, the view is as it was without them.
    const QImage shownNow = shown(view);
    if (c.linesShown == 0) {
        // The count aside, which tells how far the showing has gone.
        PresentationView plain;
        // Brought to the same problem and the same state of the answer, so that only leftovers of
        // the working could make the two pictures differ.
        plain.showProblem(view.problem());
        if (view.answerShown())
            plain.revealAnswer();
        // H hides the count in both views, one key each; the counts could differ, since one case
        // shows its problem twice.
        key(view, Qt::Key_H);
        key(plain, Qt::Key_H);
        EXPECT_LE(difference(shown(view), shown(plain)), sameToTheEye);
        // With no line shown there is no place to look for ink in.
        return;
    }
    // The places are asked for all seven lines even when fewer are shown. The check below
    // therefore also requires that a line stands from the start where it will stand when all are
    // there.
    const window::PresentationLayout layout
        = window::presentationLayout(fullHd, p, view.answerLine(), workingOf(p));
    // The lines up to the number shown must have ink and the places after them must be blank.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(
            ink(shownNow.copy(layout.working[static_cast<std::size_t>(i)].ink.toAlignedRect()))
                .isEmpty(),
            i >= c.linesShown)
            << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(PresentationView, PresentationWorkingKeys,
    testing::Values(WorkingKeys { "W_before_the_answer_does_nothing",
                        [](auto& v) {
                            // Both forms of the key are tried while the answer is hidden, since
                            // each could let the working out early.
                            key(v, Qt::Key_W);
                            key(v, Qt::Key_W, Qt::ShiftModifier);
                        },
                        0 },
        WorkingKeys { "W_after_the_answer_shows_the_first_line",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_W);
            },
            1 },
        WorkingKeys { "W_W_W_show_three_lines",
            [](auto& v) {
                key(v, Qt::Key_Space);
                // One line for each full press and release.
                for (int i = 0; i < 3; ++i)
                    key(v, Qt::Key_W);
            },
            3 },
        WorkingKeys { "Shift_W_shows_all",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_W, Qt::ShiftModifier);
            },
            7 },
        WorkingKeys { "W_past_the_last_line_keeps_them_all",
            [](auto& v) {
                key(v, Qt::Key_Space);
                // Nine presses for seven lines: the last two find nothing left to write and must
                // neither clear the lines nor start them again.
                for (int i = 0; i < 9; ++i)
                    key(v, Qt::Key_W);
            },
            7 },
        WorkingKeys { "W_held_down_writes_one_line",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_W);
                // Two repeats after the real press, so a view that took repeats for presses would
                // show three lines.
                heldKey(v, Qt::Key_W, QStringLiteral("w"));
                heldKey(v, Qt::Key_W, QStringLiteral("w"));
            },
            1 },
        WorkingKeys { "the_answer_keys_again_keep_the_lines",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_W);
                key(v, Qt::Key_W);
                // With the answer already shown, Return stays on the problem; so does the click
                // here, on a view with no window to give it another problem.
                key(v, Qt::Key_Return);
                QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(300, 300));
            },
            2 },
        WorkingKeys { "Ctrl_W_does_nothing",
            [](auto& v) {
                key(v, Qt::Key_Space);
                // Only W alone or with Shift writes lines; with Ctrl it is another key.
                key(v, Qt::Key_W, Qt::ControlModifier);
            },
            0 },
        WorkingKeys { "a_new_problem_starts_with_none",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_W, Qt::ShiftModifier);
                // The very same problem is shown again, so the lines have to go because of the
                // showing and not because the problem differs.
                v.showProblem(v.problem());
            },
            0 }),
    [](const testing::TestParamInfo<WorkingKeys>& info) { return std::string(info.param.name); });

TEST(PresentationView, AScreenReaderHearsTheWorkingInWords)
{
    PresentationView view;
    view.showProblem(scriptedProblem(3, 4, 3)); // χ² ＝ 3² ＋ 4², and so on
    view.revealAnswer();
    // One line only, so the description must end after the first line's words.
    view.showNextWorkingLine();
    EXPECT_EQ(view.accessibleDescription().toStdString(),
        "答えは χ=5。χ の 2 乗 イコール 3 の 2 乗 たす 4 の 2 乗。");
}

TEST(PresentationView, SetsALineThatGoesOnWithItsEqualsUnderTheFirstEqualsOfTheLineAbove)
{
    // Read from the screen: the ink of a line that begins with 「＝」 begins with it, and in the
    // line above a glyph's ink begins at the same column after a blank: that line's 「＝」.
    for (const problem::Problem& p : { scriptedProblem(3, 4, 3), scriptedProblem(7, 17, 1) }) {
        // One problem with a single line that goes on and one with two in a row; in the second, a
        // line is set under another that itself begins with 「＝」.
        const QStringList working = workingOf(p);
        for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080), QSize(1080, 1920) }) {
            SCOPED_TRACE(working.join(QStringLiteral(" / ")).toStdString() + " at "
                + std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
            PresentationView view;
            view.showProblem(p);
            view.revealAnswer();
            view.showAllWorking();
            view.resize(screen);
            const QImage shownNow = rgb(view.grab().toImage());
            const window::PresentationLayout layout
                = window::presentationLayout(screen, view.problem(), view.answerLine(), working);
            ASSERT_EQ(layout.working.size(), static_cast<std::size_t>(working.size()));
            // Counted so that the test cannot pass by finding no line that goes on; the number is
            // checked at the end.
            int goingOn = 0;
            for (std::size_t l = 1; l < layout.working.size(); ++l) {
                if (!working.at(static_cast<qsizetype>(l)).startsWith(QStringLiteral("＝"))) {
                    // A line that starts a new statement begins at the left margin, which is where
                    // the first line begins.
                    EXPECT_EQ(layout.working[l].rows.at(0).origin.x(),
                        layout.working[0].rows.at(0).origin.x());
                    continue;
                }
                ++goingOn;
                // The line directly above is taken, not the first one, since each 「＝」 is set under
                // the one just over it.
                const QRect line = layout.working[l].ink.toAlignedRect();
                const QRect above = layout.working[l - 1].ink.toAlignedRect();
                // The copy counts its columns from 0, so the line's left edge is added to get back
                // to the screen's column.
                const int x0 = ink(shownNow.copy(line)).left() + line.left();
                // Whether a column has ink anywhere in the height of the line above; 160 lets in
                // the greyer edge of a smoothed stroke.
                const auto inkedAbove = [&](int x) {
                    for (int y = above.top(); y <= above.bottom(); ++y)
                        if (qGray(shownNow.pixel(x, y)) < 160)
                            return true;
                    return false;
                };
                // One column of play either way, for glyph edges that fall between pixels.
                const bool glyphStartsAbove
                    = inkedAbove(x0 - 1) || inkedAbove(x0) || inkedAbove(x0 + 1);
                // The blank tells the start of a glyph from its middle. With x0 = 500, ink is
                // wanted in one of the columns 499 to 501 and none in 496 to 498.
                const bool blankBefore
                    = !inkedAbove(x0 - 2) && !inkedAbove(x0 - 3) && !inkedAbove(x0 - 4);
                EXPECT_TRUE(glyphStartsAbove && blankBefore)
                    << working.at(static_cast<qsizetype>(l)).toStdString() << ": its 「＝」 at "
                    << x0 << " stands under no 「＝」 of the line above";
            }
            // 3² + 4² with the hypotenuse asked has one such line, the problem with a leg asked
            // has two.
            EXPECT_EQ(goingOn, p.problemKind == 3 ? 1 : 2);
        }
    }
}

namespace {

struct ReadingScreen {
    const char* name;
    QSize size;
};

void PrintTo(const ReadingScreen& s, std::ostream* out) { *out << s.name; }

class ReadsFromTheBack : public testing::TestWithParam<ReadingScreen> { };

// The three sides of the fitted figure in the screen's pixels, in the labels' order: legA,
// legB, the hypotenuse.
std::array<figure::Segment, 3> sidesOnScreen(
    const problem::Problem& p, const figure::FigureFit& fit)
{
    // Needed only because drawTriangle draws while it works out the corners; the corners it
    // returns are what is used.
    testing_support::RecordingSurface surface;
    const figure::Vertices v = figure::drawTriangle(surface, p);
    // The same mapping as the view's fit: origin plus units times pixels per unit, for each axis.
    const auto at = [&](float x, float y) {
        return figure::Point { static_cast<float>(fit.originX + fit.unitPixels * x),
            static_cast<float>(fit.originY + fit.unitPixels * y) };
    };
    const figure::Point p1 = at(v.x1, v.y1), p2 = at(v.x2, v.y2), p3 = at(v.x3, v.y3);
    // The order is a contract: the caller pairs side i with label i, so a change here would
    // measure each label against the wrong side.
    return { figure::Segment { p1, p2 }, figure::Segment { p2, p3 }, figure::Segment { p1, p3 } };
}

} // namespace

// Every figure the program can draw, on each classroom screen: no label within 3 % of an edge,
// each side's label as near its side as its type makes it in the window, a clear gap of half the
// digits' height between the figure and 「χ＝？」 under it; with the whole working shown, each line
// on one row at half the reading size or more, clear of the rest, no band across the screen
// left empty taller than 15 % of it, and the figure's box a quarter of the screen or more (the
// properties largestLabelGap, widestBand and smallestFigureBox say how near each comes).
TEST_P(ReadsFromTheBack, EveryFigureAndItsWorking)
{
    const QSize screen = GetParam().size;
    const double w = screen.width(), h = screen.height();
    const double digits = figure::bigDigitsHeight(h);
    const int typePixels = window::bigTypePixels(screen.height());
    // Measured in the face and size of the answer's line, so the ink of 「χ＝？」 can be placed
    // without painting it.
    const QFontMetricsF answerMetrics(drawing::japaneseGothic(typePixels));
    const QRectF veiledInk = answerMetrics.tightBoundingRect(QStringLiteral("χ＝？"));
    // Each starts at the value that any real figure beats, so the first problem sets it, and the
    // problem's words are kept beside it.
    double widestBand = 0, smallestBox = 1, largestGap = 0;
    std::string widestAt, smallestAt, largestGapAt;
    for (const problem::Problem& p : testing_support::everyProblem()) {
        const std::string what = problem::spokenProblem(p);
        const window::BigLayout layout = window::bigLayout(p, screen);
        ASSERT_FALSE(layout.labels.empty()) << what;
        // The ink's top is measured from the baseline and is negative above it: a line at 900 with
        // an ascent of 80 and an ink top of -70 gives 910. The gap is measured to this and not to
        // the line's box, which begins higher.
        const double answerInkTop
            = layout.view.answerLine.top + answerMetrics.ascent() + veiledInk.top();
        const std::array<figure::Segment, 3> sides = sidesOnScreen(p, layout.view.figure);
        for (std::size_t i = 0; i < layout.labels.size(); ++i) {
            const window::BigLabel& label = layout.labels[i];
            const QRectF& ink = label.ink;
            // On 1366 x 768 the margin is about 41 pixels at the sides and 23 at the top and
            // bottom.
            ASSERT_GE(ink.left(), 0.03 * w) << what << " " << label.text.toStdString();
            ASSERT_LE(ink.right(), 0.97 * w) << what << " " << label.text.toStdString();
            ASSERT_GE(ink.top(), 0.03 * h) << what << " " << label.text.toStdString();
            ASSERT_LE(ink.bottom(), 0.97 * h) << what << " " << label.text.toStdString();
            ASSERT_GE(answerInkTop - ink.bottom(), digits / 2)
                << what << " " << label.text.toStdString();
            // Only the first three labels have a side of the same index; without this an angle's
            // mark would read past the end of `sides`.
            if (i >= sides.size())
                continue; // an angle's mark, its place the angle's
            // As near its side as in the window for the label's type: no farther from the side's
            // line than half the digits' height past the clearance a moved label keeps, and never
            // on it.
            const double fromSide = figure::distance(
                { static_cast<float>(ink.left()), static_cast<float>(ink.top()),
                    static_cast<float>(ink.right()), static_cast<float>(ink.bottom()) },
                sides[i]);
            // Noted before the check below, which ends the test when it fails.
            if (fromSide > largestGap) {
                largestGap = fromSide;
                largestGapAt = what + " " + label.text.toStdString();
            }
            // The clearance is kept in figure units and is brought to pixels first; the last pixel
            // is for rounding.
            const double nearEnough
                = figure::movedLabelLineClearance * layout.view.figure.unitPixels + digits / 2 + 1;
            ASSERT_LE(fromSide, nearEnough) << what << " " << label.text.toStdString();
            // The lower bound: half the line's width and a pixel, so that the label never touches
            // the stroke.
            ASSERT_GT(fromSide, layout.view.linePixels / 2 + 1)
                << what << " " << label.text.toStdString();
        }

        const QStringList working = workingOf(p);
        const window::PresentationLayout shown = window::presentationLayout(
            screen, p, QString::fromStdString(problem::answerText(p)), working);
        ASSERT_EQ(shown.working.size(), static_cast<std::size_t>(working.size()));
        ASSERT_TRUE(standsApart(shown, screen)) << what;
        // Doubling the working's size instead of halving the answer's keeps the comparison free of
        // integer rounding.
        ASSERT_GE(shown.workingPixels * 2, shown.answerPixels) << what;
        for (const window::PlacedLine& line : shown.working)
            ASSERT_EQ(line.rows.size(), 1u) << what;
        // The share of the whole screen's area, so one limit fits both screens.
        const double box = shown.figure.width() * shown.figure.height() / (w * h);
        if (box < smallestBox) {
            smallestBox = box;
            smallestAt = what;
        }
        // The figure as it is drawn beside or over the working: every label, the angles' marks
        // among them, off every side, apart from the others and away from the edges.
        const window::BigLayout withWorking = window::workingFigure(p, shown, screen);
        ASSERT_FALSE(withWorking.view.figure.isEmpty()) << what;
        ASSERT_GE(withWorking.labels.size(), 3u) << what;
        const std::array<figure::Segment, 3> shownSides = sidesOnScreen(p, withWorking.view.figure);
        for (std::size_t i = 0; i < withWorking.labels.size(); ++i) {
            const window::BigLabel& label = withWorking.labels[i];
            const std::string which = what + " " + label.text.toStdString();
            const figure::Box ink { static_cast<float>(label.ink.left()),
                static_cast<float>(label.ink.top()), static_cast<float>(label.ink.right()),
                static_cast<float>(label.ink.bottom()) };
            // Held against all three sides and not only its own: in the smaller figure a label can
            // be pushed onto a neighbouring side.
            for (const figure::Segment& side : shownSides)
                ASSERT_GT(figure::distance(ink, side), withWorking.view.linePixels / 2 + 1)
                    << which;
            ASSERT_GE(label.ink.left(), 0.03 * w) << which;
            ASSERT_LE(label.ink.right(), 0.97 * w) << which;
            // Starts after i, so each pair is compared once.
            for (std::size_t j = i + 1; j < withWorking.labels.size(); ++j)
                ASSERT_FALSE(label.ink.intersects(withWorking.labels[j].ink))
                    << which << " and " << withWorking.labels[j].text.toStdString();
        }
        // The rows of the screen that hold ink: the figure's as the view fits it to its box,
        // the answer's and the lines'.
        const figure::Box& fitted = withWorking.view.figure.drawn;
        // The figure as fitted, not the box it was given: empty space inside that box has to count
        // as part of a blank band.
        const QRectF drawn(QPointF(fitted.left, fitted.top), QPointF(fitted.right, fitted.bottom));
        std::vector<QRectF> parts { drawn, shown.answerLine };
        for (const window::PlacedLine& line : shown.working)
            parts.push_back(line.ink);
        // Sorted by their tops, because the sweep below goes down the screen once.
        std::sort(parts.begin(), parts.end(),
            [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        double reached = 0, band = 0;
        // `reached` is the lowest bottom so far and never goes back up, as a short line may stand
        // beside a tall figure. Parts at 40 to 400, 60 to 300 and 460 to 700 leave gaps of 40,
        // none and 60.
        for (const QRectF& part : parts) {
            band = std::max(band, part.top() - reached);
            reached = std::max(reached, part.bottom());
        }
        // The strip under the last part counts too, and the result becomes a share of the height:
        // with 768 rows and the parts above, 768 - 700 = 68 is the widest, about 0.089.
        band = std::max(band, h - reached) / h;
        if (band > widestBand) {
            widestBand = band;
            widestAt = what;
        }
    }
    // Recorded before the two last checks, with the problem that came nearest to each limit, so
    // the figures are in the report whether the checks pass or not.
    RecordProperty("widestBand", std::to_string(widestBand) + " " + widestAt);
    RecordProperty("smallestFigureBox", std::to_string(smallestBox) + " " + smallestAt);
    RecordProperty("largestLabelGap", std::to_string(largestGap) + " " + largestGapAt);
    // Checked once after the loop, on the worst of all problems, so a failure names the extreme
    // case and not merely the first one over the limit.
    EXPECT_LE(widestBand, 0.15) << widestAt;
    EXPECT_GE(smallestBox, 0.25) << smallestAt;
}

INSTANTIATE_TEST_SUITE_P(PresentationLayout, ReadsFromTheBack,
    testing::Values(ReadingScreen { "1366x768", QSize(1366, 768) },
        ReadingScreen { "1920x1080", QSize(1920, 1080) }),
    [](const testing::TestParamInfo<ReadingScreen>& info) { return std::string(info.param.name); });

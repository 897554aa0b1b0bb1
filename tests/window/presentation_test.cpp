// The problem shown big for a class: where it goes on the screen, what it shows before and after
// the answer is revealed, and the keys, driven as a teacher would.
#include "window/presentationview.h"

#include "drawing/imagesurface.h"
#include "drawing/paintersurface.h"
#include "figure/figure.h"
#include "support/copycountingform.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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

const QSize fullHd(1920, 1080);

// The smallest rectangle holding every pixel that is not white.
QRect ink(const QImage& image)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                found |= QRect(x, y, 1, 1);
    return found;
}

QImage shown(PresentationView& view)
{
    view.resize(fullHd);
    return rgb(view.grab().toImage());
}

QImage answerBand(const QImage& screen)
{
    return screen.copy(window::presentationLayout(screen.size()).answerLine.toAlignedRect());
}

std::string answerLabel(const window::Form1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString();
}

QImage windowFigure(const problem::Problem& p, qreal ratio)
{
    drawing::ImageSurface surface(ratio);
    figure::drawFigure(surface, p);
    return surface.image();
}

} // namespace

TEST(PresentationLayout, FillsMostOfTheScreenAndKeepsTheAnswerOnIt)
{
    for (const QSize screen : { QSize(1920, 1080), QSize(1280, 1024), QSize(1366, 768),
             QSize(1024, 768), QSize(3840, 2160), QSize(1080, 1920) }) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const window::PresentationLayout layout = window::presentationLayout(screen);
        const QRectF whole(QPointF(0, 0), screen);
        EXPECT_EQ(layout.figure.width(), layout.figure.height());
        // Most of the height, or on an upright screen most of the width.
        EXPECT_GE(layout.figure.height(), 0.6 * std::min(screen.height(), screen.width()));
        EXPECT_NEAR(layout.figure.center().x(), screen.width() / 2.0, 1.0);
        EXPECT_TRUE(whole.contains(layout.figure));
        EXPECT_TRUE(whole.contains(layout.answerLine));
        EXPECT_GE(layout.answerLine.top(), layout.figure.bottom());
        EXPECT_GT(layout.answerBaseline, layout.answerLine.top());
        EXPECT_LT(layout.answerBaseline, layout.answerLine.bottom());
        // The answer is large with the figure, as under the window's figure.
        EXPECT_GE(layout.answerPixels, layout.figure.height() / 6);
    }
}

TEST(PresentationView, DrawsTheFigureInVectorAcrossItsSquare)
{
    const problem::Problem p = scriptedProblem(3, 4, 3); // 3, 4 and χ, tall enough to fill it
    PresentationView view;
    view.showProblem(p);
    const QImage screen = shown(view);
    const QRectF square = window::presentationLayout(fullHd).figure;

    QImage expected(fullHd, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        drawing::PainterSurface surface(painter, square);
        figure::drawFigure(surface, p);
    }
    const QRect figureRect = square.toAlignedRect();
    EXPECT_LE(difference(screen.copy(figureRect), expected.copy(figureRect)), sameToTheEye);
    // Not the window's 120-pixel picture blown up: that has other pixels.
    const QImage blownUp
        = rgb(windowFigure(p, 1.0))
              .scaled(figureRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_GE(difference(screen.copy(figureRect), blownUp), plainlyDifferent);
    // A triangle of legs 3 and 4 stands over two fifths of the screen's height.
    EXPECT_GE(ink(screen.copy(figureRect)).height(), fullHd.height() * 2 / 5);
}

TEST(PresentationView, HidesEveryAnswerBehindTheSameLineUntilRevealed)
{
    struct Case {
        problem::Problem p;
        const char* answer;
    };
    const Case cases[] = {
        { scriptedProblem(3, 4, 3), "χ=5" },
        { scriptedProblem(3, 4, 15, 4, 7), "χ=4√3" },
        { scriptedProblem(25, 25, 3), "χ=25√2" },
    };
    std::vector<QImage> hidden, revealed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PresentationView view;
        view.showProblem(c.p);
        EXPECT_FALSE(view.answerShown());
        EXPECT_EQ(view.answerLine().toStdString(), "χ＝？");
        hidden.push_back(answerBand(shown(view)));
        view.revealAnswer();
        EXPECT_TRUE(view.answerShown());
        EXPECT_EQ(view.answerLine().toStdString(), c.answer);
        revealed.push_back(answerBand(shown(view)));
        // The line's ink stands whole inside its band, clear of the band's edges.
        const QRect line = ink(revealed.back());
        EXPECT_FALSE(line.isEmpty());
        EXPECT_TRUE(revealed.back().rect().adjusted(1, 1, -1, -1).contains(line));
        EXPECT_NEAR(line.center().x(), fullHd.width() / 2.0, 2.0);
        // A new problem hides the answer again.
        view.showProblem(c.p);
        EXPECT_FALSE(view.answerShown());
        EXPECT_LE(difference(answerBand(shown(view)), hidden.back()), sameToTheEye);
    }
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        EXPECT_FALSE(ink(hidden[i]).isEmpty());
        EXPECT_LE(difference(hidden[i], hidden[0]), sameToTheEye)
            << "the hidden line gives away something of " << i;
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
    const QImage band = answerBand(shown(view));
    const QRect line = ink(band);
    // The bar is the line's top row of ink, and it runs on over both digits of the radicand to
    // the line's right end: a quarter of the line, where the face's own sign covers neither.
    const int barRow = line.top() + 1;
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
    EXPECT_FALSE(read->text(QAccessible::Description).contains(QLatin1Char('5')));
    view.revealAnswer();
    EXPECT_EQ(read->text(QAccessible::Description).toStdString(), "答えは χ=ルート5。");
    view.showProblem(scriptedProblem(3, 4, 14, 4, 8));
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(),
        "直角三角形。直角をはさむ辺は 4ルート3 と χ、斜辺は 8。");
    EXPECT_FALSE(read->text(QAccessible::Description).contains(QStringLiteral("ルート")));
}

namespace {

struct KeyCase {
    const char* name;
    std::function<void(PresentationView&)> act;
    bool reveals;
    bool newProblem;
    int copies;
    bool closes;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class PresentationKeys : public testing::TestWithParam<KeyCase> { };

void key(PresentationView& view, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&view, k, modifiers);
}

} // namespace

TEST_P(PresentationKeys, DoWhatTheTeacherAsksAndNothingElse)
{
    const KeyCase& c = GetParam();
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    CopyCountingForm form(random);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QImage before = form.figureImage();
    const std::size_t drawsBefore = random.taken();

    QTest::keyClick(&form, Qt::Key_F5);
    QPointer<PresentationView> view = form.findChild<PresentationView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_EQ(view->geometry(), form.screen()->geometry());
    EXPECT_EQ(problem::answerText(view->problem()), "χ=5");
    EXPECT_FALSE(view->answerShown());

    c.act(*view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(view.isNull(), c.closes);
    EXPECT_EQ(form.copies, c.copies);
    if (c.copies) {
        EXPECT_EQ(form.copied, form.figureImage());
    }
    if (c.newProblem) {
        // The window follows: its answer and figure are the new problem's, as the view's.
        EXPECT_EQ(answerLabel(form), "χ=12");
        EXPECT_EQ(form.figureImage(),
            windowFigure(scriptedProblem(12, 5, 1), form.figureImage().devicePixelRatio()));
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(problem::answerText(view->problem()), "χ=12");
        EXPECT_FALSE(view->answerShown());
    } else {
        EXPECT_EQ(answerLabel(form), "χ=5");
        EXPECT_EQ(form.figureImage(), before);
        EXPECT_EQ(random.taken(), drawsBefore);
        if (view) {
            EXPECT_EQ(view->answerShown(), c.reveals);
        }
    }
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
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Right);
            },
            false, true, 0, false },
        KeyCase {
            "N_shows_a_new_problem", [](auto& v) { key(v, Qt::Key_N); }, false, true, 0, false },
        KeyCase { "Ctrl_C_copies_the_figure",
            [](auto& v) { key(v, Qt::Key_C, Qt::ControlModifier); }, false, false, 1, false },
        KeyCase { "Escape_returns_to_the_window", [](auto& v) { key(v, Qt::Key_Escape); }, false,
            false, 0, true },
        KeyCase { "other_keys_do_nothing",
            [](auto& v) {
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
    CopyCountingForm form(random, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.presentProblem();
    QPointer<PresentationView> view = form.findChild<PresentationView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("copyFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    box->close();
    // The view still answers the teacher.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(view->answerShown());
    EXPECT_TRUE(view->isVisible());
}

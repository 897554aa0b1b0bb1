// The big view as a teacher drives it through a showing: going back to what the class saw and
// forward again, the screen blanked, the count hidden, the kinds chosen, and the window left on
// the last problem seen.
#include "window/presentationview.h"

#include "sheet/layout.h"
#include "support/copycountingform.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing_support::concat;
using testing_support::CopyCountingForm;
using testing_support::difference;
using testing_support::plainlyDifferent;
using testing_support::problemDraws;
using testing_support::rgb;
using testing_support::sameToTheEye;
using testing_support::ScriptedRandom;
using window::PresentationView;

namespace {

const QSize screenSize(1366, 768);

std::string answerLabel(const window::Form1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString();
}

std::string answerOf(const PresentationView& view) { return problem::answerText(view.problem()); }

void key(PresentationView& view, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&view, k, modifiers);
}

void click(PresentationView& view, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(&view, button, {}, QPoint(400, 300));
}

QImage pixels(PresentationView& view) { return rgb(view.grab().toImage()); }

// The window and its big view, opened with F5, on a screen of 1366 x 768 where the system lets a
// full-screen window be resized (on Windows it keeps the screen's size: the tests take the view's).
struct Opened {
    std::unique_ptr<ScriptedRandom> random;
    std::unique_ptr<CopyCountingForm> form;
    QPointer<PresentationView> view;
};

Opened openedOn(std::vector<double> draws)
{
    Opened o;
    o.random = std::make_unique<ScriptedRandom>(std::move(draws));
    o.form = std::make_unique<CopyCountingForm>(*o.random);
    o.form->show();
    QApplication::setActiveWindow(o.form.get());
    if (!QTest::qWaitForWindowActive(o.form.get()))
        return o;
    QTest::keyClick(o.form.get(), Qt::Key_F5);
    o.view = o.form->findChild<PresentationView*>();
    if (o.view) {
        static_cast<void>(QTest::qWaitForWindowExposed(o.view));
        o.view->resize(screenSize);
    }
    return o;
}

// The generator's draws for a problem of the given side unknown: generic on legs a and b, or a
// 30-60-90 one of unit k.
std::vector<double> drawsFor(bool special, problem::Side unknown, int a, int b, int k = 1)
{
    for (int kind = 1; kind <= problem::kindCount; ++kind) {
        if ((kind >= problem::firstSpecialKind) != special)
            continue;
        const int specials = special ? problem::specialKindCount : 1;
        for (int s = 1; s <= specials; ++s) {
            const std::optional<problem::Decoded> d
                = problem::decode(testing_support::scriptedProblem(a, b, kind, k, s));
            if (d && d->unknown() == unknown)
                return problemDraws(a, b, kind, k, s);
        }
    }
    ADD_FAILURE() << "no kind draws that problem";
    return {};
}

} // namespace

TEST(BigViewShowing, GoesBackToWhatTheClassSawAndForwardToTheSameProblemsBeforeNewOnes)
{
    Opened o = openedOn(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1),
        problemDraws(8, 24, 3), problemDraws(1, 2, 3) }));
    ASSERT_TRUE(o.view);
    PresentationView& view = *o.view;
    ScriptedRandom& random = *o.random;
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(read, nullptr);

    // A clicker's steps: each reveals the answer on screen, the next goes on to a new problem.
    EXPECT_EQ(view.number(), 1);
    EXPECT_EQ(view.countText().toStdString(), "1 問目");
    key(view, Qt::Key_Space);
    ASSERT_TRUE(view.answerShown());
    const QImage firstRevealed = pixels(view);
    key(view, Qt::Key_Space); // Space once the answer is shown: the next problem
    EXPECT_EQ(answerOf(view), "χ=12");
    EXPECT_FALSE(view.answerShown());
    EXPECT_EQ(view.countText().toStdString(), "2 問目");
    const QImage secondHidden = pixels(view);
    key(view, Qt::Key_PageDown); // the same problem's answer, nothing drawn
    EXPECT_EQ(answerOf(view), "χ=12");
    EXPECT_TRUE(view.answerShown());
    EXPECT_EQ(view.number(), 2);
    const QImage secondRevealed = pixels(view);
    key(view, Qt::Key_PageDown);
    EXPECT_EQ(answerOf(view), "χ=8√10");
    EXPECT_FALSE(view.answerShown());
    EXPECT_EQ(answerLabel(*o.form), "χ=8√10");
    const QImage third = pixels(view);
    const std::size_t drawn = random.taken();
    // The same picture to the eye, that is: glyphs' edges may differ a little from one painting
    // to the next with the toolkit's glyph cache; another problem differs by all of it.
    ASSERT_GE(difference(secondHidden, firstRevealed), plainlyDifferent);
    ASSERT_GE(difference(secondRevealed, secondHidden), plainlyDifferent);
    ASSERT_GE(difference(third, secondHidden), plainlyDifferent);

    // ← : back to the problem before as it was left, its answer shown, and the window shows it
    // too; Page Up then hides that answer again, and the next goes back once more.
    key(view, Qt::Key_Left);
    EXPECT_EQ(view.number(), 2);
    EXPECT_TRUE(view.answerShown());
    EXPECT_LE(difference(pixels(view), secondRevealed), sameToTheEye);
    EXPECT_EQ(answerLabel(*o.form), "χ=12");
    key(view, Qt::Key_PageUp);
    EXPECT_EQ(view.number(), 2);
    EXPECT_FALSE(view.answerShown());
    EXPECT_LE(difference(pixels(view), secondHidden), sameToTheEye);
    key(view, Qt::Key_PageUp);
    EXPECT_EQ(view.number(), 1);
    EXPECT_TRUE(view.answerShown());
    EXPECT_LE(difference(pixels(view), firstRevealed), sameToTheEye);
    // A screen reader hears the problem and its answer, shown as it was.
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), problem::spokenProblem(view.problem()));
    EXPECT_EQ(read->text(QAccessible::Description).toStdString(), "答えは χ=5。");
    // Backspace: the answer hidden, and the screen reader told; then nothing further back.
    key(view, Qt::Key_Backspace);
    EXPECT_EQ(view.number(), 1);
    EXPECT_FALSE(view.answerShown());
    EXPECT_EQ(read->text(QAccessible::Description).toStdString(), "答えはまだ隠れています。");
    key(view, Qt::Key_Backspace);
    EXPECT_EQ(view.number(), 1);
    EXPECT_FALSE(view.answerShown());

    // Forward again: the same problems as they were left, nothing drawn, until past the last.
    key(view, Qt::Key_Right);
    EXPECT_EQ(view.number(), 1);
    EXPECT_LE(difference(pixels(view), firstRevealed), sameToTheEye);
    key(view, Qt::Key_Right);
    EXPECT_LE(difference(pixels(view), secondHidden), sameToTheEye);
    key(view, Qt::Key_N);
    EXPECT_LE(difference(pixels(view), secondRevealed), sameToTheEye);
    key(view, Qt::Key_N);
    EXPECT_LE(difference(pixels(view), third), sameToTheEye);
    key(view, Qt::Key_N);
    EXPECT_TRUE(view.answerShown());
    EXPECT_EQ(random.taken(), drawn);
    key(view, Qt::Key_N);
    EXPECT_GT(random.taken(), drawn);
    EXPECT_EQ(answerOf(view), "χ=√5");
    EXPECT_EQ(view.number(), 4);

    // Back to the second (the third's answer hidden on the way), then Esc: the window stays on
    // the problem last seen.
    key(view, Qt::Key_Backspace);
    key(view, Qt::Key_Backspace);
    key(view, Qt::Key_Backspace);
    ASSERT_EQ(answerOf(view), "χ=12");
    ASSERT_EQ(view.number(), 2);
    key(view, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(o.view.isNull());
    EXPECT_EQ(answerLabel(*o.form), "χ=12");
    EXPECT_EQ(o.form->currentProblem().legA, testing_support::scriptedProblem(12, 5, 1).legA);
}

namespace {

struct StepCase {
    const char* name;
    std::function<void(PresentationView&)> act;
    bool revealed;
    int number;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class BigViewSteps : public testing::TestWithParam<StepCase> { };

} // namespace

TEST_P(BigViewSteps, RevealAndNextAsAClickerSendsThem)
{
    const StepCase& c = GetParam();
    Opened o = openedOn(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    ASSERT_TRUE(o.view);
    c.act(*o.view);
    EXPECT_EQ(o.view->answerShown(), c.revealed);
    EXPECT_EQ(o.view->number(), c.number);
}

INSTANTIATE_TEST_SUITE_P(BigViewShowing, BigViewSteps,
    testing::Values(StepCase { "Down_reveals", [](auto& v) { key(v, Qt::Key_Down); }, true, 1 },
        StepCase { "Return_reveals_and_stays",
            [](auto& v) {
                key(v, Qt::Key_Return);
                key(v, Qt::Key_Return);
            },
            true, 1 },
        StepCase { "a_click_reveals_then_goes_on",
            [](auto& v) {
                click(v);
                EXPECT_TRUE(v.answerShown());
                click(v);
            },
            false, 2 },
        StepCase { "Space_reveals_then_goes_on",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Space);
            },
            false, 2 },
        StepCase { "Page_Down_reveals", [](auto& v) { key(v, Qt::Key_PageDown); }, true, 1 },
        StepCase { "Right_reveals", [](auto& v) { key(v, Qt::Key_Right); }, true, 1 },
        StepCase { "N_reveals", [](auto& v) { key(v, Qt::Key_N); }, true, 1 },
        StepCase { "Page_Down_twice_goes_on_hidden",
            [](auto& v) {
                key(v, Qt::Key_PageDown);
                key(v, Qt::Key_PageDown);
            },
            false, 2 },
        StepCase { "Page_Up_hides_the_answer_again",
            [](auto& v) {
                key(v, Qt::Key_PageDown);
                key(v, Qt::Key_PageUp);
            },
            false, 1 },
        StepCase { "Left_on_a_hidden_answer_goes_back_to_the_one_before_as_left",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Left);
            },
            true, 1 },
        StepCase { "Backspace_hides_then_goes_back",
            [](auto& v) {
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Space);
                key(v, Qt::Key_Backspace);
                EXPECT_EQ(v.number(), 2);
                EXPECT_FALSE(v.answerShown());
                key(v, Qt::Key_Backspace);
            },
            true, 1 },
        StepCase { "a_held_Page_Down_steps_once",
            [](auto& v) {
                QTest::sendKeyEvent(
                    QTest::KeyAction::Press, &v, Qt::Key_PageDown, QString(), Qt::NoModifier);
                for (int i = 0; i < 3; ++i) {
                    QKeyEvent repeat(
                        QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
                    QApplication::sendEvent(&v, &repeat);
                }
                QTest::sendKeyEvent(
                    QTest::KeyAction::Release, &v, Qt::Key_PageDown, QString(), Qt::NoModifier);
            },
            true, 1 },
        StepCase {
            "a_right_click_does_nothing", [](auto& v) { click(v, Qt::RightButton); }, false, 1 }),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(BigViewShowing, BlanksTheScreenToBlackAndBackWithNothingChangedMeanwhile)
{
    Opened o = openedOn(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    ASSERT_TRUE(o.view);
    PresentationView& view = *o.view;
    const QImage before = pixels(view);
    const std::size_t drawn = o.random->taken();
    for (const Qt::Key blankKey : { Qt::Key_B, Qt::Key_Period }) {
        SCOPED_TRACE(blankKey == Qt::Key_B ? "B" : ".");
        key(view, blankKey);
        ASSERT_TRUE(view.blank());
        QImage black(view.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        EXPECT_EQ(pixels(view), black);
        // While it is dark the class misses nothing: no reveal, no new problem.
        key(view, Qt::Key_Space);
        key(view, Qt::Key_Right);
        click(view);
        EXPECT_FALSE(view.answerShown());
        EXPECT_EQ(o.random->taken(), drawn);
        key(view, blankKey);
        EXPECT_FALSE(view.blank());
        EXPECT_LE(difference(pixels(view), before), sameToTheEye);
    }
    // Esc leaves even a dark screen.
    key(view, Qt::Key_B);
    key(view, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(o.view.isNull());
}

TEST(BigViewShowing, ShowsAGreyCountInTheCornerThatHHides)
{
    Opened o = openedOn(problemDraws(3, 4, 3));
    ASSERT_TRUE(o.view);
    PresentationView& view = *o.view;
    const QRect corner = view.countBox().toAlignedRect();
    ASSERT_TRUE(QRect(QPoint(0, 0), view.size()).contains(corner));
    const auto countInk = [&] {
        const QImage part = pixels(view).copy(corner);
        QRect found;
        bool grey = true;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QRgb px = part.pixel(x, y);
                if (px == qRgb(255, 255, 255))
                    continue;
                found |= QRect(x, y, 1, 1);
                // Grey, not black: its darkest pixels are the count's own grey.
                grey = grey && qRed(px) == qGreen(px) && qGreen(px) == qBlue(px) && qRed(px) >= 100;
            }
        return std::make_pair(found, grey);
    };
    const auto [ink, grey] = countInk();
    // 「1 問目」: readable across a room, yet smaller than the problem.
    EXPECT_GE(ink.height(), view.height() / 50);
    EXPECT_LT(ink.height(), view.height() * figure::bigDigitsShareOfHeight);
    EXPECT_TRUE(grey);
    key(view, Qt::Key_H);
    EXPECT_FALSE(view.countShown());
    EXPECT_TRUE(countInk().first.isEmpty());
    key(view, Qt::Key_H);
    EXPECT_EQ(countInk().first, ink);
}

TEST(BigViewShowing, KeepsToTheKindsChosenWithOneAlwaysOnAndShowsThemForAMoment)
{
    using problem::Side;
    // The generator's order: a hypotenuse, a leg, a 30-60-90 triangle, a leg, a hypotenuse, a leg.
    Opened o = openedOn(concat({ problemDraws(3, 4, 3), drawsFor(false, Side::Hypotenuse, 5, 12),
        drawsFor(false, Side::LegA, 6, 8), drawsFor(true, Side::LegB, 3, 4, 2),
        drawsFor(false, Side::LegB, 9, 12), drawsFor(false, Side::Hypotenuse, 1, 2),
        drawsFor(false, Side::LegA, 2, 3) }));
    ASSERT_TRUE(o.view);
    PresentationView& view = *o.view;
    EXPECT_TRUE(view.kinds().hypotenuse && view.kinds().leg && view.kinds().special);
    EXPECT_FALSE(view.kindsNoteShown());

    // 1 and 3 off: legs only. 2 then would leave none, and stays on.
    key(view, Qt::Key_1);
    key(view, Qt::Key_3);
    key(view, Qt::Key_2);
    EXPECT_FALSE(view.kinds().hypotenuse);
    EXPECT_TRUE(view.kinds().leg);
    EXPECT_FALSE(view.kinds().special);

    // Shown in the corner, then gone.
    EXPECT_TRUE(view.kindsNoteShown());
    const QRect note = view.kindsNoteBox().toAlignedRect();
    ASSERT_TRUE(QRect(QPoint(0, 0), view.size()).contains(note));
    const auto hasInk = [&] {
        const QImage part = pixels(view).copy(note);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (qGray(part.pixel(x, y)) < 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.kindsNoteShown(); }, 10000));
    EXPECT_FALSE(hasInk()) << "the kinds stay on the screen";

    // Only legs, in the generator's order; the others drawn and passed over, as on a sheet.
    const sheet::Kinds legs { false, true, false };
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i) {
        key(view, Qt::Key_Down); // the answer first: → on a hidden one reveals it
        key(view, Qt::Key_Right);
        EXPECT_TRUE(legs.admits(view.problem())) << answerOf(view);
        answers.push_back(answerOf(view));
        EXPECT_EQ(answerLabel(*o.form), answers.back());
    }
    std::vector<std::string> expected;
    ScriptedRandom again(concat({ drawsFor(false, Side::LegA, 6, 8),
        drawsFor(false, Side::LegB, 9, 12), drawsFor(false, Side::LegA, 2, 3) }));
    for (int i = 0; i < 3; ++i)
        expected.push_back(problem::answerText(problem::generateProblem(again)));
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(o.random->left(), 0u);

    // Opened again, from the window's menu, the view takes every kind.
    key(view, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(o.view.isNull());
    QAction* bigView = nullptr;
    for (QAction* action : o.form->actions())
        if (action->text() == QStringLiteral("大きく表示"))
            bigView = action;
    ASSERT_NE(bigView, nullptr);
    bigView->trigger();
    const PresentationView* reopened = o.form->findChild<PresentationView*>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->kinds().hypotenuse && reopened->kinds().leg && reopened->kinds().special);
    EXPECT_EQ(reopened->number(), 1);
    EXPECT_EQ(answerOf(*reopened), answers.back());
}

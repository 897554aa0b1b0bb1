// The big view on a real X server of whatever size it has (the test command starts one of each
// classroom size: bigview_screens.sh), driven as a teacher drives it, through XTest, and read
// back from the server's own pixels: the figure against the free area, the type's height, the
// labels clear of the lines, the keys of a showing.
#include "window/form1.h"

#include "drawing/fonts.h"
#include "problem/kinds.h"
#include "sheet/layout.h"
#include "support/menusteps.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"
#include "support/xpress.h"
#include "window/bigview_cases.h"
#include "window/presentationview.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

using testing_support::concat;
using testing_support::difference;
using testing_support::plainlyDifferent;
using testing_support::pointerConnection;
using testing_support::problemDraws;
using testing_support::sameToTheEye;
using testing_support::ScriptedRandom;
using testing_support::typeThroughServer;
using window::PresentationView;

using testing_support::openPopup;

namespace {

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

xcb_connection_t* server() { return pointerConnection(); }

QRect rootRect()
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(server())).data;
    return { 0, 0, screen->width_in_pixels, screen->height_in_pixels };
}

// The whole screen as the X server holds it, in rows of at most 256 (one request each).
QImage screenPixels()
{
    const QRect whole = rootRect();
    QImage image(whole.size(), QImage::Format_RGB32);
    xcb_connection_t* c = server();
    for (int top = 0; top < whole.height(); top += 256) {
        const int rows = std::min(256, whole.height() - top);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, testing_support::rootWindow(c), 0,
                static_cast<std::int16_t>(top), static_cast<std::uint16_t>(whole.width()),
                static_cast<std::uint16_t>(rows), ~0u),
            nullptr);
        if (!reply)
            return {};
        const bool fits
            = reply->depth == 24 && xcb_get_image_data_length(reply) == whole.width() * rows * 4;
        if (fits) {
            const QImage part(xcb_get_image_data(reply), whole.width(), rows, whole.width() * 4,
                QImage::Format_RGB32);
            for (int y = 0; y < rows; ++y)
                std::memcpy(image.scanLine(top + y), part.constScanLine(y),
                    static_cast<std::size_t>(whole.width()) * 4);
        }
        std::free(reply);
        if (!fits)
            return {};
    }
    return image;
}

constexpr std::uint32_t keyB = 0x0062, keyH = 0x0068, keyN = 0x006e, period = 0x002e;
constexpr std::uint32_t key1 = 0x0031, key3 = 0x0033;
constexpr std::uint32_t left = 0xff51, down = 0xff54, pageUp = 0xff55, pageDown = 0xff56;
constexpr std::uint32_t backspace = 0xff08;
namespace keysym = testing_support::keysym;

// The smallest rectangle of the part holding every pixel darker than the limit.
QRect inkIn(const QImage& screen, const QRect& part, int limit = 250)
{
    QRect found;
    const QRect inside = part & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(screen.pixel(x, y)) < limit)
                found |= QRect(x, y, 1, 1);
    return found;
}

// How many rows of the part have a dark pixel, from the first such row to the last.
int darkHeight(const QImage& screen, const QRect& part)
{
    return inkIn(screen, part, 128).height();
}

bool digitsOnly(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

QRect aligned(const figure::Box& b)
{
    return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).toAlignedRect();
}

// Whether the screen shows what the view should show by now: ink in the figure's free area and
// on the answer's line.
// ink in the figure's box and on the answer's line, and the white of the view in the screen's
// top corners and in the middle of the answer's line's ends, where the server's own background
// showed before.
bool drawn(const QImage& screen, const window::BigLayout& layout)
{
    if (screen.isNull())
        return false;
    const int w = screen.width();
    const int lineY = static_cast<int>(layout.view.answerLine.top + 2);
    for (const QPoint p :
        { QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, lineY), QPoint(w / 2, 1) })
        if (screen.pixel(p) != qRgb(255, 255, 255))
            return false;
    return !inkIn(screen, aligned(layout.view.figure.drawn)).isEmpty()
        && !inkIn(screen, aligned(layout.view.answerLine)).isEmpty();
}

class BigViewOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // Run without a server this would test nothing: it fails, as bigview_screens.sh gives one.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(server()) << "no X server";
        const QRect root = rootRect();
        RecordProperty(
            "screen", std::to_string(root.width()) + "x" + std::to_string(root.height()));
    }
};

std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width())
        + "x" + std::to_string(r.height());
}

} // namespace

TEST_F(BigViewOnScreen, FitsTheWidestTallestAndSquarestFiguresWithLargeTypeAndLabelsOffTheLines)
{
    const QRect root = rootRect();
    const testing_support::ExtremeFigures& extremes = testing_support::extremeFigures();
    struct Case {
        const char* name;
        problem::Problem p;
    };
    const Case cases[] = { { "widest", extremes.widest }, { "tallest", extremes.tallest },
        { "squarest", extremes.squarest },
        { "3, 4 and χ", testing_support::scriptedProblem(3, 4, 3) } };
    const double least = 0.06 * root.height();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + problem::spokenProblem(c.p));
        PresentationView view;
        view.showProblem(c.p);
        view.showOn(QGuiApplication::primaryScreen());
        const window::BigLayout layout = window::bigLayout(c.p, root.size());
        QImage screen, before;
        ASSERT_TRUE(waitFor([&] {
            before = screen;
            screen = screenPixels();
            return drawn(screen, layout) && screen == before;
        })) << "the view did not appear";
        if (const char* keep = std::getenv("DRILL_BIGVIEW_SHOTS"))
            screen.save(QStringLiteral("%1/%2x%3-%4.png")
                            .arg(QString::fromLocal8Bit(keep))
                            .arg(root.width())
                            .arg(root.height())
                            .arg(QString::fromLatin1(c.name).section(QLatin1Char(','), 0, 0)));
        ASSERT_EQ(view.geometry(), root);

        // The figure: everything above the answer's line, inside the free area and filling it
        // the way that binds.
        const figure::Box& free = layout.view.freeArea;
        const QRect figure = inkIn(
            screen, QRect(0, 0, root.width(), static_cast<int>(layout.view.answerLine.top)));
        SCOPED_TRACE("figure " + describe(figure));
        EXPECT_GE(figure.left() + 1, free.left);
        EXPECT_GE(figure.top() + 1, free.top);
        EXPECT_LE(figure.right(), free.right);
        EXPECT_LE(figure.bottom(), free.bottom);
        const double fill = std::max(
            figure.width() / (free.right - free.left), figure.height() / (free.bottom - free.top));
        EXPECT_GE(fill, 0.85);
        RecordProperty(std::string(c.name) + "_fill", std::to_string(fill));

        // Each label: ink where it was laid out, its digits as tall as asked, and nothing but
        // white round it: no line touches it.
        // The side labels, and a 30-60-90 triangle's 「30°」 and 「60°」.
        ASSERT_EQ(layout.labels.size(), c.p.isSpecial() ? 5u : 3u);
        std::optional<int> digits;
        for (const window::BigLabel& label : layout.labels) {
            SCOPED_TRACE("label \"" + label.text.toStdString() + "\"");
            const QRect box = label.ink.toAlignedRect();
            const QRect ink = inkIn(screen, box.adjusted(-1, -1, 1, 1));
            EXPECT_FALSE(ink.isEmpty());
            if (digitsOnly(label.text)) {
                const int height = darkHeight(screen, box.adjusted(-1, -1, 1, 1));
                EXPECT_GE(height, least);
                digits = height;
            }
            const QRect ring = box.adjusted(-5, -5, 5, 5);
            QRegion around(ring);
            around -= box.adjusted(-1, -1, 1, 1);
            for (const QRect& part : around)
                EXPECT_TRUE(inkIn(screen, part).isEmpty())
                    << "ink by the label at " << describe(inkIn(screen, part));
        }

        // The answer in the same type: its digits as tall as the labels' digits.
        // The answer's line, the corners where the count stands left out.
        const QRect line
            = aligned(layout.view.answerLine).adjusted(root.width() / 5, 0, -root.width() / 5, 0);
        const QRect hidden = inkIn(screen, line);
        EXPECT_GE(darkHeight(screen, hidden), least);
        ASSERT_TRUE(typeThroughServer({ keysym::space }));
        ASSERT_TRUE(waitFor([&] { return view.answerShown(); }));
        QImage revealed;
        ASSERT_TRUE(waitFor([&] {
            revealed = screenPixels();
            return difference(revealed.copy(line), screen.copy(line)) >= plainlyDifferent;
        })) << "the answer did not appear";
        const QString value = view.answerLine().mid(2);
        if (digitsOnly(value) && digits) {
            // What follows 「χ＝」: its ink starts past the head, which kept its place.
            const QRect shownInk = inkIn(revealed, line);
            EXPECT_EQ(shownInk.left(), inkIn(screen, line).left());
            const int head = static_cast<int>(
                std::ceil(QFontMetricsF(drawing::japaneseGothic(layout.typePixels))
                              .horizontalAdvance(QStringLiteral("χ＝"))));
            const QRect valuePart(shownInk.left() + head, line.top(),
                shownInk.right() - shownInk.left() - head + 1, line.height());
            // Round digits overshoot the flat ones by a pixel or two at either end.
            EXPECT_NEAR(darkHeight(revealed, valuePart), *digits, std::ceil(0.05 * *digits));
            EXPECT_GE(darkHeight(revealed, valuePart), least);
        }
        view.close();
        ASSERT_TRUE(waitFor([&] { return !view.isVisible(); }));
    }
}

TEST_F(BigViewOnScreen, AShowingDrivenByTheKeysAClickerSends)
{
    using problem::Side;
    const QRect root = rootRect();
    // 3, 4 and χ; 12 and 5, χ the hypotenuse; 8 and 24; then, once the kinds are chosen, a
    // hypotenuse passed over and 6 and 8 with a leg unknown.
    const sheet::Kinds legs { false, true, false };
    int legKind = 0;
    for (int kind = 1; kind < problem::firstSpecialKind && !legKind; ++kind)
        if (legs.admits(testing_support::scriptedProblem(6, 8, kind)))
            legKind = kind;
    ASSERT_NE(legKind, 0);
    const problem::Problem legProblem = testing_support::scriptedProblem(6, 8, legKind);
    ASSERT_FALSE(legs.admits(testing_support::scriptedProblem(5, 12, 3)));
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1),
        problemDraws(8, 24, 3), problemDraws(5, 12, 3), problemDraws(6, 8, legKind) }));
    window::Form1 form(random);
    auto* label1 = form.findChild<QLabel*>(QStringLiteral("Label1"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(typeThroughServer({ keysym::f5 }));
    QPointer<PresentationView> view;
    ASSERT_TRUE(waitFor([&] {
        view = form.findChild<PresentationView*>();
        return view && view->isActiveWindow();
    })) << "F5 opened no view that has the keyboard";

    // What the screen shows once the view shows the problem, its answer as asked, and the
    // screen has stopped changing (two looks the same).
    const auto settled = [&](const std::string& answer, bool revealed) {
        QImage screen, before;
        const bool ok = waitFor([&] {
            if (!view || problem::answerText(view->problem()) != answer
                || view->answerShown() != revealed)
                return false;
            before = screen;
            screen = screenPixels();
            return drawn(screen, window::bigLayout(view->problem(), root.size()))
                && screen == before;
        });
        EXPECT_TRUE(ok) << answer;
        return screen;
    };
    const QImage first = settled("χ=5", false);
    // Page Down, as a clicker sends it: the same problem's answer, nothing drawn; again, a new
    // problem with its answer hidden.
    const std::size_t drawnAtFirst = random.taken();
    ASSERT_TRUE(typeThroughServer({ pageDown }));
    const QImage firstRevealed = settled("χ=5", true);
    EXPECT_EQ(random.taken(), drawnAtFirst);
    EXPECT_EQ(label1->text().toStdString(), "χ=5");
    ASSERT_GE(difference(firstRevealed, first), plainlyDifferent);
    ASSERT_TRUE(typeThroughServer({ pageDown }));
    const QImage second = settled("χ=12", false);
    EXPECT_EQ(label1->text().toStdString(), "χ=12");
    ASSERT_TRUE(typeThroughServer({ keysym::space })); // Space: a step as well
    const QImage secondRevealed = settled("χ=12", true);
    ASSERT_TRUE(typeThroughServer({ keyN }));
    const QImage third = settled("χ=8√10", false);
    ASSERT_GE(difference(second, firstRevealed), plainlyDifferent);

    // Page Up: back to the problem before as the class left it, its answer shown; again, that
    // answer hidden; ← and Backspace the same.
    ASSERT_TRUE(typeThroughServer({ pageUp }));
    EXPECT_LE(difference(settled("χ=12", true), secondRevealed), sameToTheEye);
    EXPECT_EQ(label1->text().toStdString(), "χ=12");
    ASSERT_TRUE(typeThroughServer({ pageUp }));
    EXPECT_LE(difference(settled("χ=12", false), second), sameToTheEye);
    ASSERT_TRUE(typeThroughServer({ left }));
    EXPECT_LE(difference(settled("χ=5", true), firstRevealed), sameToTheEye);
    ASSERT_TRUE(typeThroughServer({ backspace }));
    EXPECT_LE(difference(settled("χ=5", false), first), sameToTheEye);
    ASSERT_TRUE(typeThroughServer({ backspace })); // nothing before the first
    EXPECT_LE(difference(settled("χ=5", false), first), sameToTheEye);

    // Forward again through the same problems as they were left, nothing drawn.
    const std::size_t drawnSoFar = random.taken();
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    settled("χ=5", true);
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    EXPECT_LE(difference(settled("χ=12", false), second), sameToTheEye);
    ASSERT_TRUE(typeThroughServer({ keyN }));
    settled("χ=12", true);
    ASSERT_TRUE(typeThroughServer({ pageDown }));
    EXPECT_LE(difference(settled("χ=8√10", false), third), sameToTheEye);
    EXPECT_EQ(random.taken(), drawnSoFar);

    // B: black, and back with '.'.
    ASSERT_TRUE(typeThroughServer({ keyB }));
    ASSERT_TRUE(waitFor([&] {
        const QImage s = screenPixels();
        return inkIn(s, s.rect(), 1) == s.rect()
            && s.pixel(s.width() / 2, s.height() / 2) == qRgb(0, 0, 0)
            && s.pixel(0, 0) == qRgb(0, 0, 0)
            && s.pixel(s.width() - 1, s.height() - 1) == qRgb(0, 0, 0);
    })) << "the screen did not go black";
    ASSERT_TRUE(typeThroughServer({ period }));
    EXPECT_LE(difference(settled("χ=8√10", false), third), sameToTheEye);

    // H hides the count in its corner.
    const QRect count = view->countBox().toAlignedRect();
    EXPECT_FALSE(inkIn(third, count).isEmpty());
    ASSERT_TRUE(typeThroughServer({ keyH }));
    EXPECT_TRUE(waitFor([&] { return inkIn(screenPixels(), count).isEmpty(); }));

    // 1 and 3: legs only, shown in the corner for a moment; the next problem drawn passes over
    // a hypotenuse.
    ASSERT_TRUE(typeThroughServer({ key1 }));
    ASSERT_TRUE(typeThroughServer({ key3 }));
    ASSERT_TRUE(waitFor([&] { return !view->kinds().special; }));
    const QRect note = view->kindsNoteBox().toAlignedRect();
    EXPECT_TRUE(waitFor([&] { return !inkIn(screenPixels(), note, 200).isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return !view->kindsNoteShown(); }));
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    settled("χ=8√10", true);
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    settled(problem::answerText(legProblem), false);
    EXPECT_TRUE(legs.admits(view->problem()));
    EXPECT_EQ(random.left(), 0u);

    // A click reveals, and Esc returns to the window on the last problem seen.
    testing_support::clickThroughServer(root.center());
    EXPECT_TRUE(waitFor([&] { return view->answerShown(); }));
    ASSERT_TRUE(typeThroughServer({ left }));
    settled(problem::answerText(legProblem), false);
    ASSERT_TRUE(typeThroughServer({ left }));
    settled("χ=8√10", true);
    ASSERT_TRUE(typeThroughServer({ keysym::escape }));
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
    EXPECT_TRUE(waitFor([&] { return form.isActiveWindow(); }));
    EXPECT_EQ(label1->text().toStdString(), "χ=8√10");
}

namespace {

// A right click on the window's figure, the pointer onto 「問題の種類」, a click on the kind.
bool tickThroughMenu(window::Form1& form, const QString& name)
{
    auto* figure = form.findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* kinds = form.findChild<QMenu*>(QStringLiteral("kindsMenu"));
    if (!figure || !kinds)
        return false;
    testing_support::MenuSteps steps({
        [&] {
            testing_support::clickThroughServer(figure->mapToGlobal(figure->rect().center()), 3);
            return true;
        },
        [&] {
            QMenu* menu = openPopup();
            if (!menu || menu == kinds)
                return false;
            testing_support::moveThroughServer(
                menu->mapToGlobal(menu->actionGeometry(kinds->menuAction()).center()));
            return true;
        },
        [&] {
            auto* entry = kinds->findChild<QAction*>(name);
            if (!kinds->isVisible() || !entry)
                return false;
            testing_support::clickThroughServer(
                kinds->mapToGlobal(kinds->actionGeometry(entry).center()));
            return true;
        },
        [&] { return openPopup() == nullptr; },
    });
    return steps.finish();
}

} // namespace

TEST_F(BigViewOnScreen, AKindTickedInTheWindowsMenuShowsBigWithItsAnswer)
{
    const QRect root = rootRect();
    testing_support::SteadyRandom random(20270104);
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(tickThroughMenu(form, QStringLiteral("chord")));
    ASSERT_EQ(form.chosenKinds().size(), 4u);
    // 「出題」 until it draws the chord among the four ticked (the same presses every run).
    auto* command1 = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    for (int press = 0; press < 30 && !form.currentKindProblem(); ++press)
        ASSERT_TRUE(testing_support::pressThroughServer(command1));
    ASSERT_TRUE(form.currentKindProblem()) << "no chord in thirty draws";
    const problem::KindProblem chord = *form.currentKindProblem();
    ASSERT_EQ(chord.kind, "chord");

    ASSERT_TRUE(typeThroughServer({ keysym::f5 }));
    QPointer<PresentationView> view;
    ASSERT_TRUE(waitFor([&] {
        view = form.findChild<PresentationView*>();
        return view && view->isActiveWindow();
    })) << "F5 opened no view that has the keyboard";
    const window::BigLayout layout = window::bigLayout(chord, root.size());
    const auto settled = [&](bool revealed) {
        QImage screen, before;
        EXPECT_TRUE(waitFor([&] {
            if (!view || !view->kindProblem() || view->answerShown() != revealed)
                return false;
            before = screen;
            screen = screenPixels();
            return drawn(screen, layout) && screen == before;
        }));
        return screen;
    };
    const QImage hidden = settled(false);
    ASSERT_TRUE(problem::sameProblem(*view->kindProblem(), chord));
    EXPECT_EQ(view->answerLine(), QStringLiteral("χ＝？"));
    EXPECT_EQ(view->accessibleName().toStdString(), chord.spoken);

    ASSERT_TRUE(typeThroughServer({ pageDown }));
    const QImage revealed = settled(true);
    const QString answer = QString::fromStdString(chord.answerText());
    EXPECT_EQ(view->answerLine(), QStringLiteral("χ＝") + answer.section(QLatin1Char('='), 1));
    EXPECT_TRUE(view->accessibleDescription().contains(
        QString::fromStdString(problem::spokenExact(chord.answer()))))
        << view->accessibleDescription().toStdString();
    // Where 「？」 stood the answer's value stands now; the figure over it is as it was.
    const QRect line = aligned(layout.view.answerLine);
    EXPECT_GE(difference(revealed.copy(line), hidden.copy(line)), plainlyDifferent);
    const QRect above(0, 0, root.width(), line.top());
    EXPECT_LE(difference(revealed.copy(above), hidden.copy(above)), sameToTheEye);
    ASSERT_TRUE(typeThroughServer({ keysym::escape }));
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
}

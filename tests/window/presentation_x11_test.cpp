// The problem shown big, driven through a real X server as a teacher drives it (keys and a click
// through XTest) and looked at there: what covers the screen and what the screen shows.
#include "window/form1.h"

#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "problem/working.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"
#include "support/xclip.h"
#include "support/xpress.h"
#include "window/presentationview.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using testing_support::concat;
using testing_support::difference;
using testing_support::plainlyDifferent;
using testing_support::pointerConnection;
using testing_support::problemDraws;
using testing_support::sameToTheEye;
using testing_support::ScriptedRandom;
using testing_support::typeThroughServer;
namespace keysym = testing_support::keysym;
using window::PresentationView;

namespace {

// Keeps the event loop running until the condition holds, for at most five seconds.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

xcb_connection_t* server() { return pointerConnection(); }

QRect rootRect()
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(server())).data;
    return { 0, 0, screen->width_in_pixels, screen->height_in_pixels };
}

// A part of the screen as the X server holds it.
QImage screenPixels(const QRect& part)
{
    xcb_connection_t* c = server();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, testing_support::rootWindow(c),
            static_cast<std::int16_t>(part.x()), static_cast<std::int16_t>(part.y()),
            static_cast<std::uint16_t>(part.width()), static_cast<std::uint16_t>(part.height()),
            ~0u),
        nullptr);
    if (!reply)
        return {};
    // 24-bit colour, 32 bits to a pixel, as Xvfb keeps it: the layout of Format_RGB32.
    QImage image;
    if (reply->depth == 24 && xcb_get_image_data_length(reply) == part.width() * part.height() * 4)
        image = QImage(xcb_get_image_data(reply), part.width(), part.height(), part.width() * 4,
            QImage::Format_RGB32)
                    .copy();
    std::free(reply);
    return image;
}

// Where the server has a window (its outermost frame: the child of the root that holds it),
// and whether it is on screen.
struct OnServer {
    bool exists = false;
    bool viewable = false;
    QRect rect;
    xcb_window_t topLevel = 0;
};

OnServer onServer(WId id)
{
    xcb_connection_t* c = server();
    const xcb_window_t root = testing_support::rootWindow(c);
    OnServer result;
    auto window = static_cast<xcb_window_t>(id);
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree)
            return result;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root)
            break;
        window = parent;
    }
    result.topLevel = window;
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (geometry && attributes) {
        result.exists = true;
        result.rect = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        result.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    std::free(geometry);
    std::free(attributes);
    return result;
}

// The root's children from the bottom of the stack to the top.
std::vector<xcb_window_t> stackingOrder()
{
    xcb_connection_t* c = server();
    xcb_query_tree_reply_t* tree
        = xcb_query_tree_reply(c, xcb_query_tree(c, testing_support::rootWindow(c)), nullptr);
    std::vector<xcb_window_t> order;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        order.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return order;
}

std::ptrdiff_t stackPosition(xcb_window_t window)
{
    const std::vector<xcb_window_t> order = stackingOrder();
    return std::find(order.begin(), order.end(), window) - order.begin();
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

QImage windowFigure(const problem::Problem& p, qreal ratio)
{
    drawing::ImageSurface surface(ratio);
    figure::drawFigure(surface, p);
    return surface.image();
}

// Keys this file types that the shared list lacks.
constexpr std::uint32_t keyW = 0x0077;
constexpr std::uint32_t shiftLeft = 0xffe1;

class BigView : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || !server())
            GTEST_SKIP() << "needs an X server (scripts/test.sh starts Xvfb)";
    }

    // Shows the window and presses F5 through the X server: the big view once it has the
    // keyboard, or nothing.
    static PresentationView* openedWithF5(window::Form1& form)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return nullptr;
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form) || !typeThroughServer({ keysym::f5 }))
            return nullptr;
        PresentationView* view = nullptr;
        const bool opened = waitFor([&] {
            view = form.findChild<PresentationView*>();
            return view && view->isActiveWindow();
        });
        return opened ? view : nullptr;
    }
};

} // namespace

TEST_F(BigView, CoversTheScreenHidesThenRevealsFollowsTheWindowCopiesAndReturns)
{
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    window::Form1 form(random);
    auto* label1 = form.findChild<QLabel*>(QStringLiteral("Label1"));
    const QPointer<PresentationView> view = openedWithF5(form);
    ASSERT_TRUE(view) << "F5 opened no view that has the keyboard";
    const WId viewId = view->winId();

    // It covers the whole screen, above the window.
    const QRect screen = rootRect();
    ASSERT_TRUE(waitFor([&] { return onServer(viewId).viewable; }));
    const OnServer shown = onServer(viewId);
    EXPECT_EQ(shown.rect, screen);
    EXPECT_GT(stackPosition(shown.topLevel), stackPosition(onServer(form.winId()).topLevel));

    // The answer hidden, 「χ＝？」 on screen under the figure.
    // Where the view puts the figure and the answer's line for a problem (the line less the
    // corners, where the count stands).
    const auto bandOf = [&](const problem::Problem& p) {
        const figure::Box line = window::bigLayout(p, screen.size()).view.answerLine;
        return QRectF(QPointF(line.left, line.top), QPointF(line.right, line.bottom))
            .toAlignedRect()
            .adjusted(screen.width() / 5, 0, -screen.width() / 5, 0);
    };
    const QRect band = bandOf(view->problem());
    const figure::Box box = window::bigLayout(view->problem(), screen.size()).view.figure.drawn;
    const QRect square
        = QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).toAlignedRect();
    ASSERT_TRUE(waitFor([&] { return hasInk(screenPixels(square)); }));
    ASSERT_TRUE(waitFor([&] { return hasInk(screenPixels(band)); }));
    const QImage hiddenBand = screenPixels(band);
    const QImage firstFigure = screenPixels(square);
    EXPECT_FALSE(view->answerShown());

    // Space reveals it; the figure stays.
    ASSERT_TRUE(typeThroughServer({ keysym::space }));
    ASSERT_TRUE(waitFor([&] { return view->answerShown(); }));
    EXPECT_TRUE(waitFor([&] {
        return difference(screenPixels(band), hiddenBand) >= plainlyDifferent;
    })) << "the answer did not appear on screen";
    EXPECT_LE(difference(screenPixels(square), firstFigure), sameToTheEye);

    // → : the window's own new problem, shown with its answer hidden again.
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    ASSERT_TRUE(waitFor([&] { return label1->text() == QStringLiteral("χ=12"); }));
    EXPECT_EQ(form.figureImage(),
        windowFigure(
            testing_support::scriptedProblem(12, 5, 1), form.figureImage().devicePixelRatio()));
    EXPECT_FALSE(view->answerShown());
    EXPECT_TRUE(waitFor([&] {
        return difference(screenPixels(square), firstFigure) >= plainlyDifferent;
    })) << "the new figure did not appear on screen";
    // Under it, the same 「χ＝？」 as under the first.
    EXPECT_TRUE(waitFor([&] {
        return difference(screenPixels(bandOf(view->problem())), hiddenBand) <= sameToTheEye;
    }));

    // Ctrl+C copies what the class sees, as 「コピー」 does: another program gets the figure.
    ASSERT_TRUE(typeThroughServer({ keysym::controlLeft, keysym::c }));
    EXPECT_TRUE(waitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    if (QProcess::execute(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("command -v xclip >/dev/null") })
        == 0) {
        EXPECT_EQ(testing_support::pngPicture(
                      testing_support::readClipboard(QStringLiteral("image/png"))),
            testing_support::rgb(form.figureImage()));
    } else {
        ADD_FAILURE() << "needs xclip to read the clipboard as another program";
    }

    // A click reveals the answer too.
    testing_support::clickThroughServer(screen.center());
    EXPECT_TRUE(waitFor([&] { return view->answerShown(); }));

    // Esc returns to the window, which takes the keyboard again, as it was.
    ASSERT_TRUE(typeThroughServer({ keysym::escape }));
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
    EXPECT_TRUE(waitFor([&] { return !onServer(viewId).exists; }))
        << "the view is still on the server";
    EXPECT_TRUE(waitFor([&] { return form.isActiveWindow(); }));
    EXPECT_TRUE(onServer(form.winId()).viewable);
    EXPECT_EQ(label1->text().toStdString(), "χ=12");
}

TEST_F(BigView, WritesTheWorkingLineByLineOnceTheAnswerIsShownAndANewProblemClearsIt)
{
    // A 30-60-90 triangle with a leg asked: seven lines of working.
    const problem::Problem first = testing_support::scriptedProblem(3, 4, 13, 10, 2);
    ScriptedRandom random(concat({ problemDraws(3, 4, 13, 10, 2), problemDraws(12, 5, 1) }));
    window::Form1 form(random);
    auto* label1 = form.findChild<QLabel*>(QStringLiteral("Label1"));
    const QPointer<PresentationView> view = openedWithF5(form);
    ASSERT_TRUE(view) << "F5 opened no view that has the keyboard";
    ASSERT_EQ(problem::answerText(view->problem()), "χ=10");
    const QRect screen = rootRect();
    ASSERT_TRUE(waitFor([&] { return onServer(view->winId()).viewable; }));

    QStringList written, spoken;
    for (const problem::WorkingLine& line : problem::working(first).lines) {
        written.append(QString::fromStdString(problem::lineText(line)));
        spoken.append(QString::fromStdString(problem::spokenLine(line)));
    }
    ASSERT_EQ(written.size(), 7);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(read, nullptr);
    const auto description = [&] { return read->text(QAccessible::Description); };
    const window::PresentationLayout layout
        = window::presentationLayout(screen.size(), first, QStringLiteral("χ＝10"), written);
    const auto lineOnScreen
        = [&](int i) { return layout.working[static_cast<std::size_t>(i)].ink.toAlignedRect(); };

    // W and Shift+W before the answer: nothing, as Space, typed after them, finds.
    ASSERT_TRUE(typeThroughServer({ keyW }));
    ASSERT_TRUE(typeThroughServer({ shiftLeft, keyW }));
    ASSERT_TRUE(typeThroughServer({ keysym::space }));
    ASSERT_TRUE(waitFor([&] { return view->answerShown(); }));
    EXPECT_TRUE(view->workingShown().isEmpty());
    EXPECT_FALSE(description().contains(spoken.at(0)));

    // W, W, W: a line each, on screen and to a screen reader.
    for (int shownLines = 1; shownLines <= 3; ++shownLines) {
        SCOPED_TRACE(shownLines);
        ASSERT_TRUE(typeThroughServer({ keyW }));
        ASSERT_TRUE(waitFor([&] { return view->workingShown().size() == shownLines; }))
            << view->workingShown().size() << " lines shown";
        EXPECT_EQ(view->workingShown(), written.mid(0, shownLines));
        EXPECT_TRUE(description().contains(spoken.at(shownLines - 1)))
            << description().toStdString();
        EXPECT_FALSE(description().contains(spoken.at(shownLines)));
        // Until the view has drawn again, the screen shows what stood there before.
        EXPECT_TRUE(waitFor([&] {
            return hasInk(screenPixels(lineOnScreen(shownLines - 1)))
                && !hasInk(screenPixels(lineOnScreen(shownLines)));
        })) << "the line did not appear on screen, or the next one did";
    }

    // Shift+W: the rest of it.
    ASSERT_TRUE(typeThroughServer({ shiftLeft, keyW }));
    ASSERT_TRUE(waitFor([&] { return view->workingShown().size() == 7; }));
    EXPECT_EQ(view->workingShown(), written);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(description().contains(spoken.at(i))) << i;
        EXPECT_TRUE(waitFor([&] { return hasInk(screenPixels(lineOnScreen(i))); })) << i;
    }

    // → : the window's next problem, with no working and its answer hidden, the screen as it shows
    // any problem.
    ASSERT_TRUE(typeThroughServer({ keysym::right }));
    ASSERT_TRUE(waitFor([&] { return label1->text() == QStringLiteral("χ=12"); }));
    EXPECT_TRUE(view->workingShown().isEmpty());
    EXPECT_FALSE(view->answerShown());
    EXPECT_EQ(description().toStdString(), "答えはまだ隠れています。");
    const figure::BigViewLayout plain = window::bigLayout(view->problem(), screen.size()).view;
    const auto aligned = [](const figure::Box& b) {
        return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom)).toAlignedRect();
    };
    // Where the lines stood, only what the figure, the answer's line and the count now cover has
    // ink.
    QRegion cleared;
    for (int i = 0; i < 7; ++i)
        cleared += lineOnScreen(i);
    cleared -= QRegion(aligned(plain.figure.drawn)) + aligned(plain.answerLine)
        + view->countBox().toAlignedRect();
    ASSERT_FALSE(cleared.isEmpty());
    EXPECT_TRUE(waitFor([&] {
        return std::none_of(cleared.begin(), cleared.end(),
            [](const QRect& part) { return hasInk(screenPixels(part)); });
    })) << "the working is still on screen";
    ASSERT_TRUE(typeThroughServer({ keysym::escape }));
    EXPECT_TRUE(waitFor([&] { return view.isNull(); }));
}

// The problem shown big, driven through a real X server as a teacher drives it (keys and a click
// through XTest) and looked at there: what covers the screen and what the screen shows.
#include "window/form1.h"

#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "support/pictures.h"
#include "support/scriptedrandom.h"
#include "support/xclip.h"
#include "support/xpress.h"
#include "window/presentationview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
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

class BigView : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || !server())
            GTEST_SKIP() << "needs an X server (scripts/test.sh starts Xvfb)";
    }
};

} // namespace

TEST_F(BigView, CoversTheScreenHidesThenRevealsFollowsTheWindowCopiesAndReturns)
{
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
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
    const WId viewId = view->winId();

    // It covers the whole screen, above the window.
    const QRect screen = rootRect();
    ASSERT_TRUE(waitFor([&] { return onServer(viewId).viewable; }));
    const OnServer shown = onServer(viewId);
    EXPECT_EQ(shown.rect, screen);
    EXPECT_GT(stackPosition(shown.topLevel), stackPosition(onServer(form.winId()).topLevel));

    // The answer hidden, 「χ＝？」 on screen under the figure.
    const window::PresentationLayout layout = window::presentationLayout(screen.size());
    const QRect band = layout.answerLine.toAlignedRect();
    const QRect square = layout.figure.toAlignedRect();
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
    EXPECT_LE(difference(screenPixels(band), hiddenBand), sameToTheEye);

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

// The copy as another program sees it: the system clipboard of a real X server, read by xclip.
#include "window/form1.h"

#include "support/scriptedrandom.h"
#include "support/xclip.h"
#include "support/xpress.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using testing_support::pngPicture;
using testing_support::pressThroughServer;
using testing_support::problemDraws;
using testing_support::readClipboard;
using testing_support::Reading;
using testing_support::rgb;
using testing_support::runXclip;
using testing_support::ScriptedRandom;

namespace {

// A function that returns a value cannot use the ASSERT macros, so a failed read is recorded here
// and the test goes on with whatever picture the data gives.
QImage clipboardPicture()
{
    const Reading png = readClipboard(QStringLiteral("image/png"));
    EXPECT_TRUE(png.ok);
    return pngPicture(png);
}

class Clipboard : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server (scripts/test.sh starts Xvfb)";
        // The lookup goes through sh because command is a shell builtin, not a program. A shell
        // that cannot be started also gives a nonzero result, so that case skips the test as well.
        if (QProcess::execute(QStringLiteral("sh"),
                { QStringLiteral("-c"), QStringLiteral("command -v xclip >/dev/null") })
            != 0)
            GTEST_SKIP() << "needs xclip";
    }

    // Presses one of the window's buttons through the X server.
    void press(window::Form1& form, const char* name)
    {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // carries on with its next line.
        ASSERT_TRUE(pressThroughServer(form.findChild<QPushButton*>(QLatin1String(name))))
            << name << " was not pressed";
    }
};

} // namespace

TEST_F(Clipboard, CopyReplacesWhateverWasThereWithTheFigureAlone)
{
    ScriptedRandom random(problemDraws(12, 5, 3));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Text is put on the clipboard and read back first, so that its absence after the copy proves
    // it was replaced and not that it was never there.
    ASSERT_TRUE(runXclip({ QStringLiteral("-i") }, QByteArrayLiteral("worksheet text")).ok);
    ASSERT_EQ(
        readClipboard(QStringLiteral("UTF8_STRING")).data, QByteArrayLiteral("worksheet text"));

    press(form, "Command2");

    const Reading targets = readClipboard(QStringLiteral("TARGETS"));
    ASSERT_TRUE(targets.ok);
    // Splitting into whole names matters: STRING is also the tail of UTF8_STRING, so a plain
    // search of the text could not tell the two apart.
    const QList<QByteArray> offered = targets.data.split('\n');
    EXPECT_TRUE(offered.contains("image/png")) << targets.data.toStdString();
    for (const char* text : { "UTF8_STRING", "STRING", "TEXT", "text/plain" })
        EXPECT_FALSE(offered.contains(text))
            << text << " still offered: " << targets.data.toStdString();
    EXPECT_TRUE(readClipboard(QStringLiteral("UTF8_STRING")).data.isEmpty());

    const QImage picture = clipboardPicture();
    ASSERT_EQ(picture.size(), QSize(120, 120) * form.figureImage().devicePixelRatio());
    EXPECT_EQ(picture, rgb(form.figureImage()));
    for (const QPoint corner :
        { QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1) })
        EXPECT_EQ(picture.pixelColor(corner), QColor(Qt::white));
}

TEST_F(Clipboard, RepeatedCopiesMatchAndANewProblemReplacesThePicture)
{
    std::vector<double> draws = problemDraws(7, 24, 7);
    const std::vector<double> second = problemDraws(3, 4, 14, 9, 5);
    draws.insert(draws.end(), second.begin(), second.end());
    // The window takes the first problem's draws when it is built and the second's when Command1
    // is pressed, so the two sets must stand in that order.
    ScriptedRandom random(draws);
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    press(form, "Command2");
    // Read before the next press, which puts a new copy in this one's place.
    const QImage first = clipboardPicture();
    press(form, "Command2");
    const QImage again = clipboardPicture();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, rgb(form.figureImage()));

    press(form, "Command1");
    press(form, "Command2");
    const QImage next = clipboardPicture();
    EXPECT_EQ(next, rgb(form.figureImage()));
    EXPECT_NE(next, first);
}

// The problem shown big on a machine with two screens, the teacher's and a projector: the view
// covers the screen the window stands on. The offscreen platform is given the two screens
// (two-screens.json).
#include "window/form1.h"

#include "support/scriptedrandom.h"
#include "window/presentationview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::problemDraws;
using testing_support::ScriptedRandom;
using window::PresentationView;

TEST(PresentationScreens, TheViewCoversTheScreenTheWindowStandsOn)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the platform was not given the two screens";
    ScriptedRandom random(problemDraws(3, 4, 3));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The projector first: the window starts on the first screen, so a view that took that
    // one would fail at once.
    for (QScreen* screen : { screens.at(1), screens.at(0) }) {
        SCOPED_TRACE(screen->name().toStdString());
        form.move(screen->geometry().topLeft() + QPoint(200, 200));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.screen() == screen; }));
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        QTest::keyClick(&form, Qt::Key_F5);
        QPointer<PresentationView> view = form.findChild<PresentationView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        EXPECT_EQ(view->screen(), screen);
        EXPECT_EQ(view->geometry(), screen->geometry());
        QTest::keyClick(view, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }));
    }
}

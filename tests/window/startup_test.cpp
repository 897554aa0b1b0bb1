#include "window/startup.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// Fontconfig loads ahead on its own thread only while nothing will change the environment under
// it: with a startup notification id the xcb plugin removes that variable from the environment.
TEST(FontConfigWarmUp, RunsAheadOnlyWhereTheEnvironmentStaysAsItIs)
{
    qunsetenv("DESKTOP_STARTUP_ID");
    {
        window::FontConfigWarmUp warmUp;
#ifdef Q_OS_WIN
        EXPECT_FALSE(warmUp.started()); // the toolkit uses no fontconfig there
#else
        EXPECT_TRUE(warmUp.started());
#endif
        warmUp.wait();
        EXPECT_FALSE(warmUp.started());
    }
    qputenv("DESKTOP_STARTUP_ID", QByteArrayLiteral("pythagoras-drill-test_TIME0"));
    {
        window::FontConfigWarmUp warmUp;
        EXPECT_FALSE(warmUp.started());
    }
    qunsetenv("DESKTOP_STARTUP_ID");
}

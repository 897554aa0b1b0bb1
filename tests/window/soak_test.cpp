// Long use in one process: thousands of presses of both buttons on the real X clipboard.
#include "window/form1.h"

#include "support/xclip.h"
#include "support/xpress.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int presses = 10000;
constexpr int warmUp = 200; // caches (glyphs, pixmaps, X atoms) fill during the first presses
constexpr int externalCheckEvery = 1000;
constexpr long allowedGrowthKiB = 2048;

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The picture as another program gets it.
QImage externalPicture()
{
    return testing_support::pngPicture(testing_support::readClipboard(QStringLiteral("image/png")));
}

} // namespace

TEST(Soak, TenThousandProblemsAndCopiesKeepTheClipboardRightAndMemoryFlat)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server (scripts/test.sh starts Xvfb)";

    window::Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* command1 = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* command2 = form.findChild<QPushButton*>(QStringLiteral("Command2"));
    QClipboard* clipboard = QGuiApplication::clipboard();

    long startKiB = 0;
    for (int i = 1; i <= presses; ++i) {
        ASSERT_TRUE(testing_support::pressThroughServer(command1)) << "press " << i;
        ASSERT_TRUE(testing_support::pressThroughServer(command2)) << "press " << i;
        QCoreApplication::processEvents();

        const QImage figure = testing_support::rgb(form.figureImage());
        ASSERT_TRUE(clipboard->ownsClipboard()) << "press " << i;
        ASSERT_EQ(testing_support::rgb(clipboard->image()), figure) << "press " << i;
        if (i % externalCheckEvery == 0) {
            ASSERT_EQ(externalPicture(), figure) << "press " << i;
        }
        if (i == warmUp)
            startKiB = residentKiB();
    }
    const long endKiB = residentKiB();
    ASSERT_GT(startKiB, 0);
    std::printf("resident memory after %d presses: %ld KiB, after %d: %ld KiB (growth %ld KiB)\n",
        warmUp, startKiB, presses, endKiB, endKiB - startKiB);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed blocks in quarantine, so resident memory says nothing here;
    // the bound is checked in the ordinary build.
    std::printf("memory bound not checked under AddressSanitizer\n");
#else
    EXPECT_LE(endKiB - startKiB, allowedGrowthKiB);
#endif
}

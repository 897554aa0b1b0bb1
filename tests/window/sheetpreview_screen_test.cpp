// Qt's print preview of a sheet on the smallest screen a classroom has, 1024 x 768 (the offscreen
// platform given that one screen, small-screen.json): every button of its tool bar shows, none
// hidden behind the 「››」 of a bar too narrow, and the page is large enough to read.
#include "window/sheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(SheetPreviewScreen, EveryButtonOfTheToolBarShowsAndThePageReads)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 1);
    ASSERT_EQ(screens.first()->size(), QSize(1024, 768)) << "the platform was not given the screen";
    window::SheetDialog dialog;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPrintPreviewDialog* preview = dialog.preview();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(pages->pageCount() > 0, 5000);

    EXPECT_TRUE(screens.first()->availableGeometry().contains(preview->frameGeometry()))
        << "the preview runs off the screen";
    auto* bar = preview->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget* shown = bar->widgetForAction(action);
        ASSERT_NE(shown, nullptr) << action->text().toStdString();
        EXPECT_TRUE(shown->isVisible()) << action->text().toStdString() << " is hidden";
        ++buttons;
    }
    EXPECT_GT(buttons, 10);
    const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(more == nullptr || !more->isVisible()) << "buttons behind 「››」";
    // At least half the page's printed size on the screen at the first zoom: its 12 pt working
    // and its numbers read as 6 pt and more.
    EXPECT_GE(pages->zoomFactor(), 0.5);
    preview->close();
}

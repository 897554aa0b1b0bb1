// The sheet dialog's title typed on the keyboard through the X server (xdotool, XTest), as a
// teacher types it: what does not fit is refused whole and the field says why; Shift+Enter
// breaks the line.
#include "window/sheetdialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using window::SheetDialog;

namespace {

// Runs xdotool while the dialog goes on taking its events.
void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return process.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // What was typed last reaches the field.
    QTest::qWait(200);
}

void type(const QString& text)
{
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), text });
}

class TitleTyped : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
        QTest::mouseClick(m_dialog.findChild<QPushButton*>(QStringLiteral("defaults")),
            Qt::LeftButton);
        m_title = m_dialog.findChild<QPlainTextEdit*>(QStringLiteral("title"));
        m_why = m_dialog.findChild<QLabel*>(QStringLiteral("titleLimit"));
        ASSERT_NE(m_title, nullptr);
        ASSERT_NE(m_why, nullptr);
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
        m_title->setFocus();
        m_title->selectAll();
        xdotool({ QStringLiteral("key"), QStringLiteral("BackSpace") });
        ASSERT_TRUE(m_title->toPlainText().isEmpty());
    }

    SheetDialog m_dialog;
    QPlainTextEdit* m_title = nullptr;
    QLabel* m_why = nullptr;
};

TEST_F(TitleTyped, WhatDoesNotFitIsRefusedWholeAndTheFieldSaysWhy)
{
    const QString sentence = QStringLiteral("さらに長い題名を入れてみるとどうなるでしょうか");
    const QString typed = sentence.repeated(5);
    type(typed);
    const QString kept = m_title->toPlainText();
    // Taken up to where the page is full, every character as typed, and nothing after it.
    EXPECT_GT(kept.size(), sentence.size());
    EXPECT_LT(kept.size(), typed.size());
    EXPECT_EQ(kept, typed.left(kept.size())) << kept.toStdString();
    EXPECT_EQ(m_dialog.options().title, kept.toStdString());
    EXPECT_TRUE(m_why->isVisible());
    EXPECT_EQ(m_why->text(),
        QStringLiteral("題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください"));

    // Taking one back makes room; the reason goes away.
    xdotool({ QStringLiteral("key"), QStringLiteral("BackSpace") });
    EXPECT_EQ(m_title->toPlainText(), kept.chopped(1));
    EXPECT_FALSE(m_why->isVisible());
}

TEST_F(TitleTyped, ShiftEnterBreaksTheLineWhereTheTeacherWantsIt)
{
    type(QStringLiteral("第3章"));
    xdotool({ QStringLiteral("key"), QStringLiteral("shift+Return") });
    type(QStringLiteral("確認テスト"));
    // Enter alone is not a break.
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
    EXPECT_EQ(m_title->toPlainText(), QStringLiteral("第3章\n確認テスト"));
    EXPECT_EQ(m_dialog.options().title, "第3章\n確認テスト");
    EXPECT_FALSE(m_why->isVisible());

    // A title breaks once at most.
    xdotool({ QStringLiteral("key"), QStringLiteral("shift+Return") });
    EXPECT_EQ(m_dialog.options().title, "第3章\n確認テスト");
    EXPECT_EQ(m_title->toPlainText(), QStringLiteral("第3章\n確認テスト"));
    EXPECT_TRUE(m_why->isVisible());
    EXPECT_EQ(m_why->text(), QStringLiteral("題名の改行は 1 か所までです"));
}

} // namespace

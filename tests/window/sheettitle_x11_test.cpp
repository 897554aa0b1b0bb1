// The sheet dialog's fields typed on the keyboard through the X server (XTest, xdotool), as a
// teacher types them: a title that does not fit is refused whole and the field says why;
// Shift+Enter breaks the line; numbers in full-width digits, as a Japanese keyboard gives them,
// are read, and one out of range is kept as typed with the range under it.
#include "window/sheetdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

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

// Types text through XTest, a key press and release for each character, as a keyboard does.
// Each character gets a key of its own on keys the server's keymap leaves empty, all of them
// before the first press: a key mapped anew for each character (as xdotool type does) may be
// read by the program under the next character's mapping, and what arrives is not what was typed.
void type(const QString& text)
{
    using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
    const Connection x(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(x.get()), 0);
    const xcb_setup_t* setup = xcb_get_setup(x.get());
    const xcb_keycode_t first = setup->min_keycode;
    const int keys = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
        xcb_get_keyboard_mapping_reply(
            x.get(), xcb_get_keyboard_mapping(x.get(), first, static_cast<std::uint8_t>(keys)),
            nullptr),
        &free);
    ASSERT_NE(mapping, nullptr);
    const int perKey = mapping->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    std::vector<xcb_keycode_t> empty;
    for (int k = 0; k < keys; ++k)
        if (std::all_of(symbols + k * perKey, symbols + (k + 1) * perKey,
                [](xcb_keysym_t s) { return s == 0; }))
            empty.push_back(static_cast<xcb_keycode_t>(first + k));

    ASSERT_FALSE(empty.empty()) << "no free keys";
    const auto map = [&](xcb_keycode_t key, xcb_keysym_t symbol) {
        std::vector<xcb_keysym_t> row(static_cast<std::size_t>(perKey), 0);
        row[0] = row[1] = symbol;
        xcb_change_keyboard_mapping(
            x.get(), 1, key, static_cast<std::uint8_t>(perKey), row.data());
    };
    const auto sync = [&] {
        free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
    };
    // As many characters at a time as there are free keys.
    const QList<uint> all = text.toUcs4();
    for (qsizetype from = 0; from < all.size();) {
        QList<uint> characters;
        qsizetype to = from;
        for (; to < all.size(); ++to) {
            if (characters.contains(all[to]))
                continue;
            if (characters.size() == qsizetype(empty.size()))
                break;
            characters << all[to];
        }
        const auto keyOf = [&](uint c) { return empty[std::size_t(characters.indexOf(c))]; };
        for (const uint c : characters)
            map(keyOf(c), c < 0x100 ? c : 0x01000000 | c);
        // Once the server has them, the program reads the new keymap before the first key.
        sync();
        QTest::qWait(300);
        for (qsizetype i = from; i < to; ++i) {
            xcb_test_fake_input(
                x.get(), XCB_KEY_PRESS, keyOf(all[i]), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(
                x.get(), XCB_KEY_RELEASE, keyOf(all[i]), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            sync();
            QApplication::processEvents();
        }
        QTest::qWait(300);
        for (const uint c : characters)
            map(keyOf(c), 0);
        sync();
        from = to;
    }
    QTest::qWait(300);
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
    // Wide and narrow characters: at the limit a wide one is refused where a narrow one would
    // still fit, and what comes after it must be refused too.
    const QString sentence = QStringLiteral("さらに長い題名を入れてみるとどうなるでしょうか (1) i.l.j");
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

class NumbersTyped : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
        QTest::mouseClick(
            m_dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    template <typename T> T* child(const char* name)
    {
        T* found = m_dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Where every control stands in the dialog: none may move when a message comes or goes.
    std::string places()
    {
        std::map<QString, QRect> where;
        for (QWidget* w : m_dialog.findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_") && w->isVisible()
                && !qobject_cast<QLabel*>(w))
                where[w->objectName()] = QRect(w->mapTo(&m_dialog, QPoint()), w->size());
        }
        std::string listed;
        for (const auto& [name, r] : where)
            listed += QStringLiteral("%1 %2,%3 %4x%5\n")
                          .arg(name)
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height())
                          .toStdString();
        return listed;
    }
    void typeInto(QSpinBox* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        type(text);
    }

    SheetDialog m_dialog;
};

TEST_F(NumbersTyped, FullWidthDigitsAreReadAndANumberOutOfRangeIsKeptWithItsRangeUnderIt)
{
    auto* versions = child<QSpinBox>("versions");
    auto* count = child<QSpinBox>("count");
    auto* versionsRange = child<QLabel>("versionsRange");
    auto* countRange = child<QLabel>("countRange");
    auto* save = child<QPushButton>("savePdf");
    QTest::qWait(300);
    const std::string before = places();

    typeInto(versions, QStringLiteral("３５"));
    EXPECT_EQ(versions->value(), 35);
    EXPECT_EQ(m_dialog.options().versions, 35);
    EXPECT_FALSE(versionsRange->isVisible());

    // Fifty is more than a class set: kept as typed, not cut to 「5」, and the range said.
    typeInto(versions, QStringLiteral("５０"));
    EXPECT_EQ(versions->cleanText(), QStringLiteral("５０"));
    EXPECT_TRUE(versionsRange->isVisible());
    EXPECT_EQ(versionsRange->text(), QStringLiteral("1〜45 枚で指定してください"));
    // Nothing is made of it until it is mended.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(child<QPushButton>("preview")->isEnabled());
    EXPECT_EQ(places(), before);
    // Moving on to the next field keeps it.
    xdotool({ QStringLiteral("key"), QStringLiteral("Tab") });
    EXPECT_FALSE(versions->hasFocus());
    EXPECT_EQ(versions->cleanText(), QStringLiteral("５０"));
    EXPECT_TRUE(versionsRange->isVisible());

    // Mended, the message goes, and nothing moves.
    typeInto(versions, QStringLiteral("４０"));
    EXPECT_EQ(versions->value(), 40);
    EXPECT_FALSE(versionsRange->isVisible());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(places(), before);

    typeInto(count, QStringLiteral("３１"));
    EXPECT_EQ(count->cleanText(), QStringLiteral("３１"));
    EXPECT_TRUE(countRange->isVisible());
    EXPECT_EQ(countRange->text(), QStringLiteral("1〜30 問で指定してください"));
    EXPECT_EQ(places(), before);
    typeInto(count, QStringLiteral("２０"));
    EXPECT_EQ(count->cleanText(), QStringLiteral("２０"));
    EXPECT_EQ(m_dialog.options().count, 20);
    EXPECT_FALSE(countRange->isVisible());

    // The sheet's number too.
    auto* seed = child<QLineEdit>("seed");
    seed->setFocus();
    seed->selectAll();
    type(QStringLiteral("２０２５０"));
    EXPECT_EQ(seed->text(), QStringLiteral("２０２５０"));
    EXPECT_EQ(m_dialog.options().seed, 20250u);
    EXPECT_EQ(places(), before);
}

} // namespace

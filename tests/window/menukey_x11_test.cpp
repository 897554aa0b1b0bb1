// The window's menu opened from the keyboard through the X server, as a teacher without a mouse
// opens it: the Menu key, and Shift+F10 on keyboards that have no Menu key.
#include "window/form1.h"

#include "support/scriptedrandom.h"
#include "support/xpress.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using testing_support::problemDraws;
using testing_support::ScriptedRandom;

namespace {

struct MenuKeys {
    const char* name;
    std::vector<std::uint32_t> symbols; // held down in this order
};
void PrintTo(const MenuKeys& keys, std::ostream* out) { *out << keys.name; }

class MenuFromTheKeyboard : public testing::TestWithParam<MenuKeys> { };

TEST_P(MenuFromTheKeyboard, OpensTheWindowsMenuAtTheFocusedButton)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    ScriptedRandom random(problemDraws(3, 4, 3));
    window::Form1 form(random);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* copy = form.findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(copy, nullptr);
    copy->setFocus();

    // The menu runs a loop of its own: it is read and closed from inside that loop.
    QStringList items;
    QRect shownAt;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !items.isEmpty())
            return;
        for (const QAction* action : menu->actions())
            items << action->text();
        shownAt = menu->geometry();
        menu->close();
    });
    look.start();
    const std::vector<std::uint32_t>& keys = GetParam().symbols;
    ASSERT_TRUE(keys.size() == 1 ? testing_support::typeThroughServer({ keys[0] })
                                 : testing_support::typeThroughServer({ keys[0], keys[1] }))
        << "a key is missing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, 5000)) << "no menu";
    EXPECT_EQ(items,
        QStringList({ QStringLiteral("新しい問題"), QStringLiteral("図をコピー"), QString(),
            QStringLiteral("大きく表示"), QStringLiteral("プリントを作成…"), QString(),
            QStringLiteral("問題の種類") }))
        << items.join(u',').toStdString();
    // At the button that has the focus, not at the pointer.
    EXPECT_TRUE(copy->rect().contains(copy->mapFromGlobal(shownAt.topLeft())))
        << shownAt.x() << "," << shownAt.y();
}

INSTANTIATE_TEST_SUITE_P(Window, MenuFromTheKeyboard,
    testing::Values(
        MenuKeys { "MenuKey", { 0xff67 } }, MenuKeys { "ShiftF10", { 0xffe1, 0xffc7 } }),
    [](const testing::TestParamInfo<MenuKeys>& info) { return std::string(info.param.name); });

} // namespace

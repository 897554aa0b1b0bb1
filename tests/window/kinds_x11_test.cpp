// 「問題の種類」 in the window's menu, used through the X server as a teacher uses it: a right
// click on the figure, the pointer onto 「問題の種類」, a click on a kind; then 「出題」 and
// 「コピー」 pressed, and the figure, the answer, the words for a screen reader and the clipboard's
// picture read back.
#include "window/form1.h"

#include "drawing/imagesurface.h"
#include "figure/drawlist.h"
#include "figure/figure.h"
#include "problem/kinds.h"
#include "support/menusteps.h"
#include "support/scriptedrandom.h"
#include "support/xclip.h"
#include "support/xpress.h"
#include "window/figureview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using testing_support::concat;
using testing_support::problemDraws;
using testing_support::ScriptedRandom;

using testing_support::openPopup;

namespace {

// The view's length is passed along because a string_view need not end in a zero byte; the bytes
// must be UTF-8.
QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Right-clicks the figure and points at 「問題の種類」, then does `then` with the open submenu.
bool inKindsMenu(window::Form1& form, const std::function<bool(QMenu& kinds)>& then)
{
    auto* figure = form.findChild<QWidget*>(QStringLiteral("Picture1"));
    // Both children are looked up by object name before a step runs, so a missing one gives false
    // here and no pointer is followed.
    auto* kinds = form.findChild<QMenu*>(QStringLiteral("kindsMenu"));
    if (!figure || !kinds)
        return false;
    // The order matters: the click opens the window's menu, the pointer on its entry opens the
    // submenu, `then` runs only while that submenu is visible, and the last step holds only once
    // no popup is left. So `then` has to see to it that the menus close.
    testing_support::MenuSteps steps({
        [&] {
            // Button 3 is the right button in X. The centre is turned into screen coordinates
            // because the server knows nothing of the widget's own.
            testing_support::clickThroughServer(figure->mapToGlobal(figure->rect().center()), 3);
            return true;
        },
        [&] {
            QMenu* menu = openPopup();
            // The entry is looked for in the parent menu, so no popup yet, or the submenu itself
            // as the popup, gives false.
            if (!menu || menu == kinds)
                return false;
            // A submenu's menuAction() is the entry that stands for it in the menu above, so its
            // place is asked of `menu` and not of `kinds`.
            const QRect at = menu->actionGeometry(kinds->menuAction());
            testing_support::moveThroughServer(menu->mapToGlobal(at.center()));
            return true;
        },
        [&] { return kinds->isVisible() && then(*kinds); },
        [&] { return openPopup() == nullptr; },
    });
    return steps.finish();
}

// Clicks a kind's entry in the menu, which ticks or unticks it and closes the menu.
bool clickKind(window::Form1& form, std::string_view name)
{
    return inKindsMenu(form, [&](QMenu& kinds) {
        // Entries are found by object name, which is the kind's `name` and not the Japanese text
        // shown. An unknown name ends in false, not in a click elsewhere.
        auto* entry = kinds.findChild<QAction*>(qt(name));
        if (!entry)
            return false;
        testing_support::clickThroughServer(
            kinds.mapToGlobal(kinds.actionGeometry(entry).center()));
        return true;
    });
}

std::vector<std::string> chosenNames(const window::Form1& form)
{
    // The names are copied in the order chosenKinds() gives them, so a comparison checks the order
    // as well as the choice.
    std::vector<std::string> out;
    for (const problem::Kind* kind : form.chosenKinds())
        out.emplace_back(kind->name);
    return out;
}

class KindsMenu : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so without a display no
        // test goes on to send clicks.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    }

    void showActive(window::Form1& form)
    {
        form.show();
        form.activateWindow();
        // Void, like press(), because the ASSERT_ macros return without a value. The window has to
        // be active before keys or clicks are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void press(window::Form1& form, const char* name)
    {
        ASSERT_TRUE(
            testing_support::pressThroughServer(form.findChild<QPushButton*>(QLatin1String(name))))
            << name << " was not pressed";
    }
};

QImage figureOf(const problem::KindProblem& p, qreal ratio)
{
    // The expected picture is drawn afresh at the caller's ratio; at another ratio the same figure
    // would have another pixel size and never compare equal.
    drawing::ImageSurface surface(ratio);
    figure::drawKindFigure(surface, p);
    return surface.image();
}

} // namespace

TEST_F(KindsMenu, ListsEveryKindWithAFigureUnderItsGroupTheSeedsThreeTicked)
{
    // Two problems are scripted: the form takes the first when it is built, 「出題」 takes the second.
    ScriptedRandom random(concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 2) }));
    window::Form1 form(random);
    showActive(form);
    QStringList seen;
    // The entries are read while the submenu is open, and `seen` is filled through the reference
    // before inKindsMenu returns.
    ASSERT_TRUE(inKindsMenu(form, [&](QMenu& kinds) {
        for (const QAction* a : kinds.actions())
            seen << (a->isSeparator()
                    ? QStringLiteral("— ") + a->text()
                    : (a->isChecked() ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + a->text());
        // Submenu first, then the menu it hangs from: inKindsMenu's last step waits until no popup
        // is open.
        kinds.close();
        if (QMenu* menu = openPopup())
            menu->close();
        return true;
    }));
    QStringList expected;
    for (const problem::Kind& kind : problem::kinds()) {
        // Kinds that ask for a choice are left out of the menu; the check below that 「三平方の定理の逆」 is
        // absent rests on the same rule.
        if (kind.asksChoice)
            continue;
        const QString title = QStringLiteral("— ") + qt(problem::groupName(kind.group));
        // A group's title goes in once, ahead of its first kind, so the kinds of a group have to
        // stand together in the table.
        if (!expected.contains(title))
            expected << title;
        expected << (kind.group == problem::KindGroup::RightTriangle ? QStringLiteral("☑ ")
                                                                     : QStringLiteral("☐ "))
                + qt(kind.japaneseName);
    }
    EXPECT_EQ(seen, expected) << seen.join(u'\n').toStdString();
    // The list above is built from the program's own table; these literals hold the titles fixed
    // apart from it.
    EXPECT_EQ(expected.first(), QStringLiteral("— 直角三角形"));
    EXPECT_TRUE(expected.contains(QStringLiteral("— 三平方の定理の利用")));
    EXPECT_TRUE(expected.contains(QStringLiteral("— 空間図形")));
    EXPECT_FALSE(seen.join(u',').contains(QStringLiteral("三平方の定理の逆")));

    // Untouched, 「出題」 is the generator's next problem, draw for draw.
    press(form, "Command1");
    // Empty means that the problem came from the plain generator and not from a kind of its own.
    EXPECT_FALSE(form.currentKindProblem());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("χ=5"));
    const QImage shown = form.figureImage();
    drawing::ImageSurface seed(shown.devicePixelRatio());
    figure::drawFigure(seed, testing_support::scriptedProblem(12, 5, 2));
    EXPECT_EQ(shown, seed.image());
    // Exactly the two scripted problems were used up: opening the menu and reading it drew
    // nothing.
    EXPECT_EQ(random.left(), 0u);
}

struct ChosenKind {
    const char* name;
};
void PrintTo(const ChosenKind& c, std::ostream* out) { *out << c.name; }

// Deriving from KindsMenu keeps its display check and its helpers for the tests with parameters.
class KindChosen : public KindsMenu, public testing::WithParamInterface<ChosenKind> { };

INSTANTIATE_TEST_SUITE_P(Window, KindChosen,
    testing::Values(ChosenKind { "chord" }, ChosenKind { "distance" }, ChosenKind { "cone" }),
    [](const testing::TestParamInfo<ChosenKind>& info) { return std::string(info.param.name); });

TEST_P(KindChosen, NewProblemDrawsItAnswersItReadsItAndCopiesItsFigure)
{
    testing_support::SteadyRandom random(20260104);
    window::Form1 form(random);
    showActive(form);
    // A string of its own, since the views in the loop point into it. The order of the clicks
    // counts too: were the seed's three unticked first, the third would stay on as the last one
    // left, and two kinds would be chosen.
    const std::string name = GetParam().name;
    // The kind ticked, then the seed's three unticked: the kind alone is left.
    for (const std::string_view entry : { std::string_view(name), std::string_view("hypotenuse"),
             std::string_view("leg"), std::string_view("special") })
        ASSERT_TRUE(clickKind(form, entry)) << entry;
    ASSERT_EQ(chosenNames(form), std::vector<std::string> { name });

    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        const QImage before = form.figureImage();
        // `this->` is needed because the loop's counter `press` hides the method of that name.
        this->press(form, "Command1");
        ASSERT_TRUE(form.currentKindProblem());
        const problem::KindProblem& p = *form.currentKindProblem();
        EXPECT_EQ(p.kind, name);
        const QImage shown = form.figureImage();
        EXPECT_EQ(shown.size(), before.size());
        // Equal to the pixel, since both are drawn by the same code at the same ratio; the size
        // check before it holds the figure to the size it had before the press.
        EXPECT_EQ(shown, figureOf(p, shown.devicePixelRatio()));
        auto* picture = form.findChild<window::FigureView*>(QStringLiteral("Picture1"));
        EXPECT_EQ(picture->image(), shown);
        EXPECT_EQ(picture->accessibleDescription().toStdString(), p.spoken);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString(),
            p.answerText());

        // The copy is made after the new figure is up, so the picture read from the clipboard has
        // to be this turn's and not the last one's.
        this->press(form, "Command2");
        const testing_support::Reading png
            = testing_support::readClipboard(QStringLiteral("image/png"));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(testing_support::pngPicture(png), testing_support::rgb(shown));
    }
}

TEST_F(KindsMenu, TheLastKindTickedCannotBeUnticked)
{
    // A 30-60-90 triangle kept: the generic one drawn first is passed over.
    ScriptedRandom random(
        concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 2), problemDraws(3, 4, 15, 4, 7) }));
    window::Form1 form(random);
    showActive(form);
    // Each click has to reach its entry, the third as well: that click is delivered but leaves
    // 「special」 ticked, as the only one left.
    for (const char* entry : { "hypotenuse", "leg", "special" })
        ASSERT_TRUE(clickKind(form, entry)) << entry;
    EXPECT_EQ(chosenNames(form), std::vector<std::string> { "special" });
    // Starts false, so an entry that is not found fails the test just as an unticked one does.
    bool ticked = false;
    ASSERT_TRUE(inKindsMenu(form, [&](QMenu& kinds) {
        for (const QAction* a : kinds.actions()) {
            if (a->objectName() == QStringLiteral("special"))
                ticked = a->isChecked();
        }
        kinds.close();
        if (QMenu* menu = openPopup())
            menu->close();
        return true;
    }));
    EXPECT_TRUE(ticked);

    press(form, "Command1");
    // 「special」 is one of the seed's three, so its problem comes from the plain generator and no
    // kind problem is set.
    EXPECT_FALSE(form.currentKindProblem());
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("χ=4√3"));
    // All three scripted problems are spent: one at the start, the generic one passed over, and
    // the one kept.
    EXPECT_EQ(random.left(), 0u);
}

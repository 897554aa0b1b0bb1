// The window with other kinds than the seed's: how 「出題」 draws among the kinds ticked, and every
// answer of every kind in the window's answer label.
#include "window/form1.h"

#include "problem/kinds.h"
#include "support/kindcensus.h"
#include "support/scriptedrandom.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

using testing_support::concat;
using testing_support::problemDraws;
using testing_support::ScriptedRandom;
using window::Form1;

namespace {

// Ticks or unticks a kind's entry, as choosing it in the menu does.
void choose(Form1& form, const char* name)
{
    auto* entry = form.findChild<QMenu*>(QStringLiteral("kindsMenu"))
                      ->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(entry, nullptr) << name;
    entry->trigger();
}

QImage rendered(QLabel* label, qreal ratio)
{
    QImage image(label->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    label->render(&image);
    return image;
}

} // namespace

TEST(KindsInTheWindow, EachPressDrawsItsKindEvenlyAmongTheTickedTheSeedsByTheGenerator)
{
    const problem::Kind& chord = *problem::findKind("chord");
    const int form = chord.formCount; // the last question
    const auto cases = static_cast<int>(chord.caseCount(form - 1));
    ScriptedRandom random(concat({
        problemDraws(3, 4, 3), // the window's first problem
        // Two kinds ticked: the second, chord, its last question and its last case.
        { ScriptedRandom::drawing(2, 2), ScriptedRandom::drawing(form, form),
            ScriptedRandom::drawing(cases, cases) },
        // The first, hypotenuse: the generator's next problem that asks it, a leg one passed over.
        { ScriptedRandom::drawing(1, 2) },
        problemDraws(12, 5, 2),
        problemDraws(8, 6, 3),
    }));
    Form1 window(random);
    for (const char* name : { "chord", "leg", "special" })
        choose(window, name);
    ASSERT_EQ(window.chosenKinds().size(), 2u);
    auto* command1 = window.findChild<QPushButton*>(QStringLiteral("Command1"));

    QTest::mouseClick(command1, Qt::LeftButton);
    ASSERT_TRUE(window.currentKindProblem());
    EXPECT_TRUE(problem::sameProblem(
        *window.currentKindProblem(), chord.make(form - 1, static_cast<std::size_t>(cases - 1))));

    QTest::mouseClick(command1, Qt::LeftButton);
    EXPECT_FALSE(window.currentKindProblem());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("χ=10"));
    EXPECT_EQ(random.left(), 0u);
}

TEST(KindsInTheWindow, EveryAnswerOfEveryKindShowsWholeInTheAnswerLabel)
{
    ScriptedRandom random(problemDraws(3, 4, 3));
    Form1 window(random);
    auto* label1 = window.findChild<QLabel*>(QStringLiteral("Label1"));
    const QColor background = label1->palette().color(QPalette::Window);
    for (const problem::Kind& kind : testing_support::listedFigureKinds()) {
        std::set<std::string> answers;
        for (const problem::KindProblem& p : problem::everyProblem(kind))
            answers.insert(p.answerText());
        for (const std::string& answer : answers) {
            label1->setText(QString::fromStdString(answer));
            for (const qreal ratio : { 1.0, 2.0 }) {
                SCOPED_TRACE(
                    std::string(kind.name) + " " + answer + " at " + std::to_string(ratio));
                const QImage image = rendered(label1, ratio);
                QRect ink;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (image.pixelColor(x, y) != background)
                            ink |= QRect(x, y, 1, 1);
                // Nothing reaches the edges, so no glyph is cut off...
                ASSERT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(ink))
                    << ink.left() << "," << ink.top() << " to " << ink.right() << ","
                    << ink.bottom();
                // ...the line stands in the middle, and is set no smaller than it must be to fit:
                // it fills the label's width or nearly the 27-pixel face's height.
                EXPECT_NEAR(ink.center().x(), image.width() / 2.0, ratio * 1.5);
                EXPECT_TRUE(ink.height() >= 22 * ratio || ink.width() >= image.width() - 6 * ratio)
                    << ink.width() << " x " << ink.height();
            }
        }
    }
}

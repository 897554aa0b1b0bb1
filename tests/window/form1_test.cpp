/*
 * Builds the main window on scripted random draws, so that each problem, and with it the answer
 * and the figure, is known beforehand. The window takes one problem's draws in its constructor and
 * another's at each press of Command1; several tests end by checking that no draws are left over.
 * Figures are compared pixel by pixel with one drawn separately for the same problem, and copying
 * is watched through a form that counts copies and can be made to fail. The other tests read
 * layout, colours, fonts, focus and accessible texts straight from the widgets.
 */
#include "window/form1.h"

#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "support/copycountingform.h"
#include "support/scriptedrandom.h"
#include "window/figureview.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using testing_support::concat;
using testing_support::CopyCountingForm;
using testing_support::problemDraws;
using testing_support::ScriptedRandom;
using window::Form1;

namespace {

// The ratio must be that of the picture compared with: images of different pixel sizes are unequal
// whatever they show.
QImage expectedFigure(const problem::Problem& p, qreal ratio)
{
    drawing::ImageSurface surface(ratio);
    figure::drawFigure(surface, p);
    return surface.image();
}

// Finds a child by both type and object name, so a widget of another class under the same name
// counts as missing. The failure is recorded and null returned; a caller that must survive it has
// to check.
template <typename T> T* control(const Form1& form, const char* name)
{
    T* widget = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QString text(const Form1& form, const char* name) { return control<QLabel>(form, name)->text(); }

struct ControlCase {
    const char* name;
    QRect geometry; // pixels at 96 dpi
    const char* text; // nullptr: not a text control
    int fontPixels; // 0: no font of its own
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ControlCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ControlCases : public testing::TestWithParam<ControlCase> { };

// An admitted problem and the draws that make it: legs 3 and 4, hypotenuse unknown (χ=5).
const std::vector<double> firstProblem = problemDraws(3, 4, 3);

} // namespace

TEST_P(ControlCases, SitsWhereTheLayoutPutsIt)
{
    const ControlCase& c = GetParam();
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    // Looked up as a plain QWidget because the cases mix labels, buttons and pictures.
    QWidget* widget = control<QWidget>(form, c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), c.geometry);
    // A widget's geometry is relative to its parent, so this comparison holds for direct children
    // of the form. Image1, for example, ends at 7 + 277 = 284 of 286 across and 224 + 26 = 250 of
    // 255 down.
    EXPECT_TRUE(form.rect().contains(widget->geometry()));
    if (c.text) {
        // A case with a text must name a label or a button: whatever is not a label is taken for a
        // button and dereferenced.
        const QString shown = qobject_cast<QLabel*>(widget)
            ? qobject_cast<QLabel*>(widget)->text()
            : qobject_cast<QPushButton*>(widget)->text();
        EXPECT_EQ(shown.toStdString(), c.text);
    }
    if (c.fontPixels) {
        // pixelSize() is -1 for a font set in points, so this also requires the size to be given
        // in pixels.
        EXPECT_EQ(widget->font().pixelSize(), c.fontPixels);
    }
}

// The last argument names each case after its control. GoogleTest accepts only letters, digits and
// underscores there, and each name once, so a new control's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Form1, ControlCases,
    testing::Values(ControlCase { "Image2", { 8, 3, 271, 60 }, nullptr, 0 },
        ControlCase { "Picture1", { 8, 72, 120, 120 }, nullptr, 0 },
        ControlCase { "Label2", { 136, 72, 145, 14 }, "①問題を選んで", 13 },
        ControlCase { "Command1", { 136, 88, 145, 37 }, "出題", 12 },
        ControlCase { "Label3", { 136, 129, 145, 14 }, "②コピーボタンを押し", 13 },
        ControlCase { "Command2", { 136, 144, 145, 37 }, "コピー", 12 },
        ControlCase {
            "Label4", { 136, 187, 145, 30 }, "③ワープロソフトで【編集】→【貼り付け】", 13 },
        ControlCase { "Label1", { 8, 193, 121, 25 }, "χ=5", 27 },
        ControlCase { "Image1", { 7, 224, 277, 26 }, nullptr, 0 }),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST(Form1, FixedWindowWithoutMinimiseOrMaximise)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    EXPECT_EQ(form.windowTitle().toStdString(), "☆Varentoscalia☆\u3000\u3000\u3000三平方の定理");
    EXPECT_EQ(form.geometry(), QRect(3, 215, 286, 255));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), QSize(286, 255));
    EXPECT_EQ(form.maximumSize(), QSize(286, 255));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST(Form1, Colours)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    const auto background = [](const QWidget* w) {
        // A child widget does not paint its palette's background unless this flag is set, so the
        // colour returned below would prove nothing without it.
        EXPECT_TRUE(w->autoFillBackground()) << w->objectName().toStdString();
        return w->palette().color(QPalette::Window);
    };
    EXPECT_EQ(background(&form), QColor(128, 255, 128));
    for (const char* name : { "Label2", "Label3", "Label4" })
        EXPECT_EQ(background(control<QLabel>(form, name)), QColor(255, 255, 0)) << name;
    // The answer keeps the platform's background rather than the window's green.
    EXPECT_EQ(background(control<QLabel>(form, "Label1")),
        QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(control<QLabel>(form, "Label1")->alignment(), Qt::AlignCenter);
}

TEST(Form1, TabGoesFromCommand1ToCommand2ToPicture1AndBack)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    form.show();
    // Only an active window has a focus widget; until then QApplication::focusWidget() does not
    // point into this form.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Command1 stands at both ends, so the third Tab has to wrap round from Picture1.
    const QWidget* order[]
        = { control<QWidget>(form, "Command1"), control<QWidget>(form, "Command2"),
              control<QWidget>(form, "Picture1"), control<QWidget>(form, "Command1") };
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    for (int i = 1; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " tabs";
    }
    for (const char* name : { "Label1", "Label2", "Label3", "Label4", "Image1", "Image2" })
        EXPECT_EQ(control<QWidget>(form, name)->focusPolicy(), Qt::NoFocus) << name;
}

TEST(Form1, FirstProblemIsOnDisplayBeforeTheWindowIsShown)
{
    // The draws for legs 3 and 8 must be used up and thrown away before those for 12 and 5 are
    // reached. An answer of 5 with nothing left over shows that one retry took place, and the
    // hidden form that it happened in the constructor.
    const std::vector<double> draws
        = concat({ { ScriptedRandom::drawing(3, 25), ScriptedRandom::drawing(8, 25) },
            problemDraws(12, 5, 2) }); // a rejected attempt, then legs 12 and 5, legB unknown
    ScriptedRandom random(draws);
    Form1 form(random);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(random.left(), 0u);
    EXPECT_EQ(text(form, "Label1").toStdString(), "χ=5");
    const QImage shown = control<window::FigureView>(form, "Picture1")->image();
    EXPECT_EQ(shown,
        expectedFigure(testing_support::scriptedProblem(12, 5, 2), shown.devicePixelRatio()));
}

TEST(Form1, EachPressOfNewProblemReplacesAnswerAndFigureTogether)
{
    // The constructor takes the first problem and the two presses take the others. For the last,
    // legs 1 and 1 give √(1 + 1) = √2.
    ScriptedRandom random(
        concat({ problemDraws(12, 5, 2), problemDraws(3, 4, 15, 4, 7), problemDraws(1, 1, 6) }));
    Form1 form(random);
    auto* command1 = control<QPushButton>(form, "Command1");
    auto* picture = control<window::FigureView>(form, "Picture1");
    const qreal ratio = picture->image().devicePixelRatio();
    const QImage first = picture->image();

    QTest::mouseClick(command1, Qt::LeftButton);
    EXPECT_EQ(text(form, "Label1").toStdString(), "χ=4√3");
    EXPECT_EQ(
        picture->image(), expectedFigure(testing_support::scriptedProblem(3, 4, 15, 4, 7), ratio));
    // Guards the comparison above: if drawing ignored the problem, the expected and shown figures
    // would still agree.
    EXPECT_NE(picture->image(), first);
    EXPECT_EQ(form.figureImage(), picture->image());

    QTest::mouseClick(command1, Qt::LeftButton);
    EXPECT_EQ(text(form, "Label1").toStdString(), "χ=√2");
    EXPECT_EQ(picture->image(), expectedFigure(testing_support::scriptedProblem(1, 1, 6), ratio));
    EXPECT_EQ(random.left(), 0u);
}

TEST(Form1, ShowsTheFigureItHoldsOnScreen)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* picture = control<window::FigureView>(form, "Picture1");
    // QImage equality takes the pixel format into account, so both sides are brought to the same
    // one before they are compared.
    const QImage onScreen = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage held = picture->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen.size(), held.size());
    EXPECT_EQ(onScreen, held);
}

TEST(Form1, FontsAreJapaneseWithGlyphsForEveryText)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    // The digits and signs are added by hand because the label holds only the answer 5 now, while
    // later answers need the rest.
    QString everything = form.windowTitle() + QStringLiteral("χ=√0123456789");
    for (const QLabel* label : form.findChildren<QLabel*>())
        everything += label->text();
    for (const QPushButton* button : form.findChildren<QPushButton*>())
        everything += button->text();
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        // QFontInfo reports the font the system really chose, which may differ from the family
        // asked for.
        const QFontInfo info(widget->font());
        ASSERT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
            << widget->objectName().toStdString() << ": " << info.family().toStdString();
    }
    // A raw font is one physical font with no fallback to others, so a missing glyph shows up here
    // even where Qt would quietly borrow it from another face.
    const QRawFont raw = QRawFont::fromFont(control<QLabel>(form, "Label2")->font());
    for (const QChar c : everything)
        EXPECT_TRUE(raw.supportsCharacter(c)) << "U+" << std::hex << int(c.unicode());
}

TEST(Form1, InstructionsFitTheirLabels)
{
    ScriptedRandom random(firstProblem);
    Form1 form(random);
    for (const char* name : { "Label2", "Label3" }) {
        const QLabel* label = control<QLabel>(form, name);
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << name << " stays on one line";
    }
    const QLabel* label4 = control<QLabel>(form, "Label4");
    const QFontMetrics metrics(label4->font());
    // The rectangle has the label's width, which decides where the text wraps, but height to
    // spare, so the result is the height the text needs.
    const QRect wrapped = metrics.boundingRect(
        QRect(0, 0, label4->width(), 1000), Qt::TextWordWrap, label4->text());
    EXPECT_GT(wrapped.height(), metrics.height()); // more than one line
    EXPECT_LE(wrapped.height(), label4->height()); // and no more than two fit
}

struct AnswerCase {
    const char* answer;
    std::vector<double> draws;
};

TEST(Form1, TheWidestAnswersShowWholeAtEveryScale)
{
    // The first and last follow from their legs: 25² + 25² = 1250 = 25² × 2 gives 25√2, and 8² +
    // 24² = 640 = 8² × 10 gives 8√10.
    const AnswerCase cases[] = {
        { "χ=25√2", problemDraws(25, 25, 3) },
        { "χ=10√3", problemDraws(3, 4, 13, 10, 1) },
        { "χ=8√10", problemDraws(8, 24, 3) },
    };
    for (const AnswerCase& c : cases) {
        ScriptedRandom random(c.draws);
        Form1 form(random);
        QLabel* label1 = control<QLabel>(form, "Label1");
        ASSERT_EQ(label1->text().toStdString(), c.answer);
        const QColor background = label1->palette().color(QPalette::Window);
        for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
            SCOPED_TRACE(std::string(c.answer) + " at " + std::to_string(ratio));
            QImage image(label1->size() * ratio, QImage::Format_RGB32);
            // Must be set before rendering, or the label would be painted at its plain size in a
            // corner of the larger image.
            image.setDevicePixelRatio(ratio);
            label1->render(&image);
            // Starts out null and grows by each pixel that differs from the background, smoothed
            // edges included. A blank label leaves it null and fails the height check.
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) != background)
                        ink |= QRect(x, y, 1, 1);
            // Nothing reaches the label's edges, so nothing of a glyph is cut off there...
            EXPECT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(ink))
                << ink.left() << "," << ink.top() << " to " << ink.right() << "," << ink.bottom();
            // ...and the line keeps nearly the whole height of its 27-pixel face.
            EXPECT_GE(ink.height(), 22 * ratio);
            // The tolerance grows with the scale: at ratio 1 the image is 121 pixels wide, so the
            // centre may lie from 59 to 62.
            EXPECT_NEAR(ink.center().x(), image.width() / 2.0, ratio * 1.5);
        }
    }
}

TEST(Form1, FailedCopySaysSoAndKeepsTheProblem)
{
    ScriptedRandom random(firstProblem);
    // With false the copy fails, yet it is still counted, which shows that the button did try.
    CopyCountingForm form(random, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage before = form.figureImage();
    QTest::mouseClick(control<QPushButton>(form, "Command2"), Qt::LeftButton);
    EXPECT_EQ(form.copies, 1);
    // The box can be looked for here only because it does not block: one run with exec() would
    // hold up the click above until it was closed.
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("copyFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("コピーできませんでした")));
    EXPECT_EQ(text(form, "Label1").toStdString(), "χ=5");
    EXPECT_EQ(form.figureImage(), before);
    box->close();
}

TEST(Form1, ReturnAndEnterPressTheFocusedButton)
{
    ScriptedRandom random(concat({ firstProblem, problemDraws(12, 5, 1) }));
    CopyCountingForm form(random);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* command1 = control<QPushButton>(form, "Command1");
    auto* command2 = control<QPushButton>(form, "Command2");

    command1->setFocus(Qt::TabFocusReason);
    // Outside a dialog a QPushButton answers by default to Space but not to Return or Enter, so
    // the form has to provide for both keys.
    QTest::keyClick(command1, Qt::Key_Return);
    EXPECT_EQ(text(form, "Label1").toStdString(), "χ=12");
    EXPECT_EQ(form.copies, 0);

    command2->setFocus(Qt::TabFocusReason);
    // The keypad's Enter is a key code of its own, apart from Return, and so is tried separately.
    QTest::keyClick(command2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.copies, 1);
    EXPECT_EQ(random.left(), 0u);
}

TEST(Form1, TheFigureShowsItsFocusAndCtrlCCopiesIt)
{
    ScriptedRandom random(firstProblem);
    CopyCountingForm form(random);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* picture = control<window::FigureView>(form, "Picture1");
    const QImage figure = form.figureImage().convertToFormat(QImage::Format_RGB32);
    // Grabs afresh at each call, so the same expression serves before and after the focus changes.
    const auto shown
        = [&] { return picture->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    EXPECT_EQ(shown(), figure);
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picture->hasFocus());
    const QImage focused = shown();
    const QColor frame = picture->palette().color(QPalette::Highlight);
    // One corner and the middles of the top, right and bottom edges, in pixels of a 120 by 120
    // grab, that is at a ratio of 1. The frame is one pixel wide, which leaves 120 - 2 = 118 each
    // way for the comparison below.
    for (const QPoint edge : { QPoint(0, 0), QPoint(60, 0), QPoint(119, 60), QPoint(60, 119) })
        EXPECT_EQ(focused.pixelColor(edge), frame) << edge.x() << "," << edge.y();
    // Inside the frame the figure is untouched.
    EXPECT_EQ(focused.copy(1, 1, 118, 118), figure.copy(1, 1, 118, 118));

    QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    // What is copied is the figure, without the frame.
    EXPECT_EQ(form.copied.convertToFormat(QImage::Format_RGB32), figure);
}

TEST(Form1, AScreenReaderGetsTheProblemInWordsAndThePicturesTheirText)
{
    ScriptedRandom random(concat({ firstProblem, problemDraws(3, 4, 14, 4, 8) }));
    Form1 form(random);
    auto* picture = control<window::FigureView>(form, "Picture1");
    // The same interface is kept across the press of Command1, so its description has to follow
    // the problem on display instead of staying as it was first read.
    QAccessibleInterface* figure = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->text(QAccessible::Name).toStdString(), "図");
    EXPECT_EQ(figure->text(QAccessible::Description).toStdString(),
        "直角三角形。直角をはさむ辺は 3 と 4、斜辺は χ。");
    QTest::mouseClick(control<QPushButton>(form, "Command1"), Qt::LeftButton);
    // The root is spelt out as a word instead of the sign √. The unknown leg is 4, as 8² - (4√3)²
    // = 64 - 48 = 16, and the text keeps it as χ so as not to give the answer away.
    EXPECT_EQ(figure->text(QAccessible::Description).toStdString(),
        "直角三角形。直角をはさむ辺は 4ルート3 と χ、斜辺は 8。");

    // The parameter hides the control() helper inside this lambda, which is why the child is
    // looked up directly.
    const auto name = [&](const char* control) {
        return QAccessible::queryAccessibleInterface(
            form.findChild<QWidget*>(QLatin1String(control)))
            ->text(QAccessible::Name)
            .toStdString();
    };
    EXPECT_EQ(name("Image2"), "☆Varentoscalia☆ 三平方の定理のドリル作成");
    EXPECT_EQ(name("Image1"), "制作：Varentoscalia　数学の授業のために");
}

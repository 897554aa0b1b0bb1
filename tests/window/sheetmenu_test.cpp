// The menu, its shortcuts and the sheet dialog, driven as a teacher would.
#include "window/form1.h"

#include "problem/working.h"
#include "sheet/sheet.h"
#include "support/copycountingform.h"
#include "support/scriptedrandom.h"
#include "window/sheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using testing_support::CopyCountingForm;
using testing_support::problemDraws;
using testing_support::ScriptedRandom;
using window::Form1;
using window::SheetDialog;

namespace {

QString answer(const Form1& form)
{
    // The pointer is used unchecked, so a form passed here must own a QLabel under this object
    // name.
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

// Answers the file dialog with a path of the test's choosing.
class ScriptedSheetDialog : public SheetDialog {
public:
    // Returned as the chosen path on each save. Left empty it stands for a cancelled file dialog.
    QString answer;
    // The path the dialog last offered, kept so that a test can compare it with proposedPdfPath().
    QString proposed;

protected:
    // Taking the place of the real question lets a click on the save button run to its end without
    // a file dialog waiting for a person.
    QString askForPdfPath(const QString& offered) override
    {
        proposed = offered;
        return answer;
    }
};

// Shortcuts and typed keys go to the active window, so tests that send them wait here first. The
// ASSERT needs a void function and leaves only this helper: the calling test records the failure
// but carries on.
void showActive(QWidget& widget)
{
    widget.show();
    QApplication::setActiveWindow(&widget);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
}

} // namespace

TEST(Menu, ARightClickAnywhereOffersTheCommandsWithTheirShortcuts)
{
    ScriptedRandom random(problemDraws(3, 4, 3));
    Form1 form(random);
    showActive(form);
    QStringList shown;
    for (const char* where : { "Label1", "Picture1", "Command1", "Image2" }) {
        QWidget* target = form.findChild<QWidget*>(QLatin1String(where));
        ASSERT_NE(target, nullptr);
        // Set before the event is sent, because the handler may stay inside the menu's own event
        // loop until the menu closes, and then nothing after sendEvent could close it. The lambda
        // holds references to locals of this test, so the wait below has to see it run before the
        // loop moves on.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // One entry goes in whether or not a menu opened, so the wait ends either way and the
            // comparison shows which it was.
            shown << (menu ? QString::number(menu->actions().size()) : QStringLiteral("no menu"));
            if (menu) {
                // A separator has neither text nor shortcut and comes out as a bare "|". The seven
                // actions are therefore five named entries and two separators.
                for (const QAction* action : menu->actions())
                    shown << action->text() + QLatin1Char('|') + action->shortcut().toString();
                menu->close();
            }
        });
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); })) << where << ": no menu";
        const QStringList expected { QStringLiteral("7"), QStringLiteral("新しい問題|Ctrl+N"),
            QStringLiteral("図をコピー|Ctrl+C"), QStringLiteral("|"),
            QStringLiteral("大きく表示|F5"), QStringLiteral("プリントを作成…|Ctrl+P"),
            QStringLiteral("|"), QStringLiteral("問題の種類|") };
        EXPECT_EQ(shown, expected)
            << where << ": " << shown.join(QStringLiteral(", ")).toStdString();
        // Without this the next widget's wait would end at once on the entries of the one before.
        shown.clear();
    }
}

TEST(Menu, ShortcutsWorkWithoutTheMenu)
{
    // Draws for two problems: the first for the one the form opens with, the second for the one
    // Ctrl+N asks for, whose answer is the 12 expected below.
    ScriptedRandom random(
        testing_support::concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    CopyCountingForm form(random);
    showActive(form);
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(answer(form).toStdString(), "χ=12");
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    // Found by type among the form's children, so the form has to be the dialog's parent.
    auto* dialog = form.findChild<SheetDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "プリントを作成");
    dialog->close();
    // The window is as it was: the answer and the problem stay.
    EXPECT_EQ(answer(form).toStdString(), "χ=12");
}

// Each test starts from the options a teacher meets first: the dialog keeps the last ones.
class SheetDialogTest : public testing::Test {
protected:
    // The options outlive each dialog within the process, so one test's choices would reach the
    // next. This dialog puts the defaults back and is destroyed before the test body makes its
    // own, which then starts from them.
    void SetUp() override
    {
        SheetDialog dialog;
        QTest::mouseClick(
            dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A missing
    // child is thus logged by name before the caller gets the null pointer.
    template <typename T> static T* child(const QDialog& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(SheetDialogTest, OffersEveryOptionWithTheDefaultsOfAFirstSheet)
{
    SheetDialog dialog;
    auto* count = child<QSpinBox>(dialog, "count");
    EXPECT_EQ(count->value(), 12);
    EXPECT_EQ(count->minimum(), 1);
    EXPECT_EQ(count->maximum(), 30);
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "title")->toPlainText().toStdString(), "三平方の定理");
    for (const auto& [name, text] : { std::pair { "kindHypotenuse", "斜辺を求める" },
             std::pair { "kindLeg", "直角をはさむ辺を求める" },
             std::pair { "kindSpecial", "30°・60°・90° の三角形" } }) {
        auto* kind = child<QCheckBox>(dialog, name);
        EXPECT_EQ(kind->text().toStdString(), text);
        EXPECT_TRUE(kind->isChecked()) << name;
    }
    auto* perPage = child<QComboBox>(dialog, "perPage");
    ASSERT_EQ(perPage->count(), 3);
    // The number of problems is read from the item's data, not its text. The tests that choose a
    // page size look it up with findData in the same way.
    EXPECT_EQ(perPage->currentData().toInt(), 12);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(perPage->itemData(i).toInt(), sheet::perPageChoices[i]);
    auto* versions = child<QSpinBox>(dialog, "versions");
    EXPECT_EQ(versions->value(), 1);
    EXPECT_EQ(versions->minimum(), 1);
    EXPECT_EQ(versions->maximum(), 45);
    EXPECT_TRUE(child<QCheckBox>(dialog, "answers")->isChecked());
    auto* keyForm = child<QComboBox>(dialog, "keyForm");
    ASSERT_EQ(keyForm->count(), 4);
    // The order matters beyond this test: PreviewCase::keyIndex and the test of lasting options
    // choose a form by its index. The item's data holds the KeyForm value as an int.
    for (const auto& [index, text, form] :
        { std::tuple { 0, "問題のページに赤で答え", sheet::KeyForm::Sheet },
            std::tuple { 1, "答えの一覧", sheet::KeyForm::List },
            std::tuple { 2, "解き方つき", sheet::KeyForm::Working },
            std::tuple { 3, "全員の答えの表", sheet::KeyForm::Table } }) {
        EXPECT_EQ(keyForm->itemText(index).toStdString(), text);
        EXPECT_EQ(keyForm->itemData(index).toInt(), int(form));
    }
    EXPECT_EQ(keyForm->currentIndex(), 0);
    auto* keyPlace = child<QComboBox>(dialog, "keyPlace");
    ASSERT_EQ(keyPlace->count(), 2);
    EXPECT_EQ(keyPlace->itemText(0).toStdString(), "すべてのプリントのあと");
    EXPECT_EQ(keyPlace->itemText(1).toStdString(), "別の PDF ファイル");
    EXPECT_EQ(keyPlace->currentIndex(), 0);
    EXPECT_FALSE(dialog.keysApart());
    for (const auto& [name, text] : { std::pair { "preview", "プレビュー…" },
             std::pair { "savePdf", "PDF に保存…" }, std::pair { "close", "閉じる" } })
        EXPECT_EQ(child<QPushButton>(dialog, name)->text().toStdString(), text);
    // Enter shows the preview.
    EXPECT_TRUE(child<QPushButton>(dialog, "preview")->isDefault());
    // In a QDialog a focused auto-default button takes Enter from the default one, so this button
    // has to have that turned off for Enter to keep meaning the preview.
    EXPECT_FALSE(child<QPushButton>(dialog, "newProblems")->autoDefault());
    // Only the end is compared, as the folder depends on the machine. With seed 4242 the name
    // would be 三平方の定理_No.4242.pdf.
    EXPECT_TRUE(dialog.proposedPdfPath().endsWith(
        QStringLiteral("/三平方の定理_No.%1.pdf").arg(dialog.options().seed)));
}

// Clicked on its box: a check box is as wide as the column it stands in, and a click past the
// end of its text is not on it.
void clickBox(QCheckBox* box)
{
    // Half the height serves for both x and y, which lands on the square at the left end: a box 20
    // high is clicked at (10, 10).
    const int middle = box->height() / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(middle, middle));
}

TEST_F(SheetDialogTest, TheLastKindLeftOnCannotBeTurnedOff)
{
    SheetDialog dialog;
    showActive(dialog);
    auto* hypotenuse = child<QCheckBox>(dialog, "kindHypotenuse");
    auto* leg = child<QCheckBox>(dialog, "kindLeg");
    auto* special = child<QCheckBox>(dialog, "kindSpecial");
    clickBox(hypotenuse);
    EXPECT_TRUE(leg->isEnabled());
    // With the first kind already off, this leaves leg as the only one ticked, and the dialog
    // disables it.
    clickBox(special);
    EXPECT_FALSE(leg->isEnabled());
    // A disabled widget ignores the mouse, so this click must change nothing.
    clickBox(leg);
    EXPECT_TRUE(leg->isChecked());
    const sheet::Kinds kinds = dialog.options().kinds;
    EXPECT_TRUE(!kinds.hypotenuse && kinds.leg && !kinds.special);
    // A second kind is on again, so leg may be turned off once more.
    clickBox(special);
    EXPECT_TRUE(leg->isEnabled());
}

struct PreviewCase {
    const char* what;
    int count, perPage, versions;
    bool answers;
    int keyIndex; // 0 the key as the sheet, 1 the list, 2 the working, 3 the table
    // Every page of the document, the problem pages and the key pages of all versions together.
    int pages;
};

// GoogleTest finds this by its name and argument type, and prints the words in place of the
// struct's raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) { *out << c.what; }

// The fixture already derives from testing::Test, so only the parameter interface is added. SetUp
// still runs before each row, and no row inherits the options of another.
class PreviewPages : public SheetDialogTest, public testing::WithParamInterface<PreviewCase> { };

TEST_P(PreviewPages, ThePreviewShowsThePagesTheOptionsMake)
{
    const PreviewCase& c = GetParam();
    SheetDialog dialog;
    showActive(dialog);
    child<QSpinBox>(dialog, "count")->setValue(c.count);
    auto* perPage = child<QComboBox>(dialog, "perPage");
    // findData gives -1 for a number that is not offered, which would leave nothing selected, so
    // perPage in a row must be one of sheet::perPageChoices.
    perPage->setCurrentIndex(perPage->findData(c.perPage));
    child<QSpinBox>(dialog, "versions")->setValue(c.versions);
    child<QCheckBox>(dialog, "answers")->setChecked(c.answers);
    child<QComboBox>(dialog, "keyForm")->setCurrentIndex(c.keyIndex);
    // The form of the key can be chosen only while answers are wanted. Setting the index from code
    // works on a disabled box too.
    EXPECT_EQ(child<QComboBox>(dialog, "keyForm")->isEnabled(), c.answers);

    // Beside the options, redrawn once they settle.
    auto* pages = child<QPrintPreviewWidget>(dialog, "pages");
    // The pages are redrawn a little after the last change, so a plain comparison could still see
    // the earlier count.
    QTRY_COMPARE_WITH_TIMEOUT(pages->pageCount(), c.pages, 5000);
    EXPECT_TRUE(child<QLabel>(dialog, "pageCount")
                    ->text()
                    .startsWith(QStringLiteral("全 %1 ページ").arg(c.pages)));
    // And in the preview the sheet prints from.
    QTest::mouseClick(child<QPushButton>(dialog, "preview"), Qt::LeftButton);
    // The click must return with the preview still open, since it is looked up as the dialog's
    // child and closed from here.
    auto* preview = dialog.findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"));
    ASSERT_NE(preview, nullptr);
    auto* printed = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(printed, nullptr);
    // The preview counts no pages until it has drawn them. Waiting for any page first lets the
    // next line report the wrong number if there is one.
    QTRY_VERIFY_WITH_TIMEOUT(printed->pageCount() > 0, 5000);
    EXPECT_EQ(printed->pageCount(), c.pages);
    preview->close();
}

// Thirty problems at twelve to a page take 3 pages: a key as the sheet doubles that to 6, a list
// adds one for 4. At nine to a page they take 4, so three versions with a list each make 3 × (4 +
// 1) = 15. A key with the working holds six problems a page whatever perPage says: thirteen at
// nine to a page make 2 + 3 = 5, and thirty in two versions 2 × (3 + 5) = 16. The table is shared
// by all versions: 35 + 1 = 36.
INSTANTIATE_TEST_SUITE_P(SheetDialog, PreviewPages,
    testing::Values(PreviewCase { "twelve and their key", 12, 12, 1, true, 0, 2 },
        PreviewCase { "thirty and their key as the sheet", 30, 12, 1, true, 0, 6 },
        PreviewCase { "thirty and the list", 30, 12, 1, true, 1, 4 },
        PreviewCase { "thirty, no key", 30, 12, 1, false, 0, 3 },
        PreviewCase { "one problem", 1, 12, 1, true, 0, 2 },
        PreviewCase { "six to a page", 13, 6, 1, true, 0, 6 },
        PreviewCase { "nine to a page, three versions", 30, 9, 3, true, 1, 15 },
        PreviewCase { "a class of 45", 12, 12, 45, true, 0, 90 },
        PreviewCase { "twelve with their working", 12, 12, 1, true, 2, 3 },
        PreviewCase { "thirteen with their working, nine to a page", 13, 9, 1, true, 2, 5 },
        PreviewCase { "thirty with their working, two versions", 30, 12, 2, true, 2, 16 },
        PreviewCase { "a class of 35 and one table", 12, 12, 35, true, 3, 36 }),
    [](const testing::TestParamInfo<PreviewCase>& info) {
        std::string name = info.param.what;
        // Test names may not hold blanks or commas, so "thirty, no key" becomes "thirty__no_key".
        // The rows' words must stay distinct after this, as GoogleTest refuses duplicate names.
        // The cast is needed because isalnum is undefined for negative values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(SheetDialogTest, TheKeyWithTheWorkingIsOfferedAndItsPagesHoldEachProblemsWorking)
{
    SheetDialog dialog;
    showActive(dialog);
    auto* keyForm = child<QComboBox>(dialog, "keyForm");
    const int working = keyForm->findText(QStringLiteral("解き方つき"));
    ASSERT_GE(working, 0);
    keyForm->setCurrentIndex(working);
    // Seven is one more than a key page with the working holds, so the key has to run on to a
    // second page.
    child<QSpinBox>(dialog, "count")->setValue(7);
    const sheet::Choices chosen = dialog.options();
    EXPECT_EQ(chosen.key, sheet::KeyForm::Working);

    // The sheet the dialog prints from: one problem page, then two key pages of six and one,
    // each figure followed by its working in red.
    const sheet::Sheet made(chosen);
    const std::vector<sheet::Page>& pages = made.layout().pages();
    ASSERT_EQ(pages.size(), 3u);
    QTRY_COMPARE_WITH_TIMEOUT(child<QPrintPreviewWidget>(dialog, "pages")->pageCount(), 3, 5000);
    // Runs on across the key pages: the first checks problems 0 to 5 and the second problem 6, so
    // a problem repeated or skipped at the page break can show.
    std::size_t problemIndex = 0;
    for (std::size_t k = 1; k < pages.size(); ++k) {
        const sheet::Page& key = pages[k];
        EXPECT_TRUE(key.key);
        EXPECT_EQ(key.figures.size(), k == 1 ? 6u : 1u);
        // Joined in the order the page holds its texts, so the comparison below checks the order
        // of the workings as well as their words.
        std::string red;
        for (const sheet::Text& text : key.texts)
            if (text.colour == sheet::Colour::Red)
                red += text.utf8;
        std::string expected;
        for (const sheet::Figure& figure : key.figures) {
            EXPECT_EQ(figure.problem.problemKind, made.problems()[problemIndex++].problemKind);
            for (const problem::WorkingLine& line : problem::working(figure.problem).lines)
                expected += problem::lineText(line);
        }
        // The runs of a line leave out the blanks where they meet.
        std::erase(expected, ' ');
        // Both strings lose their blanks, so only the other characters have to agree. Removing
        // this byte cannot split a UTF-8 character, as no multibyte one contains it.
        std::erase(red, ' ');
        EXPECT_EQ(red, expected);
    }
}

TEST_F(SheetDialogTest, TheOptionsAndTheNumberLastWhileTheProgramRuns)
{
    // Declared outside the block so that it outlives the first dialog, which must be gone before
    // the second is made.
    sheet::Choices chosen;
    {
        SheetDialog dialog;
        child<QSpinBox>(dialog, "count")->setValue(20);
        child<QPlainTextEdit>(dialog, "title")->setPlainText(QStringLiteral("第3章 確認テスト"));
        child<QCheckBox>(dialog, "kindSpecial")->setChecked(false);
        auto* perPage = child<QComboBox>(dialog, "perPage");
        perPage->setCurrentIndex(perPage->findData(9));
        child<QSpinBox>(dialog, "versions")->setValue(35);
        // Index 1 is the list here, and the separate PDF file in the next box.
        child<QComboBox>(dialog, "keyForm")->setCurrentIndex(1);
        child<QComboBox>(dialog, "keyPlace")->setCurrentIndex(1);
        chosen = dialog.options();
    }
    SheetDialog again;
    const sheet::Choices shown = again.options();
    EXPECT_EQ(shown.count, 20);
    EXPECT_EQ(shown.title, "第3章 確認テスト");
    EXPECT_TRUE(shown.kinds.hypotenuse && shown.kinds.leg && !shown.kinds.special);
    EXPECT_EQ(shown.perPage, 9);
    EXPECT_EQ(shown.versions, 35);
    EXPECT_EQ(shown.key, sheet::KeyForm::List);
    EXPECT_TRUE(again.keysApart());
    // The first settings again keep the keys with the sheets.
    QTest::mouseClick(child<QPushButton>(again, "defaults"), Qt::LeftButton);
    EXPECT_FALSE(again.keysApart());
    // The same sheet again: its number stays until the teacher draws another.
    EXPECT_EQ(shown.seed, chosen.seed);
    // Read after the click on the defaults, so this also shows that going back to the first
    // settings does not draw a new number.
    EXPECT_EQ(child<QLineEdit>(again, "seed")->text(), QString::number(chosen.seed));
}

TEST_F(SheetDialogTest, SavesThePdfWhereTheTeacherSaysAndReportsWhatFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedSheetDialog dialog;
    showActive(dialog);
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("savePdf"));

    // A name without its ending gets ".pdf".
    dialog.answer = folder.filePath(QStringLiteral("drill"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(dialog.proposed, dialog.proposedPdfPath());
    QFile pdf(folder.filePath(QStringLiteral("drill.pdf")));
    // Opening for reading does not create a file, so success here means the save itself added the
    // ending.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    // Checked before the failing save, which brings up a box of this name.
    EXPECT_EQ(dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure")), nullptr);

    // The folders in this path do not exist, and the save is expected to fail rather than make
    // them.
    dialog.answer = folder.filePath(QStringLiteral("no/such/folder/drill.pdf"));
    QTest::mouseClick(save, Qt::LeftButton);
    auto* failure = dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->text().contains(QStringLiteral("保存できませんでした")));
    failure->close();

    // Cancelling the file dialog writes nothing.
    dialog.answer.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    // The one file from the first save is all there is: neither the failed save nor the cancelled
    // one left anything in the folder.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("drill.pdf") });
}

TEST_F(SheetDialogTest, TheTitleGrowsOnlyAsFarAsThePageHoldsItAndSaysWhy)
{
    SheetDialog dialog;
    showActive(dialog);
    auto* title = dialog.findChild<QPlainTextEdit*>(QStringLiteral("title"));
    auto* why = dialog.findChild<QLabel*>(QStringLiteral("titleLimit"));
    ASSERT_NE(why, nullptr);
    title->clear();
    const QString stock = QStringLiteral("三平方の定理の利用と確認テスト、第三章");
    // 200 characters are far more than two lines hold, so the limit is met on the way. The stock
    // is 19 characters long and is gone through again and again.
    for (int i = 0; i < 200; ++i) {
        // As an input method hands over each character typed.
        QKeyEvent typed(
            QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(stock.at(i % stock.size())));
        QApplication::sendEvent(title, &typed);
    }
    // Taken as far as two lines hold it, the key's 「解答」 included, and no further.
    const int kept = static_cast<int>(title->toPlainText().size());
    EXPECT_GT(kept, 40);
    EXPECT_LT(kept, 200);
    // The title must be an unbroken beginning of what was typed, so nothing was taken after the
    // first refusal. Twenty repeats give 380 characters, more than the 200 typed.
    EXPECT_EQ(title->toPlainText(), stock.repeated(20).left(kept));
    EXPECT_EQ(dialog.options().title, title->toPlainText().toStdString());
    sheet::Choices options = dialog.options();
    // The key's heading is longer than the sheet's, so the limit is tested with answers on.
    options.answers = true;
    EXPECT_TRUE(sheet::refusal(options).isEmpty());
    // Adds the very character that came next in the typing: with 45 kept that would be index 45 %
    // 19 = 7. An empty refusal before it and a non-empty one after show that the field stops
    // exactly where the sheet does.
    options.title += QString(stock.at(kept % stock.size())).toStdString();
    EXPECT_FALSE(sheet::refusal(options).isEmpty());
    // isVisible is true only when the parents are shown as well, which is why this test shows the
    // dialog first.
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(why->text().contains(QStringLiteral("2 行")));
    // A title that fits again puts the word away.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_FALSE(why->isVisible());
}

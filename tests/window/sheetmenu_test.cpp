// The menu, its shortcuts and the sheet dialog, driven as a teacher would.
#include "window/form1.h"

#include "support/scriptedrandom.h"
#include "window/sheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::problemDraws;
using testing_support::ScriptedRandom;
using window::Form1;
using window::SheetDialog;

namespace {

QString answer(const Form1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

class CopyCountingForm : public Form1 {
public:
    using Form1::Form1;
    int copies = 0;

protected:
    bool placeOnClipboard(const QImage&) override
    {
        ++copies;
        return true;
    }
};

// Answers the file dialog with a path of the test's choosing.
class ScriptedSheetDialog : public SheetDialog {
public:
    QString answer;
    QString proposed;

protected:
    QString askForPdfPath(const QString& offered) override
    {
        proposed = offered;
        return answer;
    }
};

void showActive(QWidget& widget)
{
    widget.show();
    QApplication::setActiveWindow(&widget);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
}

} // namespace

TEST(Menu, ARightClickAnywhereOffersTheThreeCommandsWithTheirShortcuts)
{
    ScriptedRandom random(problemDraws(3, 4, 3));
    Form1 form(random);
    showActive(form);
    QStringList shown;
    for (const char* where : { "Label1", "Picture1", "Command1", "Image2" }) {
        QWidget* target = form.findChild<QWidget*>(QLatin1String(where));
        ASSERT_NE(target, nullptr);
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown << (menu ? QString::number(menu->actions().size()) : QStringLiteral("no menu"));
            if (menu) {
                for (const QAction* action : menu->actions())
                    shown << action->text() + QLatin1Char('|') + action->shortcut().toString();
                menu->close();
            }
        });
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        QTest::qWait(100);
        const QStringList expected { QStringLiteral("4"), QStringLiteral("新しい問題|Ctrl+N"),
            QStringLiteral("図をコピー|Ctrl+C"), QStringLiteral("|"),
            QStringLiteral("プリントを作成…|Ctrl+P") };
        EXPECT_EQ(shown, expected)
            << where << ": " << shown.join(QStringLiteral(", ")).toStdString();
        shown.clear();
    }
}

TEST(Menu, ShortcutsWorkWithoutTheMenu)
{
    ScriptedRandom random(
        testing_support::concat({ problemDraws(3, 4, 3), problemDraws(12, 5, 1) }));
    CopyCountingForm form(random);
    showActive(form);
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(answer(form).toStdString(), "χ=12");
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form.copies, 1);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    auto* dialog = form.findChild<SheetDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "プリントを作成");
    dialog->close();
    // The window is as it was: the answer and the problem stay.
    EXPECT_EQ(answer(form).toStdString(), "χ=12");
}

TEST(SheetDialog, OffersTwelveProblemsTheTitleAndTheAnswerPage)
{
    SheetDialog dialog;
    auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->value(), 12);
    EXPECT_EQ(count->minimum(), 1);
    EXPECT_EQ(count->maximum(), 30);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("title"))->text().toStdString(),
        "三平方の定理");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("answers"))->isChecked());
    for (const auto& [name, text] : { std::pair { "preview", "プレビュー…" },
             std::pair { "savePdf", "PDF に保存…" }, std::pair { "close", "閉じる" } })
        EXPECT_EQ(dialog.findChild<QPushButton*>(QLatin1String(name))->text().toStdString(), text);
    EXPECT_TRUE(
        SheetDialog::proposedPdfPath().endsWith(QStringLiteral("/三平方の定理_ドリル.pdf")));
}

TEST(SheetDialog, ThePreviewHasAPageForEachTwelveProblemsAndOneForTheAnswers)
{
    struct Case {
        int count;
        bool answers;
        int pages;
    };
    for (const Case c : { Case { 12, true, 2 }, Case { 30, true, 4 }, Case { 30, false, 3 },
             Case { 1, true, 2 } }) {
        SheetDialog dialog;
        showActive(dialog);
        dialog.findChild<QSpinBox*>(QStringLiteral("count"))->setValue(c.count);
        dialog.findChild<QCheckBox*>(QStringLiteral("answers"))->setChecked(c.answers);
        QTest::mouseClick(
            dialog.findChild<QPushButton*>(QStringLiteral("preview")), Qt::LeftButton);
        auto* preview = dialog.findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"));
        ASSERT_NE(preview, nullptr);
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(pages->pageCount() > 0, 5000);
        EXPECT_EQ(pages->pageCount(), c.pages) << c.count << " problems";
        preview->close();
    }
}

TEST(SheetDialog, SavesThePdfWhereTheTeacherSaysAndReportsWhatFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedSheetDialog dialog;
    showActive(dialog);
    auto* save = dialog.findChild<QPushButton*>(QStringLiteral("savePdf"));

    // A name without its ending gets ".pdf".
    dialog.answer = folder.filePath(QStringLiteral("drill"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(dialog.proposed, SheetDialog::proposedPdfPath());
    QFile pdf(folder.filePath(QStringLiteral("drill.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_EQ(dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure")), nullptr);

    dialog.answer = folder.filePath(QStringLiteral("no/such/folder/drill.pdf"));
    QTest::mouseClick(save, Qt::LeftButton);
    auto* failure = dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->text().contains(QStringLiteral("保存できませんでした")));
    failure->close();

    // Cancelling the file dialog writes nothing.
    dialog.answer.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("drill.pdf") });
}

TEST(SheetDialog, TheTitleGrowsOnlyAsFarAsThePageHoldsItAndSaysWhy)
{
    SheetDialog dialog;
    showActive(dialog);
    auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("title"));
    auto* why = dialog.findChild<QLabel*>(QStringLiteral("titleLimit"));
    ASSERT_NE(why, nullptr);
    title->clear();
    const QString stock = QStringLiteral("三平方の定理の利用と確認テスト、第三章");
    for (int i = 0; i < 200; ++i) {
        // As an input method hands over each character typed.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
            QString(stock.at(i % stock.size())));
        QApplication::sendEvent(title, &typed);
    }
    // Taken as far as two lines hold it, the key's 「解答」 included, and no further.
    const int kept = static_cast<int>(title->text().size());
    EXPECT_GT(kept, 60);
    EXPECT_LT(kept, 200);
    EXPECT_EQ(title->text(), stock.repeated(20).left(kept));
    sheet::Options options = dialog.options();
    options.answers = true;
    EXPECT_TRUE(sheet::refusal(options).isEmpty());
    options.title += stock.at(kept % stock.size());
    EXPECT_FALSE(sheet::refusal(options).isEmpty());
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(why->text().contains(QStringLiteral("2 行")));
    // A title that fits again puts the word away.
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_FALSE(why->isVisible());
}

// The sheet dialog when a sheet of the options it accepted cannot be made after all: it says why
// in one line, where the pages' count stands and in the save's message, and writes nothing.
#include "window/sheetdialog.h"

#include "support/sheetfailures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// Makes no sheet: fails as making one can, and answers the file dialog itself.
class FailingSheetDialog : public window::SheetDialog {
public:
    explicit FailingSheetDialog(std::function<void()> fail)
        : m_fail(std::move(fail))
    {
    }
    QString answer;

protected:
    QString askForPdfPath(const QString&) override { return answer; }
    sheet::Sheet makeSheet(const sheet::Choices& choices) const override
    {
        m_fail();
        return sheet::Sheet(choices);
    }

private:
    std::function<void()> m_fail;
};

class SheetDialogFailure : public testing::TestWithParam<testing_support::SheetFailure> { };

TEST_P(SheetDialogFailure, ThePagesAndTheSaveSayWhyInOneLineAndNothingIsWritten)
{
    const testing_support::SheetFailure& c = GetParam();
    const QString line = QString::fromUtf8(c.line);
    FailingSheetDialog dialog(c.fail);
    dialog.show();
    // The options a teacher starts with, whatever an earlier dialog left.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
    auto* pageCount = dialog.findChild<QLabel*>(QStringLiteral("pageCount"));
    ASSERT_NE(pageCount, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageCount->text() == line; }, 5000))
        << pageCount->text().toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dialog.answer = folder.filePath(QStringLiteral("drill.pdf"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("savePdf")), Qt::LeftButton);
    auto* failure = dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text(),
        QStringLiteral("PDF を保存できませんでした。\n%1\n%2")
            .arg(QDir::toNativeSeparators(dialog.answer), line));
    failure->close();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Options that change draw the pages again, and say why again.
    pageCount->clear();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("title"))->setPlainText(QStringLiteral("第3章"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageCount->text() == line; }, 5000))
        << pageCount->text().toStdString();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(SheetDialog, SheetDialogFailure, testing_support::everySheetFailure(),
    testing_support::sheetFailureName);

} // namespace

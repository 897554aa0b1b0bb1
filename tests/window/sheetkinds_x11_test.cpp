// The sheet dialog's kinds ticked with the pointer through the X server (XTest), as a teacher
// ticks them, and the sheet saved with them: its PDF holds the new kind's problems under their
// heading, and the seed's three stay as they were.
#include "window/sheetdialog.h"

#include "problem/kinds.h"
#include "sheet/checkcode.h"
#include "support/xpress.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Saves where the test says, as the file dialog would once the teacher named the file.
class SavingDialog : public window::SheetDialog {
public:
    QString answer;

protected:
    QString askForPdfPath(const QString&) override { return answer; }
};

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Clicks the middle of a widget through the server and waits until the program has the click.
void click(QWidget* widget, const std::function<bool()>& done)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    testing_support::clickThroughServer(widget->mapToGlobal(widget->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor(done, 10000)) << widget->objectName().toStdString();
}

} // namespace

TEST(SheetKindsClicked, ARectangleTickedWithThePointerIsOnTheSavedSheetUnderItsHeading)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SavingDialog dialog;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaults")), Qt::LeftButton);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // Grouped as a teacher finds them, the seed's three on by default, every other kind off.
    for (const char* group : { "kindGroup0", "kindGroup1", "kindGroup2", "kindGroup3" })
        EXPECT_NE(dialog.findChild<QLabel*>(QLatin1String(group)), nullptr) << group;
    EXPECT_EQ(dialog.options().kinds, sheet::Kinds {});
    auto* rectangle = dialog.findChild<QCheckBox*>(QStringLiteral("kind-rectangle"));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->text(), QStringLiteral("長方形の対角線"));
    EXPECT_FALSE(rectangle->isChecked());

    click(rectangle, [&] { return rectangle->isChecked(); });
    const sheet::Kinds ticked = dialog.options().kinds;
    EXPECT_TRUE(ticked.hypotenuse && ticked.leg && ticked.special);
    EXPECT_EQ(ticked.bits(), 0b111 | (1u << problem::findKind("rectangle")->codePlace));

    // A number whose sheet has rectangles, so that the heading must be on it.
    auto* seed = dialog.findChild<QLineEdit*>(QStringLiteral("seed"));
    ASSERT_NE(seed, nullptr);
    seed->selectAll();
    QTest::keyClicks(seed, QStringLiteral("4242"));
    const sheet::Choices chosen = dialog.options();
    ASSERT_EQ(chosen.seed, 4242u);
    const auto problems = sheet::sheetKindProblems(chosen.count, chosen.seed, chosen.kinds);
    ASSERT_TRUE(std::any_of(problems.begin(), problems.end(),
        [](const problem::KindProblem& p) { return p.kind == "rectangle"; }));

    dialog.answer = folder.filePath(QStringLiteral("kinds.pdf"));
    click(dialog.findChild<QPushButton*>(QStringLiteral("savePdf")),
        [&] { return QFile::exists(dialog.answer); });
    const QString text = pdfText(dialog.answer);
    EXPECT_TRUE(text.contains(QStringLiteral("長方形の対角線"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("次の図で、χ の値を求めなさい。"))) << text.toStdString();
    // The longer code of a sheet with another kind, which reads back as this sheet.
    EXPECT_TRUE(text.contains(QStringLiteral("答え合わせ番号 ")
        + QString::fromStdString(*sheet::checkCode(chosen.seed, chosen.count, chosen.kinds))))
        << text.toStdString();

    // Ticked off again, the sheet is the seed's three's once more.
    click(rectangle, [&] { return !rectangle->isChecked(); });
    EXPECT_EQ(dialog.options().kinds, sheet::Kinds {});
}

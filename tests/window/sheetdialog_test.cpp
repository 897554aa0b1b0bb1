// The sheet dialog's number, its saving (the keys' own file, the file dialog's suffix and its
// question before replacing) and Qt's own dialogs in Japanese, read back from the PDFs with
// Poppler and compared with what the command line makes.
#include "window/sheetdialog.h"

#include "sheet/checkcode.h"
#include "sheet/sheet.h"
#include "window/startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using window::SheetDialog;

namespace {

// Hands back the program's standard output. A failed check is recorded without stopping the test,
// so the caller still gets bytes, perhaps none; the error stream is read just when the exit code
// is wrong.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Allows 60 seconds. The wait also returns false for a program that could not be started, so a
    // missing tool fails here by name.
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Every page's text as Poppler reads it.
QString pdfText(const QString& path)
{
    // The last "-" sends the text to standard output, where run() collects it, and "-layout" keeps
    // words placed as on the page.
    return QString::fromUtf8(
        run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") }));
}

// Takes the count from pdfinfo's "Pages:" line: past those six characters and without the padding,
// "Pages:   3" gives 3. Without such a line it gives -1, which no expected count equals.
int pdfPages(const QString& path)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), { path }));
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// A file that cannot be opened reads as "(no file)", so a comparison tells it from an empty one
// and the failure shows why.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Opening for writing empties a file that is there already. The assertion leaves this helper
// alone, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Records every sheet the dialog makes; answers the file dialog and the question before a file
// is replaced with what the test says.
class RecordingSheetDialog : public SheetDialog {
public:
    QString answer;
    bool replace = false;
    // Grows from save to save until a test clears it; refused questions are in it too, as the path
    // is noted before the answer is given.
    QStringList askedToReplace;
    // Mutable because makeSheet() is const and still has to note its choices.
    mutable std::vector<sheet::Choices> made;

protected:
    QString askForPdfPath(const QString&) override { return answer; }
    bool mayReplace(const QString& path) override
    {
        askedToReplace << path;
        return replace;
    }
    sheet::Sheet makeSheet(const sheet::Choices& choices) const override
    {
        made.push_back(choices);
        return sheet::Sheet(choices);
    }
};

// Finds a widget by its object name. It returns a value, so it can use EXPECT but not ASSERT,
// which needs a void function; a wrong name is reported and null comes back.
template <typename T> T* child(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class SheetDialogSaving : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The options a teacher meets first, whatever an earlier test left.
        SheetDialog dialog;
        // The click acts on a dialog that is gone when SetUp ends; it works for the test because
        // the options outlive the dialog that set them.
        QTest::mouseClick(child<QPushButton>(dialog, "defaults"), Qt::LeftButton);
    }
    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // googletest builds a new fixture for each test, so each has an empty folder of its own,
    // removed with its files afterwards.
    QTemporaryDir m_folder;
};

// The pages the command line makes for the same number and options.
QString commandLineText(const QStringList& options, const QString& output)
{
    // The output option is added here, so callers pass just what describes the sheet.
    // DRILL_PROGRAM has to be a string literal for QStringLiteral to take it.
    run(QStringLiteral(DRILL_PROGRAM), options + QStringList { QStringLiteral("--output"), output });
    return pdfText(output);
}

TEST_F(SheetDialogSaving, ATypedNumberMakesTheSheetThatSeedMakesOnTheCommandLine)
{
    RecordingSheetDialog dialog;
    dialog.show();
    auto* seed = child<QLineEdit>(dialog, "seed");
    seed->selectAll();
    QTest::keyClicks(seed, QStringLiteral("4242"));
    EXPECT_EQ(dialog.options().seed, 4242u);
    // Letters are not a number: the field takes none of them.
    QTest::keyClicks(seed, QStringLiteral("x-"));
    EXPECT_EQ(seed->text(), QStringLiteral("4242"));

    dialog.answer = path("dialog.pdf");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    const QString saved = pdfText(dialog.answer);
    EXPECT_TRUE(saved.contains(QStringLiteral("No. 4242"))) << saved.toStdString();
    EXPECT_EQ(saved,
        commandLineText({ QStringLiteral("--sheet"), QStringLiteral("12"), QStringLiteral("--seed"),
                            QStringLiteral("4242") },
            path("cli.pdf")));

    // A class of three, the table key: still the command line's pages, over the first.
    dialog.replace = true;
    child<QSpinBox>(dialog, "versions")->setValue(3);
    auto* keyForm = child<QComboBox>(dialog, "keyForm");
    keyForm->setCurrentIndex(keyForm->findData(int(sheet::KeyForm::Table)));
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(pdfText(dialog.answer),
        commandLineText({ QStringLiteral("--sheet"), QStringLiteral("12"), QStringLiteral("--seed"),
                            QStringLiteral("4242"), QStringLiteral("--versions"),
                            QStringLiteral("3"), QStringLiteral("--key"), QStringLiteral("table") },
            path("cli3.pdf")));
}

// The largest number the dialog takes prints a code that reads back as that sheet; one more is
// refused in one line naming the largest, at one version and at two.
TEST_F(SheetDialogSaving, TheLargestNumberItTakesPrintsItsCheckCodeAndOneMoreIsRefused)
{
    RecordingSheetDialog dialog;
    dialog.show();
    auto* seed = child<QLineEdit>(dialog, "seed");
    auto* count = child<QLabel>(dialog, "pageCount");
    const QString largest = QString::number(sheet::largestSheetSeed(1));
    auto* seedRange = child<QLabel>(dialog, "seedRange");
    seed->selectAll();
    QTest::keyClicks(seed, largest + QStringLiteral("9"));
    EXPECT_EQ(seed->text(), largest + QStringLiteral("9")) << "what was typed stays in the field";
    EXPECT_TRUE(seedRange->isVisible());
    EXPECT_EQ(seedRange->text(), QStringLiteral("番号は 0〜%1 で指定してください").arg(largest));
    EXPECT_FALSE(child<QPushButton>(dialog, "savePdf")->isEnabled());
    QTest::keyClick(seed, Qt::Key_Backspace);
    EXPECT_FALSE(seedRange->isVisible());
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("全 "))) << count->text().toStdString();

    dialog.answer = path("largest.pdf");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    const QString saved = pdfText(dialog.answer);
    const QRegularExpressionMatch code
        = QRegularExpression(QStringLiteral("答え合わせ番号\\s*([0-9A-Z]{10})")).match(saved);
    ASSERT_TRUE(code.hasMatch()) << saved.toStdString();
    const std::optional<sheet::CheckCode> read
        = sheet::readCheckCode(code.captured(1).toStdString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->seed, sheet::largestSheetSeed(1));
    EXPECT_EQ(read->count, dialog.options().count);

    child<QSpinBox>(dialog, "versions")->setValue(2);
    EXPECT_EQ(count->text(),
        QStringLiteral("2 枚のプリントの番号は %1 までです").arg(sheet::largestSheetSeed(2)));
    seed->selectAll();
    QTest::keyClicks(seed, QString::number(sheet::largestSheetSeed(1) + 1));
    EXPECT_EQ(seedRange->text(),
        QStringLiteral("番号は 0〜%1 で指定してください").arg(sheet::largestSheetSeed(2)));
    child<QSpinBox>(dialog, "versions")->setValue(1);
    EXPECT_TRUE(seedRange->isVisible());
    EXPECT_EQ(seedRange->text(), QStringLiteral("番号は 0〜%1 で指定してください").arg(largest));
}

TEST_F(SheetDialogSaving, ANewNumberDrawsNewProblemsAndThePreviewPrintsWhatIsSaved)
{
    RecordingSheetDialog dialog;
    dialog.show();
    auto* seed = child<QLineEdit>(dialog, "seed");
    const QString first = seed->text();
    EXPECT_LE(first.size(), 5);
    // Compared as text, which also rules out leading zeros: a field showing "0042" would give the
    // number 42 and fail.
    EXPECT_EQ(QString::number(dialog.options().seed), first);
    dialog.answer = path("first.pdf");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);

    auto* again = child<QPushButton>(dialog, "newProblems");
    EXPECT_EQ(again->text(), QStringLiteral("別の問題にする"));
    QTest::mouseClick(again, Qt::LeftButton);
    const QString second = seed->text();
    EXPECT_NE(second, first);
    EXPECT_LE(second.size(), 5);
    EXPECT_EQ(QString::number(dialog.options().seed), second);

    // The preview (which prints what it shows) and the saved PDF are made of the same choices.
    dialog.made.clear();
    QPrintPreviewDialog* preview = dialog.preview();
    auto* printed = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(printed, nullptr);
    // The preview lays out its pages after it opens, so the count is polled while events run.
    QTRY_VERIFY_WITH_TIMEOUT(printed->pageCount() > 0, 5000);
    preview->close();
    dialog.answer = path("second.pdf");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    // One sheet for the preview and one for the save, at least: the pages beside the options are
    // redrawn through makeSheet() too, and may add more.
    ASSERT_GE(dialog.made.size(), 2u);
    for (const sheet::Choices& choices : dialog.made)
        EXPECT_EQ(choices.seed, second.toULongLong());
    const QString text = pdfText(dialog.answer);
    EXPECT_TRUE(text.contains(QStringLiteral("No. ") + second));
    // Another number, other problems (the number printed on the page aside).
    QString before = pdfText(path("first.pdf"));
    // The old number is swapped for the new one first. Otherwise "No. 123" against "No. 456" would
    // make the texts differ even with the same problems.
    before.replace(QStringLiteral("No. ") + first, QStringLiteral("No. ") + second);
    EXPECT_NE(text, before);

    // Reopened, the dialog shows the same number.
    SheetDialog reopened;
    // The first dialog still exists here, so the number must be kept before a dialog is destroyed,
    // not at that moment.
    EXPECT_EQ(child<QLineEdit>(reopened, "seed")->text(), second);
}

TEST_F(SheetDialogSaving, KeysApartGoToAFileOfTheirOwnAskedAboutBeforeReplacing)
{
    RecordingSheetDialog dialog;
    dialog.show();
    child<QLineEdit>(dialog, "seed")->setText(QStringLiteral("501"));
    QTest::keyClick(child<QLineEdit>(dialog, "seed"), Qt::Key_1); // typed: 5011
    child<QSpinBox>(dialog, "versions")->setValue(3);
    auto* keyForm = child<QComboBox>(dialog, "keyForm");
    keyForm->setCurrentIndex(keyForm->findData(int(sheet::KeyForm::List)));
    child<QComboBox>(dialog, "keyPlace")->setCurrentIndex(1);
    ASSERT_TRUE(dialog.keysApart());

    dialog.answer = path("class.pdf");
    const QString keys = path("class_解答.pdf");
    EXPECT_EQ(SheetDialog::keyPdfPath(dialog.answer), keys);
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_TRUE(dialog.askedToReplace.isEmpty());
    EXPECT_EQ(pdfPages(dialog.answer), 3);
    EXPECT_EQ(pdfPages(keys), 3);
    const QString students = pdfText(dialog.answer);
    const QString answers = pdfText(keys);
    EXPECT_FALSE(students.contains(QStringLiteral("解答"))) << students.toStdString();
    for (const char* number : { "No. 5011 の解答", "No. 5012 の解答", "No. 5013 の解答" })
        EXPECT_TRUE(answers.contains(QString::fromUtf8(number))) << number;
    // The same pages as the command line's --key-file.
    run(QStringLiteral(DRILL_PROGRAM),
        { QStringLiteral("--sheet"), QStringLiteral("12"), QStringLiteral("--seed"),
            QStringLiteral("5011"), QStringLiteral("--versions"), QStringLiteral("3"),
            QStringLiteral("--key"), QStringLiteral("list"), QStringLiteral("--key-file"),
            path("cli_keys.pdf"), QStringLiteral("--output"), path("cli.pdf") });
    EXPECT_EQ(students, pdfText(path("cli.pdf")));
    EXPECT_EQ(answers, pdfText(path("cli_keys.pdf")));

    // Both files are there now: each asked about, and both left alone when either is refused.
    writeFile(dialog.answer, "the sheets of yesterday");
    writeFile(keys, "the keys of yesterday");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(dialog.askedToReplace, QStringList { dialog.answer });
    EXPECT_EQ(contents(dialog.answer), QByteArray("the sheets of yesterday"));
    EXPECT_EQ(contents(keys), QByteArray("the keys of yesterday"));
    QFile::remove(dialog.answer);
    dialog.askedToReplace.clear();
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(dialog.askedToReplace, QStringList { keys });
    EXPECT_FALSE(QFile::exists(dialog.answer));
    EXPECT_EQ(contents(keys), QByteArray("the keys of yesterday"));
    dialog.replace = true;
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(pdfText(keys), answers);
    EXPECT_EQ(pdfText(dialog.answer), students);

    // A name the file dialog gave back without ".pdf" is asked about too, as the file it names.
    dialog.askedToReplace.clear();
    dialog.replace = false;
    dialog.answer = path("class");
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(dialog.askedToReplace, QStringList { path("class.pdf") });
    EXPECT_EQ(pdfText(path("class.pdf")), students);
    dialog.answer = path("class.pdf");

    // Without a key there is no keys' file to write.
    QFile::remove(keys);
    child<QCheckBox>(dialog, "answers")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(keys));
}

// A save that cannot write the keys' file (a folder of that name stands there) leaves the
// sheets' file as it was, and says why in Japanese; once it can, the dialog says where both went.
TEST_F(SheetDialogSaving, AFailedSaveLeavesBothFilesAsTheyWereAndASaveSaysWhereTheyWent)
{
    RecordingSheetDialog dialog;
    dialog.show();
    dialog.replace = true;
    child<QComboBox>(dialog, "keyPlace")->setCurrentIndex(1);
    dialog.answer = path("class.pdf");
    const QString keys = path("class_解答.pdf");
    writeFile(dialog.answer, "the sheets of yesterday");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("class_解答.pdf")));
    const QStringList before
        = QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    // Asked about the sheets' file; the folder is no file to replace.
    EXPECT_EQ(dialog.askedToReplace, QStringList { dialog.answer });
    EXPECT_EQ(contents(dialog.answer), QByteArray("the sheets of yesterday"));
    EXPECT_EQ(
        QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        before);
    auto* failure = dialog.findChild<QMessageBox*>(QStringLiteral("saveFailure"));
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->text(),
        QStringLiteral("PDF を保存できませんでした。\n%1\n同じ名前のフォルダーがあります")
            .arg(QDir::toNativeSeparators(keys)));
    failure->close();
    EXPECT_FALSE(child<QLabel>(dialog, "savedTo")->isVisible());

    ASSERT_TRUE(QDir(m_folder.path()).rmdir(QStringLiteral("class_解答.pdf")));
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(pdfPages(dialog.answer), 1);
    EXPECT_EQ(pdfPages(keys), 1);
    auto* saved = child<QLabel>(dialog, "savedTo");
    EXPECT_TRUE(saved->isVisible());
    EXPECT_EQ(saved->text(),
        QStringLiteral("保存しました: %1\n解答: %2")
            .arg(QDir::toNativeSeparators(dialog.answer), QDir::toNativeSeparators(keys)));
    // Another option, and what was saved is no longer what the dialog shows.
    child<QSpinBox>(dialog, "versions")->setValue(2);
    EXPECT_FALSE(saved->isVisible());
}

// The modal dialog that comes up next, once it is there.
template <typename T> void whenShown(std::function<void(T*)> act)
{
    // Call this before the click that opens the dialog. The click does not return while a modal
    // dialog runs, and the timer fires in that dialog's own event loop. The action is copied, as
    // this function has returned by then.
    QTimer::singleShot(0, [act] {
        QWidget* shown = nullptr;
        // The cast gives null for a modal widget of another type, so the wait goes on until a T is
        // up or five seconds are over.
        if (QTest::qWaitFor(
                [&] { return (shown = qobject_cast<T*>(QApplication::activeModalWidget())); },
                5000))
            act(static_cast<T*>(shown));
        else
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
    });
}

class FileDialogTest : public SheetDialogSaving {
protected:
    void SetUp() override
    {
        SheetDialogSaving::SetUp();
        // Qt's dialogs in Japanese, as the program starts them.
        ASSERT_TRUE(window::loadQtTranslations());
    }
};

TEST_F(FileDialogTest, TheFileDialogAddsThePdfSuffixAndAsksBeforeReplacing)
{
    SheetDialog dialog;
    dialog.show();
    const QString typed = path("drill");
    const QString written = path("drill.pdf");
    QString proposedName;
    QStringList buttons;
    whenShown<QFileDialog>([&](QFileDialog* files) {
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposedName = name->text();
        for (const QPushButton* button : files->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            buttons << button->text();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
    EXPECT_EQ(proposedName, QStringLiteral("三平方の定理_No.%1.pdf").arg(dialog.options().seed));
    EXPECT_TRUE(buttons.contains(QStringLiteral("保存(&S)"))) << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u',').toStdString();
    EXPECT_EQ(pdfPages(written), 2);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("drill.pdf") });

    // Again the same name: the dialog asks, and asks about the keys' file in the same way, in the
    // same words; refused, both files stay as they were.
    const QString keys = path("drill_解答.pdf");
    child<QComboBox>(dialog, "keyPlace")->setCurrentIndex(1);
    for (const bool replace : { false, true }) {
        writeFile(written, "yesterday's sheet");
        writeFile(keys, "yesterday's keys");
        // The sheets' question first; answered yes, the keys' one.
        QStringList asked;
        const std::function<void(QMessageBox*)> answer = [&](QMessageBox* box) {
            asked << box->windowTitle() + u'|' + box->text() + u'|'
                    + box->button(QMessageBox::Yes)->text() + u'|'
                    + box->button(QMessageBox::No)->text();
            const bool more = replace && asked.size() == 1;
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            if (more)
                whenShown<QMessageBox>(answer);
        };
        whenShown<QFileDialog>([&](QFileDialog* files) {
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            whenShown<QMessageBox>(answer);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(child<QPushButton>(dialog, "savePdf"), Qt::LeftButton);
        QStringList expected;
        for (const QString& file : { written, keys }) {
            expected << QStringLiteral(
                "プリントを作成|%1 は既に存在します。\n置き換えますか？|置き換える|置き換えない")
                            .arg(QDir::toNativeSeparators(file));
        }
        if (!replace)
            expected.removeLast();
        EXPECT_EQ(asked, expected) << asked.join(u'\n').toStdString();
        if (replace) {
            EXPECT_EQ(pdfPages(written), 1);
            EXPECT_EQ(pdfPages(keys), 1);
        } else {
            EXPECT_EQ(contents(written), QByteArray("yesterday's sheet"));
            EXPECT_EQ(contents(keys), QByteArray("yesterday's keys"));
        }
    }
}

TEST(SheetFileName, TheProposedNameIsOfTheTitleAndTheNumber)
{
    SheetDialog dialog;
    child<QLineEdit>(dialog, "seed")->setText(QStringLiteral("77"));
    QTest::keyClick(child<QLineEdit>(dialog, "seed"), Qt::Key_7);
    // A slash cannot stand in a file name and becomes a full-width one, a line break becomes a
    // blank, and an empty title falls back to the first title. An unreplaced slash would show, as
    // fileName() would then start at "2 の復習".
    for (const auto& [title, name] : { std::pair { "第3章 確認", "第3章 確認_No.777.pdf" },
             std::pair { "1/2 の復習", "1／2 の復習_No.777.pdf" },
             std::pair { "上の段\n下の段", "上の段 下の段_No.777.pdf" },
             std::pair { "", "三平方の定理_No.777.pdf" } }) {
        child<QPlainTextEdit>(dialog, "title")->setPlainText(QString::fromUtf8(title));
        EXPECT_EQ(QFileInfo(dialog.proposedPdfPath()).fileName(), QString::fromUtf8(name))
            << title;
    }
    // Static, so no dialog is needed: the addition goes between the base name and ".pdf", and
    // c.pdf becomes c_解答.pdf.
    EXPECT_EQ(QFileInfo(SheetDialog::keyPdfPath(QStringLiteral("/a/b/c.pdf"))).fileName(),
        QStringLiteral("c_解答.pdf"));
}

} // namespace

// The command line's answer when a sheet of choices it accepted cannot be made after all: one
// line on standard error, status 2, nothing written. No choices within the limits exhaust the
// generator's figures, so the sheet is made here by a function that fails as making one can.
#include "cli/commandline.h"

#include "sheet/layout.h"
#include "sheet/output.h"
#include "support/sheetfailures.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What a run said on standard error, and its status.
struct Outcome {
    int status = -1;
    std::string standardError;
};

Outcome run(std::vector<std::string> arguments, const cli::PdfMaker& pdfOf)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::fflush(stderr);
    std::FILE* caught = std::tmpfile();
    const int kept = dup(fileno(stderr));
    dup2(fileno(caught), fileno(stderr));
    Outcome made;
    made.status = cli::runCommandLine(static_cast<int>(arguments.size()), argv.data(), pdfOf);
    std::fflush(stderr);
    dup2(kept, fileno(stderr));
    close(kept);
    std::rewind(caught);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, caught)) > 0;)
        made.standardError.append(buffer, n);
    std::fclose(caught);
    return made;
}

class SheetThatCannotBeMade : public testing::TestWithParam<testing_support::SheetFailure> { };

TEST_P(SheetThatCannotBeMade, IsRefusedWithOneLineAndStatusTwoAndNothingWritten)
{
    const testing_support::SheetFailure& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fresh = folder.filePath(QStringLiteral("fresh.pdf"));
    const QString existing = folder.filePath(QStringLiteral("existing.pdf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    for (const QString& output : { fresh, existing, QStringLiteral("-") }) {
        SCOPED_TRACE(output.toStdString());
        const Outcome r = run({ "pythagoras-drill", "--sheet", "30", "--kinds", "special",
                                  "--output", output.toStdString() },
            [&](const sheet::Choices&, sheet::Pages) -> QByteArray {
                c.fail();
                return "%PDF-";
            });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(
            r.standardError, std::string("pythagoras-drill: ") + c.line + " (使い方は --help)\n");
    }
    EXPECT_FALSE(QFile::exists(fresh));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SheetThatCannotBeMade, testing_support::everySheetFailure(),
    testing_support::sheetFailureName);

TEST(CommandLine, HandsTheSheetMakerTheChoicesAndWritesWhatItMakes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("drill.pdf"));
    sheet::Choices seen;
    const Outcome r = run({ "pythagoras-drill", "--sheet", "7", "--seed", "42", "--kinds", "leg",
                              "--per-page", "9", "--versions", "3", "--key", "list", "--title",
                              "第3章", "--output", output.toStdString() },
        [&](const sheet::Choices& choices, sheet::Pages) {
            seen = choices;
            return QByteArray("%PDF-made");
        });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.standardError, "");
    EXPECT_EQ(seen.count, 7);
    EXPECT_EQ(seen.seed, 42u);
    EXPECT_TRUE(!seen.kinds.hypotenuse && seen.kinds.leg && !seen.kinds.special);
    EXPECT_EQ(seen.perPage, 9);
    EXPECT_EQ(seen.versions, 3);
    EXPECT_EQ(seen.key, sheet::KeyForm::List);
    EXPECT_TRUE(seen.answers);
    EXPECT_EQ(seen.title, "第3章");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-made"));
}

TEST(CommandLine, RefusesATitleWithACharacterThatPrintsOtherwiseThanItReadsNamingIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("drill.pdf"));
    bool made = false;
    const auto maker = [&](const sheet::Choices&, sheet::Pages) {
        made = true;
        return QByteArray("%PDF-made");
    };
    const struct {
        const char* title;
        const char* line;
    } rows[] = {
        { "第3章\u202E確認",
            "題名に文字の向きを変える文字 U+202E（右から左への上書き）は使えません" },
        { "第3章\u2028確認", "題名に改行の文字 U+2028（行区切り）は使えません" },
        { "第3章\u200B確認", "題名に見えない文字 U+200B（ゼロ幅スペース）は使えません" },
    };
    for (const auto& r : rows) {
        const Outcome o = run({ "pythagoras-drill", "--sheet", "5", "--title", r.title, "--output",
                                  output.toStdString() },
            maker);
        EXPECT_EQ(o.status, 2) << r.line;
        EXPECT_EQ(
            o.standardError, std::string("pythagoras-drill: ") + r.line + " (使い方は --help)\n");
    }
    EXPECT_FALSE(made);
    EXPECT_FALSE(QFile::exists(output));
}

TEST(CommandLine, NamesEachFormOfTheKeyAsTheDialogOffersIt)
{
    const struct {
        const char* name;
        sheet::KeyForm form;
    } forms[] = { { "sheet", sheet::KeyForm::Sheet }, { "list", sheet::KeyForm::List },
        { "working", sheet::KeyForm::Working }, { "table", sheet::KeyForm::Table } };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string output = folder.filePath(QStringLiteral("drill.pdf")).toStdString();
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        std::optional<sheet::KeyForm> seen;
        const Outcome r
            = run({ "pythagoras-drill", "--sheet", "7", "--key", f.name, "--output", output },
                [&](const sheet::Choices& choices, sheet::Pages) {
                    seen = choices.key;
                    return QByteArray("%PDF-made");
                });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(seen, f.form);
    }
}

} // namespace

namespace {

TEST(CommandLine, WritesTheKeysToAFileOfTheirOwnWhenAskedAndLeavesThemOutOfTheSheets)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString sheets = folder.filePath(QStringLiteral("sheets.pdf"));
    const QString keys = folder.filePath(QStringLiteral("keys.pdf"));
    const auto maker = [](const sheet::Choices&, sheet::Pages pages) {
        switch (pages) {
        case sheet::Pages::Problems:
            return QByteArray("%PDF-problems");
        case sheet::Pages::Keys:
            return QByteArray("%PDF-keys");
        case sheet::Pages::All:
            break;
        }
        return QByteArray("%PDF-all");
    };
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    Outcome r = run({ "pythagoras-drill", "--sheet", "12", "--versions", "35", "--key-file",
                        keys.toStdString(), "--output", sheets.toStdString() },
        maker);
    EXPECT_EQ(r.status, 0) << r.standardError;
    EXPECT_EQ(read(sheets), QByteArray("%PDF-problems"));
    EXPECT_EQ(read(keys), QByteArray("%PDF-keys"));

    // Without it, one file of everything.
    QFile::remove(keys);
    r = run({ "pythagoras-drill", "--sheet", "12", "--output", sheets.toStdString() }, maker);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read(sheets), QByteArray("%PDF-all"));
    EXPECT_FALSE(QFile::exists(keys));
}

TEST(CommandLine, TakesABreakTypedInTheTitleAndMakesANumberOfFiveDigitsWhenNoneIsGiven)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string output = folder.filePath(QStringLiteral("drill.pdf")).toStdString();
    sheet::Choices seen;
    const auto maker = [&](const sheet::Choices& choices, sheet::Pages) {
        seen = choices;
        return QByteArray("%PDF-made");
    };
    const struct {
        const char* typed;
        std::string title;
    } titles[] = { { "第3章\\n確認", "第3章\n確認" }, { "第3章 確認", "第3章 確認" },
        { "第3章\n確認", "第3章\n確認" } };
    for (const auto& t : titles) {
        const Outcome r = run(
            { "pythagoras-drill", "--sheet", "5", "--title", t.typed, "--output", output }, maker);
        EXPECT_EQ(r.status, 0) << r.standardError;
        EXPECT_EQ(seen.title, t.title) << t.typed;
    }
    for (const char* versions : { "1", "45" }) {
        const Outcome r = run(
            { "pythagoras-drill", "--sheet", "5", "--versions", versions, "--output", output },
            maker);
        EXPECT_EQ(r.status, 0);
        EXPECT_GE(seen.seed, 1u);
        EXPECT_LE(seen.seed + static_cast<std::uint64_t>(seen.versions - 1), 99'999u) << versions;
    }
}

} // namespace

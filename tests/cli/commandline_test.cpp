// The command line's answer when a sheet of choices it accepted cannot be made after all: one
// line on standard error, status 2, nothing written. No choices within the limits exhaust the
// generator's figures, so the sheet is made here by a function that fails as making one can.
#include "cli/commandline.h"

#include "problem/kinds.h"

#include "sheet/layout.h"
#include "sheet/output.h"
#include "support/sheetfailures.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// What a run said on standard error, and its status.
struct Outcome {
    int status = -1;
    std::string standardError;
};

// Runs the command line inside the test process, with the descriptor of standard error pointed at
// a temporary file. Working on the descriptor catches what is written through any library, not
// just through stderr. The arguments are taken by value because argv needs writable characters
// that live through the call.
Outcome run(std::vector<std::string> arguments, const cli::PdfMaker& pdfOf)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // argv ends with a null pointer, as main's does; the count passed below comes from arguments
    // and leaves it out.
    argv.push_back(nullptr);

    // Anything still buffered from before must go to the real standard error, or it would turn up
    // in the caught text.
    std::fflush(stderr);
    std::FILE* caught = std::tmpfile();
    // A second descriptor for the real standard error, the only way back to it once dup2 has
    // replaced the first.
    const int kept = dup(fileno(stderr));
    dup2(fileno(caught), fileno(stderr));
    Outcome made;
    made.status = cli::runCommandLine(static_cast<int>(arguments.size()), argv.data(), pdfOf);
    // Flushed while the descriptor still leads to the temporary file; after the next line the text
    // would go to the real standard error instead.
    std::fflush(stderr);
    dup2(kept, fileno(stderr));
    close(kept);
    // The duplicated descriptor shares its offset with the file, so after the run the position is
    // at the end of what was written.
    std::rewind(caught);
    char buffer[4096];
    // fread gives 0 at the end of the file. Appending by count keeps a message longer than the
    // buffer whole.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, caught)) > 0;)
        made.standardError.append(buffer, n);
    std::fclose(caught);
    return made;
}

// Each parameter pairs a way for making a sheet to fail, fail(), with the Japanese sentence
// expected for it, line.
class SheetThatCannotBeMade : public testing::TestWithParam<testing_support::SheetFailure> { };

TEST_P(SheetThatCannotBeMade, IsRefusedWithOneLineAndStatusTwoAndNothingWritten)
{
    const testing_support::SheetFailure& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fresh = folder.filePath(QStringLiteral("fresh.pdf"));
    // A file from before the run, to show that a failure neither empties nor replaces what was
    // there.
    const QString existing = folder.filePath(QStringLiteral("existing.pdf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // One output that does not exist yet, one that does, and standard output, for which the status
    // and the message are what is checked.
    for (const QString& output : { fresh, existing, QStringLiteral("-") }) {
        SCOPED_TRACE(output.toStdString());
        const Outcome r = run({ "pythagoras-drill", "--sheet", "30", "--kinds", "special",
                                  "--output", output.toStdString() },
            [&](const sheet::Choices&, sheet::Pages) -> QByteArray {
                // Expected to throw. The return gives the lambda its value, and should fail() come
                // back, the PDF made of it would break the checks on the status and the files.
                c.fail();
                return "%PDF-";
            });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(
            r.standardError, std::string("pythagoras-drill: ") + c.line + " (使い方は --help)\n");
    }
    // Looked at after all three runs, so no run may have left a file behind.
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
    // Filled in by the maker, so the checks below are on what the command line handed over rather
    // than on what it parsed internally.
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
    // Naming one kind replaces the whole choice: the other two must be off, not merely leg on.
    EXPECT_TRUE(!seen.kinds.hypotenuse && seen.kinds.leg && !seen.kinds.special);
    EXPECT_EQ(seen.perPage, 9);
    EXPECT_EQ(seen.versions, 3);
    EXPECT_EQ(seen.key, sheet::KeyForm::List);
    // No --no-answers was given, so the answers stay in.
    EXPECT_TRUE(seen.answers);
    EXPECT_EQ(seen.title, "第3章");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-made"));
}

namespace {

// A kind's bit in Kinds::bits(): a codePlace of 3 gives 0b1000. The name must be one that findKind
// knows, since its result is used without a check.
std::uint16_t bitOf(std::string_view name) { return std::uint16_t(1u << problem::findKind(name)->codePlace); }

} // namespace

// The accepted rows show that spaces around a name are ignored and that "all" sets all sixteen
// bits even beside another name. The refused ones show that capitals matter and that an empty name
// is an error wherever it stands, at the end, between two commas or alone.
TEST(CommandLine, ReadsTheKindsByTheirNamesAndRefusesAnUnknownOneListingThem)
{
    const struct {
        // Null leaves the option out altogether, which is not the same as giving it an empty
        // value: the first takes the default kinds, the second is refused.
        const char* typed;
        std::optional<std::uint16_t> bits; // nothing: refused
        const char* named = ""; // what the refusal says cannot be used
    } rows[] = {
        { nullptr, std::uint16_t(0b111) }, // left out: the seed's three
        { "rectangle", bitOf("rectangle") },
        { "leg, converse ,cone", std::uint16_t(bitOf("leg") | bitOf("converse") | bitOf("cone")) },
        { "isosceles-right,isosceles", std::uint16_t(bitOf("isosceles-right") | bitOf("isosceles")) },
        { "all", std::uint16_t(0xFFFF) },
        { "pyramid, all", std::uint16_t(0xFFFF) },
        { "squares", std::nullopt, "「squares」" },
        { "Rectangle", std::nullopt, "「Rectangle」" },
        { "rectangle,", std::nullopt, "空の名前" },
        { "rectangle,,cube", std::nullopt, "空の名前" },
        { "", std::nullopt, "空の名前" },
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : "(left out)");
        std::vector<std::string> argv { "pythagoras-drill", "--sheet", "3", "--output",
            folder.filePath(QStringLiteral("k.pdf")).toStdString() };
        if (row.typed)
            argv.insert(argv.end(), { "--kinds", row.typed });
        // Stays empty unless the maker is called, which tells a refusal made beforehand from one
        // that came too late.
        std::optional<sheet::Choices> seen;
        const Outcome r = run(argv, [&](const sheet::Choices& choices, sheet::Pages) {
            seen = choices;
            return QByteArray("%PDF-");
        });
        if (row.bits) {
            EXPECT_EQ(r.status, 0) << r.standardError;
            ASSERT_TRUE(seen);
            EXPECT_EQ(seen->kinds.bits(), *row.bits);
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(seen);
        // The refusal names every kind, so that the teacher can pick one.
        const std::string& said = r.standardError;
        for (const problem::Kind& kind : problem::kinds()) {
            const std::string name(kind.name);
            // What follows the name is part of the search: "isosceles" must not be found merely
            // because "isosceles-right" is listed. A name is followed by 「、」, or, when it is the
            // last, by the space and bracket of the hint about --help.
            EXPECT_TRUE(said.find(name + "、") != std::string::npos
                || said.find(name + " (") != std::string::npos)
                << name << " in " << said;
        }
        EXPECT_NE(said.find(row.named), std::string::npos) << said;
    }
}

// Covers three sorts of character: one that turns the direction of the text, one that breaks the
// line and one that cannot be seen. Each refusal has to give the code and the name, as the teacher
// could not find the character by looking at the title.
TEST(CommandLine, RefusesATitleWithACharacterThatPrintsOtherwiseThanItReadsNamingIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("drill.pdf"));
    // Set by any of the runs and looked at once after the loop, so a single call of the maker
    // fails the test.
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
        // An empty optional equals no form, so the comparison below also fails when the maker was
        // not called.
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
    // Answers with different bytes for each set of pages, so the contents of a file tell which
    // pages it was asked to hold.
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
    // A file that cannot be opened reads as empty, which matches none of the contents expected
    // below.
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
    // The keys of the first run have been removed, so a keys file found after this run could only
    // be its own.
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
    // The first title has a backslash and an n, two characters as a shell passes them on, and must
    // arrive as one line break. The third already holds a real break and must arrive unchanged, as
    // must the space in the second.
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
    // One version and 45 of them, because the number chosen has to leave room for the versions
    // after it.
    for (const char* versions : { "1", "45" }) {
        const Outcome r = run(
            { "pythagoras-drill", "--sheet", "5", "--versions", versions, "--output", output },
            maker);
        EXPECT_EQ(r.status, 0);
        EXPECT_GE(seen.seed, 1u);
        // The versions take consecutive numbers from the seed on, and the last must still have at
        // most five digits: with 45 versions the seed may be at most 99,955, since 99,955 + 44 =
        // 99,999.
        EXPECT_LE(seen.seed + static_cast<std::uint64_t>(seen.versions - 1), 99'999u) << versions;
    }
}

} // namespace

namespace {

// Root writes wherever it likes: to meet a folder it may not write to, as a teacher would, the
// test gives up the capabilities that override file permissions while it runs a case.
class WithoutPermissionOverride {
public:
    // Lowers the capabilities from construction to destruction. When a system call fails,
    // m_lowered stays false and the destructor leaves everything alone.
    WithoutPermissionOverride()
    {
        // Other users are held to the file permissions as it is, so there is nothing to give up.
        if (geteuid() != 0)
            return;
        // Version 3 of the interface spreads the capabilities over two structures of 32 bits each,
        // hence the arrays of two. The header's pid stays 0, which means the calling thread.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_kept) != 0)
            return;
        __user_cap_data_struct lowered[2] = { m_kept[0], m_kept[1] };
        // The three are numbers 1, 2 and 3, so the mask is 0b1110 and lies wholly in the first
        // structure.
        constexpr unsigned overrides
            = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        // Only the effective set is lowered. The permitted set keeps the three, and that is what
        // lets the destructor raise them again.
        lowered[0].effective &= ~overrides;
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_kept);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_kept[2] {};
    bool m_lowered = false;
};

// Every file under a folder: its name, its mode and its bytes.
std::map<QString, std::pair<QFile::Permissions, QByteArray>> filesUnder(const QString& folder)
{
    std::map<QString, std::pair<QFile::Permissions, QByteArray>> files;
    // Hidden and system entries are included so that a temporary file left behind shows up even
    // under a name that starts with a dot.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Anything but a regular file that opens is entered with this mark in place of its bytes,
        // so folders are compared by name and mode.
        const QByteArray bytes = it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
            ? file.readAll()
            : "(folder)";
        // The owner's, group's and others' bits: what a listing shows.
        constexpr QFile::Permissions shown = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // permissions() also reports what the current user may do, which depends on who runs the
        // test. The mask takes those bits out, so the result can be compared with a mode put
        // together from the other three sets.
        files[QDir(folder).relativeFilePath(path)] = { QFile::permissions(path) & shown, bytes };
    }
    return files;
}

// A place a file cannot be written, and what the teacher is told about it.
struct Unwritable {
    // Becomes part of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    // Called with the case's own fresh folder, in which it first sets up whatever makes the path
    // unwritable.
    std::function<QString(const QDir&)> make; // the path to write to
    // The exact words expected after the path and the colon in the message.
    const char* reason;
};

// Five ways for a write to fail, each with its own reason. /dev/full is a Linux device that can be
// opened but answers every write as a full disk would, so there the failure comes after a
// successful open.
const Unwritable unwritable[] = {
    { "missing_folder", [](const QDir& d) { return d.filePath(QStringLiteral("gone/x.pdf")); },
        "書き込む先のフォルダーがありません" },
    { "no_permission",
        [](const QDir& d) {
            d.mkdir(QStringLiteral("locked"));
            // Read and execute without write: the folder can be entered and listed, but no file
            // can be made in it.
            QFile::setPermissions(d.filePath(QStringLiteral("locked")),
                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
            return d.filePath(QStringLiteral("locked/x.pdf"));
        },
        "そのフォルダーに書き込む権限がありません" },
    { "a_folder_of_that_name",
        [](const QDir& d) {
            d.mkdir(QStringLiteral("x.pdf"));
            return d.filePath(QStringLiteral("x.pdf"));
        },
        "同じ名前のフォルダーがあります" },
    { "full_disk", [](const QDir&) { return QStringLiteral("/dev/full"); },
        "ディスクがいっぱいです" },
    { "read_only_file",
        [](const QDir& d) {
            // The folder itself can be written to, so a new file renamed over this one would get
            // past its mode. The case asks that a read-only file be left alone all the same.
            const QString path = d.filePath(QStringLiteral("x.pdf"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("a read-only sheet");
            file.close();
            // Made read-only after its bytes are in, so the comparison has contents to look at as
            // well as a mode.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            return path;
        },
        "ファイルが読み取り専用です" },
};

// Which of the two files cannot be written, and whether the other is there already.
struct WriteCase {
    Unwritable where;
    // True gives the bad path to --key-file, false to --output; the other option gets a path that
    // can be written.
    bool keysFail;
    bool otherThere;
};
// googletest finds this by its name and uses it to describe a parameter; without it a failure
// would show the raw bytes of the structure.
void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.where.name << (c.keysFail ? ", keys" : ", sheets")
         << (c.otherThere ? ", other file there" : ", other file new");
}

class FailedWrite : public testing::TestWithParam<WriteCase> { };

// Both files are asked for and one cannot be written. The other must then not be written either:
// if it was there it keeps its bytes and its mode, and if it was new it must not appear.
TEST_P(FailedWrite, LeavesEveryFileAsItWasAndSaysWhyInJapanese)
{
    const WriteCase& c = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir folder(scratch.path());
    const QString bad = c.where.make(folder);
    const QString other = folder.filePath(QStringLiteral("other.pdf"));
    if (c.otherThere) {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("last week's sheet");
        file.close();
        // An uncommon mode, 0640, so that a file taken away and put back with the same bytes but
        // default permissions would still be noticed.
        QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    // Taken once everything is set up, so the locked folder, the read-only file and the other file
    // are all part of what must not change.
    const auto before = filesUnder(folder.path());
    const QString sheets = c.keysFail ? other : bad, keys = c.keysFail ? bad : other;

    Outcome r;
    {
        // Lasts for this block only, so the second look at the folder is taken with the same
        // rights as the first.
        const WithoutPermissionOverride likeATeacher;
        r = run({ "pythagoras-drill", "--sheet", "12", "--key-file", keys.toStdString(), "--output",
                    sheets.toStdString() },
            [](const sheet::Choices&, sheet::Pages pages) {
                // Both parts are made without trouble, so the failure can only come from the
                // writing.
                return QByteArray(pages == sheet::Pages::Keys ? "%PDF-keys" : "%PDF-sheets");
            });
    }
    // A sheet that was made but could not be written gives 1; a refused command line, or a sheet
    // that could not be made, gives 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.standardError,
        "pythagoras-drill: " + bad.toStdString() + " に書き出せませんでした: " + c.where.reason
            + "\n");
    EXPECT_EQ(filesUnder(folder.path()), before);
}

// Each of the five places with either file failing and the other there or new: 5 × 2 × 2 = 20
// cases.
std::vector<WriteCase> everyFailedWrite()
{
    std::vector<WriteCase> cases;
    for (const Unwritable& where : unwritable)
        for (const bool keysFail : { false, true })
            for (const bool otherThere : { true, false })
                cases.push_back({ where, keysFail, otherThere });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, FailedWrite, testing::ValuesIn(everyFailedWrite()),
    [](const testing::TestParamInfo<WriteCase>& info) {
        // Names must differ within a suite, so all three parts go in, as in
        // full_disk_keys_over_a_file.
        return std::string(info.param.where.name) + (info.param.keysFail ? "_keys" : "_sheets")
            + (info.param.otherThere ? "_over_a_file" : "_beside_a_new_name");
    });

TEST(CommandLine, ReplacesAFileWhole_KeepingItsModeAndLeavingNothingBeside)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir folder(scratch.path());
    const QString sheets = folder.filePath(QStringLiteral("sheets.pdf"));
    {
        QFile file(sheets);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("last week's sheet");
    }
    // Narrower than what a new file usually gets, so a replacement that did not take over the old
    // mode would show.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(sheets, mode);
    // The keys go to a relative path, outside the scratch folder, so that the sheets file should
    // be the only thing in there afterwards.
    const Outcome r = run({ "pythagoras-drill", "--sheet", "12", "--key-file", "keys.pdf",
                              "--output", sheets.toStdString() },
        [](const sheet::Choices&, sheet::Pages pages) {
            return QByteArray(pages == sheet::Pages::Keys ? "%PDF-keys" : "%PDF-sheets");
        });
    QFile::remove(QStringLiteral("keys.pdf")); // in the folder the test runs in
    EXPECT_EQ(r.status, 0) << r.standardError;
    const auto after = filesUnder(folder.path());
    // A temporary file left from the replacing would be a second entry.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->second, std::make_pair(mode, QByteArray("%PDF-sheets")));
}

// Two names for one file: the students' sheets would be lost under their key.
TEST(CommandLine, RefusesTheKeysFileWhenItIsTheSheetsFileByAnyName)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir folder(scratch.path());
    const QString sheets = folder.filePath(QStringLiteral("same.pdf"));
    {
        QFile file(sheets);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("last week's sheet");
    }
    ASSERT_TRUE(QFile::link(sheets, folder.filePath(QStringLiteral("symbolic.pdf"))));
    // QFile::link makes symbolic links on Unix, so the hard one needs the system call.
    ASSERT_EQ(::link(QFile::encodeName(sheets).constData(),
                  QFile::encodeName(folder.filePath(QStringLiteral("hard.pdf"))).constData()),
        0);
    // Has to exist for the paths through sub/.. below to lead anywhere.
    folder.mkdir(QStringLiteral("sub"));
    const std::string dir = folder.path().toStdString();
    // Comparing spellings would catch only the first case. The links need the files themselves
    // compared, and hard links have no target to follow. The new name has no file yet, so there
    // the two paths must be recognised as one by the folder they lead to. The last case is
    // standard output under its two names.
    const struct {
        const char* what;
        std::string output, keys;
    } cases[] = {
        { "the same spelling", dir + "/same.pdf", dir + "/same.pdf" },
        { "another spelling", dir + "/same.pdf", dir + "/./sub/../same.pdf" },
        { "a symbolic link", dir + "/same.pdf", dir + "/symbolic.pdf" },
        { "a hard link", dir + "/hard.pdf", dir + "/same.pdf" },
        { "one new name spelled two ways", dir + "/new.pdf", dir + "/sub/../new.pdf" },
        { "standard output twice", "-", "/dev/stdout" },
    };
    const auto before = filesUnder(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must stay false: the clash is to be found before any sheet is made.
        bool made = false;
        const Outcome r = run(
            { "pythagoras-drill", "--sheet", "12", "--key-file", c.keys, "--output", c.output },
            [&](const sheet::Choices&, sheet::Pages) {
                made = true;
                return QByteArray("%PDF-");
            });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.standardError,
            "pythagoras-drill: --key-file と --output には別のファイルを指定してください "
            "(使い方は --help)\n");
        EXPECT_FALSE(made);
    }
    // Not even the refused names may have been created or emptied, new.pdf among them.
    EXPECT_EQ(filesUnder(folder.path()), before);
}

// What the teacher reads when a command line is refused or a file cannot be written: Japanese,
// with nothing Latin in it but the options and their values, the names of files, character codes
// and 「PDF」.
TEST(CommandLine, SaysEveryRefusalAndFailureInJapanese)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir folder(scratch.path());
    const std::string dir = folder.path().toStdString();
    // A folder in the place of an output file, for one of the failing writes below.
    folder.mkdir(QStringLiteral("adir"));
    // Most are refused as they are read; the last four are in order and fail in the writing. Some
    // lie just past a limit: 31 problems and 46 versions, where the tests above have 30 and 45
    // accepted. The seed of twenty nines is larger than 64 bits can hold, so it also tries the
    // reading of numbers.
    const std::vector<std::vector<std::string>> commandLines = {
        { "--sheet" },
        { "--sheet", "0", "--output", dir + "/x.pdf" },
        { "--sheet", "31", "--output", dir + "/x.pdf" },
        { "--sheet", "five", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--versions", "46", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--seed", "-1", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--seed", "99999999999999999999", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--per-page", "8", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--kinds", "hypotenuse,squares", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--key", "answers", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--title", "", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--title", "a\\nb\\nc", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--colour", "red", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--no-answers=yes", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--sheet", "6", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "stray", "--output", dir + "/x.pdf" },
        { "--sheet", "5" },
        { "--sheet", "5", "--output", "" },
        { "--sheet", "5", "--no-answers", "--key-file", dir + "/k.pdf", "--output",
            dir + "/x.pdf" },
        { "--sheet", "5", "--key-file", dir + "/x.pdf", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--working-text", "--output", dir + "/x.pdf" },
        { "--sheet", "5", "--output", dir + "/gone/x.pdf" },
        { "--sheet", "5", "--output", dir + "/adir" },
        { "--sheet", "5", "--output", "/dev/full" },
        { "--sheet", "5", "--key-file", dir + "/gone/k.pdf", "--output", dir + "/x.pdf" },
    };
    // What may be Latin: the option names and values (every kind's name), the paths, U+XXXX,
    // 「PDF」.
    QStringList names { QStringLiteral("all"), QStringLiteral("sheet"), QStringLiteral("list"),
        QStringLiteral("working"), QStringLiteral("table") };
    // Taken from the program's own table, so a kind added there is allowed here without a change
    // to the test.
    for (const problem::Kind& kind : problem::kinds())
        names.append(QString::fromUtf8(kind.name.data(), qsizetype(kind.name.size())));
    // Matches whole pieces, which are then cut out: an option with its dashes, a listed name as a
    // word of its own, a character code, anything quoted in 「」, and a path from its slash to the
    // next space. The program's name is allowed only at the very start.
    const QRegularExpression allowed(QStringLiteral("--?[a-z][a-z-]*|\\b(%1)\\b|"
                                                    "U\\+[0-9A-F]{4,6}|PDF|「[^」]*」|/[^ ]*|"
                                                    "^pythagoras-drill:")
                                         .arg(names.join(QLatin1Char('|'))));
    for (const std::vector<std::string>& arguments : commandLines) {
        std::vector<std::string> argv { "pythagoras-drill" };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string shown;
        // The brackets make an empty argument visible in the trace, as [].
        for (const std::string& a : arguments)
            shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        const Outcome r
            = run(argv, [](const sheet::Choices&, sheet::Pages) { return QByteArray("%PDF-"); });
        // The list mixes refusals (2) with failed writes (1), so this asks only that the run did
        // not succeed.
        EXPECT_NE(r.status, 0);
        const QString said = QString::fromStdString(r.standardError);
        // Exactly one line: a single line break, and that at the end.
        ASSERT_TRUE(said.endsWith(QLatin1Char('\n')) && said.count(QLatin1Char('\n')) == 1)
            << r.standardError;
        // replace() changes the string it is called on, so it works on a copy. From a message like
        // 「pythagoras-drill: … (使い方は --help)」 the program's name and the option go, and any Latin
        // letter still there is a word left untranslated.
        const QString rest = QString(said).replace(allowed, QString());
        EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << r.standardError << " leaves " << rest.toStdString();
    }
}

} // namespace

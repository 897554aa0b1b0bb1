#include "cli/commandline.h"

#include "platform/startup.h"
#include "problem/kinds.h"
#include "problem/working.h"
#include "sheet/checkcode.h"
#include "sheet/layout.h"
#include "sheet/output.h"
#include "sheet/sheet.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

    const char* const programName = "pythagoras-drill";

    // Returns the exit status as well as printing, so a caller can end with "return refuse(...)".
    // The reason goes in through a single arg call, so a percent sign typed by the user and quoted
    // in it is not taken for a place marker.
    int refuse(const QString& why)
    {
        // Whole lines through the local encoding: UTF-8 here, the console's code page on Windows.
        std::fprintf(stderr, "%s: %s\n", programName,
            qPrintable(QStringLiteral("%1 (使い方は --help)").arg(why)));
        return 2;
    }

    // "6|9|12", "6、9、12": the choices of problems to a page, as the help and the refusal list
    // them.
    QString perPageList(const QString& separator)
    {
        // The choices come from sheet::perPageChoices, the same array that readOptions searches,
        // so the help and the refusal cannot drift from what is accepted.
        QStringList choices;
        for (const int n : sheet::perPageChoices)
            choices.append(QString::number(n));
        return choices.join(separator);
    }

    // Each kind's name and what it is, a line each, as the help lists them.
    QString kindLines()
    {
        QString lines;
        for (const problem::Kind& kind : problem::kinds())
            lines += QStringLiteral("                       %1 (%2)\n")
                         .arg(QString::fromUtf8(kind.name.data(), qsizetype(kind.name.size())),
                             QString::fromUtf8(
                                 kind.japaneseName.data(), qsizetype(kind.japaneseName.size())));
        return lines;
    }

    QString helpText()
    {
        const QString perPage = perPageList(QStringLiteral("|"));
        const QString problems
            = QStringLiteral("%1〜%2").arg(sheet::fewestProblems).arg(sheet::mostProblems);
        const QString versions
            = QStringLiteral("%1〜%2").arg(sheet::fewestVersions).arg(sheet::mostVersions);
        return QStringLiteral(
            "使い方: pythagoras-drill\n"
            "        三平方の定理の問題を作るウィンドウを開きます。\n"
            "    pythagoras-drill --sheet N [--seed S] [--title T] [--kinds LIST] [--per-page "
            "%1]\n"
            "                     [--versions V] [--key sheet|list|working|table]\n"
            "                     [--no-answers | --key-file KEYS.pdf] (--output FILE.pdf | "
            "--working-text)\n"
            "        問題 N 問 (%2) のプリントを PDF に書き出します。画面は要りません。\n"
            "\n"
            "  --sheet N          問題の数 (%2)\n"
            "  --seed S           プリントの番号 (0〜%8 の整数。V 枚のときは S+V−1 が %8 まで)。\n"
            "                     同じ番号から同じプリントができます。\n"
            "                     省略すると新しい番号になります。\n"
            "  --title T          題名 (省略すると「%3」)。\\n で改行します\n"
            "  --kinds LIST       問題の種類をコンマで区切って (all ですべて):\n"
            "%9"
            "                     省略すると hypotenuse,leg,special\n"
            "  %4 1 ページの問題の数 (省略すると %5)\n"
            "  --versions V       枚数 (%6)。1 枚ごとに問題が違い、番号は S, S+1, ... です。\n"
            "                     すべての問題のプリントのあとに、同じ順で解答が続きます\n"
            "  --key sheet|list|working|table\n"
            "                     解答の形: sheet は問題のページに赤で答えを書いたもの (省略時)、\n"
            "                     list は答えの一覧、working は図ごとに解き方をつけたもの\n"
            "                     (解き方つき、1 ページに %7 問)、table はすべての版の答えを\n"
            "                     1 つの表にしたもの (1 行が 1 枚)\n"
            "  --key-file FILE    解答を別の PDF に書き出し、--output には問題だけを書く\n"
            "  --no-answers       解答をつけない\n"
            "  --output FILE      書き出す PDF のファイル名 (- で標準出力)\n"
            "  --working-text     PDF の代わりに、各問題の解き方を文字で標準出力に書く\n"
            "  -h, --help         この説明を表示する\n"
            "  -v, --version      版を表示する\n")
            .arg(perPage, problems, sheet::defaultTitle(),
                (QStringLiteral("--per-page ") + perPage).leftJustified(18, QLatin1Char(' ')))
            .arg(sheet::defaultPerPage)
            .arg(versions)
            .arg(sheet::workingPerPage)
            .arg(QString::number(sheet::largestSheetSeed(1)))
            .arg(kindLines());
    }

    // A whole number of decimal digits only, half-width or full-width as a Japanese keyboard
    // types them.
    bool parseWhole(const QString& typed, std::uint64_t* number)
    {
        const QString text = sheet::withAsciiDigits(typed);
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        *number = text.toULongLong(&ok);
        return ok;
    }

    // A whole number from lowest to highest, or why not.
    QString parseInRange(
        const QString& option, const QString& text, int lowest, int highest, int* number)
    {
        // The range is checked on the 64-bit value before narrowing; otherwise 4294967297 could
        // become 1 as an int and pass. The casts of the limits need both to be zero or more.
        // *number is written only when the value is accepted.
        std::uint64_t whole = 0;
        if (!parseWhole(text, &whole) || whole < static_cast<std::uint64_t>(lowest)
            || whole > static_cast<std::uint64_t>(highest))
            return QStringLiteral(
                "--%1 には %2 から %3 までの整数を指定してください (「%4」は使えません)")
                .arg(option)
                .arg(lowest)
                .arg(highest)
                .arg(text);
        *number = static_cast<int>(whole);
        return {};
    }

    // Every kind's command-line name, as the help and the refusal list them.
    QString kindNameList(const QString& separator)
    {
        QStringList names;
        for (const problem::Kind& kind : problem::kinds())
            names.append(QString::fromUtf8(kind.name.data(), qsizetype(kind.name.size())));
        return names.join(separator);
    }

    QString parseKinds(const QString& text, sheet::Kinds* kinds)
    {
        // 「hypotenuse, leg」 as a teacher types a list: blanks around the names are no part of
        // them.
        std::string unknown;
        if (const std::optional<sheet::Kinds> named = sheet::kindsNamed(text.toStdString(), &unknown)) {
            *kinds = *named;
            return {};
        }
        const QString refused = unknown.empty()
            ? QStringLiteral("空の名前は使えません")
            : QStringLiteral("「%1」は使えません").arg(QString::fromStdString(unknown));
        return QStringLiteral("--kinds には %1 (すべては all) をコンマで区切って指定してください "
                              "(%2)")
            .arg(kindNameList(QStringLiteral("、")), refused);
    }

    // The options of a sheet from the parsed command line, or why they cannot make one.
    QString readOptions(const QCommandLineParser& parser, sheet::Choices* options)
    {
        for (const QString& name : parser.optionNames()) {
            if (parser.optionNames().count(name) > 1)
                return QStringLiteral("--%1 が二度以上指定されています").arg(name);
        }
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("この引数は使えません: 「%1」")
                .arg(parser.positionalArguments().first());
        if (!parser.isSet(QStringLiteral("sheet")))
            return QStringLiteral("--sheet で問題の数を指定してください");
        const auto value = [&](const char* name) { return parser.value(QLatin1String(name)); };
        const auto isSet = [&](const char* name) { return parser.isSet(QLatin1String(name)); };

        if (QString why = parseInRange(QStringLiteral("sheet"), value("sheet"),
                sheet::fewestProblems, sheet::mostProblems, &options->count);
            !why.isEmpty())
            return why;
        if (isSet("title")) {
            if (value("title").trimmed().isEmpty())
                return QStringLiteral("--title には題名を指定してください (空の題名は使えません)");
            // A break typed as "\n" on the command line is a break.
            options->title
                = value("title").replace(QStringLiteral("\\n"), QStringLiteral("\n")).toStdString();
        }
        if (isSet("kinds")) {
            if (QString why = parseKinds(value("kinds"), &options->kinds); !why.isEmpty())
                return why;
        }
        if (isSet("per-page")) {
            const QString text = sheet::withAsciiDigits(value("per-page"));
            const auto chosen = std::find_if(std::begin(sheet::perPageChoices),
                std::end(sheet::perPageChoices), [&](int n) { return text == QString::number(n); });
            if (chosen == std::end(sheet::perPageChoices))
                return QStringLiteral(
                    "--per-page には %1 のどれかを指定してください (「%2」は使えません)")
                    .arg(perPageList(QStringLiteral("、")), text);
            options->perPage = *chosen;
        }
        if (isSet("versions")) {
            if (QString why = parseInRange(QStringLiteral("versions"), value("versions"),
                    sheet::fewestVersions, sheet::mostVersions, &options->versions);
                !why.isEmpty())
                return why;
        }
        if (isSet("key")) {
            const QString key = value("key");
            if (key == QStringLiteral("sheet"))
                options->key = sheet::KeyForm::Sheet;
            else if (key == QStringLiteral("list"))
                options->key = sheet::KeyForm::List;
            else if (key == QStringLiteral("working"))
                options->key = sheet::KeyForm::Working;
            else if (key == QStringLiteral("table"))
                options->key = sheet::KeyForm::Table;
            else
                return QStringLiteral("--key には sheet、list、working、table のどれかを指定して"
                                      "ください (「%1」は使えません)")
                    .arg(key);
        }
        if (isSet("seed")) {
            // The largest number whose last version still has a number.
            const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max()
                - static_cast<std::uint64_t>(options->versions - 1);
            if (!parseWhole(value("seed"), &options->seed) || options->seed > largest)
                return QStringLiteral(
                    "--seed には 0 から %1 までの整数を指定してください (「%2」は使えません)")
                    .arg(largest)
                    .arg(value("seed"));
        } else {
            options->seed = sheet::newSeed(options->versions);
        }
        options->answers = !isSet("no-answers");
        if (isSet("key-file")) {
            if (!options->answers)
                return QStringLiteral("--key-file と --no-answers は一緒に使えません");
            if (isSet("working-text"))
                return QStringLiteral("--key-file と --working-text は一緒に使えません");
            if (value("key-file").isEmpty())
                return QStringLiteral("--key-file で解答を書き出す PDF のファイル名を指定してください");
            // By any spelling or link: the students' file must not become the key's.
            if (sheet::sameFile(value("key-file"), value("output")))
                return QStringLiteral("--key-file と --output には別のファイルを指定してください");
        }
        if (isSet("working-text")) {
            if (isSet("output"))
                return QStringLiteral("--working-text と --output は一緒に使えません");
            return sheet::refusal(*options);
        }
        if (value("output").isEmpty())
            return QStringLiteral("--output で書き出す PDF のファイル名を指定してください");
        return sheet::refusal(*options);
    }

    // Each problem of every version, its number, then its working a line at a time, as the key
    // with the working writes it; a blank line between versions.
    int printWorking(const sheet::Choices& choices)
    {
        std::vector<std::vector<problem::KindProblem>> versions;
        try {
            for (int v = 0; v < choices.versions; ++v)
                versions.push_back(sheet::sheetKindProblems(
                    choices.count, choices.seed + static_cast<std::uint64_t>(v), choices.kinds));
        } catch (const std::exception& failure) {
            return refuse(sheet::failureText(failure));
        }
        std::string text;
        for (std::size_t v = 0; v < versions.size(); ++v) {
            if (v > 0)
                text += '\n';
            text.append("No. ").append(std::to_string(choices.seed + v)).append("\n");
            for (std::size_t i = 0; i < versions[v].size(); ++i) {
                const problem::KindProblem& p = versions[v][i];
                // The number as the sheet heads it: 「(3) 長方形の対角線」.
                text.append("(").append(std::to_string(i + 1)).append(")");
                if (!p.heading.empty())
                    text.append(" ").append(p.heading);
                text += '\n';
                if (p.triangle) {
                    for (const problem::WorkingLine& line : problem::working(*p.triangle).lines)
                        text += problem::lineText(line) + '\n';
                    continue;
                }
                for (const problem::KindLine& line : p.working.lines)
                    text += problem::lineText(line) + '\n';
            }
        }
        // UTF-8 as it is, like the PDF: the text is for reading back, not for the console.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // The options that take a value, as the parser is told of them.
    constexpr std::string_view valuedOptions[] = { "sheet", "seed", "title", "kinds", "per-page",
        "versions", "key", "output", "key-file" };

    // Whether the arguments send anything to standard output: a PDF to "-", or the working as
    // text. Read from the arguments as given, before the toolkit opens anything that could take
    // descriptor 1 when it is closed.
    bool asksForStandardOutput(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i) {
            const std::string_view argument = argv[i];
            if (argument == "--working-text" || argument == "--output=-")
                return true;
            if (argument == "--output" && i + 1 < argc && std::string_view(argv[i + 1]) == "-")
                return true;
        }
        return false;
    }

    // The parser's own reasons are English: the same said in Japanese, from the arguments.
    QString parseFailure(const QCommandLineParser& parser, const QStringList& arguments)
    {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            return QStringLiteral("知らないオプションです: %1%2")
                .arg(name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-"), name);
        }
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments.at(i);
            if (argument == QStringLiteral("--"))
                break;
            if (!argument.startsWith(QStringLiteral("--")))
                continue;
            const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
            const bool valued = std::any_of(
                std::begin(valuedOptions), std::end(valuedOptions), [&](std::string_view option) {
                    return name == QLatin1String(option.data(), qsizetype(option.size()));
                });
            if (valued && !argument.contains(QLatin1Char('=')) && i + 1 == arguments.size())
                return QStringLiteral("--%1 のあとに値を指定してください").arg(name);
            if (!valued && argument.contains(QLatin1Char('=')))
                return QStringLiteral("--%1 には値をつけられません").arg(name);
        }
        return QStringLiteral("引数を読み取れませんでした");
    }

} // namespace

// Looks at the raw arguments, before any application object exists, and one match anywhere is
// enough. With no arguments the answer is false.
bool wantsCommandLine(int argc, char** argv)
{
    // The window takes only the toolkit's own options, which start with one dash.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0
            || std::strcmp(argv[i], "-v") == 0 || std::strcmp(argv[i], "-?") == 0)
            return true;
    }
    return false;
}

int refuseStrayArguments(const QStringList& arguments)
{
    if (arguments.size() <= 1)
        return 0;
    return refuse(QStringLiteral("この引数は使えません: 「%1」").arg(arguments.at(1)));
}

int runCommandLine(int argc, char** argv)
{
    // The sheet is made once, for its problem pages and for its keys.
    std::shared_ptr<sheet::Sheet> made;
    // The function object keeps the pointer between calls: the first call builds the sheet, a
    // second one reuses it and ignores its choices. That fits the caller below, which passes the
    // same choices both times. If building throws, the pointer stays null.
    return runCommandLine(argc, argv, [made](const sheet::Choices& choices, sheet::Pages pages) mutable {
        if (!made)
            made = std::make_shared<sheet::Sheet>(choices);
        return sheet::pdfOf(*made, pages);
    });
}

int runCommandLine(int argc, char** argv, const PdfMaker& pdfOf)
{
    // A sheet needs fonts but no display. What the toolkit has to say on the way (a missing
    // runtime folder, say) is not the user's business here; only its errors are shown.
    platform::prepareCommandLine();
    // Without a standard output, what the toolkit opens first would take descriptor 1, and the
    // PDF would go into it.
    if (asksForStandardOutput(argc, argv) && !sheet::standardOutputOpen())
        return refuse(QStringLiteral("標準出力が開いていません (--output - と --working-text は"
                                     "標準出力に書き出します)"));
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    });
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const auto valued = [](const char* name, const char* valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    const QCommandLineOption helpOption(
        { QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?") }, QString());
    const QCommandLineOption versionOption(
        { QStringLiteral("v"), QStringLiteral("version") }, QString());
    parser.addOptions({ valued("sheet", "N"), valued("seed", "S"), valued("title", "T"),
        valued("kinds", "LIST"), valued("per-page", "N"), valued("versions", "V"),
        valued("key", "FORM"), QCommandLineOption(QStringLiteral("no-answers"), QString()),
        valued("output", "FILE"), valued("key-file", "FILE"),
        QCommandLineOption(QStringLiteral("working-text"), QString()),
        helpOption, versionOption });
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parseFailure(parser, QCoreApplication::arguments()));
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", programName, DRILL_VERSION);
        return 0;
    }
    sheet::Choices choices;
    if (const QString why = readOptions(parser, &choices); !why.isEmpty())
        return refuse(why);
    if (parser.isSet(QStringLiteral("working-text")))
        return printWorking(choices);
    const QString output = parser.value(QStringLiteral("output"));
    const bool keysApart = parser.isSet(QStringLiteral("key-file"));
    const QString keyFile = parser.value(QStringLiteral("key-file"));

    QByteArray pdf, keys;
    try {
        pdf = pdfOf(choices, keysApart ? sheet::Pages::Problems : sheet::Pages::All);
        if (keysApart)
            keys = pdfOf(choices, sheet::Pages::Keys);
    } catch (const std::exception& failure) {
        // Nothing is written: the choices asked for what cannot be made.
        return refuse(sheet::failureText(failure));
    }
    // Both files or neither: a key that cannot be written leaves the students' file as it was.
    std::vector<sheet::Output> outputs { { pdf, output } };
    if (keysApart)
        outputs.push_back({ keys, keyFile });
    sheet::WriteFailure failure;
    if (sheet::writeOutputs(outputs, &failure))
        return 0;
    const QString& failed = outputs.at(static_cast<std::size_t>(failure.output)).path;
    std::fprintf(stderr, "%s: %s\n", programName,
        qPrintable(QStringLiteral("%1 に書き出せませんでした: %2")
                       .arg(failed == QStringLiteral("-") ? QStringLiteral("標準出力") : failed,
                           failure.why)));
    return 1;
}

} // namespace cli

/*
 * Turns the program's arguments into a drill sheet in PDF form, or into a one-line refusal.
 * wantsCommandLine works on the raw arguments and needs no Qt application object, so it can choose
 * between runCommandLine and the window beforehand. runCommandLine sets Qt up without a display,
 * parses, and stops at the first value it cannot use. Only when the options have passed does it
 * build the whole PDF in memory, and only then does it touch the output.
 */
#include "window/commandline.h"
#include "window/startup.h"

#include "sheet/output.h"
#include "sheet/sheet.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace window {

namespace {

    const char* const programName = "pythagoras-drill";

    // Returns the exit status for unusable input, so that a caller can print and leave in one
    // statement: return refuse(...).
    int refuse(const QString& why)
    {
        // Whole lines through the local encoding: UTF-8 here, the console's code page on Windows.
        std::fprintf(stderr, "%s: %s\n", programName,
            qPrintable(QStringLiteral("%1 (使い方は --help)").arg(why)));
        return 2;
    }

    QString helpText()
    {
        return QStringLiteral(
            "使い方: pythagoras-drill\n"
            "        三平方の定理の問題を作るウィンドウを開きます。\n"
            "    pythagoras-drill --sheet N [--seed S] [--title T] [--no-answers] --output "
            "FILE.pdf\n"
            "        問題 N 問 (1〜30) のプリントを PDF に書き出します。画面は要りません。\n"
            "\n"
            "  --sheet N        問題の数 (1〜30)\n"
            "  --seed S         プリントの番号 (0 "
            "以上の整数)。同じ番号から同じプリントができます。\n"
            "                   省略すると新しい番号になります。\n"
            "  --title T        題名 (省略すると「三平方の定理」)\n"
            "  --no-answers     解答のページをつけない\n"
            "  --output FILE    書き出す PDF のファイル名 (- で標準出力)\n"
            "  -h, --help       この説明を表示する\n"
            "  -v, --version    版を表示する\n");
    }

    // A whole number of decimal digits only, as a seed.
    bool parseSeed(const QString& text, std::uint64_t* seed)
    {
        if (text.isEmpty())
            return false;
        // Checked by hand because Qt's conversion ignores blanks around a number; here " 5", "+5"
        // and "-5" are all turned down.
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok = false;
        *seed = text.toULongLong(&ok);
        // False for a number beyond 64 bits, such as 18446744073709551616. The seed has been
        // overwritten with 0 by then, so a caller must look at the result before using it.
        return ok;
    }

} // namespace

bool wantsCommandLine(int argc, char** argv)
{
    // The window takes only the toolkit's own options, which start with one dash.
    for (int i = 1; i < argc; ++i) {
        // Anything that starts with two dashes counts, known or not, so a misspelt --shet is
        // refused by the parser instead of opening a window.
        if (std::strncmp(argv[i], "--", 2) == 0 || std::strcmp(argv[i], "-h") == 0
            || std::strcmp(argv[i], "-v") == 0 || std::strcmp(argv[i], "-?") == 0)
            return true;
    }
    return false;
}

int refuseStrayArguments(const QStringList& arguments)
{
    // The first entry is the program's own name, so one entry means that nothing is left over.
    if (arguments.size() <= 1)
        return 0;
    return refuse(QStringLiteral("この引数は使えません: %1").arg(arguments.at(1)));
}

#ifdef Q_OS_WIN
namespace {

    // A window program has no console of its own: what it prints goes to the console it was
    // started from, unless its output is redirected already.
    void attachToParentConsole()
    {
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        const bool redirected = output != nullptr && output != INVALID_HANDLE_VALUE;
        // AttachConsole fails when the parent has no console, and the streams then stay as they
        // are.
        if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }

} // namespace
#endif

int runCommandLine(int argc, char** argv)
{
    // A sheet needs fonts but no display. What the toolkit has to say on the way (a missing
    // runtime folder, say) is not the user's business here; only its errors are shown.
#ifdef Q_OS_WIN
    // Windows' own plugin needs no display, and there it is the one that finds the fonts.
    qputenv("QT_QPA_PLATFORM", windowsPlatform);
    attachToParentConsole();
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Installed before the application object is made, so that messages from its construction are
    // filtered too.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s: %s\n", programName, qPrintable(message));
    });
    // The platform plugin is chosen in this constructor, so QT_QPA_PLATFORM has to be set by now.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption sheetOption(QStringLiteral("sheet"), QString(), QStringLiteral("N"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QString(), QStringLiteral("S"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QString(), QStringLiteral("T"));
    const QCommandLineOption noAnswersOption(QStringLiteral("no-answers"), QString());
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QString(), QStringLiteral("FILE"));
    // Help and version are declared as ordinary options, so that their output and exit status are
    // decided below and not by Qt.
    const QCommandLineOption helpOption(
        { QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?") }, QString());
    const QCommandLineOption versionOption(
        { QStringLiteral("v"), QStringLiteral("version") }, QString());
    parser.addOptions({ sheetOption, seedOption, titleOption, noAnswersOption, outputOption,
        helpOption, versionOption });
    // parse() only reports a failure, where process() would print its own message and end the
    // program. Besides unknown options it fails on a missing value, as when --sheet comes last;
    // errorText() covers that case.
    if (!parser.parse(QCoreApplication::arguments())) {
        if (!parser.unknownOptionNames().isEmpty())
            return refuse(QStringLiteral("知らないオプションです: %1")
                              .arg(parser.unknownOptionNames().first()));
        return refuse(QStringLiteral("引数が正しくありません: %1").arg(parser.errorText()));
    }
    // Tested before any value is checked, so --help --sheet 99 still prints the help.
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("%s %s\n", programName, DRILL_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(
            QStringLiteral("この引数は使えません: %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(sheetOption))
        return refuse(QStringLiteral("--sheet N で問題の数を指定してください"));

    sheet::Options options;
    bool countOk = false;
    options.count = parser.value(sheetOption).toInt(&countOk);
    // toInt gives 0 and clears countOk for "abc", "2.5" or a number too big for an int. The range
    // test then turns down whole numbers outside the limits.
    if (!countOk || options.count < sheet::fewestProblems || options.count > sheet::mostProblems)
        return refuse(QStringLiteral(
            "--sheet には %1 から %2 までの整数を指定してください (「%3」は使えません)")
                          .arg(sheet::fewestProblems)
                          .arg(sheet::mostProblems)
                          .arg(parser.value(sheetOption)));
    if (parser.isSet(seedOption)) {
        if (!parseSeed(parser.value(seedOption), &options.seed))
            return refuse(
                QStringLiteral("--seed には 0 以上の整数を指定してください (「%1」は使えません)")
                    .arg(parser.value(seedOption)));
    } else {
        options.seed = sheet::newSeed();
    }
    if (parser.isSet(titleOption))
        options.title = parser.value(titleOption);
    options.answers = !parser.isSet(noAnswersOption);
    const QString output = parser.value(outputOption);
    // An absent --output and one with an empty value both read as empty here, so one test covers
    // the two.
    if (output.isEmpty())
        return refuse(QStringLiteral("--output で書き出す PDF のファイル名を指定してください"));

    // An empty answer means that the options are accepted. The call comes after all of them are
    // filled in, so that it judges the finished set.
    if (const QString why = sheet::refusal(options); !why.isEmpty())
        return refuse(why);

    QString error;
    // Just the bare dash means standard output; a file of that name can still be reached as ./-.
    const bool toStandardOutput = output == QStringLiteral("-");
    const QByteArray pdf = sheet::pdfOf(sheet::Sheet(options));
    // An empty PDF reaches neither writer, so a sheet that could not be made leaves the output
    // alone. The writers fill in the error themselves; for the empty PDF it is set just below.
    const bool written = pdf.isEmpty() ? false
        : toStandardOutput             ? sheet::writeToStandardOutput(pdf, &error)
                                       : sheet::writeBytes(pdf, output, &error);
    if (pdf.isEmpty())
        error = QStringLiteral("PDF を作れませんでした");
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", programName,
            qPrintable(QStringLiteral("%1 に書き出せませんでした: %2")
                          .arg(toStandardOutput ? QStringLiteral("標準出力") : output, error)));
        return 1;
    }
    return 0;
}

} // namespace window

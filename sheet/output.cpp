#include "sheet/output.h"

#include "sheet/sheet.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace sheet {

namespace fs = std::filesystem;

namespace {

    // Descriptors the same way on both systems, so that every failure has its errno.
#ifdef Q_OS_WIN
    constexpr int standardOutput = 1;
    int openNew(const fs::path& path)
    {
        return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
            _S_IREAD | _S_IWRITE);
    }
    int openExisting(const fs::path& path)
    {
        return _wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    }
    long long writeSome(int fd, const char* data, long long size)
    {
        return _write(fd, data, static_cast<unsigned>(std::min<long long>(size, INT_MAX)));
    }
    int flushToDisk(int fd) { return _commit(fd); }
    int closeDescriptor(int fd) { return _close(fd); }

    fs::path nativePath(const QString& path) { return fs::path(path.toStdWString()); }
#else
    constexpr int standardOutput = STDOUT_FILENO;
    int openNew(const fs::path& path)
    {
        int fd = -1;
        do
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    }
    int openExisting(const fs::path& path)
    {
        int fd = -1;
        do
            fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        return fd;
    }
    long long writeSome(int fd, const char* data, long long size)
    {
        return ::write(fd, data, static_cast<std::size_t>(size));
    }
    int flushToDisk(int fd) { return ::fsync(fd); }
    int closeDescriptor(int fd) { return ::close(fd); }

    fs::path nativePath(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        return fs::path(std::string(name.constData(), static_cast<std::size_t>(name.size())));
    }

    // A reader that goes away must show as a failed write (EPIPE), not end the program: the
    // signal is ignored while the bytes go out.
    class BrokenPipeAsError {
    public:
        BrokenPipeAsError()
        {
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGPIPE, &ignore, &m_before);
        }
        ~BrokenPipeAsError() { sigaction(SIGPIPE, &m_before, nullptr); }
        BrokenPipeAsError(const BrokenPipeAsError&) = delete;
        BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

    private:
        struct sigaction m_before = {};
    };
#endif

    std::error_code lastError() { return { errno, std::generic_category() }; }

    // The reason in the teacher's words, for the causes a teacher can mend; the system's own
    // text would be English on most desktops.
    QString reasonOf(std::error_code code)
    {
        using std::errc;
        if (code == errc::no_such_file_or_directory || code == errc::not_a_directory)
            return QStringLiteral("書き込む先のフォルダーがありません");
        if (code == errc::permission_denied || code == errc::operation_not_permitted)
            return QStringLiteral("そのフォルダーに書き込む権限がありません");
        if (code == errc::is_a_directory)
            return QStringLiteral("同じ名前のフォルダーがあります");
        if (code == errc::no_space_on_device)
            return QStringLiteral("ディスクがいっぱいです");
#ifdef EDQUOT
        if (code.value() == EDQUOT && code.category() == std::generic_category())
            return QStringLiteral("ディスクの使える容量を超えます");
#endif
        if (code == errc::read_only_file_system)
            return QStringLiteral("読み取り専用の場所なので書き込めません");
        if (code == errc::broken_pipe)
            return QStringLiteral("受け取る側が閉じています");
        if (code == errc::filename_too_long)
            return QStringLiteral("ファイル名が長すぎます");
        if (code == errc::bad_file_descriptor)
            return QStringLiteral("書き出す先が開いていません");
        if (code == errc::too_many_symbolic_link_levels)
            return QStringLiteral("シンボリックリンクをたどりきれません");
        if (code == errc::file_too_large)
            return QStringLiteral("ファイルが大きすぎます");
        return QStringLiteral("書き込めませんでした (エラー番号 %1)").arg(code.value());
    }
    QString readOnlyFile() { return QStringLiteral("ファイルが読み取り専用です"); }

    // Every byte into the open descriptor, or the reason it would not take them.
    std::optional<QString> writeAll(int fd, const QByteArray& bytes)
    {
#ifndef Q_OS_WIN
        const BrokenPipeAsError guard;
#endif
        const char* next = bytes.constData();
        long long left = bytes.size();
        while (left > 0) {
            const long long written = writeSome(fd, next, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return reasonOf(
                    written < 0 ? lastError() : std::make_error_code(std::errc::io_error));
            next += written;
            left -= written;
        }
        return std::nullopt;
    }

    // One output's way to its file, found before anything is written.
    struct Plan {
        enum class Way { Replace, Straight, StandardOutput };
        Way way = Way::Replace;
        fs::path target; // resolved: no symbolic link left in it
        std::optional<fs::perms> keptMode; // the replaced file's, if there is one
        fs::path temporary; // the whole new file, before its rename
        fs::path backup; // a second name of the replaced file, to put it back by
    };

    std::optional<QString> planOf(const QString& path, Plan* plan)
    {
        if (path == QStringLiteral("-")) {
            plan->way = Plan::Way::StandardOutput;
            return std::nullopt;
        }
        if (path.isEmpty())
            return reasonOf(std::make_error_code(std::errc::no_such_file_or_directory));
        const fs::path given = nativePath(path);
        std::error_code code;
        const fs::file_status status = fs::status(given, code);
        if (fs::exists(status)) {
            if (fs::is_directory(status))
                return reasonOf(std::make_error_code(std::errc::is_a_directory));
            if (!fs::is_regular_file(status)) {
                plan->way = Plan::Way::Straight;
                plan->target = given;
                return std::nullopt;
            }
            plan->target = fs::canonical(given, code);
            if (code)
                return reasonOf(code);
            const fs::perms mode = status.permissions();
            constexpr fs::perms writable
                = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
            if ((mode & writable) == fs::perms::none)
                return readOnlyFile();
#ifndef Q_OS_WIN
            if (::access(plan->target.c_str(), W_OK) != 0) {
                if (errno == EACCES)
                    return readOnlyFile();
                return reasonOf(lastError());
            }
#endif
            plan->keptMode = mode;
            return std::nullopt;
        }
        if (code && code != std::errc::no_such_file_or_directory)
            return reasonOf(code);
        // A new name: its folder must be there already.
        fs::path folder = given.parent_path();
        if (folder.empty())
            folder = fs::path(".");
        const fs::file_status folderStatus = fs::status(folder, code);
        if (!fs::exists(folderStatus) || !fs::is_directory(folderStatus))
            return reasonOf(std::make_error_code(std::errc::no_such_file_or_directory));
        const fs::path resolved = fs::canonical(folder, code);
        if (code)
            return reasonOf(code);
        plan->target = resolved / given.filename();
        return std::nullopt;
    }

    // A name no file has yet, beside the target.
    fs::path besideTarget(const fs::path& target, const char* what)
    {
        const quint64 tag = QRandomGenerator::global()->generate64();
        return target.parent_path()
            / nativePath(QStringLiteral(".pythagoras-drill-%1-%2")
                             .arg(QLatin1String(what))
                             .arg(tag, 16, 16, QLatin1Char('0')));
    }

    void removeQuietly(const fs::path& path)
    {
        if (path.empty())
            return;
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    // The new file whole under a name of its own in the target's folder, on the disk, with the
    // mode of the file it replaces (or a new file's).
    std::optional<QString> writeTemporary(Plan* plan, const QByteArray& bytes)
    {
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
            plan->temporary = besideTarget(plan->target, "new");
            fd = openNew(plan->temporary);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            const QString why = reasonOf(lastError());
            plan->temporary.clear();
            return why;
        }
        std::optional<QString> why = writeAll(fd, bytes);
#ifndef Q_OS_WIN
        if (!why && plan->keptMode
            && ::fchmod(fd, static_cast<mode_t>(*plan->keptMode & fs::perms::mask)) != 0)
            why = reasonOf(lastError());
#endif
        if (!why && flushToDisk(fd) != 0)
            why = reasonOf(lastError());
        if (closeDescriptor(fd) != 0 && !why)
            why = reasonOf(lastError());
        if (why) {
            removeQuietly(plan->temporary);
            plan->temporary.clear();
        }
        return why;
    }

    std::optional<QString> writeStraight(const Plan& plan, const QByteArray& bytes)
    {
        if (plan.way == Plan::Way::StandardOutput) {
            std::fflush(stdout);
#ifdef Q_OS_WIN
            _setmode(standardOutput, _O_BINARY);
#endif
            return writeAll(standardOutput, bytes);
        }
        const int fd = openExisting(plan.target);
        if (fd < 0)
            return reasonOf(lastError());
        std::optional<QString> why = writeAll(fd, bytes);
        if (closeDescriptor(fd) != 0 && !why)
            why = reasonOf(lastError());
        return why;
    }

    // A second name for the file about to be replaced, so that it can be put back: a hard link
    // where the file system has them, else a copy with its mode.
    std::optional<QString> keepBackup(Plan* plan)
    {
        plan->backup = besideTarget(plan->target, "old");
        std::error_code code;
        fs::create_hard_link(plan->target, plan->backup, code);
        if (!code)
            return std::nullopt;
        fs::copy_file(plan->target, plan->backup, code);
        if (!code && plan->keptMode)
            fs::permissions(plan->backup, *plan->keptMode, code);
        if (!code)
            return std::nullopt;
        removeQuietly(plan->backup);
        plan->backup.clear();
        return reasonOf(code);
    }

} // namespace

QByteArray pdfOf(const Sheet& sheet, Pages pages)
{
    if (!sheet.hasPages(pages))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // A title on two lines is one line in a reader's window: the break becomes a space.
        writer.setTitle(QString::fromStdString(sheet.choices().title)
                            .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        writer.setCreator(QStringLiteral("pythagoras-drill"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        sheet.paint(painter, writer, pages);
    }
    return bytes;
}

bool writeOutputs(const std::vector<Output>& outputs, WriteFailure* failure)
{
    std::vector<Plan> plans(outputs.size());
    const auto fail = [&](std::size_t i, const QString& why) {
        for (Plan& plan : plans) {
            removeQuietly(plan.temporary);
            removeQuietly(plan.backup);
        }
        *failure = { static_cast<int>(i), why };
        return false;
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].bytes.isEmpty())
            return fail(i, QStringLiteral("PDF を作れませんでした"));
        if (std::optional<QString> why = planOf(outputs[i].path, &plans[i]))
            return fail(i, *why);
    }
    // Every new file complete first; then what cannot be taken back; then the renames.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (plans[i].way != Plan::Way::Replace)
            continue;
        if (std::optional<QString> why = writeTemporary(&plans[i], outputs[i].bytes))
            return fail(i, *why);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (plans[i].way == Plan::Way::Replace)
            continue;
        if (std::optional<QString> why = writeStraight(plans[i], outputs[i].bytes))
            return fail(i, *why);
    }
    std::vector<std::size_t> renamed;
    std::vector<std::size_t> replacing;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (plans[i].way == Plan::Way::Replace)
            replacing.push_back(i);
    for (std::size_t n = 0; n < replacing.size(); ++n) {
        Plan& plan = plans[replacing[n]];
        // The last rename has none after it to fail: its file needs no way back.
        if (plan.keptMode && n + 1 < replacing.size()) {
            if (std::optional<QString> why = keepBackup(&plan))
                return fail(replacing[n], *why);
        }
        std::error_code code;
        fs::rename(plan.temporary, plan.target, code);
        if (code) {
            // What was renamed already goes back as it was: the old file by its second name,
            // or no file where there was none.
            for (const std::size_t done : renamed) {
                Plan& back = plans[done];
                std::error_code ignored;
                if (!back.backup.empty()) {
                    fs::rename(back.backup, back.target, ignored);
                    back.backup.clear();
                } else {
                    fs::remove(back.target, ignored);
                }
            }
            return fail(replacing[n], reasonOf(code));
        }
        plan.temporary.clear();
        renamed.push_back(replacing[n]);
    }
    for (Plan& plan : plans)
        removeQuietly(plan.backup);
    return true;
}

bool writeBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    WriteFailure failure;
    if (writeOutputs({ { bytes, path } }, &failure))
        return true;
    *error = failure.why;
    return false;
}

bool writeToStandardOutput(const QByteArray& bytes, QString* error)
{
    return writeBytes(bytes, QStringLiteral("-"), error);
}

bool sameFile(const QString& a, const QString& b)
{
    const auto pathOf = [](const QString& path) {
#ifdef Q_OS_WIN
        return nativePath(path);
#else
        return nativePath(path == QStringLiteral("-") ? QStringLiteral("/dev/stdout") : path);
#endif
    };
    if (a == b)
        return true;
    const fs::path first = pathOf(a), second = pathOf(b);
    std::error_code code;
#ifdef Q_OS_WIN
    if (fs::equivalent(first, second, code))
        return true;
#else
    // The library's equivalent() will not compare pipes and devices: the same file is the same
    // device and inode, whatever it is.
    struct stat firstFile = {}, secondFile = {};
    if (::stat(first.c_str(), &firstFile) == 0 && ::stat(second.c_str(), &secondFile) == 0)
        return firstFile.st_dev == secondFile.st_dev && firstFile.st_ino == secondFile.st_ino;
#endif
    const bool firstThere = fs::exists(first, code), secondThere = fs::exists(second, code);
    if (firstThere || secondThere)
        return false;
    // Two new names: the same name in the same folder, however it is spelled.
    const fs::path firstResolved = fs::weakly_canonical(first, code);
    if (code)
        return false;
    const fs::path secondResolved = fs::weakly_canonical(second, code);
    return !code && firstResolved == secondResolved;
}

bool standardOutputOpen()
{
#ifdef Q_OS_WIN
    const int fd = _fileno(stdout);
    return fd >= 0 && _get_osfhandle(fd) != -1;
#else
    return ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
#endif
}

bool writePdf(const Sheet& sheet, const QString& path, QString* error, Pages pages)
{
    return writeBytes(pdfOf(sheet, pages), path, error);
}

} // namespace sheet

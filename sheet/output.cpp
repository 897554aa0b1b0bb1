/*
 * Makes the PDF of a sheet in memory and hands finished bytes to a path or to standard output.
 * writePdf joins the two halves: pdfOf paints into a buffer, and writeBytes then either replaces a
 * file or writes straight into what stands at the path. The system-dependent helpers come twice,
 * for Windows and for the rest, under the same names. Functions that return false fill *error
 * without testing the pointer, so callers must pass a real one.
 */
#include "sheet/output.h"

#include "sheet/sheet.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sheet {

namespace {

#ifndef Q_OS_WIN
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

    QString systemError(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

    // Every byte into the open descriptor, or the reason it would not take them.
    bool writeAll(int fd, const QByteArray& bytes, QString* error)
    {
        const BrokenPipeAsError guard;
        const char* next = bytes.constData();
        qsizetype left = bytes.size();
        // write may take fewer bytes than offered: of 100000 a pipe might take 65536, and the next
        // round offers the remaining 34464. Empty input skips the loop and succeeds.
        while (left > 0) {
            const ssize_t written = ::write(fd, next, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            // Zero bytes taken sets no errno, so EIO stands in for the reason; going round again
            // could loop for ever.
            if (written <= 0) {
                *error = systemError(written < 0 ? errno : EIO);
                return false;
            }
            next += written;
            left -= written;
        }
        return true;
    }

    bool writeStraightInto(const QString& path, const QByteArray& bytes, QString* error)
    {
        int fd = -1;
        // Without O_CREAT or O_TRUNC, this opens only what already exists. Opening a named pipe
        // waits for a reader, and a signal can interrupt that wait, hence the retry.
        do
            fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            *error = systemError(errno);
            return false;
        }
        const bool written = writeAll(fd, bytes, error);
        // A failed close is reported only after a successful write, so the first reason is not
        // overwritten.
        if (::close(fd) != 0 && written) {
            *error = systemError(errno);
            return false;
        }
        return written;
    }

    bool writeToOutput(const QByteArray& bytes, QString* error)
    {
        return writeAll(STDOUT_FILENO, bytes, error);
    }
#else
    bool writeAll(QFile& file, const QByteArray& bytes, QString* error)
    {
        const bool written = file.write(bytes) == bytes.size();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            *error = file.errorString();
            return false;
        }
        return true;
    }

    bool writeStraightInto(const QString& path, const QByteArray& bytes, QString* error)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = file.errorString();
            return false;
        }
        return writeAll(file, bytes, error);
    }

    bool writeToOutput(const QByteArray& bytes, QString* error)
    {
        // In text mode each newline byte would go out as two bytes and spoil a PDF.
        _setmode(_fileno(stdout), _O_BINARY);
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered,
                QFileDevice::DontCloseHandle)) {
            *error = out.errorString();
            return false;
        }
        return writeAll(out, bytes, error);
    }
#endif

} // namespace

QByteArray pdfOf(const Sheet& sheet, Pages pages)
{
    if (!sheet.hasPages(pages))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter, declared last, goes before the writer, and both go before bytes is
        // returned: ending the painting is what completes the PDF.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        // The layout counts from the paper's corner, so no margin may shift the origin.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString(sheet.choices().title));
        writer.setCreator(QStringLiteral("pythagoras-drill"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        sheet.paint(painter, writer, pages);
    }
    return bytes;
}

bool writeBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    const QFileInfo target(path); // follows symbolic links
    // /dev/null exists but is neither file nor directory, so it takes this branch; a directory
    // goes on to QSaveFile, whose open refuses it.
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeStraightInto(path, bytes, error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool writeToStandardOutput(const QByteArray& bytes, QString* error)
{
    // Text still in stdio's buffer must leave first, since the bytes bypass that buffer.
    std::fflush(stdout);
    return writeToOutput(bytes, error);
}

bool writePdf(const Sheet& sheet, const QString& path, QString* error, Pages pages)
{
    const QByteArray bytes = pdfOf(sheet, pages);
    // Also empty when the sheet has no page of the kind asked for; the path is then left
    // untouched.
    if (bytes.isEmpty()) {
        *error = QStringLiteral("PDF を作れませんでした");
        return false;
    }
    return writeBytes(bytes, path, error);
}

} // namespace sheet

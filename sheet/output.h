#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace sheet {

class Sheet;

// Which of a sheet's pages go into a PDF: all of them, the students' sheets alone, or the keys
// alone (for a file of their own).
enum class Pages { All, Problems, Keys };

// The sheet's pages as the bytes of a PDF; empty if no PDF could be made, or none of its pages
// are of those asked for.
QByteArray pdfOf(const Sheet& sheet, Pages pages = Pages::All);

// Bytes and where they go: a path, or "-" for standard output.
struct Output {
    QByteArray bytes;
    QString path;
};

// Why one output of writeOutputs could not be written.
struct WriteFailure {
    int output = -1; // the index of the output that failed
    QString why; // one Japanese sentence
};

// Writes every output or leaves every file as it was:
// - each path is resolved first (its symbolic links followed); a path whose folder does not
//   exist, or that names a folder, fails before anything is written;
// - a regular file, or a new name, is written whole under another name in its own folder,
//   flushed to the disk, and renamed into place only when every output is complete; a file it
//   replaces keeps its mode, and where a later rename fails, the files renamed before it are
//   put back as they were;
// - a device, a named pipe or a socket already at the path, and standard output, take the bytes
//   straight, after every other output is complete and before any is renamed (they cannot be
//   taken back); they are never replaced.
// Returns whether all were written; on failure, *failure says which and why.
bool writeOutputs(const std::vector<Output>& outputs, WriteFailure* failure);

// writeOutputs of one output, with only the reason on failure.
bool writeBytes(const QByteArray& bytes, const QString& path, QString* error);

// Writes bytes, unchanged, to standard output.
bool writeToStandardOutput(const QByteArray& bytes, QString* error);

// Whether two paths name one file: the same spelled otherwise, through a symbolic link or a
// hard link, or the same new name in the same folder. "-" is standard output.
bool sameFile(const QString& a, const QString& b);

// Whether standard output is open to be written to: on Linux, whether descriptor 1 is open; a
// Windows program has one only when it is given one.
bool standardOutputOpen();

// writeBytes with the PDF of the sheet's pages asked for.
bool writePdf(const Sheet& sheet, const QString& path, QString* error, Pages pages = Pages::All);

} // namespace sheet

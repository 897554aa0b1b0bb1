#pragma once

#include <QByteArray>
#include <QString>

namespace sheet {

class Sheet;

// Which of a sheet's pages go into a PDF: all of them, the students' sheets alone, or the keys
// alone (for a file of their own).
enum class Pages { All, Problems, Keys };

// The sheet's pages as the bytes of a PDF; empty if no PDF could be made, or none of its pages
// are of those asked for.
QByteArray pdfOf(const Sheet& sheet, Pages pages = Pages::All);

// Writes bytes where the path says, so that nothing but what was asked for changes:
// - a regular file, or none yet, appears whole or not at all: it is written beside the path
//   under another name and renamed into place, so a file already there stays as it was when
//   writing fails; a symbolic link is followed and what it points to replaced;
// - anything else already at the path (a device, a named pipe, a socket) is never replaced:
//   the bytes go straight into it.
// Every failure to write or to close is reported: on failure, *error says why.
bool writeBytes(const QByteArray& bytes, const QString& path, QString* error);

// Writes bytes, unchanged, to standard output.
bool writeToStandardOutput(const QByteArray& bytes, QString* error);

// writeBytes with the PDF of the sheet's pages asked for.
bool writePdf(const Sheet& sheet, const QString& path, QString* error, Pages pages = Pages::All);

} // namespace sheet

#pragma once

#include <QByteArray>
#include <QString>

namespace sheet {

class Sheet;

// The sheet as the bytes of a PDF; empty if no PDF could be made.
QByteArray pdfOf(const Sheet& sheet);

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

// writeBytes with the sheet's PDF.
bool writePdf(const Sheet& sheet, const QString& path, QString* error);

} // namespace sheet

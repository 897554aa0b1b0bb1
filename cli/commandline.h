#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace sheet {
struct Choices;
enum class Pages;
}

namespace cli {

// Whether the arguments ask for the command line rather than the window: a sheet to write, the
// help or the version.
bool wantsCommandLine(int argc, char** argv);

// The command line, which needs no display:
//   pythagoras-drill --sheet N [--seed S] [--title T] [--no-answers] [--key-file KEYS.pdf]
//                    --output FILE.pdf
// writes a drill sheet (with --key-file, its keys to a file of their own) and returns 0; --help and --version print and return 0. Input it cannot
// use gets one line on standard error and status 2, and nothing is written; a sheet that cannot
// be written gets a line and status 1, and a file already at the path stays as it was. A sheet
// that cannot be made of choices it accepted (the generator has too few different figures of
// those kinds) is refused too: one line and status 2. With --working-text in place of --output,
// each problem's working is printed as text on standard output, as the key writes it.
int runCommandLine(int argc, char** argv);

// The same with the PDF of the pages asked for made by the given function, which may throw as
// making a sheet does.
using PdfMaker = std::function<QByteArray(const sheet::Choices&, sheet::Pages)>;
int runCommandLine(int argc, char** argv, const PdfMaker& pdfOf);

// For the window: arguments other than the toolkit's own are refused with one line on standard
// error. Returns 0 when there are none, else the exit status (2).
int refuseStrayArguments(const QStringList& arguments);

} // namespace cli

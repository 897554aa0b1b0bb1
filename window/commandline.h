#pragma once

#include <QStringList>

namespace window {

// Whether the arguments ask for the command line rather than the window: a sheet to write, the
// help or the version.
bool wantsCommandLine(int argc, char** argv);

// The command line, which needs no display:
//   pythagoras-drill --sheet N [--seed S] [--title T] [--no-answers] --output FILE.pdf
// writes a drill sheet and returns 0; --help and --version print and return 0. Input it cannot
// use gets one line on standard error and status 2, and nothing is written; a sheet that cannot
// be written gets a line and status 1, and a file already at the path stays as it was.
int runCommandLine(int argc, char** argv);

// For the window: arguments other than the toolkit's own are refused with one line on standard
// error. Returns 0 when there are none, else the exit status (2).
int refuseStrayArguments(const QStringList& arguments);

} // namespace window

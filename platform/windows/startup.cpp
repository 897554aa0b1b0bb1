// The program's start on Windows: its platform plugin and, for the command line, its console.
#include "platform/startup.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include <windows.h>

namespace platform {

namespace {

    // A window program has no console of its own: what it prints goes to the console it was
    // started from, unless its output is redirected already.
    void attachToParentConsole()
    {
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        const bool redirected = output != nullptr && output != INVALID_HANDLE_VALUE;
        if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        std::FILE* ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }

} // namespace

void chooseFontEngine()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", windowsPlatform);
}

void prepareCommandLine()
{
    // Windows' own plugin needs no display, and there it is the one that finds the fonts.
    qputenv("QT_QPA_PLATFORM", windowsPlatform);
    attachToParentConsole();
}

} // namespace platform

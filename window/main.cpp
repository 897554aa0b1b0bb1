#include "cli/commandline.h"
#include "platform/startup.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (cli::wantsCommandLine(argc, argv))
        return cli::runCommandLine(argc, argv);
    platform::chooseFontEngine();
    window::exitQuietlyWithoutDisplay();
    QApplication app(argc, argv);
    // A refused argument gets its one line and nothing else: what the toolkit said while it
    // started is held back still.
    if (const int status = cli::refuseStrayArguments(QApplication::arguments()))
        return status;
    window::startupFinished();
    window::loadQtTranslations();
    window::keepNoSettings();
    // Docks tie the window to its launcher by these: the desktop entry's name and the window's
    // class, which the entry names as StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("pythagoras-drill"));
    QApplication::setDesktopFileName(QStringLiteral("jp.varentoscalia.PythagorasDrill"));
    window::Form1 form;
    form.show();
    return app.exec();
}

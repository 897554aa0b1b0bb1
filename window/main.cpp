#include "window/commandline.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (window::wantsCommandLine(argc, argv))
        return window::runCommandLine(argc, argv);
    window::chooseFontEngine();
    window::exitQuietlyWithoutDisplay();
    QApplication app(argc, argv);
    window::startupFinished();
    if (const int status = window::refuseStrayArguments(QApplication::arguments()))
        return status;
    // Docks tie the window to its launcher by these: the desktop entry's name and the window's
    // class, which the entry names as StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("pythagoras-drill"));
    QApplication::setDesktopFileName(QStringLiteral("jp.varentoscalia.PythagorasDrill"));
    window::Form1 form;
    form.show();
    return app.exec();
}

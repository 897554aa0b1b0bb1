#include "window/form1.h"
#include "window/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    window::exitQuietlyWithoutDisplay();
    QApplication app(argc, argv);
    window::startupFinished();
    window::Form1 form;
    form.show();
    return app.exec();
}

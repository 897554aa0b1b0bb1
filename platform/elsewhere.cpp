// The platform pieces where Qt's own serve: everywhere but Windows.
#include "platform/figureclipboard.h"
#include "platform/startup.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

std::unique_ptr<FigureClipboard> systemFigureClipboard()
{
    return std::make_unique<QtFigureClipboard>();
}

void chooseFontEngine() { }

void prepareCommandLine() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

} // namespace platform

#include "platform/windows/windowsfigureclipboard.h"

#include "platform/windows/metafile.h"
#include "platform/windows/windowsclipboard.h"

#include <QGuiApplication>
#include <QString>

#include <utility>

namespace platform {

WindowsFigureClipboard::WindowsFigureClipboard()
    : WindowsFigureClipboard(&figureMetafile)
{
}

WindowsFigureClipboard::WindowsFigureClipboard(MetafileMaker makeMetafile)
    : m_makeMetafile(std::move(makeMetafile))
{
}

bool WindowsFigureClipboard::place(const problem::Problem& p, const QImage& image)
{
    if (QGuiApplication::platformName() != QStringLiteral("windows"))
        return m_qt.place(p, image);
    // Word processors paste the first format they understand: the metafile, which prints sharp
    // and stays sharp when the picture is resized. The bitmap follows for every other program.
    return placeOnWindowsClipboard(m_makeMetafile(p), image);
}

std::unique_ptr<FigureClipboard> systemFigureClipboard()
{
    return std::make_unique<WindowsFigureClipboard>();
}

} // namespace platform

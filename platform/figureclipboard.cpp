#include "platform/figureclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>

namespace platform {

bool FigureClipboard::placeImage(const QImage& image) { return placeBitmap(image); }

bool QtFigureClipboard::place(const problem::Problem&, const QImage& image)
{
    return placeBitmap(image);
}

bool placeBitmap(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
    // Where the platform tells ownership (X11, Windows) that is the proof: a picture left there
    // by an earlier copy must not pass for this one. Elsewhere the clipboard must at least hold
    // a picture now.
    const QString platform = QGuiApplication::platformName();
    if (platform == QStringLiteral("xcb") || platform == QStringLiteral("windows"))
        return clipboard->ownsClipboard();
    const QMimeData* held = clipboard->mimeData();
    return held && held->hasImage();
}

} // namespace platform

#pragma once

#include "platform/figureclipboard.h"

#include <windows.h>

#include <functional>

namespace platform {

// The copy on Windows' own platform: the figure's enhanced metafile first, which Word and
// Ichitaro take before a bitmap, then the bitmap as Qt's copy offers it. A metafile that cannot
// be made leaves the bitmap alone on the clipboard, as a copy without it gave. On any other Qt
// platform (offscreen in tests) it is Qt's copy.
class WindowsFigureClipboard : public FigureClipboard {
public:
    // Makes the figure's metafile, or null when Windows could not.
    using MetafileMaker = std::function<HENHMETAFILE(const problem::Problem&)>;

    WindowsFigureClipboard();
    // Another maker of the metafile (tests make it fail).
    explicit WindowsFigureClipboard(MetafileMaker makeMetafile);

    bool place(const problem::Problem& p, const QImage& image) override;

private:
    MetafileMaker m_makeMetafile;
    QtFigureClipboard m_qt;
};

} // namespace platform

#pragma once

#include <memory>

class QImage;

namespace problem {
struct Problem;
}

namespace platform {

// The copy of the figure onto the system clipboard, in the formats the platform's word processors
// take best.
class FigureClipboard {
public:
    virtual ~FigureClipboard() = default;

    // Clears the clipboard and places the figure of the problem, image being its bitmap as the
    // window shows it; true when the clipboard holds the figure now.
    virtual bool place(const problem::Problem& p, const QImage& image) = 0;
};

// The bitmap alone, through Qt's clipboard (QClipboard::setImage): PNG, BMP and friends on X11,
// the standard bitmap formats on Windows.
class QtFigureClipboard : public FigureClipboard {
public:
    bool place(const problem::Problem& p, const QImage& image) override;
};

// This platform's copy (chosen when the program is built).
std::unique_ptr<FigureClipboard> systemFigureClipboard();

} // namespace platform

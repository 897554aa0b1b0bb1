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
    // The same for a figure of another kind than the seed's triangles: its bitmap alone, as Qt's
    // clipboard offers it.
    virtual bool placeImage(const QImage& image);
};

// The bitmap alone, through Qt's clipboard (QClipboard::setImage): PNG, BMP and friends on X11,
// the standard bitmap formats on Windows.
class QtFigureClipboard : public FigureClipboard {
public:
    bool place(const problem::Problem& p, const QImage& image) override;
};

// Clears the clipboard and places the bitmap through Qt's clipboard; true when the clipboard
// holds it now.
bool placeBitmap(const QImage& image);

// This platform's copy (chosen when the program is built).
std::unique_ptr<FigureClipboard> systemFigureClipboard();

} // namespace platform

#pragma once

// The copy on Windows: the figure's metafile first, for the word processors that take the first
// format they understand, then everything the copy offered as a bitmap alone. Windows only.

#include <windows.h>

class QImage;

namespace platform {

// Empties the clipboard and places, in this order: the metafile (the clipboard takes it over),
// the bitmap as CF_DIB, and the image files that Qt's own copy of the picture offers
// ("image/png", "image/bmp", ...), which are written only when a program asks for them, or when
// the program quits. The bitmap and the files are the bytes Qt's copy gives. A null metafile
// (one Windows could not make) leaves them alone on the clipboard. False when the clipboard
// could not be opened (another program holds it) or did not take the formats; the metafile is
// then deleted.
bool placeOnWindowsClipboard(HENHMETAFILE metafile, const QImage& image);

} // namespace platform

#pragma once

// A metafile as a word processor shows it: played back into a bitmap.

#include <QImage>

#include <windows.h>

namespace testing_support {

// The metafile played back over the whole of a black bitmap of the given side: any white is
// the metafile's own.
inline QImage playedBack(HENHMETAFILE metafile, int side)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return {};
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT whole { 0, 0, side, side };
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PlayEnhMetaFile(dc, metafile, &whole);
    GdiFlush();
    QImage picture(static_cast<const uchar*>(bits), side, side, side * 4, QImage::Format_RGB32);
    picture = picture.copy();
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

} // namespace testing_support

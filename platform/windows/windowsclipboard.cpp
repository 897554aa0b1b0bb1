#include "platform/windows/windowsclipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QString>

#include <cstring>
#include <utility>

namespace platform {

namespace {

    // The image files Qt offers beside the bitmap, as it names them: "image/" and the writer's
    // format, PNG first.
    struct FileFormat {
        UINT clipboardFormat;
        QByteArray writerFormat;
    };

    QList<FileFormat> fileFormats()
    {
        QList<FileFormat> formats;
        for (const QByteArray& writer : QImageWriter::supportedImageFormats()) {
            const QString name = QStringLiteral("image/") + QString::fromLatin1(writer.toLower());
            const UINT format
                = RegisterClipboardFormatW(reinterpret_cast<const wchar_t*>(name.utf16()));
            if (format == 0)
                continue;
            FileFormat entry { format, writer.toUpper() };
            if (name == QStringLiteral("image/png"))
                formats.prepend(entry);
            else
                formats.append(entry);
        }
        return formats;
    }

    HGLOBAL globalCopy(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return nullptr;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
        if (!memory)
            return nullptr;
        void* at = GlobalLock(memory);
        if (!at) {
            GlobalFree(memory);
            return nullptr;
        }
        std::memcpy(at, bytes.constData(), static_cast<size_t>(bytes.size()));
        GlobalUnlock(memory);
        return memory;
    }

    QByteArray written(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format))
            return {};
        return bytes;
    }

    // A BMP file is its file header and then the packed bitmap that CF_DIB holds.
    QByteArray packedBitmap(const QImage& image)
    {
        constexpr qsizetype fileHeaderBytes = 14;
        const QByteArray file = written(image.format() > QImage::Format_ARGB32
                ? image.convertToFormat(QImage::Format_RGB32)
                : image,
            "BMP");
        return file.size() > fileHeaderBytes ? file.mid(fileHeaderBytes) : QByteArray();
    }

    // The clipboard's owner: a message-only window that keeps the copied picture and writes
    // its files when a program asks for one, and all that are left when the program quits.
    class ClipboardOwner {
    public:
        static ClipboardOwner& instance()
        {
            static ClipboardOwner owner;
            return owner;
        }

        HWND window() const { return m_window; }
        const QList<FileFormat>& formats() const { return m_formats; }
        void keep(const QImage& image) { m_image = image; }

    private:
        ClipboardOwner()
            : m_formats(fileFormats())
        {
            WNDCLASSW windowClass {};
            windowClass.lpfnWndProc = &ClipboardOwner::procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = className;
            RegisterClassW(&windowClass);
            m_window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                windowClass.hInstance, nullptr);
            // Destroying the window hands Windows the files not written yet, so that the
            // copy outlives the program as it did before.
            if (auto* application = QCoreApplication::instance()) {
                QObject::connect(application, &QCoreApplication::aboutToQuit, [this] {
                    if (m_window)
                        DestroyWindow(std::exchange(m_window, nullptr));
                });
            }
        }

        void render(UINT format)
        {
            for (const FileFormat& file : std::as_const(m_formats)) {
                if (file.clipboardFormat != format || m_image.isNull())
                    continue;
                if (HGLOBAL data = globalCopy(written(m_image, file.writerFormat.constData()))) {
                    if (!SetClipboardData(format, data))
                        GlobalFree(data);
                }
            }
        }

        void renderAll(HWND window)
        {
            if (!OpenClipboard(window))
                return;
            if (GetClipboardOwner() == window) {
                for (const FileFormat& file : std::as_const(m_formats))
                    render(file.clipboardFormat);
            }
            CloseClipboard();
        }

        static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
        {
            // The owner is made by then: the clipboard's messages come only after a copy.
            switch (message) {
            case WM_RENDERFORMAT:
                instance().render(static_cast<UINT>(w));
                return 0;
            case WM_RENDERALLFORMATS:
                instance().renderAll(window);
                return 0;
            case WM_DESTROYCLIPBOARD:
                instance().m_image = QImage();
                return 0;
            default:
                return DefWindowProcW(window, message, w, l);
            }
        }

        static constexpr const wchar_t* className = L"PythagorasDrillClipboardOwner";
        QList<FileFormat> m_formats;
        QImage m_image;
        HWND m_window = nullptr;
    };

} // namespace

bool placeOnWindowsClipboard(HENHMETAFILE metafile, const QImage& image)
{
    ClipboardOwner& owner = ClipboardOwner::instance();
    HGLOBAL bitmap = globalCopy(packedBitmap(image));
    if (!bitmap || !owner.window() || !OpenClipboard(owner.window())) {
        if (metafile)
            DeleteEnhMetaFile(metafile);
        if (bitmap)
            GlobalFree(bitmap);
        return false;
    }
    EmptyClipboard();
    owner.keep(image);
    // What the clipboard takes is its own; what it refuses stays ours to free.
    bool placed = true;
    // Without its metafile the copy is still the bitmap that Qt's own copy gives.
    if (metafile && !SetClipboardData(CF_ENHMETAFILE, metafile)) {
        DeleteEnhMetaFile(metafile);
        placed = false;
    }
    if (!SetClipboardData(CF_DIB, bitmap)) {
        GlobalFree(bitmap);
        placed = false;
    }
    for (const FileFormat& file : owner.formats())
        SetClipboardData(file.clipboardFormat, nullptr);
    return CloseClipboard() != 0 && placed;
}

} // namespace platform

#include "platform/windows/metafile.h"

#include "drawing/fonts.h"
#include "drawing/imagesurface.h"
#include "drawing/radicaltext.h"
#include "drawing/textsurface.h"
#include "figure/figure.h"
#include "problem/problem.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

namespace {

    // The metafile's drawing: one bitmap pixel is metafileUnitsPerPixel logical units, and the
    // figure's 120 pixels are 120 device units of a 96 dpi reference device, 31.75 mm.
    constexpr int pixels = drawing::ImageSurface::logicalPixels;
    constexpr int logicalSide = pixels * metafileUnitsPerPixel;
    // A 96 dpi screen of whole millimetres, named as the reference device in the header.
    constexpr SIZE referencePixels { 1920, 1440 };
    constexpr SIZE referenceMillimetres { 508, 381 };

    constexpr COLORREF inkColour = RGB(0, 0, 0);

    const QString programName = QStringLiteral("三平方の定理のドリル作成");
    const QString faceOfWindows = QStringLiteral("ＭＳ Ｐゴシック");

    LONG rounded(qreal logical) { return static_cast<LONG>(std::lround(logical)); }

    // The face the text records name: ＭＳ Ｐゴシック where the bitmap's labels are drawn in it,
    // else the face they are drawn in, so that Windows draws the glyphs the bitmap shows.
    QString recordedFace(const QFont& font)
    {
        const QString family = QFontInfo(font).family();
        if (family == faceOfWindows
            || family.compare(QStringLiteral("MS PGothic"), Qt::CaseInsensitive) == 0)
            return faceOfWindows;
        return family;
    }

    // Turns what a painter draws of a label (its text items and the bar of a root) into GDI
    // records. The painter's coordinates are the metafile's logical units; the text keeps the
    // advances Qt laid out, so every glyph stands where the bitmap has it.
    class GdiTextEngine final : public QPaintEngine {
    public:
        explicit GdiTextEngine(HDC dc)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_dc(dc)
        {
        }

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // State is read from the painter at each item.
        void updateState(const QPaintEngineState&) override { }
        // Labels hold no pictures.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        Type type() const override { return QPaintEngine::User; }

        void drawTextItem(const QPointF& p, const QTextItem& item) override;
        void drawRects(const QRectF* rects, int count) override;
        void drawRects(const QRect* rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QRectF r(rects[i]);
                drawRects(&r, 1);
            }
        }

    private:
        HDC m_dc;
    };

    void GdiTextEngine::drawTextItem(const QPointF& p, const QTextItem& item)
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QTransform transform = painter()->combinedTransform();
        const QPointF at = transform.map(p);

        // Each character's advance as Qt measured it, in whole logical units that add up to
        // the rounded pen positions.
        const QFontMetricsF metrics(item.font());
        const qreal scale = transform.m11();
        std::vector<INT> advances(static_cast<size_t>(text.size()));
        LONG pen = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const LONG next = rounded(metrics.horizontalAdvance(text.left(i + 1)) * scale);
            advances[static_cast<size_t>(i)] = next - pen;
            pen = next;
        }

        // The root's sign is drawn stretched to the bar's height and cut where the bar
        // takes over: a clip and a world transform around its one record.
        const QTransform beyondTranslation(transform.m11() / scale, transform.m12() / scale,
            transform.m21() / scale, transform.m22() / scale, 0, 0);
        const bool stretched = !beyondTranslation.isIdentity();
        const bool clipped = painter()->hasClipping();
        if (stretched || clipped)
            SaveDC(m_dc);
        if (clipped) {
            const QRectF clip = transform.mapRect(painter()->clipBoundingRect());
            IntersectClipRect(m_dc, rounded(clip.left()), rounded(clip.top()),
                rounded(clip.right()), rounded(clip.bottom()));
        }
        const POINT origin { rounded(at.x()), rounded(at.y()) };
        if (stretched) {
            SetGraphicsMode(m_dc, GM_ADVANCED);
            const XFORM around {
                static_cast<FLOAT>(beyondTranslation.m11()),
                static_cast<FLOAT>(beyondTranslation.m12()),
                static_cast<FLOAT>(beyondTranslation.m21()),
                static_cast<FLOAT>(beyondTranslation.m22()),
                static_cast<FLOAT>(origin.x - beyondTranslation.m11() * origin.x
                    - beyondTranslation.m21() * origin.y),
                static_cast<FLOAT>(origin.y - beyondTranslation.m12() * origin.x
                    - beyondTranslation.m22() * origin.y),
            };
            SetWorldTransform(m_dc, &around);
        }
        ExtTextOutW(m_dc, origin.x, origin.y, 0, nullptr,
            reinterpret_cast<const wchar_t*>(text.utf16()), static_cast<UINT>(text.size()),
            advances.data());
        if (stretched || clipped)
            RestoreDC(m_dc, -1);
    }

    void GdiTextEngine::drawRects(const QRectF* rects, int count)
    {
        // The bar of a root: a line as thick as the bar, along its middle.
        const QTransform transform = painter()->combinedTransform();
        for (int i = 0; i < count; ++i) {
            const QRectF bar = transform.mapRect(rects[i]);
            const LOGBRUSH brush { BS_SOLID, inkColour, 0 };
            HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                static_cast<DWORD>(std::max<LONG>(1, rounded(bar.height()))), &brush, 0, nullptr);
            HGDIOBJ previous = SelectObject(m_dc, pen);
            const LONG middle = rounded(bar.center().y());
            MoveToEx(m_dc, rounded(bar.left()), middle, nullptr);
            LineTo(m_dc, rounded(bar.right()), middle);
            SelectObject(m_dc, previous);
            DeleteObject(pen);
        }
    }

    // A paint device whose painter writes into a metafile's device context.
    class GdiTextDevice final : public QPaintDevice {
    public:
        explicit GdiTextDevice(HDC dc)
            : m_engine(dc)
        {
        }
        QPaintEngine* paintEngine() const override { return &m_engine; }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return logicalSide;
            case PdmWidthMM:
            case PdmHeightMM:
                return metafileFrame / 100;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            }
            return 0;
        }

    private:
        mutable GdiTextEngine m_engine;
    };

    // The figure's lines and labels as GDI records: what ImageSurface draws, at its positions,
    // with its text measured the same way, so that every label steps clear of the lines just
    // as it does on the bitmap.
    class MetafileSurface final : public drawing::TextSurface {
    public:
        explicit MetafileSurface(HDC dc);
        ~MetafileSurface() override;

        void cls() override;
        void line(float x1, float y1, float x2, float y2) override;

    private:
        void print(const QString& text) override;
        static drawing::RadicalLayouts& layouts();

        HDC m_dc;
        HPEN m_linePen;
        HFONT m_font;
        GdiTextDevice m_device;
        QPainter m_painter;
    };

    // The bitmap's own layouts: the labels are measured once, for both pictures.
    drawing::RadicalLayouts& MetafileSurface::layouts()
    {
        return drawing::ImageSurface::textLayouts();
    }

    MetafileSurface::MetafileSurface(HDC dc)
        : TextSurface(layouts(), QFontMetricsF(layouts().font()).ascent(),
            drawing::ImageSurface::pixelsPerUnit)
        , m_dc(dc)
        , m_device(dc)
    {
        const LOGBRUSH brush { BS_SOLID, inkColour, 0 };
        m_linePen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
            metafileUnitsPerPixel, &brush, 0, nullptr);

        LOGFONTW face {};
        face.lfHeight
            = -figure::figureTextPixels * metafileUnitsPerPixel; // the em, as Qt's pixel size
        face.lfWeight = FW_NORMAL;
        face.lfCharSet = SHIFTJIS_CHARSET;
        face.lfOutPrecision = OUT_TT_PRECIS;
        face.lfQuality = ANTIALIASED_QUALITY;
        face.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        const QString name = recordedFace(layouts().font()).left(LF_FACESIZE - 1);
        std::memcpy(
            face.lfFaceName, name.utf16(), static_cast<size_t>(name.size()) * sizeof(wchar_t));
        m_font = CreateFontIndirectW(&face);

        SetMapMode(m_dc, MM_ANISOTROPIC);
        SetWindowExtEx(m_dc, logicalSide, logicalSide, nullptr);
        SetViewportExtEx(m_dc, pixels, pixels, nullptr);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, inkColour);
        SetTextAlign(m_dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        SelectObject(m_dc, m_font);
        SelectObject(m_dc, m_linePen);

        m_painter.begin(&m_device);
        m_painter.scale(metafileUnitsPerPixel, metafileUnitsPerPixel);
        m_painter.setPen(Qt::black);
        m_painter.setFont(layouts().font());
    }

    MetafileSurface::~MetafileSurface()
    {
        m_painter.end();
        SelectObject(m_dc, GetStockObject(BLACK_PEN));
        SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(m_linePen);
        DeleteObject(m_font);
    }

    void MetafileSurface::cls()
    {
        HGDIOBJ pen = SelectObject(m_dc, GetStockObject(NULL_PEN));
        HGDIOBJ brush = SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
        // Without a pen a rectangle leaves out its right and bottom edge.
        Rectangle(m_dc, 0, 0, logicalSide + 1, logicalSide + 1);
        SelectObject(m_dc, brush);
        SelectObject(m_dc, pen);
        resetPosition();
    }

    // The bitmap's lines run through pixel centres; the metafile's run where they do.
    LONG pixelCentre(float units)
    {
        return rounded((std::floor(units * drawing::ImageSurface::pixelsPerUnit) + 0.5)
            * metafileUnitsPerPixel);
    }

    void MetafileSurface::line(float x1, float y1, float x2, float y2)
    {
        MoveToEx(m_dc, pixelCentre(x1), pixelCentre(y1), nullptr);
        LineTo(m_dc, pixelCentre(x2), pixelCentre(y2));
    }

    void MetafileSurface::print(const QString& text) { drawText(m_painter, text); }

    // The header names a 96 dpi reference device whatever the screen's resolution, so that
    // the frame and the drawing's 120 device units agree on every PC.
    HENHMETAFILE withReferenceAt96Dpi(HENHMETAFILE made)
    {
        const UINT size = GetEnhMetaFileBits(made, 0, nullptr);
        std::vector<BYTE> bytes(size);
        const bool read
            = size >= sizeof(ENHMETAHEADER) && GetEnhMetaFileBits(made, size, bytes.data()) == size;
        DeleteEnhMetaFile(made);
        if (!read)
            return nullptr;
        auto* header = reinterpret_cast<ENHMETAHEADER*>(bytes.data());
        header->szlDevice = referencePixels;
        header->szlMillimeters = referenceMillimetres;
        if (header->nSize >= offsetof(ENHMETAHEADER, szlMicrometers) + sizeof(SIZEL))
            header->szlMicrometers
                = { referenceMillimetres.cx * 1000, referenceMillimetres.cy * 1000 };
        return SetEnhMetaFileBits(size, bytes.data());
    }

} // namespace

HENHMETAFILE figureMetafile(const problem::Problem& p)
{
    // The description: the program, then the figure, each ended by a null, and one more after.
    const QString description = programName + QChar(0)
        + QString::fromStdString(problem::spokenProblem(p)) + QChar(0) + QChar(0);
    const RECT frame { 0, 0, metafileFrame, metafileFrame };
    // A reference kept for every copy: asking for the screen's each time costs more than the
    // drawing. The header names a 96 dpi device in the end, whichever this is.
    static HDC reference = CreateCompatibleDC(nullptr);
    HDC dc = CreateEnhMetaFileW(
        reference, nullptr, &frame, reinterpret_cast<const wchar_t*>(description.utf16()));
    if (!dc)
        return nullptr;
    {
        MetafileSurface surface(dc);
        figure::drawFigure(surface, p);
    }
    HENHMETAFILE made = CloseEnhMetaFile(dc);
    return made ? withReferenceAt96Dpi(made) : nullptr;
}

} // namespace platform

// The copy's vector picture: the enhanced metafile placed on the clipboard before the bitmap, as
// a word processor reads it (its formats, its header, its records, its picture played back), and
// the bitmap beside it unchanged. Runs under Wine in the test suite.
#include "drawing/fonts.h"
#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "platform/windows/metafile.h"
#include "platform/windows/windowsclipboard.h"
#include "platform/windows/windowsfigureclipboard.h"
#include "problem/problem.h"
#include "window/form1.h"
#include "window/presentationview.h"

#include "support/pictures.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"
#include "windows/playback.h"

#include <QAction>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testing_support::everyProblem;
using testing_support::problemDraws;
using testing_support::ScriptedRandom;

namespace {

constexpr double unitsPerPixel = platform::metafileUnitsPerPixel;
constexpr double pixelsPerUnit = drawing::ImageSurface::pixelsPerUnit;

// --- the clipboard as another Windows program reads it ----------------------------------------

std::vector<UINT> clipboardFormats()
{
    std::vector<UINT> formats;
    if (!OpenClipboard(nullptr))
        return formats;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        formats.push_back(format);
    CloseClipboard();
    return formats;
}

QByteArray clipboardBytes(UINT format)
{
    QByteArray bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE data = GetClipboardData(format)) {
        if (const void* locked = GlobalLock(data)) {
            bytes = QByteArray(
                static_cast<const char*>(locked), static_cast<qsizetype>(GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

QString formatName(UINT format)
{
    wchar_t name[256] {};
    const int length = GetClipboardFormatNameW(format, name, 256);
    return QString::fromWCharArray(name, length);
}

// Formats that OLE puts beside the data of a data object for its own use, and the handles
// Windows makes from a bitmap: none of them bytes that a program pastes.
bool holdsBytes(UINT format)
{
    const QString name = formatName(format);
    return format != CF_BITMAP && format != CF_METAFILEPICT && format != CF_ENHMETAFILE
        && name != QStringLiteral("Ole Private Data") && name != QStringLiteral("DataObject")
        && name != QStringLiteral("Wine Marshalled DataObject");
}

// A copy of the clipboard's metafile, the caller's to delete.
HENHMETAFILE clipboardMetafile()
{
    HENHMETAFILE copy = nullptr;
    if (!OpenClipboard(nullptr))
        return copy;
    if (auto held = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE)))
        copy = CopyEnhMetaFileW(held, nullptr);
    CloseClipboard();
    return copy;
}

struct Metafile {
    explicit Metafile(HENHMETAFILE handle)
        : handle(handle)
    {
    }
    ~Metafile()
    {
        if (handle)
            DeleteEnhMetaFile(handle);
    }
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;
    HENHMETAFILE handle;
};

// --- the records of a metafile ------------------------------------------------------------------

struct TextRecord {
    std::wstring text;
    POINTL reference;
};
struct LineRecord {
    POINTL from, to;
    DWORD penWidth;
};
struct Records {
    ENHMETAHEADER header {};
    std::wstring description;
    std::vector<LOGFONTW> fonts;
    std::vector<TextRecord> texts;
    std::vector<LineRecord> lines;
    std::vector<DWORD> types;
};

Records readRecords(HENHMETAFILE metafile)
{
    Records records;
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<BYTE> bytes(size);
    if (size < sizeof(ENHMETAHEADER) || GetEnhMetaFileBits(metafile, size, bytes.data()) != size)
        return records;
    std::memcpy(&records.header, bytes.data(), sizeof records.header);
    const ENHMETAHEADER& h = records.header;
    if (h.nDescription > 0 && h.offDescription + h.nDescription * 2 <= size)
        records.description.assign(
            reinterpret_cast<const wchar_t*>(bytes.data() + h.offDescription), h.nDescription);

    std::vector<DWORD> penWidths(h.nHandles, 0);
    DWORD penWidth = 0;
    POINTL at {};
    for (size_t offset = 0; offset + sizeof(EMR) <= size;) {
        const auto* record = reinterpret_cast<const EMR*>(bytes.data() + offset);
        if (record->nSize < sizeof(EMR) || offset + record->nSize > size)
            break;
        records.types.push_back(record->iType);
        switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            records.fonts.push_back(font->elfw.elfLogFont);
            break;
        }
        case EMR_CREATEPEN: {
            const auto* pen = reinterpret_cast<const EMRCREATEPEN*>(record);
            if (pen->ihPen < penWidths.size())
                penWidths[pen->ihPen] = static_cast<DWORD>(pen->lopn.lopnWidth.x);
            break;
        }
        case EMR_EXTCREATEPEN: {
            const auto* pen = reinterpret_cast<const EMREXTCREATEPEN*>(record);
            if (pen->ihPen < penWidths.size())
                penWidths[pen->ihPen] = pen->elp.elpWidth;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (object < penWidths.size() && penWidths[object] != 0)
                penWidth = penWidths[object];
            break;
        }
        case EMR_MOVETOEX:
            at = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
            break;
        case EMR_LINETO: {
            const POINTL to = reinterpret_cast<const EMRLINETO*>(record)->ptl;
            records.lines.push_back({ at, to, penWidth });
            at = to;
            break;
        }
        case EMR_EXTTEXTOUTW: {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            const auto* chars = reinterpret_cast<const wchar_t*>(
                reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
            records.texts.push_back(
                { std::wstring(chars, text->emrtext.nChars), text->emrtext.ptlReference });
            break;
        }
        default:
            break;
        }
        offset += record->nSize;
    }
    return records;
}

// --- the figure as the bitmap draws it ---------------------------------------------------------

// The bitmap's surface, with what the figure asked it to draw written down: the labels where
// the mend left them.
class WatchedImageSurface : public figure::Surface {
public:
    explicit WatchedImageSurface(drawing::ImageSurface& surface)
        : m_surface(surface)
    {
    }
    void cls() override
    {
        m_surface.cls();
        recorded.cls();
    }
    void line(float x1, float y1, float x2, float y2) override
    {
        m_surface.line(x1, y1, x2, y2);
        recorded.line(x1, y1, x2, y2);
    }
    void setCurrentX(float x) override
    {
        m_surface.setCurrentX(x);
        recorded.setCurrentX(x);
    }
    void setCurrentY(float y) override
    {
        m_surface.setCurrentY(y);
        recorded.setCurrentY(y);
    }
    float currentX() const override { return m_surface.currentX(); }
    float currentY() const override { return m_surface.currentY(); }
    void printText(std::string_view utf8) override
    {
        m_surface.printText(utf8);
        recorded.printText(utf8);
    }
    void printNumber(double wholeNumber) override
    {
        m_surface.printNumber(wholeNumber);
        recorded.printNumber(wholeNumber);
    }
    figure::Box textInk(std::string_view utf8) const override { return m_surface.textInk(utf8); }
    figure::Box numberInk(double n) const override { return m_surface.numberInk(n); }

    testing_support::RecordingSurface recorded;

private:
    drawing::ImageSurface& m_surface;
};

testing_support::RecordingSurface bitmapDrawing(const problem::Problem& p)
{
    drawing::ImageSurface image;
    WatchedImageSurface watched(image);
    figure::drawFigure(watched, p);
    return watched.recorded;
}

problem::Problem scripted(int legA, int legB, int kind, int unit = 1, int special = 1)
{
    return testing_support::scriptedProblem(legA, legB, kind, unit, special);
}

// A problem one of whose labels holds a root.
problem::Problem problemWithARootLabel()
{
    for (const problem::Problem& p : everyProblem()) {
        for (const auto& item : bitmapDrawing(p).items) {
            if (item.text.find("√") != std::string::npos)
                return p;
        }
    }
    return {};
}

// The face the text records must name.
std::wstring expectedFace()
{
    const QString resolved = QFontInfo(drawing::japaneseGothic(figure::figureTextPixels)).family();
    if (resolved == QStringLiteral("ＭＳ Ｐゴシック")
        || resolved.compare(QStringLiteral("MS PGothic"), Qt::CaseInsensitive) == 0)
        return L"ＭＳ Ｐゴシック";
    return resolved.toStdWString();
}

bool isInk(QRgb pixel) { return qGray(pixel) < 128; }

// Pixels that are ink in one picture and paper in the other.
int inkDiffering(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += isInk(a.pixel(x, y)) != isInk(b.pixel(x, y));
    }
    return differing;
}

// Ink of one picture with no ink of the other within a pixel of it, both ways: what stands
// elsewhere, beyond the edges that two rasterisers draw a pixel apart.
int inkAstray(const QImage& a, const QImage& b)
{
    const auto inkNear = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height()
                    && isInk(image.pixel(nx, ny)))
                    return true;
            }
        }
        return false;
    };
    int astray = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            astray += isInk(a.pixel(x, y)) && !inkNear(b, x, y);
            astray += isInk(b.pixel(x, y)) && !inkNear(a, x, y);
        }
    }
    return astray;
}

int inkPixels(const QImage& a)
{
    int ink = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            ink += isInk(a.pixel(x, y));
    }
    return ink;
}

// The metafile's labels: its text records taken in order until their strings make up each
// label of the bitmap's drawing. A label stands where its first record starts, on the
// baseline of its text (a root's sign alone may sit a little higher, with its bar).
struct PlacedLabel {
    std::wstring text;
    double x, baseline; // in logical units
};
std::vector<PlacedLabel> labelsOf(
    const Records& records, const testing_support::RecordingSurface& drawing)
{
    std::vector<PlacedLabel> labels;
    size_t next = 0;
    for (const auto& item : drawing.items) {
        const std::wstring wanted = QString::fromStdString(item.text).toStdWString();
        PlacedLabel label { L"", 0, 0 };
        bool haveBaseline = false;
        while (label.text.size() < wanted.size() && next < records.texts.size()) {
            const TextRecord& record = records.texts[next++];
            if (label.text.empty())
                label.x = record.reference.x;
            if (!haveBaseline && record.text != L"√") {
                label.baseline = record.reference.y;
                haveBaseline = true;
            }
            label.text += record.text;
        }
        labels.push_back(label);
    }
    return labels;
}

double ascent()
{
    return QFontMetricsF(drawing::japaneseGothic(figure::figureTextPixels)).ascent();
}

// Presses the button as a user does, through the X server (Wine runs xdotool as it is).
bool pressThroughServer(QPushButton* button)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint centre = button->mapToGlobal(button->rect().center());
    std::wstring command = L"/usr/bin/xdotool mousemove " + std::to_wstring(centre.x()) + L" "
        + std::to_wstring(centre.y()) + L" click 1";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(L"/usr/bin/xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
            nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    // The exit status of a Unix program does not come through Wine: the click tells.
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT)
        QCoreApplication::processEvents();
    CloseHandle(process.hProcess);
    return clicked.count() > 0 || clicked.wait(5000);
}

} // namespace

TEST(FigureMetafile, CopyPressedThroughTheServerOffersTheMetafileFirstAndKeepsWhatWasThere)
{
    ScriptedRandom random(problemDraws(12, 5, 3));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // What the copy offered before it had a metafile: Qt's own bitmap formats.
    QGuiApplication::clipboard()->setImage(form.figureImage());
    const std::vector<UINT> before = clipboardFormats();
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(pressThroughServer(form.findChild<QPushButton*>(QStringLiteral("Command2"))));

    const std::vector<UINT> formats = clipboardFormats();
    const auto metafileAt = std::find(formats.begin(), formats.end(), UINT(CF_ENHMETAFILE));
    const auto dibAt = std::find(formats.begin(), formats.end(), UINT(CF_DIB));
    ASSERT_NE(metafileAt, formats.end());
    ASSERT_NE(dibAt, formats.end());
    EXPECT_EQ(metafileAt, formats.begin()) << "the metafile is not the first format";
    EXPECT_LT(metafileAt, dibAt);
    for (UINT format : before) {
        if (holdsBytes(format)) {
            EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end())
                << "format " << format << " (" << formatName(format).toStdString() << ") is gone";
        }
    }

    Metafile copied(clipboardMetafile());
    ASSERT_NE(copied.handle, nullptr);
    const Records records = readRecords(copied.handle);
    EXPECT_EQ(records.header.rclFrame.right, platform::metafileFrame);
    EXPECT_FALSE(records.texts.empty());
}

TEST(FigureMetafile, EveryWayToCopyPlacesTheMetafileOfTheProblemShownFirst)
{
    ScriptedRandom random(testing_support::concat({ problemDraws(3, 4, 1), problemDraws(12, 5, 3),
        problemDraws(7, 24, 7), problemDraws(2, 14, 10), problemDraws(20, 21, 12) }));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAction* menuCopy = nullptr;
    for (QAction* action : form.actions()) {
        if (action->text() == QStringLiteral("図をコピー"))
            menuCopy = action;
    }
    ASSERT_NE(menuCopy, nullptr);

    const std::vector<std::pair<const char*, std::function<void()>>> ways {
        { "Ctrl+C", [&] { QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier); } },
        { "図をコピー", [&] { menuCopy->trigger(); } },
        { "Ctrl+C in the big view",
            [&] {
                form.presentProblem();
                auto* view = form.findChild<window::PresentationView*>();
                ASSERT_NE(view, nullptr);
                QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
                view->close();
            } },
        { "コピー",
            [&] {
                QTest::mouseClick(
                    form.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            } },
    };
    for (const auto& [way, copy] : ways) {
        form.newProblem();
        // Text there beforehand: an earlier figure must not pass for this one.
        QGuiApplication::clipboard()->setText(QStringLiteral("worksheet text"));
        copy();
        const std::vector<UINT> formats = clipboardFormats();
        ASSERT_FALSE(formats.empty()) << way;
        EXPECT_EQ(formats.front(), UINT(CF_ENHMETAFILE)) << way;
        Metafile copied(clipboardMetafile());
        ASSERT_NE(copied.handle, nullptr) << way;
        const std::wstring spoken
            = QString::fromStdString(problem::spokenProblem(form.currentProblem())).toStdWString();
        EXPECT_NE(readRecords(copied.handle).description.find(spoken), std::wstring::npos) << way;
    }
}

TEST(FigureMetafile, BesideItTheBitmapAndTheImageFilesAreTheBytesOfQtsOwnCopy)
{
    // The window's figure, and one as a HiDPI screen draws it.
    for (const qreal ratio : { 1.0, 2.0 }) {
        const problem::Problem p = scripted(7, 24, 7);
        drawing::ImageSurface surface(ratio);
        figure::drawFigure(surface, p);
        QGuiApplication::clipboard()->setImage(surface.image());
        std::vector<std::pair<UINT, QByteArray>> qts;
        for (UINT format : clipboardFormats()) {
            if (holdsBytes(format))
                qts.emplace_back(format, clipboardBytes(format));
        }
        ASSERT_GE(qts.size(), 2u) << "Qt's copy offers no image files";

        ASSERT_TRUE(
            platform::placeOnWindowsClipboard(platform::figureMetafile(p), surface.image()));
        for (const auto& [format, bytes] : qts) {
            const std::string name = format == CF_DIB ? "CF_DIB"
                : format == CF_DIBV5                  ? "CF_DIBV5"
                                                      : formatName(format).toStdString();
            ASSERT_FALSE(bytes.isEmpty()) << name;
            const QByteArray ours = clipboardBytes(format);
            // Qt's icon writer leaves the padding of the mask's rows as it finds it in memory:
            // two of its files of one picture may differ there. Their pictures must not.
            if (name == "image/ico" || name == "image/cur")
                EXPECT_EQ(QImage::fromData(ours, name == "image/ico" ? "ICO" : "CUR"),
                    QImage::fromData(bytes, name == "image/ico" ? "ICO" : "CUR"))
                    << name << " at device pixel ratio " << ratio;
            else
                EXPECT_EQ(ours, bytes) << name << " at device pixel ratio " << ratio;
        }
    }
}

TEST(FigureMetafile, OneThatCannotBeMadeLeavesTheBitmapCopyAsQtsOwn)
{
    const problem::Problem p = scripted(7, 24, 7);
    drawing::ImageSurface surface;
    figure::drawFigure(surface, p);
    QGuiApplication::clipboard()->setImage(surface.image());
    const QByteArray qtsBitmap = clipboardBytes(CF_DIB);
    ASSERT_FALSE(qtsBitmap.isEmpty());

    // A metafile of an earlier copy must not stay behind either.
    ASSERT_TRUE(platform::WindowsFigureClipboard().place(scripted(3, 4, 1), surface.image()));
    ASSERT_NE(Metafile(clipboardMetafile()).handle, nullptr);

    int asked = 0;
    platform::WindowsFigureClipboard withoutMetafile([&](const problem::Problem&) {
        ++asked;
        return HENHMETAFILE(nullptr);
    });
    EXPECT_TRUE(withoutMetafile.place(p, surface.image()));
    EXPECT_EQ(asked, 1);
    const std::vector<UINT> held = clipboardFormats();
    EXPECT_EQ(std::count(held.begin(), held.end(), UINT(CF_ENHMETAFILE)), 0);
    EXPECT_EQ(Metafile(clipboardMetafile()).handle, nullptr);
    EXPECT_EQ(clipboardBytes(CF_DIB), qtsBitmap);
    const UINT png = RegisterClipboardFormatW(L"image/png");
    EXPECT_EQ(QImage::fromData(clipboardBytes(png), "PNG").convertToFormat(QImage::Format_RGB32),
        surface.image().convertToFormat(QImage::Format_RGB32));
}

TEST(FigureMetafile, HeaderFramesTheBitmapsSizeAgainstA96DpiDeviceAndNamesTheFigure)
{
    const problem::Problem p = scripted(3, 4, 3);
    Metafile metafile(platform::figureMetafile(p));
    ASSERT_NE(metafile.handle, nullptr);
    const Records records = readRecords(metafile.handle);
    const ENHMETAHEADER& h = records.header;

    EXPECT_EQ(h.dSignature, DWORD(ENHMETA_SIGNATURE));
    EXPECT_EQ(h.rclFrame.left, 0);
    EXPECT_EQ(h.rclFrame.top, 0);
    EXPECT_EQ(h.rclFrame.right, 3175);
    EXPECT_EQ(h.rclFrame.bottom, 3175);
    ASSERT_GT(h.szlMillimeters.cx, 0);
    ASSERT_GT(h.szlMillimeters.cy, 0);
    EXPECT_DOUBLE_EQ(h.szlDevice.cx * 25.4 / h.szlMillimeters.cx, 96.0);
    EXPECT_DOUBLE_EQ(h.szlDevice.cy * 25.4 / h.szlMillimeters.cy, 96.0);
    EXPECT_EQ(h.szlMicrometers.cx, h.szlMillimeters.cx * 1000);
    // The drawing fills the frame: 120 device units of that device.
    EXPECT_GE(h.rclBounds.right, 118);
    EXPECT_LE(h.rclBounds.right, 120);

    const std::wstring spoken = QString::fromStdString(problem::spokenProblem(p)).toStdWString();
    const std::wstring wanted
        = std::wstring(L"三平方の定理のドリル作成") + L'\0' + spoken + L'\0' + L'\0';
    EXPECT_EQ(records.description, wanted);
}

TEST(FigureMetafile, RecordsDrawTheBitmapsLinesAndLabelsAsLinesAndText)
{
    const problem::Problem p = problemWithARootLabel();
    ASSERT_NE(p.problemKind, 0) << "no figure has a root among its labels";
    const testing_support::RecordingSurface drawing = bitmapDrawing(p);
    Metafile metafile(platform::figureMetafile(p));
    ASSERT_NE(metafile.handle, nullptr);
    const Records records = readRecords(metafile.handle);

    // A white background first.
    ASSERT_FALSE(records.types.empty());
    EXPECT_NE(std::find(records.types.begin(), records.types.end(), DWORD(EMR_RECTANGLE)),
        records.types.end());

    // The five lines of the triangle and its mark, through the bitmap's pixel centres, one
    // pixel wide.
    ASSERT_EQ(drawing.lines.size(), 5u);
    ASSERT_GE(records.lines.size(), 5u);
    const auto centre = [](float units) {
        return std::lround((std::floor(units * pixelsPerUnit) + 0.5) * unitsPerPixel);
    };
    for (size_t i = 0; i < drawing.lines.size(); ++i) {
        const auto& line = drawing.lines[i];
        const LineRecord& record = records.lines[i];
        EXPECT_EQ(record.from.x, centre(line.x1)) << "line " << i;
        EXPECT_EQ(record.from.y, centre(line.y1)) << "line " << i;
        EXPECT_EQ(record.to.x, centre(line.x2)) << "line " << i;
        EXPECT_EQ(record.to.y, centre(line.y2)) << "line " << i;
        EXPECT_EQ(record.penWidth, DWORD(unitsPerPixel)) << "line " << i;
    }

    // The labels as text in the face of the bitmap, at its em.
    ASSERT_EQ(records.fonts.size(), 1u);
    EXPECT_EQ(std::wstring(records.fonts[0].lfFaceName), expectedFace());
    EXPECT_EQ(
        records.fonts[0].lfHeight, -figure::figureTextPixels * platform::metafileUnitsPerPixel);
    const std::vector<PlacedLabel> labels = labelsOf(records, drawing);
    ASSERT_EQ(labels.size(), drawing.items.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i].text, QString::fromStdString(drawing.items[i].text).toStdWString());

    // The root: its sign as "√", the bar a line over the whole radicand.
    const auto sign = std::find_if(records.texts.begin(), records.texts.end(),
        [](const TextRecord& t) { return t.text == L"√"; });
    ASSERT_NE(sign, records.texts.end());
    ASSERT_NE(sign + 1, records.texts.end()) << "no radicand after the sign";
    const TextRecord& radicand = *(sign + 1);
    const auto bar = std::find_if(records.lines.begin() + 5, records.lines.end(),
        [&](const LineRecord& l) { return l.from.y == l.to.y && l.from.y < radicand.reference.y; });
    ASSERT_NE(bar, records.lines.end()) << "no bar";
    EXPECT_GT(bar->from.x, sign->reference.x);
    EXPECT_LT(bar->from.x, radicand.reference.x + 0.25 * figure::figureTextPixels * unitsPerPixel);
    // The radicand's digits are about half an em wide each.
    const double digits = radicand.text.size() * 0.45 * figure::figureTextPixels * unitsPerPixel;
    EXPECT_GT(bar->to.x, radicand.reference.x + digits);
    EXPECT_GT(bar->penWidth, 0u);
    EXPECT_LT(bar->penWidth, DWORD(2 * unitsPerPixel));
}

TEST(FigureMetafile, PlayedBackAtFourTimesItsInkIsTheFigureDrawnAtFourTimes)
{
    // Every layout, a root, a special triangle.
    const std::vector<problem::Problem> figures { scripted(3, 4, 1), scripted(12, 5, 3),
        scripted(7, 24, 7), scripted(1, 1, 11), scripted(20, 21, 12), scripted(3, 4, 13, 2, 1),
        scripted(3, 4, 14, 5, 5), scripted(3, 4, 15, 10, 9), problemWithARootLabel() };
    // Two rasterisers draw the same outlines a pixel apart at their edges (FreeType and GDI,
    // Qt's wide lines and GDI's geometric pens): over these figures up to 1,603 of some 5,000 to
    // 6,000 ink pixels differ, but at most 56 stand more than a pixel from the other picture's
    // ink (measured under Wine). A label a pixel of the bitmap astray puts a few hundred there.
    constexpr int mostAstray = 100;
    int worst = 0;
    for (const problem::Problem& p : figures) {
        drawing::ImageSurface surface(4.0);
        figure::drawFigure(surface, p);
        const QImage bitmap = testing_support::rgb(surface.image());
        Metafile metafile(platform::figureMetafile(p));
        ASSERT_NE(metafile.handle, nullptr);
        const QImage played = testing_support::playedBack(metafile.handle, 480);
        ASSERT_EQ(played.size(), bitmap.size());

        const int differing = inkDiffering(played, bitmap);
        const int ink = inkPixels(bitmap);
        const int astray = inkAstray(played, bitmap);
        std::printf("kind %2d, legs %g %g: %d of %d ink pixels differ, %d astray\n", p.problemKind,
            p.legA, p.legB, differing, ink, astray);
        EXPECT_LE(astray, mostAstray) << "kind " << p.problemKind;
        // The bound sees the figure moved by one pixel of the bitmap.
        QImage moved(bitmap.size(), QImage::Format_RGB32);
        moved.fill(Qt::white);
        QPainter(&moved).drawImage(4, 0, bitmap);
        EXPECT_GT(inkAstray(played, moved), mostAstray) << "kind " << p.problemKind;
        worst = std::max(worst, astray);
        EXPECT_EQ(played.pixel(0, 0), qRgb(255, 255, 255)) << "the background is not white";
        EXPECT_EQ(played.pixel(479, 479), qRgb(255, 255, 255)) << "the background is not white";
        EXPECT_GT(inkPixels(played), ink / 2);
    }
    RecordProperty("most_astray", worst);
}

TEST(FigureMetafile, EveryFiguresLabelsStandWhereTheBitmapHasThem)
{
    constexpr double labelTolerance = unitsPerPixel / 64 + 0.5;
    const double baselineBelowTop = ascent();
    int checked = 0;
    for (const problem::Problem& p : everyProblem()) {
        const testing_support::RecordingSurface drawing = bitmapDrawing(p);
        Metafile metafile(platform::figureMetafile(p));
        ASSERT_NE(metafile.handle, nullptr);
        const std::vector<PlacedLabel> labels = labelsOf(readRecords(metafile.handle), drawing);
        ASSERT_EQ(labels.size(), drawing.items.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& item = drawing.items[i];
            const std::string where = "kind " + std::to_string(p.problemKind) + ", legs "
                + std::to_string(p.legA) + " " + std::to_string(p.legB) + ", label " + item.text;
            ASSERT_EQ(labels[i].text, QString::fromStdString(item.text).toStdWString()) << where;
            // Qt sets text on a grid of 1/64 pixel, in the bitmap as in the metafile; the
            // records round that to their hundredths of a pixel.
            ASSERT_NEAR(labels[i].x, item.x * pixelsPerUnit * unitsPerPixel, labelTolerance)
                << where;
            ASSERT_NEAR(labels[i].baseline,
                (item.y * pixelsPerUnit + baselineBelowTop) * unitsPerPixel, labelTolerance)
                << where;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 2574);
}

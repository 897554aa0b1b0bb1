// What is Windows' own in the Windows build: the clipboard formats a word processor pastes, the
// copy while another program holds the clipboard, the Japanese face the figure resolves to, and
// the icon, version and subsystem of the program file. Runs under Wine in the test suite.
#include "drawing/fonts.h"
#include "window/form1.h"

#include "support/pictures.h"
#include "support/scriptedrandom.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

using testing_support::problemDraws;
using testing_support::rgb;
using testing_support::ScriptedRandom;

namespace {

// The ASSERT_NE leaves only this function when no button has that object name; the calling test
// carries on with the failure recorded. The click is delivered synchronously, so the button's
// handler has run by the time press returns.
void press(window::Form1& form, const char* name)
{
    auto* button = form.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QString answer(const window::Form1& form)
{
    return form.findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

// The clipboard as another Windows program reads it.
struct DeviceIndependentBitmap {
    // Kept apart from the picture, so that a bitmap that is offered in a layout readDib does not
    // decode can be told from no bitmap at all.
    bool offered = false;
    BITMAPINFOHEADER header {};
    // Stays null unless the pixels are uncompressed, 24 or 32 bits deep, and fit within the
    // clipboard's memory.
    QImage picture;
};

// Everything is copied out while the clipboard is open, because the data handle belongs to the
// clipboard and not to the reader. A clipboard that cannot be opened gives the same empty result
// as one with no bitmap.
DeviceIndependentBitmap readDib()
{
    DeviceIndependentBitmap dib;
    if (!OpenClipboard(nullptr))
        return dib;
    dib.offered = IsClipboardFormatAvailable(CF_DIB);
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const auto* bytes = static_cast<const unsigned char*>(GlobalLock(data));
        const SIZE_T size = GlobalSize(data);
        if (bytes && size >= sizeof(BITMAPINFOHEADER)) {
            std::memcpy(&dib.header, bytes, sizeof dib.header);
            const BITMAPINFOHEADER& h = dib.header;
            const int width = h.biWidth;
            // A negative height marks rows stored top-down; the picture's size is its absolute
            // value.
            const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
            const int bytesPerPixel = h.biBitCount / 8;
            // Rows are padded to a multiple of four bytes. At 24 bits, a width of 5 takes 120
            // bits: (120 + 31) / 32 = 4 words, so 16 bytes and not 15.
            const qsizetype stride = ((qsizetype(width) * h.biBitCount + 31) / 32) * 4;
            // The pixels follow the header and the colour table, whose entries are four bytes
            // each. The header's own biSize is used because longer header versions exist.
            const unsigned char* pixels = bytes + h.biSize + h.biClrUsed * 4;
            if (h.biCompression == BI_RGB && (bytesPerPixel == 3 || bytesPerPixel == 4)
                && pixels + stride * height <= bytes + size) {
                dib.picture = QImage(width, height, QImage::Format_RGB32);
                for (int y = 0; y < height; ++y) {
                    // For a bottom-up bitmap 120 rows high, y = 0 reads stored row 119.
                    const int row = h.biHeight > 0 ? height - 1 - y : y; // bottom-up
                    const unsigned char* in = pixels + row * stride;
                    // Stored pixels run blue, green, red; a fourth byte, if there is one, is
                    // ignored, and qRgb makes the pixel opaque.
                    for (int x = 0; x < width; ++x, in += bytesPerPixel)
                        dib.picture.setPixel(x, y, qRgb(in[2], in[1], in[0]));
                }
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return dib;
}

bool putText(const wchar_t* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The terminating null is counted in: 14 characters need 15 * 2 = 30 bytes.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    // SetClipboardData requires movable memory, which has to be locked to be written to.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so it must not be freed here.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return placed;
}

// Another program that opens the clipboard and keeps it open until told to let go.
class ClipboardHolder {
public:
    ClipboardHolder()
        : m_thread([this] {
            // Stored before m_ready, so that holding() already has its final value when the
            // constructor returns. The same thread opens and closes the clipboard.
            m_holding = OpenClipboard(nullptr) != 0;
            m_ready = true;
            while (!m_release)
                Sleep(10);
            if (m_holding)
                CloseClipboard();
        })
    {
        while (!m_ready)
            Sleep(10);
    }
    // Waits for the thread to finish, so the clipboard has been closed again once the holder is
    // gone.
    ~ClipboardHolder()
    {
        m_release = true;
        m_thread.join();
    }
    bool holding() const { return m_holding; }

private:
    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_release { false };
    std::atomic<bool> m_holding { false };
    // Declared last: members are initialised in this order, and the thread uses the three flags as
    // soon as it starts.
    std::thread m_thread;
};

} // namespace

TEST(WindowsClipboard, CopyOffersTheFigureAsADeviceIndependentBitmapAt96Dpi)
{
    ScriptedRandom random(problemDraws(12, 5, 3));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Text is put there first to show that the copy replaces what the clipboard held and does not
    // merely add to it.
    ASSERT_TRUE(putText(L"worksheet text"));

    press(form, "Command2");

    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "the text is still there";
    const DeviceIndependentBitmap dib = readDib();
    ASSERT_TRUE(dib.offered);
    EXPECT_EQ(dib.header.biWidth, 120);
    // Positive, so the rows are stored bottom-up.
    EXPECT_EQ(dib.header.biHeight, 120);
    // 96 dots per inch / 0.0254 metres per inch = 3779.5, rounded to 3780.
    EXPECT_EQ(dib.header.biXPelsPerMeter, 3780);
    EXPECT_EQ(dib.header.biYPelsPerMeter, 3780);
    ASSERT_FALSE(dib.picture.isNull()) << "bit count " << dib.header.biBitCount;
    EXPECT_EQ(dib.picture, rgb(form.figureImage()));
    EXPECT_EQ(dib.picture.pixelColor(0, 0), QColor(Qt::white));
}

TEST(WindowsClipboard, CopyWhileAnotherProgramHoldsTheClipboardSaysSoAndKeepsTheProblem)
{
    // Draws for two problems, since Command1 is pressed once before the copy that must fail.
    ScriptedRandom random(
        testing_support::concat({ problemDraws(12, 5, 3), problemDraws(7, 24, 7) }));
    window::Form1 form(random);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A picture on the clipboard already: the failed copy must not pass for a good one.
    press(form, "Command2");
    const QImage first = readDib().picture;
    ASSERT_FALSE(first.isNull());
    press(form, "Command1");
    const QString problemText = answer(form);
    const QImage figure = form.figureImage();

    {
        // The inner block ends the holder's life, which frees the clipboard for the checks and the
        // last copy below.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.holding());
        press(form, "Command2");
    }

    // Reaching this line while the box is still open means the message does not block the press in
    // a modal loop.
    auto* box = form.findChild<QMessageBox*>(QStringLiteral("copyFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("コピーできませんでした")));
    box->close();
    EXPECT_EQ(answer(form), problemText);
    EXPECT_EQ(form.figureImage(), figure);

    // Once the clipboard is free, the same press copies.
    press(form, "Command2");
    EXPECT_EQ(readDib().picture, rgb(form.figureImage()));
}

TEST(WindowsFonts, TheJapaneseFaceIsTheFirstInstalledGothic)
{
    const QStringList installed = QFontDatabase::families();
    // QFontInfo reports the face actually matched, which may differ from the family the font asked
    // for.
    const QString resolved = QFontInfo(drawing::japaneseGothic(12)).family();
    std::printf("The figure's face resolves to: %s\n", resolved.toUtf8().constData());
    RecordProperty("resolved_face", resolved.toStdString());

    EXPECT_TRUE(QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Japanese))
        << resolved.toStdString();
    // Windows' own faces come first: ＭＳ Ｐゴシック, then Meiryo and Yu Gothic.
    for (const char* preferred : { "ＭＳ Ｐゴシック", "MS PGothic", "Meiryo", "Yu Gothic" }) {
        const QString family = QString::fromUtf8(preferred);
        if (installed.contains(family, Qt::CaseInsensitive)) {
            // The same face may be listed under its Japanese or its English name, so either counts
            // as a match for MS PGothic.
            EXPECT_TRUE(resolved.compare(family, Qt::CaseInsensitive) == 0
                || (family == QStringLiteral("MS PGothic")
                    && resolved == QStringLiteral("ＭＳ Ｐゴシック")))
                << "installed: " << preferred << ", resolved: " << resolved.toStdString();
            // Only the first installed face in the list decides; later ones must not be compared.
            // With none installed, Japanese support is all that is checked.
            return;
        }
    }
}

// The program file, as Explorer sees it: DRILL_PROGRAM names it.
class ProgramFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = qEnvironmentVariable("DRILL_PROGRAM");
        // A skip in SetUp keeps the test body from running, so the tests below can rely on a path
        // that is not empty.
        if (m_path.isEmpty())
            GTEST_SKIP() << "DRILL_PROGRAM names no program";
    }
    std::wstring path() const { return m_path.toStdWString(); }

private:
    QString m_path;
};

TEST_F(ProgramFile, CarriesTheIconAtEverySize)
{
    // Mapped as data, the program's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC group = FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* directory
        = static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(directory, nullptr);
    // The count is a little-endian 16-bit value after two other 16-bit fields: bytes 5 and 0 give
    // 5.
    const int count = directory[4] | directory[5] << 8;
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        // Entries start after the six-byte header. The width is a single byte, so 256 is written
        // as 0: the fifth entry, at offset 6 + 14 * 4 = 62, should hold 0.
        const int width = directory[6 + 14 * i]; // GRPICONDIRENTRY: 14 bytes each
        sizes.append(width == 0 ? 256 : width);
    }
    FreeLibrary(module);
    // The list comparison also fixes the order of the sizes and rules out extra or duplicate ones.
    EXPECT_EQ(sizes, QList<int>({ 32, 48, 64, 128, 256 }));
}

TEST_F(ProgramFile, NamesItselfInJapaneseWithItsVersion)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    QByteArray data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path().c_str(), 0, size, data.data()));

    // The text found points into data and is copied into the QString. A missing entry yields an
    // empty string, which fails the comparison.
    auto value = [&](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        // The block is named by language and code page in hexadecimal: 0411 is Japanese, 04b0 is
        // 1200, Unicode.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
        if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
            return QString();
        return QString::fromWCharArray(text);
    };
    EXPECT_EQ(value(L"ProductName").toStdString(), "三平方の定理のドリル作成");
    EXPECT_EQ(value(L"FileDescription").toStdString(), "三平方の定理のドリル作成");
    EXPECT_EQ(value(L"ProductVersion").toStdString(), DRILL_VERSION);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each 32-bit half packs two parts: version 1.2.3 is 0x00010002 in MS and 0x00030000 in LS.
    // The fourth part, the low word of LS, is not compared.
    const QString fixedVersion = QStringLiteral("%1.%2.%3")
                                     .arg(HIWORD(fixed->dwFileVersionMS))
                                     .arg(LOWORD(fixed->dwFileVersionMS))
                                     .arg(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(fixedVersion.toStdString(), DRILL_VERSION);
}

TEST_F(ProgramFile, IsAWindowProgramThatOpensNoConsole)
{
    HMODULE module = LoadLibraryExW(path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // A data-file mapping tags the handle's low bits; the image starts at the aligned address.
    const auto* base
        = reinterpret_cast<const unsigned char*>(reinterpret_cast<quintptr>(module) & ~quintptr(3));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The DOS header at the start of the image gives the offset of the NT headers. Both pointers
    // lead into the mapping, so the check has to come before FreeLibrary.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    FreeLibrary(module);
}

// A 30-problem sheet with its answer page written as PDF, against a baseline that replays the
// same lines and texts straight into QPdfWriter: the same pages, the same figures with their
// labels where the sheet puts them, every text in the same face, but no surface, no measuring
// of labels and no drawing of roots.
#include "drawing/fonts.h"
#include "drawing/paintersurface.h"
#include "figure/figure.h"
#include "sheet/sheet.h"

#include "pagereplay.h"
#include "support/recordingsurface.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint64_t seed = 20261218;
constexpr int problems = 30;

sheet::Choices choices()
{
    sheet::Choices o;
    o.count = problems;
    o.seed = seed;
    // The sheet with its answer list on one page, as the replay below lays it out.
    o.key = sheet::KeyForm::List;
    return o;
}

void BM_SheetToPdf(benchmark::State& state)
{
    bench::writeEachTime(state, [](QPainter& painter, QPdfWriter& writer) {
        sheet::Sheet(choices()).paint(painter, writer);
    });
}

// The sheet's pages as lines and texts, in tenths of a millimetre, recorded once.
std::vector<bench::ReplayPage> recordPages(std::vector<QFont>& fonts)
{
    const auto font = [](int tenths) {
        QFont f = drawing::japaneseGothic(tenths);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    fonts = { font(64), font(42), font(49), font(32),
        font(59) }; // title, text, answer, footer, label
    const qreal ascent = QFontMetricsF(fonts[4]).ascent();
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter scratchPainter(&scratch);
    const drawing::PainterSurface measure(scratchPainter, QRectF(0, 0, 440, 440));
    const sheet::Sheet sheet(choices());

    std::vector<bench::ReplayPage> pages(4);
    for (int i = 0; i < problems; ++i) {
        bench::ReplayPage& page = pages[static_cast<std::size_t>(i / 12)];
        const QPointF cell(150 + (i % 12 % 3) * 600, 480 + (i % 12 / 3) * 585);
        page.texts.push_back({ cell + QPointF(20, 60), QStringLiteral("(%1)").arg(i + 1), 1 });
        testing_support::MeasuredRecording figure(measure);
        figure::drawFigure(figure, sheet.problems()[static_cast<std::size_t>(i)]);
        const QPointF square = cell + QPointF(90, 40);
        const auto map = [&](float x, float y) { return square + QPointF(x * 4.4, y * 4.4); };
        for (const auto& l : figure.lines)
            page.lines.push_back(QLineF(map(l.x1, l.y1), map(l.x2, l.y2)));
        for (const auto& item : figure.items)
            page.texts.push_back(
                { map(item.x, item.y) + QPointF(0, ascent), QString::fromStdString(item.text), 4 });
        page.texts.push_back({ cell + QPointF(150, 545), QStringLiteral("χ＝"), 1 });
        page.lines.push_back(QLineF(cell + QPointF(200, 557), cell + QPointF(520, 557)));
    }
    for (int p = 0; p < 3; ++p) {
        pages[static_cast<std::size_t>(p)].texts.push_back(
            { QPointF(850, 210), QString::fromStdString(sheet.choices().title), 0 });
        pages[static_cast<std::size_t>(p)].texts.push_back(
            { QPointF(1050, 330), QStringLiteral("　　年　　組　　番　名前"), 1 });
        pages[static_cast<std::size_t>(p)].texts.push_back(
            { QPointF(150, 420), QStringLiteral("次の直角三角形で、χ の値を求めなさい。"), 1 });
        pages[static_cast<std::size_t>(p)].lines.push_back(QLineF(1050, 345, 1950, 345));
    }
    pages[3].texts.push_back({ QPointF(750, 210),
        QString::fromStdString(sheet.choices().title) + QStringLiteral("　解答"), 0 });
    for (int i = 0; i < problems; ++i) {
        const QPointF cell(150 + (i % 3) * 600, 330 + (i / 3) * 240);
        pages[3].texts.push_back({ cell + QPointF(20, 150), QStringLiteral("(%1)").arg(i + 1), 1 });
        pages[3].texts.push_back({ cell + QPointF(140, 150),
            QString::fromStdString(
                problem::answerText(sheet.problems()[static_cast<std::size_t>(i)])),
            2 });
    }
    for (int p = 0; p < 4; ++p) {
        pages[static_cast<std::size_t>(p)].texts.push_back(
            { QPointF(1030, 2880), QStringLiteral("%1 / 4").arg(p + 1), 3 });
        pages[static_cast<std::size_t>(p)].texts.push_back(
            { QPointF(1800, 2880), QStringLiteral("No. %1").arg(seed), 3 });
    }
    return pages;
}

void BM_ReplayToPdf(benchmark::State& state)
{
    std::vector<QFont> fonts;
    const std::vector<bench::ReplayPage> pages = recordPages(fonts);
    bench::writeEachTime(state, [&](QPainter& painter, QPdfWriter& writer) {
        bench::replayPages(painter, writer, pages, fonts);
    });
}

BENCHMARK(BM_SheetToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayToPdf)->Unit(benchmark::kMillisecond);

} // namespace

// Sheets for a whole class: 45 versions of 12 problems, each with its key as the sheet, written
// as one PDF, against a baseline that replays the same pages straight into QPdfWriter: the
// lines and texts where the layout and the figures put them, recorded beforehand, every text in
// the same face, but no layout, no surface, no measuring of labels and no drawing of roots.
#include "drawing/fonts.h"
#include "drawing/paintersurface.h"
#include "figure/figure.h"
#include "figure/style.h"
#include "sheet/output.h"
#include "sheet/sheet.h"

#include "pagereplay.h"
#include "support/recordingsurface.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// The key's red, as the sheet draws it.
const QColor keyRed(figure::keyRed.red, figure::keyRed.green, figure::keyRed.blue);

sheet::Choices classChoices()
{
    sheet::Choices o;
    o.count = 12;
    o.versions = sheet::mostVersions;
    o.seed = 20261218;
    return o;
}

void BM_ClassSheetToPdf(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::pdfOf(sheet::Sheet(classChoices())).size());
}

// The pages as lines and texts in tenths of a millimetre, with the faces they use.
std::vector<bench::ReplayPage> recordPages(std::vector<QFont>& fonts)
{
    std::map<std::pair<int, bool>, int> fontIndex;
    const auto fontOf = [&](int size, bool bold) {
        const auto [at, added] = fontIndex.emplace(std::pair { size, bold }, fonts.size());
        if (added) {
            QFont f = drawing::japaneseGothic(size);
            f.setHintingPreference(QFont::PreferNoHinting);
            if (bold)
                f.setWeight(QFont::Bold);
            fonts.push_back(f);
        }
        return at->second;
    };
    const sheet::Sheet sheet(classChoices());
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter scratchPainter(&scratch);
    std::vector<bench::ReplayPage> pages;
    for (const sheet::Page& laid : sheet.layout().pages()) {
        bench::ReplayPage page;
        for (const sheet::Line& l : laid.lines)
            page.lines.push_back(QLineF(l.x1, l.y1, l.x2, l.y2));
        for (const sheet::Text& t : laid.texts)
            page.texts.push_back({ QPointF(t.x, t.y), QString::fromStdString(t.utf8),
                fontOf(t.font.size, t.font.bold),
                t.colour == sheet::Colour::Red ? keyRed : QColor(Qt::black) });
        for (const sheet::Figure& f : laid.figures) {
            // The figure's text is a tenth of its square, as the painter surface draws it.
            const int labelFont = fontOf(qRound(f.side / 10), false);
            const qreal ascent = QFontMetricsF(fonts[static_cast<std::size_t>(labelFont)]).ascent();
            const drawing::PainterSurface measure(scratchPainter, QRectF(0, 0, f.side, f.side));
            testing_support::MeasuredRecording figure(measure);
            figure::drawFigure(figure, f.problem);
            const qreal unit = f.side / figure::surfaceUnits;
            const auto map
                = [&](float x, float y) { return QPointF(f.x + x * unit, f.y + y * unit); };
            for (const auto& l : figure.lines)
                page.lines.push_back(QLineF(map(l.x1, l.y1), map(l.x2, l.y2)));
            for (const auto& item : figure.items)
                page.texts.push_back({ map(item.x, item.y) + QPointF(0, ascent),
                    QString::fromStdString(item.text), labelFont, Qt::black });
        }
        pages.push_back(std::move(page));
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

// The same class with its keys in a file of their own: one sheet made, two PDFs written.
void BM_ClassSheetAndKeysApart(benchmark::State& state)
{
    for (auto _ : state) {
        const sheet::Sheet made(classChoices());
        benchmark::DoNotOptimize(sheet::pdfOf(made, sheet::Pages::Problems).size());
        benchmark::DoNotOptimize(sheet::pdfOf(made, sheet::Pages::Keys).size());
    }
}

// The class with one table of every version's answers for its key.
void BM_ClassSheetWithTableKey(benchmark::State& state)
{
    sheet::Choices choices = classChoices();
    choices.key = sheet::KeyForm::Table;
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::pdfOf(sheet::Sheet(choices)).size());
}

BENCHMARK(BM_ClassSheetToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetAndKeysApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetWithTableKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayToPdf)->Unit(benchmark::kMillisecond);

} // namespace

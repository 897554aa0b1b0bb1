// One whole problem (generation plus drawing on the raster surface) against the same drawing
// done straight with QPainter, and generation alone.
#include "drawing/fonts.h"
#include "drawing/imagesurface.h"
#include "problem/problem.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "support/recordingsurface.h"

#include <QFontMetricsF>
#include <QLineF>

#include <cmath>
#include <vector>

namespace {

void BM_GenerateProblem(benchmark::State& state)
{
    problem::ClockSeededRandom random(12345);
    for (auto _ : state) {
        problem::Problem p = problem::generateProblem(random);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_GenerateProblem);

void BM_WholeProblem(benchmark::State& state)
{
    problem::ClockSeededRandom random(12345);
    // Made once outside the loop, so its construction stays out of the measured time.
    drawing::ImageSurface surface;
    for (auto _ : state) {
        const problem::Problem p = problem::generateProblem(random);
        figure::drawFigure(surface, p);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_WholeProblem);

// The floor: the very figures BM_WholeProblem draws (same seed, same problems), recorded
// beforehand as pixel positions and strings, then drawn with one QPainter and nothing else.
struct PlainFigure {
    // The array sizes are the counts that recordFigures reads by index, without a bounds check,
    // and that the replay draws. If drawFigure comes to emit a different number of lines or texts,
    // all these places must change together.
    QLineF lines[5];
    QPointF at[3];
    QString texts[3];
};

std::vector<PlainFigure> recordFigures(std::size_t count)
{
    const QFont font = drawing::japaneseGothic(figure::figureTextPixels);
    // Recorded text positions are the top of the text, while QPainter::drawText at a point expects
    // the baseline, hence the ascent added to y below.
    const qreal ascent = QFontMetricsF(font).ascent();
    // A figure unit is 1.2 pixels, so 100 units span the 120-pixel image. Rounding down and adding
    // a half lands on a pixel centre: 10.5 units give 12.6, then 12.5.
    const auto pixel = [](float units) { return std::floor(units * 1.2) + 0.5; };
    problem::ClockSeededRandom random(12345);
    std::vector<PlainFigure> figures;
    for (std::size_t i = 0; i < count; ++i) {
        // A new recording for each problem, so that indices from 0 refer to this figure alone.
        testing_support::RecordingSurface recording;
        figure::drawFigure(recording, problem::generateProblem(random));
        PlainFigure f;
        for (int l = 0; l < 5; ++l) {
            const auto& line = recording.lines[l];
            f.lines[l] = QLineF(pixel(line.x1), pixel(line.y1), pixel(line.x2), pixel(line.y2));
        }
        for (int t = 0; t < 3; ++t) {
            const auto& item = recording.items[t];
            f.at[t] = QPointF(item.x * 1.2, item.y * 1.2 + ascent);
            f.texts[t] = QString::fromStdString(item.text);
        }
        figures.push_back(f);
    }
    return figures;
}

void BM_PlainQPainter(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the figures are then recorded once, before the timed loop.
    static const std::vector<PlainFigure> figures = recordFigures(4096);
    QImage image(120, 120, QImage::Format_RGB32);
    const QFont font = drawing::japaneseGothic(figure::figureTextPixels);
    std::size_t next = 0;
    for (auto _ : state) {
        // Wraps round after the last recorded figure: with 4096 of them, iteration 4097 draws the
        // first again.
        const PlainFigure& f = figures[next++ % figures.size()];
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap));
        painter.setFont(font);
        painter.drawLines(f.lines, 5);
        for (int i = 0; i < 3; ++i)
            painter.drawText(f.at[i], f.texts[i]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainQPainter);

} // namespace

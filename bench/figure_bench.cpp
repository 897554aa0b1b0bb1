// One whole problem (generation plus drawing on the raster surface) against the same drawing
// done straight with QPainter, and generation alone.
#include "figure/fonts.h"
#include "figure/imagesurface.h"
#include "problem/problem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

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
    figure::ImageSurface surface;
    for (auto _ : state) {
        const problem::Problem p = problem::generateProblem(random);
        figure::drawFigure(surface, p);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_WholeProblem);

// The floor: the same white square, five aliased lines and three texts (G1, legs 12 and 5)
// drawn with one painter and no program logic.
void BM_PlainQPainter(benchmark::State& state)
{
    QImage image(120, 120, QImage::Format_RGB32);
    const QFont font = figure::japaneseGothic(figure::figureTextPixels);
    const QString texts[] = { QStringLiteral(" 12 "), QStringLiteral(" 5 "), QStringLiteral("χ") };
    const QPointF at[] = { { 24.5, 67.6 }, { 55.2, 113.2 }, { 62.4, 58.0 } };
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap));
        painter.setFont(font);
        painter.drawLine(QPointF(42.5, 18.5), QPointF(42.5, 102.5));
        painter.drawLine(QPointF(42.5, 102.5), QPointF(77.5, 102.5));
        painter.drawLine(QPointF(77.5, 102.5), QPointF(42.5, 18.5));
        painter.drawLine(QPointF(42.5, 97.5), QPointF(47.5, 97.5));
        painter.drawLine(QPointF(47.5, 97.5), QPointF(47.5, 102.5));
        for (int i = 0; i < 3; ++i)
            painter.drawText(at[i], texts[i]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainQPainter);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

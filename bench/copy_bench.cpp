// The copy on Windows: the figure's metafile placed before the bitmap, against the copy of the
// bitmap alone as Qt places it, and a whole press of 「コピー」. Runs under Wine (see the README):
//   copy_bench [ROUNDS] -platform windows:fontengine=freetype
#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "platform/windows/metafile.h"
#include "platform/windows/windowsclipboard.h"
#include "problem/problem.h"
#include "window/form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Microseconds that one call takes, the median of a batch.
double timed(const std::function<bool()>& copy, int batch)
{
    std::vector<double> times;
    for (int i = 0; i < batch; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool placed = copy();
        times.push_back(timer.nsecsElapsed() / 1000.0);
        if (!placed) {
            std::fprintf(stderr, "a copy failed\n");
            std::exit(1);
        }
        // What the clipboard tells the program between two presses, outside the time.
        QCoreApplication::processEvents();
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    constexpr int batch = 25;

    problem::ClockSeededRandom random(20261218);
    window::Form1 form(random);
    form.show();
    QCoreApplication::processEvents();

    const auto bitmapAlone = [&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(form.figureImage());
        return clipboard->ownsClipboard();
    };
    const auto withMetafile = [&] {
        return platform::placeOnWindowsClipboard(
            platform::figureMetafile(form.currentProblem()), form.figureImage());
    };
    const auto metafileAlone = [&] {
        HENHMETAFILE made = platform::figureMetafile(form.currentProblem());
        DeleteEnhMetaFile(made);
        return made != nullptr;
    };
    const auto press = [&] {
        form.copyFigure();
        return true;
    };

    // Interleaved rounds, each on a new problem: the machine's speed drifts between runs.
    std::vector<double> alone, both, making, pressing, ratios;
    for (int round = 0; round < rounds; ++round) {
        form.newProblem();
        alone.push_back(timed(bitmapAlone, batch));
        both.push_back(timed(withMetafile, batch));
        making.push_back(timed(metafileAlone, batch));
        pressing.push_back(timed(press, batch));
        ratios.push_back(both.back() / alone.back());
    }
    std::printf("medians of %d rounds of %d copies, in microseconds\n", rounds, batch);
    std::printf("copy of the bitmap alone (Qt)          %8.1f\n", median(alone));
    std::printf("copy with the metafile first           %8.1f\n", median(both));
    std::printf("  of which making the metafile         %8.1f\n", median(making));
    std::printf("a press of コピー (Form1::copyFigure)  %8.1f\n", median(pressing));
    std::printf("ratio with / alone, median of rounds   %8.2f (from %.2f to %.2f)\n",
        median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
    return 0;
}

#pragma once

#include "problem/problem.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace sheet {

inline constexpr int fewestProblems = 1;
inline constexpr int mostProblems = 30;
inline constexpr int defaultProblems = 12;
QString defaultTitle(); // 「三平方の定理」

// What a drill sheet is made of. The seed fixes its problems: the same seed, count and title
// give the same sheet.
struct Options {
    int count = defaultProblems; // fewestProblems to mostProblems
    QString title = defaultTitle();
    bool answers = true; // add the answer page
    std::uint64_t seed = 0;
};

// A seed for a new sheet, from the clock: a whole number of at most nine digits, short enough to
// be read off the sheet and typed again.
std::uint64_t newSeed();

// The sheet's problems, in order: drawn by the generator from the seed, each figure different
// from every one before it.
std::vector<problem::Problem> sheetProblems(int count, std::uint64_t seed);

// A drill sheet on A4 portrait pages: the title, a line for the pupil's class and name, the
// task, the problems numbered (1), (2), ... twelve to a page, each figure 44 mm square with an
// answer blank under it; then, if asked for, the answer page with each problem's answer. Every
// page carries its number and, small, the sheet's seed.
class Sheet {
public:
    explicit Sheet(Options options);

    const Options& options() const { return m_options; }
    const std::vector<problem::Problem>& problems() const { return m_problems; }
    int pageCount() const;

    // Draws every page onto the device, starting a new page for each after the first; the
    // painter must be active on the device, with its page margins at zero.
    void paint(QPainter& painter, QPagedPaintDevice& device) const;

private:
    void paintProblemPage(QPainter& painter, int page) const;
    void paintAnswerPage(QPainter& painter) const;
    void paintHeader(QPainter& painter, const QString& title) const;
    void paintFooter(QPainter& painter, int page) const;

    Options m_options;
    std::vector<problem::Problem> m_problems;
};

// Writes the sheet as a PDF. The file appears whole or not at all: it is written beside the
// path under another name and renamed into place, so a file already there stays as it was when
// writing fails. On failure, *error says why.
bool writePdf(const Sheet& sheet, const QString& path, QString* error);

} // namespace sheet

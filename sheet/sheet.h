#pragma once

#include "sheet/layout.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace sheet {

QString defaultTitle(); // 「三平方の定理」

// What a drill sheet is made of, as the dialog and the command line hold it. The seed fixes its
// problems: the same options give the same sheet.
struct Options {
    int count = defaultProblems; // fewestProblems to mostProblems
    QString title = defaultTitle();
    bool answers = true; // add the key
    std::uint64_t seed = 0;
    KeyForm key = KeyForm::Sheet;
    int perPage = defaultPerPage;
    int versions = 1;
    Kinds kinds;

    Choices choices() const;
};

// The page layout's measure of text, by the faces the pages are drawn in.
const TextMeasure& pageMeasure();

// Why the options cannot make a sheet, in one Japanese sentence; empty when they can.
QString refusal(const Options& options);

// A drill sheet on A4 portrait pages (see Layout), drawn with a QPainter.
class Sheet {
public:
    // The options must be ones refusal() accepts.
    explicit Sheet(Options options);

    const Options& options() const { return m_options; }
    // The first version's problems.
    const std::vector<problem::Problem>& problems() const { return m_layout.versions().front(); }
    const Layout& layout() const { return m_layout; }
    int pageCount() const { return static_cast<int>(m_layout.pages().size()); }

    // Draws every page onto the device, starting a new page for each after the first; the
    // painter must be active on the device, with its page margins at zero.
    void paint(QPainter& painter, QPagedPaintDevice& device) const;

private:
    Options m_options;
    Layout m_layout;
};

} // namespace sheet

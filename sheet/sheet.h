#pragma once

#include "drawing/paintersurface.h"
#include "sheet/layout.h"
#include "sheet/output.h"

#include <QString>

#include <exception>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace sheet {

QString defaultTitle(); // 「三平方の定理」

// A number as typed with a Japanese keyboard: its full-width digits (「３５」) as ASCII ones, the
// rest unchanged.
QString withAsciiDigits(QString typed);

// The page layout's measure of text, by the faces the pages are drawn in.
const TextMeasure& pageMeasure();

// Why the choices cannot make a sheet, in one Japanese sentence; empty when they can.
QString refusal(const Choices& choices);

// What went wrong, in one Japanese sentence, when a sheet of choices that refusal() accepts could
// not be made after all: the generator ran out of different figures (TooFewFigures), memory ran
// out, or anything else that making or drawing a sheet threw.
QString failureText(const std::exception& error);

// The surface a figure of a page is drawn on: its square on a painter in the page's units
// (tenths of a millimetre), the labels keeping labelWhite of paper clear of every line's ink at
// whatever size the figure has (labelLineClearance).
class FigureSurface : public drawing::PainterSurface {
public:
    FigureSurface(QPainter& painter, const Figure& figure);
};

// A drill sheet on A4 portrait pages (see Layout), drawn with a QPainter.
class Sheet {
public:
    // The choices must be ones refusal() accepts. Throws TooFewFigures when the generator cannot
    // give that many different figures of the chosen kinds.
    explicit Sheet(const Choices& choices);

    const Choices& choices() const { return m_layout.choices(); }
    // The first version's problems.
    const std::vector<problem::Problem>& problems() const { return m_layout.versions().front(); }
    const Layout& layout() const { return m_layout; }
    int pageCount() const { return static_cast<int>(m_layout.pages().size()); }

    // Whether any of its pages are of those asked for.
    bool hasPages(Pages pages) const;

    // Draws the pages asked for onto the device, starting a new page for each after the first;
    // the painter must be active on the device, with its page margins at zero.
    void paint(QPainter& painter, QPagedPaintDevice& device, Pages pages = Pages::All) const;

private:
    Layout m_layout;
};

} // namespace sheet

#pragma once

// The big view: one problem shown to a whole class on a screen. Its proportions, and the figure
// fitted to what the screen leaves free, in plain C++ so that every edition sets it alike. All
// sizes here are in the screen's pixels, x to the right and y downwards.

#include "figure/figure.h"

#include <functional>
#include <string_view>

namespace problem {
struct KindProblem;
struct Problem;
} // namespace problem

namespace figure {

// The side labels and the answer are set in one type, its digits' ink this share of the screen's
// height tall, read from the back of a classroom.
inline constexpr double bigDigitsShareOfHeight = 0.065;
// The margin kept round the screen's edges (of its height above and below, of its width at the
// sides), and the least gap between the figure and the answer's line (or half the digits'
// height, where that is more).
inline constexpr double bigMarginShareOfHeight = 0.03;
// The figure's lines, as a share of the screen's height (never thinner than two pixels).
inline constexpr double bigLineShareOfHeight = 0.004;
inline constexpr double bigThinnestLine = 2;
// The small grey count in the corner: its type's pixel size as a share of the screen's height.
inline constexpr double bigCountShareOfHeight = 0.035;

// The ink height the digits of the labels and the answer are set to on a screen this tall.
double bigDigitsHeight(double screenHeight);
// The width of the figure's lines on a screen this tall.
double bigLineWidth(double screenHeight);

// Where a label's ink falls, in pixels at the type the labels are set in, when it is printed
// with its top-left corner at (0, 0). The edition measures its own face.
class LabelMeasure {
public:
    virtual ~LabelMeasure() = default;
    virtual Box textInk(std::string_view utf8) const = 0;
    // A number as the surface prints it, in numberForm(); measured as that text unless the
    // edition knows better.
    virtual Box numberInk(double wholeNumber) const;
};

// A pixel box in figure units, at unitPixels pixels to the unit. The surface that draws a fitted
// figure answers textInk() and numberInk() with this of its measure, so that its labels move
// exactly as they did when the figure was fitted.
Box unitsFromPixels(const Box& pixels, double unitPixels);

// A figure fitted to an area: pixel = origin + unitPixels * figure unit.
struct FigureFit {
    double unitPixels = 0;
    double originX = 0, originY = 0;
    // The ink of the lines (their width included) and the labels, in pixels.
    Box drawn;
    // At this scale a label or a mark's text found no clear place: the figure is too small for
    // its type.
    bool crowded = false;
    bool isEmpty() const { return !(unitPixels > 0); }
};

// A figure drawn on a surface from (0, 0) in figure units, its labels placed by its own search
// for a clear place on that surface; false when a label found none.
using FigureDrawing = std::function<bool(Surface&)>;
// A triangle's figure as a lesson shows it (drawLessonFigure), and a kind's (drawKindFigure; the
// seed's triangles as a lesson shows them). The problem must outlive the drawing.
FigureDrawing lessonDrawing(const problem::Problem& p);
FigureDrawing kindDrawing(const problem::KindProblem& p);

// The figure, its lines linePixels wide and its labels set at the measure's type, as large as it
// goes with its lines and its labels, placed by the same search for a clear place as in the
// window at that size, all inside the area; centred in it, on whole pixels. Empty for a figure
// that draws nothing (a problem that decodes as none), or an area with no room.
FigureFit fitFigure(
    const FigureDrawing& draw, const Box& area, const LabelMeasure& measure, double linePixels);
FigureFit fitFigure(
    const problem::Problem& p, const Box& area, const LabelMeasure& measure, double linePixels);

// The big view on a screen: the free area (the screen less its margins and the answer's line
// under the figure), the figure fitted to it, and the answer's line of the given height just
// under the figure, the two together centred on the screen. The line keeps its place whether the
// answer is shown or not.
struct BigViewLayout {
    Box freeArea;
    FigureFit figure;
    double linePixels = 0;
    Box answerLine; // as wide as the screen, answerLineHeight tall
};
BigViewLayout bigViewLayout(const FigureDrawing& draw, double width, double height,
    double answerLineHeight, const LabelMeasure& measure);
BigViewLayout bigViewLayout(const problem::Problem& p, double width, double height,
    double answerLineHeight, const LabelMeasure& measure);

} // namespace figure

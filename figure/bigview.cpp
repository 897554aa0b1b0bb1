#include "figure/bigview.h"

#include "figure/drawlist.h"
#include "problem/kind.h"
#include "problem/problem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace figure {

namespace {

    // The longer leg spans 70 of the area's 100 units, so the figure is never less than 70 units
    // across one way or the other: no scale beyond the area's longer side over 70 can fit.
    constexpr double leastSpan = 70;
    // Halvings of the range of scales tried, until the range is narrower than fitPrecision
    // pixels to the unit: a hundredth of a pixel across the whole drawing area.
    constexpr int fitSteps = 40;
    constexpr double fitPrecision = 0.01 / surfaceUnits;
    // The pixel round every edge of ink that smoothing greys.
    constexpr float edgePixel = 1;

    Box unionOf(const Box& a, const Box& b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom) };
    }

    // Draws nothing: it measures the labels at a scale, as the surface that draws the figure
    // will, and gathers where the lines and the labels' ink fall, in pixels from the origin.
    class FittingSurface : public Surface {
    public:
        FittingSurface(const LabelMeasure& measure, double unitPixels, double linePixels)
            : m_measure(measure)
            , m_unitPixels(unitPixels)
            , m_halfLine(static_cast<float>(linePixels / 2))
        {
        }

        void cls() override
        {
            m_lines = {};
            m_labels = {};
            m_x = m_y = 0;
        }
        void line(float x1, float y1, float x2, float y2) override
        {
            const auto px = [&](float u) { return static_cast<float>(u * m_unitPixels); };
            // A line ends in a square cap, half its width past each end and to each side: a
            // slanting one reaches out by half its width times |cos| + |sin| each way.
            const float dx = px(x2) - px(x1), dy = px(y2) - px(y1);
            const float length = std::hypot(dx, dy);
            const float reach = edgePixel
                + (length > 0 ? m_halfLine * (std::abs(dx) + std::abs(dy)) / length : m_halfLine);
            const Box box { std::min(px(x1), px(x2)) - reach, std::min(px(y1), px(y2)) - reach,
                std::max(px(x1), px(x2)) + reach, std::max(px(y1), px(y2)) + reach };
            m_lines = unionOf(m_lines, box);
        }
        void setCurrentX(float x) override { m_x = x; }
        void setCurrentY(float y) override { m_y = y; }
        float currentX() const override { return m_x; }
        float currentY() const override { return m_y; }
        void printText(std::string_view utf8) override { printed(m_measure.textInk(utf8)); }
        void printNumber(double wholeNumber) override { printed(m_measure.numberInk(wholeNumber)); }
        Box textInk(std::string_view utf8) const override
        {
            return unitsFromPixels(m_measure.textInk(utf8), m_unitPixels);
        }
        Box numberInk(double wholeNumber) const override
        {
            return unitsFromPixels(m_measure.numberInk(wholeNumber), m_unitPixels);
        }
        bool keepsLabelsNear() const override { return true; }

        Box drawn() const { return unionOf(m_lines, m_labels); }
        bool hasLines() const { return !m_lines.isEmpty(); }

    private:
        void printed(const Box& ink)
        {
            const auto x = static_cast<float>(m_x * m_unitPixels);
            const auto y = static_cast<float>(m_y * m_unitPixels);
            m_labels = unionOf(m_labels,
                Box { ink.left + x - edgePixel, ink.top + y - edgePixel, ink.right + x + edgePixel,
                    ink.bottom + y + edgePixel });
        }

        const LabelMeasure& m_measure;
        double m_unitPixels;
        float m_halfLine;
        Box m_lines, m_labels;
        float m_x = 0, m_y = 0;
    };

    float width(const Box& b) { return b.right - b.left; }
    float height(const Box& b) { return b.bottom - b.top; }

    // What is drawn at a scale: its box, relative to the origin, and whether every label
    // found a clear place.
    struct Drawn {
        Box box;
        bool crowded = false;
    };

    // Nothing when the problem draws nothing.
    std::optional<Drawn> drawnAt(const FigureDrawing& draw, const LabelMeasure& measure,
        double unitPixels, double linePixels)
    {
        FittingSurface surface(measure, unitPixels, linePixels);
        const bool clear = draw(surface);
        if (!surface.hasLines())
            return std::nullopt;
        return Drawn { surface.drawn(), !clear };
    }

} // namespace

double bigDigitsHeight(double screenHeight)
{
    return std::ceil(screenHeight * bigDigitsShareOfHeight);
}

double bigLineWidth(double screenHeight)
{
    return std::max(bigThinnestLine, std::round(screenHeight * bigLineShareOfHeight));
}

Box LabelMeasure::numberInk(double wholeNumber) const { return textInk(numberForm(wholeNumber)); }

Box unitsFromPixels(const Box& pixels, double unitPixels)
{
    if (pixels.isEmpty() || !(unitPixels > 0))
        return {};
    const auto units = [&](float v) { return static_cast<float>(v / unitPixels); };
    return { units(pixels.left), units(pixels.top), units(pixels.right), units(pixels.bottom) };
}

FigureDrawing lessonDrawing(const problem::Problem& p)
{
    return [&p](Surface& surface) { return drawLessonFigure(surface, p); };
}

FigureDrawing kindDrawing(const problem::KindProblem& p)
{
    if (p.triangle)
        return lessonDrawing(*p.triangle);
    return [&p](Surface& surface) { return drawKindFigure(surface, p); };
}

FigureFit fitFigure(
    const problem::Problem& p, const Box& area, const LabelMeasure& measure, double linePixels)
{
    return fitFigure(lessonDrawing(p), area, measure, linePixels);
}

BigViewLayout bigViewLayout(const problem::Problem& p, double width, double height,
    double answerLineHeight, const LabelMeasure& measure)
{
    return bigViewLayout(lessonDrawing(p), width, height, answerLineHeight, measure);
}

FigureFit fitFigure(
    const FigureDrawing& draw, const Box& area, const LabelMeasure& measure, double linePixels)
{
    if (area.isEmpty())
        return {};
    const auto fits = [&](double scale) -> std::optional<Drawn> {
        const std::optional<Drawn> drawn = drawnAt(draw, measure, scale, linePixels);
        // A pixel to spare each way, for the figure's move onto whole pixels.
        if (drawn && width(drawn->box) <= width(area) - 1 && height(drawn->box) <= height(area) - 1)
            return drawn;
        return std::nullopt;
    };
    // The largest scale that fits, found by halving the range between one that surely is too
    // large and the smallest that is tried. Labels that move at some scale may make a larger
    // figure fit where a smaller one did not; the halving settles on a scale that fits with one a
    // hair larger that does not.
    double high = std::max(width(area), height(area)) / leastSpan;
    std::optional<Drawn> drawn = fits(high);
    double scale = high;
    if (!drawn) {
        double low = std::min(width(area), height(area)) / (2 * surfaceUnits);
        drawn = fits(low);
        if (!drawn) {
            if (!drawnAt(draw, measure, low, linePixels))
                return {}; // nothing to draw
            // Labels too large for the area: the smallest figure, as it comes.
            drawn = drawnAt(draw, measure, low, linePixels);
        }
        scale = low;
        for (int step = 0; step < fitSteps && high - low > fitPrecision; ++step) {
            const double middle = (low + high) / 2;
            if (const std::optional<Drawn> at = fits(middle)) {
                low = middle;
                scale = middle;
                drawn = at;
            } else {
                high = middle;
            }
        }
    }
    FigureFit fit;
    fit.unitPixels = scale;
    const Box& box = drawn->box;
    fit.originX = std::round((area.left + area.right) / 2.0 - (box.left + box.right) / 2.0);
    fit.originY = std::round((area.top + area.bottom) / 2.0 - (box.top + box.bottom) / 2.0);
    const auto x = static_cast<float>(fit.originX), y = static_cast<float>(fit.originY);
    fit.drawn = { box.left + x, box.top + y, box.right + x, box.bottom + y };
    fit.crowded = drawn->crowded;
    return fit;
}

BigViewLayout bigViewLayout(const FigureDrawing& draw, double width, double height,
    double answerLineHeight, const LabelMeasure& measure)
{
    BigViewLayout layout;
    // No ink within the margin of any edge: a share of the height above and below, of the width
    // at the sides. Between the figure and the answer's line, at least half the digits' height,
    // so that a χ at the figure's foot never reads as part of 「χ＝？」.
    const double margin = std::round(height * bigMarginShareOfHeight);
    const double sideMargin = std::round(width * bigMarginShareOfHeight);
    const double gap = std::max(margin, std::ceil(bigDigitsHeight(height) / 2));
    layout.linePixels = bigLineWidth(height);
    layout.freeArea = { static_cast<float>(sideMargin), static_cast<float>(margin),
        static_cast<float>(width - sideMargin),
        static_cast<float>(height - margin - answerLineHeight - gap) };
    layout.figure = fitFigure(draw, layout.freeArea, measure, layout.linePixels);
    // The figure and the answer's line as one block, centred up and down: the figure moved by
    // whole pixels, so that it falls on the pixels just as it was fitted.
    double figureHeight = 0;
    if (!layout.figure.isEmpty()) {
        figureHeight = layout.figure.drawn.bottom - layout.figure.drawn.top;
        const double top = std::round((height - (figureHeight + gap + answerLineHeight)) / 2);
        // Kept inside the free area: the pixel the fit spared makes room for a whole-pixel move.
        const double dy = std::clamp(std::round(top - layout.figure.drawn.top),
            std::ceil(static_cast<double>(layout.freeArea.top - layout.figure.drawn.top)),
            std::floor(static_cast<double>(layout.freeArea.bottom - layout.figure.drawn.bottom)));

        layout.figure.originY += dy;
        layout.figure.drawn.top += static_cast<float>(dy);
        layout.figure.drawn.bottom += static_cast<float>(dy);
    }
    // On a whole pixel, so that the line looks the same under every figure.
    const double lineTop = layout.figure.isEmpty() ? std::round((height - answerLineHeight) / 2)
                                                   : std::ceil(layout.figure.drawn.bottom + gap);
    layout.answerLine = { 0, static_cast<float>(lineTop), static_cast<float>(width),
        static_cast<float>(lineTop + answerLineHeight) };
    return layout;
}

} // namespace figure

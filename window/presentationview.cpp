#include "window/presentationview.h"

#include "drawing/fonts.h"
#include "drawing/radicaltext.h"
#include "drawing/shapestrokes.h"
#include "figure/figure.h"
#include "figure/shapes.h"
#include "figure/style.h"
#include "problem/kinds.h"
#include "problem/working.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace window {

namespace {

    // With the working beside it, the figure's square takes most of the screen's height (and
    // never more than most of its width, on a screen standing upright).
    constexpr qreal figureShareOfHeight = 0.68;
    constexpr qreal figureShareOfWidth = 0.9;
    constexpr qreal gapPerFigure = 0.03; // between the figure and the answer's line

    // With the working shown: the margin kept round the screen's edges and the gutter between
    // the figure and the working, in parts of the full figure's side; how far the figure may
    // shrink to give the lines room, and in how many steps it is tried; and the lines' pitch, in
    // lines of the face.
    constexpr qreal marginPerFigure = 0.04;
    constexpr qreal gutterPerFigure = 0.08;
    constexpr qreal smallestFigureShare = 0.55;
    constexpr int figureSteps = 45;
    // The working's types tried at first, every so many pixels, when the figure must make room.
    constexpr int coarseTypeStep = 4;
    // With the working shown, no band across the screen left empty taller than this share of its
    // height, and the figure's box no less than this share of its area.
    constexpr qreal widestEmptyBand = 0.15;
    constexpr qreal leastFigureBoxShare = 0.25;
    constexpr qreal workingLineSpacing = 1.2;

    const QString rootSign = QString::fromUtf8(problem::rootSign);

    // The answer's line: 「χ＝」, then 「？」 until the answer is shown and its value after.
    QString answerHead() { return QStringLiteral("χ＝"); }
    QString hiddenValue() { return QStringLiteral("？"); }
    QString hiddenAnswer() { return answerHead() + hiddenValue(); }

    QString answerOf(const problem::Problem& p)
    {
        return QString::fromStdString(problem::answerText(p));
    }

    // What follows 「＝」 in the answer: "5√2" of "χ=5√2".
    QString valueOf(const QString& answer)
    {
        return answer.mid(answer.indexOf(QLatin1Char('=')) + 1);
    }

    // How long the kinds chosen stay in the corner.
    constexpr int kindsNoteMilliseconds = 2500;
    // The count's and the kinds' grey, and the grey of a kind left out.
    const QColor noteGrey(figure::noteGrey.red, figure::noteGrey.green, figure::noteGrey.blue);
    const QColor offGrey(205, 205, 205);
    const QString digitsSample = QStringLiteral("0123456789");

    QFont bigFont(int pixels) { return drawing::japaneseGothic(pixels); }

    // The labels measured in the big view's type, each text laid out once.
    class BigMeasure : public figure::LabelMeasure {
    public:
        explicit BigMeasure(int pixels)
            : m_font(bigFont(pixels))
            , m_ascent(QFontMetricsF(m_font).ascent())
        {
        }
        figure::Box textInk(std::string_view utf8) const override
        {
            const QString text
                = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            auto found = m_ink.constFind(text);
            if (found == m_ink.constEnd()) {
                const QRectF ink = drawing::RadicalText(text, m_font).inkBounds();
                found = m_ink.insert(text,
                    ink.isEmpty() ? figure::Box {}
                                  : figure::Box { static_cast<float>(ink.left()),
                                      static_cast<float>(ink.top() + m_ascent),
                                      static_cast<float>(ink.right()),
                                      static_cast<float>(ink.bottom() + m_ascent) });
            }
            return *found;
        }
        const QFont& font() const { return m_font; }
        qreal ascent() const { return m_ascent; }

    private:
        QFont m_font;
        qreal m_ascent;
        mutable QHash<QString, figure::Box> m_ink;
    };

    // Draws the fitted figure on the screen: its lines at the view's width, its labels in the
    // view's type, each measured as it was when the figure was fitted, so that each stands
    // where it stood then. Where the labels' ink falls is kept. A kind's circles, dashes, points
    // and grid are drawn smooth, in a dash pattern and grey, as the window draws them; the fit
    // measured them as the segments that approximate them.
    class BigSurface : public figure::ShapeSurface {
    public:
        BigSurface(QPainter* painter, const BigMeasure& measure, const figure::FigureFit& fit)
            : m_painter(painter)
            , m_measure(measure)
            , m_fit(fit)
        {
        }
        void cls() override { m_x = m_y = 0; }
        void line(float x1, float y1, float x2, float y2) override
        {
            if (m_painter)
                m_painter->drawLine(at(x1, y1), at(x2, y2));
        }
        void setCurrentX(float x) override { m_x = x; }
        void setCurrentY(float y) override { m_y = y; }
        float currentX() const override { return m_x; }
        float currentY() const override { return m_y; }
        void printText(std::string_view utf8) override
        {
            print(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                m_measure.textInk(utf8));
        }
        void printNumber(double wholeNumber) override
        {
            print(QString::fromStdString(figure::numberForm(wholeNumber)),
                m_measure.numberInk(wholeNumber));
        }
        figure::Box textInk(std::string_view utf8) const override
        {
            return figure::unitsFromPixels(m_measure.textInk(utf8), m_fit.unitPixels);
        }
        figure::Box numberInk(double wholeNumber) const override
        {
            return figure::unitsFromPixels(m_measure.numberInk(wholeNumber), m_fit.unitPixels);
        }
        bool keepsLabelsNear() const override { return true; }

        void dashedLine(float x1, float y1, float x2, float y2) override
        {
            if (m_painter)
                strokes().dashedLine(at(x1, y1), at(x2, y2));
        }
        void circle(float cx, float cy, float radius) override
        {
            ellipse(cx, cy, radius, radius, 0, 360, false);
        }
        void arc(float cx, float cy, float radius, float fromDegrees, float toDegrees) override
        {
            ellipse(cx, cy, radius, radius, fromDegrees, toDegrees, false);
        }
        void ellipseArc(
            float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override
        {
            ellipse(cx, cy, rx, ry, fromDegrees, toDegrees, false);
        }
        void dashedEllipseArc(
            float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) override
        {
            ellipse(cx, cy, rx, ry, fromDegrees, toDegrees, true);
        }
        void dot(float x, float y, float radius) override
        {
            if (m_painter)
                strokes().disc(at(x, y), radius * m_fit.unitPixels);
        }
        void gridLine(float x1, float y1, float x2, float y2) override
        {
            if (m_painter)
                strokes().gridLine(at(x1, y1), at(x2, y2));
        }

        std::vector<BigLabel> labels;

    private:
        QPointF at(float x, float y) const
        {
            return { m_fit.originX + x * m_fit.unitPixels, m_fit.originY + y * m_fit.unitPixels };
        }
        drawing::ShapeStrokes strokes() const { return { *m_painter, m_fit.unitPixels }; }
        void ellipse(
            float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees, bool dashed)
        {
            if (m_painter)
                strokes().ellipseArc(at(cx, cy), rx * m_fit.unitPixels, ry * m_fit.unitPixels,
                    fromDegrees, toDegrees, dashed);
        }
        void print(const QString& text, const figure::Box& ink)
        {
            const QPointF topLeft = at(m_x, m_y);
            labels.push_back({ text,
                QRectF(QPointF(ink.left, ink.top), QPointF(ink.right, ink.bottom))
                    .translated(topLeft) });
            if (m_painter)
                drawing::RadicalText(text, m_measure.font())
                    .draw(*m_painter, topLeft + QPointF(0, m_measure.ascent()));
        }

        QPainter* m_painter;
        const BigMeasure& m_measure;
        const figure::FigureFit& m_fit;
        float m_x = 0, m_y = 0;
    };

    // The figure as it was fitted, its lines linePixels wide.
    void drawFitted(QPainter& painter, const BigMeasure& measure, const figure::FigureFit& fit,
        qreal linePixels, const figure::FigureDrawing& p)
    {
        if (fit.isEmpty())
            return;
        painter.setPen(QPen(Qt::black, linePixels, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        BigSurface surface(&painter, measure, fit);
        p(surface);
    }

    qreal answerLineHeight(const QFont& font)
    {
        const QFontMetricsF metrics(font);
        return metrics.ascent() + metrics.descent();
    }

    Qt::KeyboardModifiers commandModifiers()
    {
        return Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    }

    qreal fullFigureSide(const QSizeF& size)
    {
        return std::floor(
            std::min(size.height() * figureShareOfHeight, size.width() * figureShareOfWidth));
    }

    qreal lineHeightOf(const QFontMetricsF& metrics)
    {
        return metrics.ascent() + metrics.descent();
    }

    // The big view's type measured for the working's setting: a face's size is its pixels.
    class PixelMeasure : public sheet::TextMeasure {
    public:
        double advance(std::string_view utf8, const sheet::Font& font) const override
        {
            return drawing::RadicalText(
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                drawing::japaneseGothic(font.size))
                .advance();
        }
        sheet::FontMetrics metrics(const sheet::Font& font) const override
        {
            const QFontMetricsF m(drawing::japaneseGothic(font.size));
            return { m.ascent(), m.descent() };
        }
    };

    std::vector<std::string> utf8Lines(const QStringList& working)
    {
        std::vector<std::string> lines;
        for (const QString& line : working)
            lines.push_back(line.toStdString());
        return lines;
    }

    // A line of the working as it is written on the board (sheet::setWorkingLine). It may hold
    // more than one root ("χ ＝ √50 ＝ 5√2"), and each has a bar of its own over its radicand
    // alone: the line is drawn as pieces that each end with a root's radicand, one after another
    // on the baseline.
    class WorkingText {
    public:
        WorkingText(const sheet::SetWorkingLine& set, const QFont& font)
        {
            for (const sheet::WorkingRun& run : set.runs) {
                m_pieces.push_back({ run.x, run.stretch,
                    drawing::RadicalText(QString::fromStdString(run.utf8), font) });
                const Piece& piece = m_pieces.back();
                const QRectF ink = piece.text.inkBounds();
                m_ink |= QRectF(piece.x + ink.left() * piece.stretch, ink.top(),
                    ink.width() * piece.stretch, ink.height());
            }
        }

        // Relative to the left end of the line's baseline.
        QRectF inkBounds() const { return m_ink; }

        void draw(QPainter& painter, QPointF origin) const
        {
            for (const Piece& piece : m_pieces) {
                if (piece.stretch == 1) {
                    piece.text.draw(painter, origin + QPointF(piece.x, 0));
                    continue;
                }
                painter.save();
                painter.translate(origin + QPointF(piece.x, 0));
                painter.scale(piece.stretch, 1);
                piece.text.draw(painter, QPointF(0, 0));
                painter.restore();
            }
        }

    private:
        struct Piece {
            qreal x;
            qreal stretch;
            drawing::RadicalText text;
        };
        std::vector<Piece> m_pieces;
        QRectF m_ink;
    };

    // The lines set in one type, each on one row, a pitch below the one before, a line that
    // goes on with "＝" indented to stand it under the first "＝" of the line above.
    struct SetRows {
        std::vector<WorkingText> texts;
        std::vector<QPointF> origins; // relative to the block's top left
        QSizeF size;
    };

    SetRows setRows(const QStringList& working, int pixels)
    {
        const QFont font = drawing::japaneseGothic(pixels);
        const QFontMetricsF metrics(font);
        const qreal pitch = lineHeightOf(metrics) * workingLineSpacing;
        const std::vector<sheet::SetWorkingLine> lines
            = sheet::setWorking(utf8Lines(working), sheet::Font { pixels }, PixelMeasure());
        SetRows set;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            set.texts.emplace_back(lines[i], font);
            const QPointF origin(
                lines[i].indent, std::round(metrics.ascent() + pitch * static_cast<qreal>(i)));
            set.origins.push_back(origin);
            set.size.setWidth(
                std::max(set.size.width(), origin.x() + set.texts.back().inkBounds().right()));
        }
        set.size.setHeight(pitch * static_cast<qreal>(lines.size() - 1) + lineHeightOf(metrics));
        return set;
    }

    // The lines as `set` sets them at the type of `pixels`, put in the layout from the block's
    // top left.
    void placeLines(PresentationLayout& layout, const QStringList& working, const SetRows& set,
        QPointF blockTopLeft, int pixels)
    {
        layout.workingPixels = pixels;
        layout.working.resize(static_cast<std::size_t>(working.size()));
        for (std::size_t i = 0; i < layout.working.size(); ++i) {
            const QPointF origin = blockTopLeft + set.origins[i];
            PlacedLine& line = layout.working[i];
            line.rows.push_back({ working.at(static_cast<qsizetype>(i)), origin });
            line.ink = set.texts[i].inkBounds().translated(origin);
        }
    }

    // Where the working goes: beside the figure, the answer under the figure (or under both, across
    // the screen as without the working, when the answer is wider than a smaller figure); or
    // under the answer, on a screen standing upright.
    enum class Arrangement { Beside, BesideOverAnswer, Below };

    struct Choice {
        Arrangement arrangement = Arrangement::Beside;
        qreal side = 0;
        int pixels = 0;
    };

} // namespace

PresentationLayout presentationLayout(const QSizeF& size)
{
    PresentationLayout layout;
    const qreal side = fullFigureSide(size);
    // The answer in the type of the big view, whether the working is beside it or not.
    layout.answerPixels = bigTypePixels(static_cast<int>(size.height()));
    const QFontMetricsF metrics(drawing::japaneseGothic(layout.answerPixels));
    const qreal gap = side * gapPerFigure;
    const qreal lineHeight = lineHeightOf(metrics);
    const qreal top = std::round((size.height() - (side + gap + lineHeight)) / 2);
    layout.figure = QRectF(std::round((size.width() - side) / 2), top, side, side);
    layout.answerLine = QRectF(0, layout.figure.bottom() + gap, size.width(), lineHeight);
    layout.answerBaseline = layout.answerLine.top() + metrics.ascent();
    return layout;
}

namespace {

    // The working beside the figure or under it, as the share of the figure and of the lines'
    // type chooses, the lines' type no larger than mostPixels.
    PresentationLayout besideOrBelow(
        const QSizeF& size, const QString& answer, const QStringList& working, int mostPixels)
    {
        const PresentationLayout plain = presentationLayout(size);
        PresentationLayout layout = plain;
        if (working.isEmpty())
            return layout;
        const qreal fullSide = fullFigureSide(size);
        const qreal margin = std::round(fullSide * marginPerFigure);
        const qreal gutter = std::round(fullSide * gutterPerFigure);
        const QFontMetricsF answerMetrics(drawing::japaneseGothic(layout.answerPixels));
        const qreal answerHeight = lineHeightOf(answerMetrics);
        // The answer stands where 「χ＝？」 stands centred, its value in place of 「？」: its ink
        // reaches this far from the line's centre on the one side or the other.
        const QFont answerFont = drawing::japaneseGothic(layout.answerPixels);
        const qreal centre
            = drawing::RadicalText(hiddenAnswer(), answerFont).inkBounds().center().x();
        const drawing::RadicalText head(answerHead(), answerFont);
        const QRectF valueInk
            = drawing::RadicalText(answer.mid(answerHead().size()), answerFont).inkBounds();
        const qreal answerWidth = 2
            * std::max(centre - std::min(head.inkBounds().left(), head.advance() + valueInk.left()),
                head.advance() + valueInk.right() - centre);

        // The figure with the answer under it is a column; the lines' room at the answer's size is
        // scaled to what is left beside it or under it, for each size the figure may take.
        const int largest = layout.answerPixels;
        const QSizeF block = setRows(working, largest).size;
        const auto columnWidth = [&](qreal side) { return std::max(side, std::ceil(answerWidth)); };
        const auto columnHeight
            = [&](qreal side) { return side + side * gapPerFigure + answerHeight; };
        const auto room = [&](Arrangement arrangement, qreal side) {
            switch (arrangement) {
            case Arrangement::Beside:
                return QSizeF(size.width() - 2 * margin - columnWidth(side) - gutter,
                    size.height() - 2 * margin);
            case Arrangement::BesideOverAnswer:
                return QSizeF(size.width() - 2 * margin - side - gutter,
                    size.height() - 2 * margin - (columnHeight(side) - side));
            case Arrangement::Below:
                break;
            }
            return QSizeF(size.width() - 2 * margin,
                size.height() - 2 * margin - columnHeight(side) - gutter);
        };
        std::vector<Choice> choices;
        for (const Arrangement arrangement :
            { Arrangement::Beside, Arrangement::BesideOverAnswer, Arrangement::Below }) {
            for (int step = 0; step <= figureSteps; ++step) {
                const qreal side
                    = std::floor(fullSide * (1 - (1 - smallestFigureShare) * step / figureSteps));
                const QSizeF free = room(arrangement, side);
                if (free.width() <= 0 || free.height() <= 0)
                    continue;
                const qreal scale = std::min(
                    { 1.0, free.width() / block.width(), free.height() / block.height() });
                choices.push_back({ arrangement, side,
                    std::min(mostPixels, static_cast<int>(std::floor(largest * scale))) });
            }
        }
        if (choices.empty())
            return layout;
        // The lines as large as the answer and the figure as large as it is without them, or as
        // near both as the screen allows, the one given up no more than the other; beside before
        // under.
        const auto share = [&](const Choice& c) {
            return std::min(static_cast<qreal>(c.pixels) / largest, c.side / fullSide);
        };
        Choice chosen = choices.front();
        for (const Choice& c : choices) {
            if (share(c) > share(chosen))
                chosen = c;
        }

        // Type is not quite in proportion to its size: set at the size chosen, the lines are
        // measured again, and made smaller until they fit.
        int pixels = std::max(1, chosen.pixels);
        SetRows set = setRows(working, pixels);
        const QSizeF free = room(chosen.arrangement, chosen.side);
        while (
            pixels > 1 && (set.size.width() > free.width() || set.size.height() > free.height())) {
            --pixels;
            set = setRows(working, pixels);
        }

        const qreal side = chosen.side;
        const qreal gap = side * gapPerFigure;
        QPointF blockTopLeft;
        if (chosen.arrangement == Arrangement::Beside) {
            const qreal column = columnWidth(side);
            const qreal left
                = std::round((size.width() - (column + gutter + set.size.width())) / 2);
            const qreal top = std::round((size.height() - columnHeight(side)) / 2);
            layout.figure = QRectF(std::round(left + (column - side) / 2), top, side, side);
            layout.answerLine = QRectF(left, layout.figure.bottom() + gap, column, answerHeight);
            blockTopLeft = QPointF(
                left + column + gutter, std::round((size.height() - set.size.height()) / 2));
        } else if (chosen.arrangement == Arrangement::BesideOverAnswer) {
            const qreal left = std::round((size.width() - (side + gutter + set.size.width())) / 2);
            const qreal row = std::max(side, set.size.height());
            const qreal top = std::round((size.height() - (row + gap + answerHeight)) / 2);
            layout.figure = QRectF(left, std::round(top + (row - side) / 2), side, side);
            layout.answerLine = QRectF(0, top + row + gap, size.width(), answerHeight);
            blockTopLeft
                = QPointF(left + side + gutter, std::round(top + (row - set.size.height()) / 2));
        } else {
            const qreal top = std::round(
                (size.height() - (columnHeight(side) + gutter + set.size.height())) / 2);
            layout.figure = QRectF(std::round((size.width() - side) / 2), top, side, side);
            layout.answerLine = QRectF(0, layout.figure.bottom() + gap, size.width(), answerHeight);
            blockTopLeft = QPointF(std::round((size.width() - set.size.width()) / 2),
                layout.answerLine.bottom() + gutter);
        }
        // The figure is fitted to all the room the working and the answer leave it, up to the
        // margins: a thin triangle then stands as tall as that room, not in a square of its width.
        const qreal roomBottom = layout.answerLine.top() - gap;
        if (chosen.arrangement == Arrangement::Below)
            layout.figure
                = QRectF(QPointF(margin, margin), QPointF(size.width() - margin, roomBottom));
        else
            layout.figure
                = QRectF(QPointF(margin, margin), QPointF(blockTopLeft.x() - gutter, roomBottom));
        // Moved a whole number of pixels from where it stands without the working, the answer falls
        // on the pixels the same way and looks just as it did.
        const QPointF moved = layout.answerLine.center() - plain.answerLine.center();
        layout.answerLine.translate(
            std::round(moved.x()) - moved.x(), std::round(moved.y()) - moved.y());
        layout.answerBaseline = layout.answerLine.top() + answerMetrics.ascent();

        placeLines(layout, working, set, blockTopLeft, pixels);
        return layout;
    }

    // How the screen reads from the back with the working shown: the tallest band across it
    // that holds no ink, and the share of it the figure's box takes.
    struct Reading {
        qreal widestBand = 1;
        qreal figureShare = 0;
        bool crowded = true; // a label finds no clear place in the figure
        bool readsWell() const
        {
            return !crowded && widestBand <= widestEmptyBand && figureShare >= leastFigureBoxShare;
        }
        // How far it falls short of reading well, the worse of the two; a crowded figure after
        // every other.
        qreal shortfall() const
        {
            return (crowded ? 1 : 0)
                + std::max(widestBand - widestEmptyBand, leastFigureBoxShare - figureShare);
        }
    };

    // The figure fitted to its box, and inside the margin the big view keeps round the screen's
    // edge, whatever the box.
    figure::FigureFit fittedTo(
        const QRectF& box, const figure::FigureDrawing& p, int typePixels, const QSizeF& screen)
    {
        const qreal across = std::round(screen.width() * figure::bigMarginShareOfHeight);
        const qreal down = std::round(screen.height() * figure::bigMarginShareOfHeight);
        const QRectF room = box.intersected(
            QRectF(0, 0, screen.width(), screen.height()).adjusted(across, down, -across, -down));
        if (room.isEmpty())
            return {};
        return figure::fitFigure(p,
            { static_cast<float>(room.left()), static_cast<float>(room.top()),
                static_cast<float>(room.right()), static_cast<float>(room.bottom()) },
            BigMeasure(typePixels), figure::bigLineWidth(screen.height()));
    }

    Reading readingOf(
        const PresentationLayout& layout, const figure::FigureDrawing& p, const QSizeF& size)
    {
        const figure::FigureFit fit = fittedTo(layout.figure, p, layout.answerPixels, size);
        if (fit.isEmpty())
            return {};
        std::vector<QRectF> parts { QRectF(QPointF(fit.drawn.left, fit.drawn.top),
                                        QPointF(fit.drawn.right, fit.drawn.bottom)),
            layout.answerLine };
        for (const PlacedLine& line : layout.working)
            parts.push_back(line.ink);
        std::sort(parts.begin(), parts.end(),
            [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        qreal reached = 0, band = 0;
        for (const QRectF& part : parts) {
            band = std::max(band, part.top() - reached);
            reached = std::max(reached, part.bottom());
        }
        band = std::max(band, size.height() - reached);
        return { band / size.height(),
            layout.figure.width() * layout.figure.height() / (size.width() * size.height()),
            fit.crowded };
    }

    // The figure across the screen, the answer under it and the lines under that, the lines set
    // at the given type: for a figure much wider than tall, which beside the lines would stand
    // thin in an empty band. What height is left over is shared out evenly above the figure,
    // under it, under the answer and under the lines. Empty where the lines do not fit.
    std::optional<PresentationLayout> stacked(
        const QSizeF& size, const figure::FigureDrawing& p, const QStringList& working, int pixels)
    {
        const PresentationLayout plain = presentationLayout(size);
        const qreal fullSide = fullFigureSide(size);
        const qreal margin = std::round(fullSide * marginPerFigure);
        const qreal gutter = std::round(fullSide * gutterPerFigure);
        const qreal gap = std::max(std::ceil(plain.figure.height() * gapPerFigure),
            std::ceil(figure::bigDigitsHeight(size.height()) / 2));
        const qreal answerHeight = plain.answerLine.height();
        const SetRows set = setRows(working, pixels);
        const qreal width = size.width() - 2 * margin;
        const qreal room
            = size.height() - 2 * margin - gap - answerHeight - gutter - set.size.height();
        if (set.size.width() > width || room <= 0)
            return std::nullopt;
        const figure::FigureFit alone
            = fittedTo(QRectF(margin, margin, width, room), p, plain.answerPixels, size);
        if (alone.isEmpty())
            return std::nullopt;
        // The pixel the fit spares, and one for the move onto whole pixels.
        const qreal needed = std::min(
            room, std::ceil(static_cast<qreal>(alone.drawn.bottom - alone.drawn.top)) + 2);
        const qreal share = std::floor((room - needed) / 4);

        PresentationLayout layout = plain;
        layout.figure = QRectF(margin, margin, width, needed + 2 * share);
        layout.answerLine = QRectF(0, layout.figure.bottom() + gap, size.width(), answerHeight);
        // Moved a whole number of pixels from where it stands without the working, the answer
        // falls on the pixels the same way and looks just as it did.
        const qreal movedBy = layout.answerLine.top() - plain.answerLine.top();
        layout.answerLine.translate(0, std::round(movedBy) - movedBy);
        const QFontMetricsF answerMetrics(drawing::japaneseGothic(layout.answerPixels));
        layout.answerBaseline = layout.answerLine.top() + answerMetrics.ascent();
        const QPointF blockTopLeft(std::round((size.width() - set.size.width()) / 2),
            std::round(layout.answerLine.bottom() + gutter + share));
        placeLines(layout, working, set, blockTopLeft, pixels);
        return layout;
    }

    // The figure and the working beside it moved up or down as one row, and the answer under
    // them, so that the height the three leave over is shared out evenly above the row, between
    // it and the answer and under the answer: a figure wider than its room is tall otherwise
    // stands in the middle of that room, an empty band over it and another under it. The figure
    // moves by its room giving up as much on the one side. Empty where the working stands under
    // the answer, or where the answer would come nearer the figure than half the digits' height.
    std::optional<PresentationLayout> spreadOut(
        const PresentationLayout& layout, const figure::FigureDrawing& p, const QSizeF& size)
    {
        const figure::FigureFit fit = fittedTo(layout.figure, p, layout.answerPixels, size);
        if (fit.isEmpty() || layout.working.empty())
            return std::nullopt;
        qreal top = fit.drawn.top, bottom = fit.drawn.bottom;
        for (const PlacedLine& line : layout.working) {
            if (line.ink.bottom() > layout.answerLine.top())
                return std::nullopt;
            top = std::min(top, line.ink.top());
            bottom = std::max(bottom, line.ink.bottom());
        }
        const qreal band = (size.height() - (bottom - top) - layout.answerLine.height()) / 3;
        const qreal rowMove = std::round(band - top);
        const qreal answerMove = std::round(bottom + rowMove + band - layout.answerLine.top());
        if (rowMove == 0 && answerMove == 0)
            return std::nullopt;
        if (layout.answerLine.top() + answerMove - (fit.drawn.bottom + rowMove)
            < std::ceil(figure::bigDigitsHeight(size.height()) / 2))
            return std::nullopt;
        PresentationLayout spread = layout;
        if (rowMove < 0)
            spread.figure.setBottom(spread.figure.bottom() + 2 * rowMove);
        else
            spread.figure.setTop(spread.figure.top() + 2 * rowMove);
        if (spread.figure.height() <= 0)
            return std::nullopt;
        spread.answerLine.translate(0, answerMove);
        spread.answerBaseline += answerMove;
        for (PlacedLine& line : spread.working) {
            line.ink.translate(0, rowMove);
            for (PlacedRow& row : line.rows)
                row.origin += QPointF(0, rowMove);
        }
        return spread;
    }

} // namespace

PresentationLayout presentationLayout(const QSizeF& size, const problem::Problem& p,
    const QString& answer, const QStringList& working)
{
    return presentationLayout(size, figure::lessonDrawing(p), answer, working);
}

PresentationLayout presentationLayout(const QSizeF& size, const figure::FigureDrawing& p,
    const QString& answer, const QStringList& working)
{
    const int largest = bigTypePixels(static_cast<int>(size.height()));
    PresentationLayout chosen = besideOrBelow(size, answer, working, largest);
    if (working.isEmpty())
        return chosen;
    const int besidePixels = chosen.workingPixels;
    Reading reading = readingOf(chosen, p, size);
    if (reading.readsWell())
        return chosen;
    // A layout, or the same with its bands shared out where that reads better, and how it reads.
    struct Judged {
        PresentationLayout layout;
        Reading reading;
    };
    const auto judged = [&](const std::optional<PresentationLayout>& layout,
                            const Reading* known) -> std::optional<Judged> {
        if (!layout)
            return std::nullopt;
        Judged best { *layout, known ? *known : readingOf(*layout, p, size) };
        if (!best.reading.readsWell())
            if (const std::optional<PresentationLayout> spread = spreadOut(*layout, p, size)) {
                const Reading r = readingOf(*spread, p, size);
                if (r.shortfall() < best.reading.shortfall())
                    best = { *spread, r };
            }
        return best;
    };
    // The one that reads best is kept, should none read well.
    const auto keep = [&](const std::optional<Judged>& j) {
        if (j && j->reading.shortfall() < reading.shortfall()) {
            chosen = j->layout;
            reading = j->reading;
        }
        return j && j->reading.readsWell();
    };
    if (keep(judged(chosen, &reading)))
        return chosen;
    // The largest type from `from` down to `to` at which `at` lays out what reads well: every
    // fourth type first, then the three above the first of them that reads well, then, only
    // if none did, the types passed over. Nothing when no type reads well.
    const auto largestReadingWell = [&](int from, int to, const auto& at) {
        const auto readsWellAt = [&](int pixels) -> std::optional<Judged> {
            std::optional<Judged> j = judged(at(pixels), nullptr);
            keep(j);
            if (j && j->reading.readsWell())
                return j;
            return std::nullopt;
        };
        const auto take = [&](const Judged& j) {
            chosen = j.layout;
            reading = j.reading;
            return true;
        };
        for (int pixels = from; pixels >= to; pixels -= coarseTypeStep) {
            if (const std::optional<Judged> j = readsWellAt(pixels)) {
                for (int above = std::min(from, pixels + coarseTypeStep - 1); above > pixels;
                     --above)
                    if (const std::optional<Judged> larger = readsWellAt(above))
                        return take(*larger);
                return take(*j);
            }
        }
        for (int pixels = from; pixels >= to; --pixels)
            if ((from - pixels) % coarseTypeStep != 0)
                if (const std::optional<Judged> j = readsWellAt(pixels))
                    return take(*j);
        return false;
    };
    // The lines no smaller than half the answer's type: first the figure across the screen
    // over them, then beside them in a smaller type, which leaves the figure more room.
    const int smallest = (largest + 1) / 2;
    if (largestReadingWell(
            largest, smallest, [&](int pixels) { return stacked(size, p, working, pixels); }))
        return chosen;
    largestReadingWell(besidePixels - 1, smallest, [&](int pixels) {
        return std::optional<PresentationLayout>(besideOrBelow(size, answer, working, pixels));
    });
    return chosen;
}

int bigTypePixels(int screenHeight)
{
    const double digits = figure::bigDigitsHeight(screenHeight);
    static QHash<int, int> kept;
    if (const auto found = kept.constFind(screenHeight); found != kept.constEnd())
        return *found;
    int pixels = std::max(1, static_cast<int>(digits));
    while (QFontMetricsF(bigFont(pixels)).tightBoundingRect(digitsSample).height() < digits
        && pixels < 4 * static_cast<int>(digits) + 4)
        ++pixels;
    kept.insert(screenHeight, pixels);
    return pixels;
}

namespace {

    BigLayout bigLayoutOf(const figure::FigureDrawing& p, const QSizeF& size)
    {
        BigLayout layout;
        layout.typePixels = bigTypePixels(static_cast<int>(size.height()));
        const BigMeasure measure(layout.typePixels);
        layout.view = figure::bigViewLayout(
            p, size.width(), size.height(), answerLineHeight(measure.font()), measure);
        if (!layout.view.figure.isEmpty()) {
            BigSurface surface(nullptr, measure, layout.view.figure);
            p(surface);
            layout.labels = surface.labels;
        }
        return layout;
    }

    BigLayout workingFigureOf(
        const figure::FigureDrawing& p, const PresentationLayout& layout, const QSizeF& size)
    {
        BigLayout figure;
        figure.typePixels = layout.answerPixels;
        figure.view.figure = fittedTo(layout.figure, p, layout.answerPixels, size);
        figure.view.linePixels = figure::bigLineWidth(size.height());
        if (figure.view.figure.isEmpty())
            return figure;
        const BigMeasure measure(layout.answerPixels);
        BigSurface surface(nullptr, measure, figure.view.figure);
        p(surface);
        figure.labels = surface.labels;
        return figure;
    }

} // namespace

BigLayout bigLayout(const problem::Problem& p, const QSizeF& size)
{
    return bigLayoutOf(figure::lessonDrawing(p), size);
}

BigLayout bigLayout(const problem::KindProblem& p, const QSizeF& size)
{
    return bigLayoutOf(figure::kindDrawing(p), size);
}

BigLayout workingFigure(
    const problem::Problem& p, const PresentationLayout& layout, const QSizeF& size)
{
    return workingFigureOf(figure::lessonDrawing(p), layout, size);
}

BigLayout workingFigure(
    const problem::KindProblem& p, const PresentationLayout& layout, const QSizeF& size)
{
    return workingFigureOf(figure::kindDrawing(p), layout, size);
}

figure::DrawList bigKindFigure(const problem::KindProblem& p, const BigLayout& layout)
{
    if (layout.view.figure.isEmpty())
        return {};
    const BigMeasure measure(layout.typePixels);
    const BigSurface surface(nullptr, measure, layout.view.figure);
    return figure::kindFigure(p, surface);
}

PresentationView::PresentationView(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_kindsNoteTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("presentation"));
    setWindowTitle(QStringLiteral("大きく表示"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_kindsNoteTimer->setSingleShot(true);
    m_kindsNoteTimer->setInterval(kindsNoteMilliseconds);
    connect(m_kindsNoteTimer, &QTimer::timeout, this, [this] {
        m_kindsNoteShown = false;
        update();
    });
}

void PresentationView::showProblem(const problem::Problem& p)
{
    keepInShowing();
    m_showing.add(p);
    showFromShowing();
}

void PresentationView::showKindProblem(const problem::KindProblem& p)
{
    if (p.triangle) {
        showProblem(*p.triangle);
        return;
    }
    keepInShowing();
    m_showing.add(p);
    showFromShowing();
}

void PresentationView::keepInShowing()
{
    if (m_showing.empty())
        return;
    problem::Showing::Shown& shown = m_showing.current();
    shown.answerShown = m_answerShown;
    shown.workingShown = static_cast<int>(m_workingShown);
}

void PresentationView::showFromShowing()
{
    const problem::Showing::Shown& shown = m_showing.current();
    m_kindProblem = shown.kind;
    if (!m_kindProblem)
        m_problem = shown.problem;
    m_answerShown = shown.answerShown;
    m_working.clear();
    m_spokenWorking.clear();
    if (m_kindProblem) {
        for (const problem::KindLine& line : m_kindProblem->working.lines) {
            m_working.append(QString::fromStdString(problem::lineText(line)));
            m_spokenWorking.append(QString::fromStdString(problem::spokenLine(line)));
        }
    } else {
        for (const problem::WorkingLine& line : problem::working(m_problem).lines) {
            m_working.append(QString::fromStdString(problem::lineText(line)));
            m_spokenWorking.append(QString::fromStdString(problem::spokenLine(line)));
        }
    }
    m_workingShown = std::min<qsizetype>(shown.workingShown, m_working.size());
    tellScreenReader();
    update();
}

void PresentationView::showNext()
{
    keepInShowing();
    if (m_showing.forward()) {
        showFromShowing();
        announceOnScreen();
        return;
    }
    Q_EMIT newProblemWanted();
}

void PresentationView::showPrevious()
{
    keepInShowing();
    if (m_showing.back()) {
        showFromShowing();
        announceOnScreen();
    }
}

void PresentationView::toggleBlank()
{
    m_blank = !m_blank;
    update();
}

void PresentationView::toggleKind(int kind)
{
    bool* on[] = { &m_kinds.hypotenuse, &m_kinds.leg, &m_kinds.special };
    if (kind < 0 || kind >= 3)
        return;
    *on[kind] = !*on[kind];
    if (!m_kinds.any())
        *on[kind] = true;
    m_kindsNoteShown = true;
    m_kindsNoteTimer->start();
    update();
    Q_EMIT kindsChosen(m_kinds);
}

void PresentationView::setKinds(const sheet::Kinds& kinds)
{
    m_kinds = kinds;
    update();
}

QString PresentationView::countText() const
{
    return QString::number(number()) + QString::fromUtf8(problem::countSuffix);
}

QRectF PresentationView::countBox() const
{
    const QFontMetricsF metrics(
        bigFont(std::max(1, static_cast<int>(height() * figure::bigCountShareOfHeight))));
    const qreal margin = std::round(height() * figure::bigMarginShareOfHeight) / 2;
    // The widest count a showing is likely to reach, so that the corner keeps its place.
    const qreal w = metrics.horizontalAdvance(
        QStringLiteral("888") + QString::fromUtf8(problem::countSuffix));
    return QRectF(margin, height() - margin - (metrics.ascent() + metrics.descent()), w,
        metrics.ascent() + metrics.descent());
}

QRectF PresentationView::kindsNoteBox() const
{
    const QFontMetricsF metrics(
        bigFont(std::max(1, static_cast<int>(height() * figure::bigCountShareOfHeight))));
    const qreal margin = std::round(height() * figure::bigMarginShareOfHeight) / 2;
    qreal w = 0;
    for (const std::string_view name : problem::kindNames)
        w = std::max(w,
            metrics.horizontalAdvance(QStringLiteral("0 ")
                + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    return QRectF(width() - margin - w - lineHeight / 2, margin, w + lineHeight / 2,
        lineHeight * static_cast<qreal>(problem::kindNames.size()) + lineHeight / 2);
}

void PresentationView::revealAnswer()
{
    if (m_answerShown)
        return;
    m_answerShown = true;
    tellScreenReader();
    update();
}

void PresentationView::veilAnswer()
{
    if (!m_answerShown)
        return;
    m_answerShown = false;
    m_workingShown = 0;
    tellScreenReader();
    update();
}

void PresentationView::stepForward()
{
    if (m_answerShown)
        showNext();
    else
        revealAnswer();
}

void PresentationView::stepBack()
{
    if (m_answerShown)
        veilAnswer();
    else
        showPrevious();
}

void PresentationView::showNextWorkingLine() { showWorkingLines(m_workingShown + 1); }

void PresentationView::showAllWorking() { showWorkingLines(m_working.size()); }

void PresentationView::showWorkingLines(qsizetype count)
{
    count = std::min(count, m_working.size());
    if (!m_answerShown || count <= m_workingShown)
        return;
    m_workingShown = count;
    tellScreenReader();
    update();
}

QString PresentationView::answerLine() const
{
    return answerHead() + (m_answerShown ? valueOf(answerText()) : hiddenValue());
}

QString PresentationView::answerText() const
{
    return m_kindProblem ? QString::fromStdString(m_kindProblem->answerText())
                         : answerOf(m_problem);
}

figure::FigureDrawing PresentationView::drawing() const
{
    return m_kindProblem ? figure::kindDrawing(*m_kindProblem) : figure::lessonDrawing(m_problem);
}

void PresentationView::announceOnScreen()
{
    if (m_kindProblem)
        Q_EMIT kindProblemOnScreen(*m_kindProblem);
    else
        Q_EMIT problemOnScreen(m_problem);
}

void PresentationView::showOn(QScreen* screen)
{
    if (screen) {
        setScreen(screen);
        // Without a window manager there is nobody to make it full screen: it covers the screen
        // by its own geometry.
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
}

void PresentationView::tellScreenReader()
{
    QString answer;
    if (m_kindProblem) {
        setAccessibleName(QString::fromStdString(m_kindProblem->spoken));
        answer = QString::fromUtf8(problem::unknownMarker.data(),
                     static_cast<qsizetype>(problem::unknownMarker.size()))
            + QLatin1Char('=')
            + QString::fromStdString(problem::spokenExact(m_kindProblem->answer()));
    } else {
        setAccessibleName(QString::fromStdString(problem::spokenProblem(m_problem)));
        answer = answerOf(m_problem);
        answer.replace(rootSign, QString::fromUtf8(problem::spokenRoot));
    }
    if (!m_answerShown) {
        setAccessibleDescription(QStringLiteral("答えはまだ隠れています。"));
        return;
    }
    // The working's lines follow the answer as they appear, each a sentence of its own.
    QString description = QStringLiteral("答えは %1。").arg(answer);
    for (const QString& line : m_spokenWorking.mid(0, m_workingShown))
        description += QStringLiteral("%1。").arg(line);
    setAccessibleDescription(description);
}

void PresentationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_blank) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    if (m_workingShown == 0) {
        paintBig(painter);
        return;
    }
    const figure::FigureDrawing draw = drawing();
    const PresentationLayout layout = presentationLayout(size(), draw, answerLine(), m_working);
    painter.fillRect(rect(), Qt::white);
    // The figure fitted to its square beside the working, its labels still in the answer's type.
    const BigMeasure measure(layout.answerPixels);
    const qreal linePixels = figure::bigLineWidth(height());
    const figure::FigureFit fit = fittedTo(layout.figure, draw, layout.answerPixels, size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawFitted(painter, measure, fit, linePixels, draw);
    drawAnswer(painter, measure.font(), layout.answerLine.center().x(), layout.answerBaseline);
    drawWorking(painter, layout);
    drawCorners(painter);
}

void PresentationView::paintBig(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    const int pixels = bigTypePixels(height());
    const BigMeasure measure(pixels);
    const figure::FigureDrawing draw = drawing();
    const figure::BigViewLayout layout
        = figure::bigViewLayout(draw, width(), height(), answerLineHeight(measure.font()), measure);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawFitted(painter, measure, layout.figure, layout.linePixels, draw);
    drawAnswer(painter, measure.font(), width() / 2.0, layout.answerLine.top + measure.ascent());
    drawCorners(painter);
}

void PresentationView::drawAnswer(
    QPainter& painter, const QFont& font, qreal centre, qreal baseline) const
{
    // 「χ＝」 stands where it stands with 「？」 after it, the line centred; the answer's value
    // takes the place of 「？」, and nothing else moves. On whole pixels, so that the line looks
    // the same wherever it stands.
    const drawing::RadicalText hidden(hiddenAnswer(), font);
    const drawing::RadicalText head(answerHead(), font);
    const drawing::RadicalText value(m_answerShown ? valueOf(answerText()) : hiddenValue(), font);
    const qreal left = std::round(centre - hidden.inkBounds().center().x());
    const qreal onPixels = std::round(baseline);
    painter.setPen(Qt::black);
    head.draw(painter, QPointF(left, onPixels));
    value.draw(painter, QPointF(left + head.advance(), onPixels));
}

void PresentationView::drawCorners(QPainter& painter) const
{
    const QFont font
        = bigFont(std::max(1, static_cast<int>(height() * figure::bigCountShareOfHeight)));
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_countShown && number() > 0) {
        const QRectF box = countBox();
        painter.setPen(noteGrey);
        painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), countText());
    }
    if (m_kindsNoteShown) {
        const QRectF box = kindsNoteBox();
        painter.fillRect(box, Qt::white);
        const bool on[] = { m_kinds.hypotenuse, m_kinds.leg, m_kinds.special };
        const qreal lineHeight = metrics.ascent() + metrics.descent();
        for (std::size_t i = 0; i < problem::kindNames.size(); ++i) {
            painter.setPen(on[i] ? noteGrey : offGrey);
            const std::string_view name = problem::kindNames[i];
            painter.drawText(QPointF(box.left() + lineHeight / 4,
                                 box.top() + lineHeight / 4 + metrics.ascent()
                                     + lineHeight * static_cast<qreal>(i)),
                QStringLiteral("%1 %2").arg(i + 1).arg(
                    QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
        }
    }
}

void PresentationView::drawWorking(QPainter& painter, const PresentationLayout& layout) const
{
    if (m_workingShown == 0)
        return;
    const QFont font = drawing::japaneseGothic(layout.workingPixels);
    for (qsizetype i = 0; i < m_workingShown; ++i) {
        for (const PlacedRow& row : layout.working.at(static_cast<std::size_t>(i)).rows)
            WorkingText(sheet::setWorkingLine(row.text.toStdString(),
                            sheet::Font { layout.workingPixels }, PixelMeasure()),
                font)
                .draw(painter, row.origin);
    }
}

void PresentationView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Q_EMIT copyWanted();
        return;
    }
    if (event->modifiers() & commandModifiers()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_blank) {
        // A blank screen shows nothing until it is lit again: the class misses nothing.
        switch (event->key()) {
        case Qt::Key_B:
        case Qt::Key_Period:
            toggleBlank();
            return;
        case Qt::Key_Escape:
            close();
            return;
        default:
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        revealAnswer();
        return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    case Qt::Key_Backspace:
        if (!event->isAutoRepeat())
            stepBack();
        return;
    case Qt::Key_B:
    case Qt::Key_Period:
        toggleBlank();
        return;
    case Qt::Key_H:
        m_countShown = !m_countShown;
        update();
        return;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        toggleKind(event->key() - Qt::Key_1);
        return;
    case Qt::Key_W:
        // Held down, it would write the whole working before the class has read a line.
        if (!event->isAutoRepeat()) {
            if (event->modifiers() & Qt::ShiftModifier)
                showAllWorking();
            else
                showNextWorkingLine();
        }
        return;
    case Qt::Key_Space:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_N:
        // Held down, the key would race through problems the class never saw.
        if (!event->isAutoRepeat())
            stepForward();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PresentationView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_blank)
            return;
        stepForward();
    } else
        QWidget::mousePressEvent(event);
}

void PresentationView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Back to the window, which takes the keyboard again.
    if (QWidget* window = parentWidget()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace window

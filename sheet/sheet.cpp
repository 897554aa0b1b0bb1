/*
 * Lays out a sheet through Layout and paints its pages in tenths of a millimetre. The layout
 * measures text through the same cache of faces that paintPage later draws with, so a width
 * reckoned when breaking or placing a text is the width it gets on paper. Sheet::paint picks the
 * pages asked for, scales the painter for each and hands it to paintPage, which draws the figures,
 * then the lines, then the texts. A lesson figure is recorded as a FigureScript when first drawn,
 * and the recordings last for one paint() call, so later pages can replay it. The remaining
 * functions turn choices and exceptions into Japanese sentences and tidy typed digits.
 */
#include "sheet/sheet.h"

#include "drawing/fonts.h"
#include "drawing/linetext.h"
#include "drawing/paintersurface.h"
#include "drawing/radicaltext.h"
#include "figure/drawlist.h"
#include "figure/figure.h"
#include "figure/style.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>

namespace sheet {

namespace {

    // An inch is 25.4 mm, so 254 of the page's units.
    constexpr qreal tenthsPerInch = 254;

    // A face of the page with its lines laid out once: a sheet measures and draws the same few
    // numbers and texts again and again.
    struct Face {
        explicit Face(const QFont& font)
            : metrics(font)
            , lines(font)
        {
        }
        QFontMetricsF metrics;
        drawing::LineTexts lines;
    };

    // Hinting fits glyphs to a pixel grid and can change their advances with the resolution.
    // Without it, widths measured for the layout hold when the page is scaled to a printer or a
    // PDF.
    QFont pageFont(const Font& font)
    {
        QFont made = drawing::japaneseGothic(font.size);
        made.setHintingPreference(QFont::PreferNoHinting);
        if (font.bold)
            made.setWeight(QFont::Bold);
        return made;
    }

    class FontMeasure : public TextMeasure {
    public:
        double advance(std::string_view utf8, const Font& font) const override
        {
            // Only a root is laid out (and kept): a heading is measured at every place it
            // might break.
            const QString text
                = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            Face& f = face(font);
            // A text with a root has to be measured in its laid-out form, since the plain font
            // metrics know nothing of how the root is drawn.
            return text.contains(QString::fromUtf8(problem::rootSign))
                ? f.lines.layouts().of(text).advance()
                : f.metrics.horizontalAdvance(text);
        }
        FontMetrics metrics(const Font& font) const override
        {
            const QFontMetricsF& metrics = face(font).metrics;
            return { metrics.ascent(), metrics.descent() };
        }

        // Faces are added and not removed, so the reference stays good as long as the measure
        // does. The key holds just what pageFont reads from the font: a further field used there
        // must join the key, or two different fonts would share a face.
        Face& face(const Font& font) const
        {
            const auto key = std::pair { font.size, font.bold };
            auto found = m_faces.find(key);
            if (found == m_faces.end())
                found = m_faces.emplace(key, std::make_unique<Face>(pageFont(font))).first;
            return *found->second;
        }

    private:
        mutable std::map<std::pair<int, bool>, std::unique_ptr<Face>> m_faces;
    };

    // One measure for the whole program, made on the first call. The layout, refusal() and
    // paintPage all come here, and so share their faces.
    FontMeasure& faces()
    {
        static FontMeasure made;
        return made;
    }

    QColor colourOf(Colour colour)
    {
        const auto qColor = [](figure::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
        // Without a default the compiler can point out a colour added later; black leaves the
        // switch for the return below.
        switch (colour) {
        case Colour::Grey:
            return qColor(figure::noteGrey);
        case Colour::Red:
            return qColor(figure::keyRed);
        case Colour::Black:
            break;
        }
        return qColor(figure::inkBlack);
    }

    // What a figure does on its surface, kept to be done again: the key draws every figure of
    // its version a second time, and working out where the labels go is the figure's dearest
    // part. Passed on to the surface it is made on, which also measures the labels.
    class FigureScript : public figure::Surface {
    public:
        // Kept as a pointer so that forget() can drop it: the script outlives the surface it was
        // recorded on.
        explicit FigureScript(figure::Surface& drawn)
            : m_drawn(&drawn)
        {
        }

        void cls() override
        {
            record({ Step::Clear }, [](figure::Surface& s) { s.cls(); });
        }
        void line(float x1, float y1, float x2, float y2) override
        {
            record({ Step::Line, x1, y1, x2, y2 },
                [&](figure::Surface& s) { s.line(x1, y1, x2, y2); });
        }
        void setCurrentX(float x) override
        {
            record({ Step::X, x }, [&](figure::Surface& s) { s.setCurrentX(x); });
        }
        void setCurrentY(float y) override
        {
            record({ Step::Y, y }, [&](figure::Surface& s) { s.setCurrentY(y); });
        }
        // Questions about position and ink go to the live surface and are not recorded. What the
        // figure decided from the answers is already in the coordinates of its steps, so a replay
        // fits a surface of the same size.
        float currentX() const override { return m_drawn->currentX(); }
        float currentY() const override { return m_drawn->currentY(); }
        void printText(std::string_view utf8) override
        {
            // The view's bytes may be gone by the time of a replay, so the text is copied. Its
            // step carries no index: the texts are used up in the order they were printed.
            m_texts.emplace_back(utf8);
            record({ Step::Text }, [&](figure::Surface& s) { s.printText(utf8); });
        }
        void printNumber(double wholeNumber) override
        {
            // A float holds whole numbers exactly up to 16,777,216, so up to there the replay
            // prints the same number.
            record({ Step::Number, static_cast<float>(wholeNumber) },
                [&](figure::Surface& s) { s.printNumber(wholeNumber); });
        }
        figure::Box textInk(std::string_view utf8) const override { return m_drawn->textInk(utf8); }
        figure::Box numberInk(double wholeNumber) const override
        {
            return m_drawn->numberInk(wholeNumber);
        }
        float lineClearance() const override { return m_drawn->lineClearance(); }

        // Does it all again on another surface, once the first is gone.
        void replay(figure::Surface& onto) const
        {
            // Local to the call, so that every replay starts again from the first text.
            std::size_t text = 0;
            for (const Step& step : m_steps) {
                switch (step.kind) {
                case Step::Clear:
                    onto.cls();
                    break;
                case Step::Line:
                    onto.line(step.a, step.b, step.c, step.d);
                    break;
                case Step::X:
                    onto.setCurrentX(step.a);
                    break;
                case Step::Y:
                    onto.setCurrentY(step.a);
                    break;
                case Step::Text:
                    onto.printText(m_texts[text++]);
                    break;
                case Step::Number:
                    onto.printNumber(step.a);
                    break;
                }
            }
        }
        // From here on only replay() may be called: the drawing and measuring methods all go
        // through the pointer.
        void forget() { m_drawn = nullptr; }

    private:
        struct Step {
            enum Kind { Clear, Line, X, Y, Text, Number } kind;
            float a = 0, b = 0, c = 0, d = 0;
        };
        template <typename Call> void record(Step step, Call call)
        {
            m_steps.push_back(step);
            call(*m_drawn);
        }

        figure::Surface* m_drawn;
        std::vector<Step> m_steps;
        std::vector<std::string> m_texts;
    };

    // Every field a figure is drawn from: its decoding and its hypotenuse; all problems that
    // decode as none draw the same nothing.
    // The figure's size counts too: the labels keep the same white on paper at every size.
    using ProblemKey = std::tuple<double, bool, problem::Layout, problem::Side, double, double,
        int, double, int, int>;
    // Two figures with equal keys share one recording, so anything that changes how a lesson
    // figure looks must be in the key. The side is: the same triangle at 500 and at 600 units gets
    // two scripts.
    ProblemKey keyOf(const Figure& f)
    {
        const problem::Problem& p = f.problem;
        const std::optional<problem::Decoded> d = problem::decode(p);
        // The false in second place keeps these apart from every decoded problem, whatever the
        // zeros after it.
        if (!d)
            return { f.side, false, {}, {}, 0, 0, 0, 0, 0, 0 };
        return { f.side, true, d->layout(), d->unknown(), d->legA(), d->legB(), d->unitLength(),
            p.hypotenuse, p.rootCoefficient, p.rootRadicand };
    }
    using Figures = std::map<ProblemKey, FigureScript>;

    void paintPage(QPainter& painter, const Page& page, Figures& figures)
    {
        // The figures first, on paper still blank, so nothing else is ever drawn over.
        for (const Figure& f : page.figures) {
            // The surface puts its own coordinates on the painter and takes them back at the end
            // of each turn of the loop, so the lines and texts below are again in page units.
            FigureSurface surface(painter, f);
            // A figure with a kind is drawn afresh each time: keyOf does not look at the kind and
            // could not tell two of them apart.
            if (f.kind) {
                figure::drawKindFigure(surface, *f.kind);
                continue;
            }
            // The script is built on this surface only when the key is new; otherwise the one
            // found is replayed.
            const auto [script, first] = figures.try_emplace(keyOf(f), surface);
            if (first) {
                figure::drawLessonFigure(script->second, f.problem);
                // The surface goes at the end of this turn, while the script stays in the map.
                script->second.forget();
            } else {
                script->second.replay(surface);
            }
        }
        for (const Line& line : page.lines) {
            painter.setPen(QPen(colourOf(line.colour), line.width));
            painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
        }
        for (const Text& text : page.texts) {
            painter.setPen(colourOf(text.colour));
            if (text.stretch != 1) {
                painter.save();
                // Moving to the text's start first keeps that point fixed under the scaling. With
                // a stretch of 0.8 and no translation, a text at x = 200 would begin at 160.
                painter.translate(text.x, text.y);
                painter.scale(text.stretch, 1);
                faces().face(text.font).lines.draw(
                    painter, QString::fromStdString(text.utf8), QPointF(0, 0));
                painter.restore();
                continue;
            }
            faces().face(text.font).lines.draw(
                painter, QString::fromStdString(text.utf8), QPointF(text.x, text.y));
        }
    }

} // namespace

// PageIsBlank holds because paintPage draws the figures before anything else on the page.
FigureSurface::FigureSurface(QPainter& painter, const Figure& figure)
    : PainterSurface(painter, QRectF(figure.x, figure.y, figure.side, figure.side),
        Clearing::PageIsBlank, labelLineClearance(figure.side))
{
}

QString defaultTitle()
{
    return QString::fromUtf8(defaultTitleText.data(), defaultTitleText.size());
}

QString withAsciiDigits(QString typed)
{
    for (QChar& c : typed) {
        // The ten full-width digits follow one another as the ASCII ones do: 「５」 is U+FF15, five
        // past U+FF10, and becomes U+0035.
        if (c >= QChar(u'０') && c <= QChar(u'９'))
            c = QChar(u'0' + (c.unicode() - u'０'));
    }
    return typed;
}

const TextMeasure& pageMeasure() { return faces(); }

QString refusal(const Choices& choices)
{
    const auto why = sheet::refusal(choices, faces());
    return why ? QString::fromStdString(*why) : QString();
}

QString failureText(const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for another type, so an error falls through to
    // the general sentence at the end.
    if (dynamic_cast<const TooFewFigures*>(&error))
        return QStringLiteral(
            "選んだ種類では、違う図の問題をそれだけ作れません。問題の数を減らすか、"
            "種類を増やしてください");
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("メモリーが足りず、プリントを作れませんでした");
    return QStringLiteral("プリントを作れませんでした");
}

// All pages are laid out here. Painting only reads them, so one sheet can be painted several
// times, say its problems and then its keys.
Sheet::Sheet(const Choices& choices)
    : m_layout(choices, faces())
{
}

namespace {
    bool isOf(const Page& page, Pages pages)
    {
        // For Problems the right side is false and matches pages that are not keys; for Keys it is
        // true and matches those that are.
        return pages == Pages::All || page.key == (pages == Pages::Keys);
    }
}

bool Sheet::hasPages(Pages pages) const
{
    const std::vector<Page>& all = m_layout.pages();
    return std::any_of(all.begin(), all.end(), [&](const Page& page) { return isOf(page, pages); });
}

void Sheet::paint(QPainter& painter, QPagedPaintDevice& device, Pages pages) const
{
    // At 1200 dots per inch this is about 4.72 dots per unit, which makes the 2100 units of A4's
    // width about 9921 dots.
    const qreal scale = device.logicalDpiX() / tenthsPerInch;
    bool first = true;
    // Shared by all pages of this call, so a key page can replay what a problem page recorded.
    Figures figures;
    for (const Page& page : m_layout.pages()) {
        if (!isOf(page, pages))
            continue;
        // The device already stands on its first page when painting begins. Pages passed over do
        // not count: a problem page followed by two key pages gives one newPage() when the keys
        // are asked for.
        if (!first)
            device.newPage();
        first = false;
        // Saved and restored for each page, or the scale would multiply with that of the page
        // before.
        painter.save();
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPage(painter, page, figures);
        painter.restore();
    }
}

} // namespace sheet

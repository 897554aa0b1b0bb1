#include "sheet/sheet.h"

#include "figure/figure.h"
#include "figure/fonts.h"
#include "figure/radicaltext.h"
#include "sheet/paintersurface.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <map>
#include <memory>
#include <utility>

namespace sheet {

namespace {

    constexpr qreal tenthsPerInch = 254;

    // A face of the page with its lines laid out once: a sheet measures and draws the same few
    // numbers and texts again and again.
    struct Face {
        explicit Face(const QFont& font)
            : metrics(font)
            , layouts(font)
        {
        }
        QFontMetricsF metrics;
        figure::RadicalLayouts layouts;
    };

    QFont pageFont(const Font& font)
    {
        QFont made = figure::japaneseGothic(font.size);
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
            return text.contains(QChar(0x221A)) ? f.layouts.of(text).advance()
                                                : f.metrics.horizontalAdvance(text);
        }
        FontMetrics metrics(const Font& font) const override
        {
            const QFontMetricsF& metrics = face(font).metrics;
            return { metrics.ascent(), metrics.descent() };
        }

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

    FontMeasure& faces()
    {
        static FontMeasure made;
        return made;
    }

    QColor colourOf(Colour colour)
    {
        switch (colour) {
        case Colour::Grey:
            return { 110, 110, 110 };
        case Colour::Red:
            return { 200, 0, 0 };
        case Colour::Black:
            break;
        }
        return Qt::black;
    }

    void paintPage(QPainter& painter, const Page& page)
    {
        // The figures first: each clears its own square.
        for (const Figure& f : page.figures) {
            PainterSurface surface(painter, QRectF(f.x, f.y, f.side, f.side));
            figure::drawFigure(surface, f.problem);
        }
        for (const Line& line : page.lines) {
            painter.setPen(QPen(Qt::black, line.width));
            painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
        }
        for (const Text& text : page.texts) {
            painter.setPen(colourOf(text.colour));
            faces()
                .face(text.font)
                .layouts.of(QString::fromStdString(text.utf8))
                .draw(painter, QPointF(text.x, text.y));
        }
    }

} // namespace

QString defaultTitle() { return QString::fromUtf8(defaultTitleText.data(), defaultTitleText.size()); }

Choices Options::choices() const
{
    Choices made;
    made.count = count;
    made.title = title.toStdString();
    made.answers = answers;
    made.key = key;
    made.perPage = perPage;
    made.versions = versions;
    made.kinds = kinds;
    made.seed = seed;
    return made;
}

const TextMeasure& pageMeasure() { return faces(); }

QString refusal(const Options& options)
{
    const auto why = sheet::refusal(options.choices(), faces());
    return why ? QString::fromStdString(*why) : QString();
}

Sheet::Sheet(Options options)
    : m_options(std::move(options))
    , m_layout(m_options.choices(), faces())
{
}

void Sheet::paint(QPainter& painter, QPagedPaintDevice& device) const
{
    const qreal scale = device.logicalDpiX() / tenthsPerInch;
    bool first = true;
    for (const Page& page : m_layout.pages()) {
        if (!first)
            device.newPage();
        first = false;
        painter.save();
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPage(painter, page);
        painter.restore();
    }
}

} // namespace sheet

#include "sheet/sheet.h"

#include "figure/figure.h"
#include "figure/fonts.h"
#include "figure/radicaltext.h"
#include "sheet/paintersurface.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <chrono>
#include <set>
#include <tuple>

namespace sheet {

namespace {

    // The page is drawn in tenths of a millimetre on A4 portrait, 210 x 297 mm.
    constexpr qreal paperWidth = 2100;
    constexpr qreal margin = 150;
    constexpr qreal contentRight = paperWidth - margin;

    // The head of every problem page.
    constexpr qreal titleTop = 130, titleHeight = 110;
    constexpr qreal nameBaseline = 330;
    constexpr qreal nameFieldLeft = 1050; // the class and name line runs from here to the margin
    constexpr qreal taskBaseline = 420;

    // Problems in a grid of three columns and four rows under the head.
    constexpr int columns = 3, rows = 4, perPage = columns * rows;
    constexpr qreal gridTop = 480;
    constexpr qreal cellWidth = (paperWidth - 2 * margin) / columns; // 60 mm
    constexpr qreal cellHeight = 585;
    constexpr qreal numberX = 20, numberBaseline = 60; // "(1)" at the cell's top-left
    constexpr qreal figureX = 90, figureY = 40, figureSide = 440; // 44 mm square
    constexpr qreal blankX = 150, blankBaseline = figureY + figureSide + 65, blankEnd = 520;

    // The answer page: the same numbers, three to a row, up to ten rows.
    constexpr qreal answerTop = 330, answerHeight = 240;
    constexpr qreal answerNumberX = 20, answerX = 140, answerBaseline = 150;

    constexpr qreal footerBaseline = 2880;
    const QColor seedGrey { 110, 110, 110 };

    constexpr qreal tenthsPerInch = 254;
    constexpr qreal pointsPerInch = 72;

    QFont pageFont(qreal points, bool bold = false)
    {
        QFont font = figure::japaneseGothic(qRound(points * tenthsPerInch / pointsPerInch));
        font.setHintingPreference(QFont::PreferNoHinting);
        if (bold)
            font.setWeight(QFont::Bold);
        return font;
    }

    // The faces of a page, made once.
    struct PageFonts {
        QFont title = pageFont(18, true);
        QFont text = pageFont(12);
        QFont answer = pageFont(14);
        QFont footer = pageFont(9);
        QFont seed = pageFont(7);
    };
    const PageFonts& fonts()
    {
        static const PageFonts made;
        return made;
    }

    // One figure on a sheet: two problems that would draw the same figure share a key.
    using FigureKey = std::tuple<bool, int, int, int>;
    FigureKey keyOf(const problem::Problem& p)
    {
        if (p.isSpecial())
            return { true, p.specialKind, p.unitLength, 0 };
        return { false, p.problemKind, static_cast<int>(p.legA), static_cast<int>(p.legB) };
    }

    QPointF cellOrigin(int index, int columnsPerRow, qreal top, qreal height)
    {
        return { margin + (index % columnsPerRow) * cellWidth,
            top + (index / columnsPerRow) * height };
    }

} // namespace

QString defaultTitle() { return QStringLiteral("三平方の定理"); }

std::uint64_t newSeed()
{
    constexpr std::uint64_t nineDigits = 1'000'000'000;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    problem::ClockSeededRandom random(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return 1 + static_cast<std::uint64_t>(random.next() * (nineDigits - 1));
}

std::vector<problem::Problem> sheetProblems(int count, std::uint64_t seed)
{
    problem::ClockSeededRandom random(seed);
    std::vector<problem::Problem> problems;
    std::set<FigureKey> drawn;
    while (static_cast<int>(problems.size()) < count) {
        const problem::Problem p = problem::generateProblem(random);
        if (drawn.insert(keyOf(p)).second)
            problems.push_back(p);
    }
    return problems;
}

Sheet::Sheet(Options options)
    : m_options(std::move(options))
    , m_problems(sheetProblems(m_options.count, m_options.seed))
{
}

int Sheet::pageCount() const
{
    const int problemPages = (m_options.count + perPage - 1) / perPage;
    return problemPages + (m_options.answers ? 1 : 0);
}

void Sheet::paint(QPainter& painter, QPagedPaintDevice& device) const
{
    const qreal scale = device.logicalDpiX() / tenthsPerInch;
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::black);
        if (m_options.answers && page == pageCount() - 1)
            paintAnswerPage(painter);
        else
            paintProblemPage(painter, page);
        paintFooter(painter, page);
        painter.restore();
    }
}

void Sheet::paintHeader(QPainter& painter, const QString& title) const
{
    painter.setFont(fonts().title);
    painter.drawText(QRectF(margin, titleTop, contentRight - margin, titleHeight),
        Qt::AlignHCenter | Qt::AlignVCenter, title);
}

void Sheet::paintProblemPage(QPainter& painter, int page) const
{
    paintHeader(painter, m_options.title);

    // A line for the pupil to fill in, underlined to the margin.
    const QFont& text = fonts().text;
    painter.setFont(text);
    painter.drawText(
        QPointF(nameFieldLeft, nameBaseline), QStringLiteral("　　年　　組　　番　名前"));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(
        QPointF(nameFieldLeft, nameBaseline + 15), QPointF(contentRight, nameBaseline + 15));
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(margin, taskBaseline), QStringLiteral("次の直角三角形で、χ の値を求めなさい。"));

    const int first = page * perPage;
    const int last = std::min(first + perPage, m_options.count);
    for (int i = first; i < last; ++i) {
        const QPointF cell = cellOrigin(i - first, columns, gridTop, cellHeight);
        painter.setFont(text);
        painter.drawText(
            cell + QPointF(numberX, numberBaseline), QStringLiteral("(%1)").arg(i + 1));

        {
            PainterSurface surface(
                painter, QRectF(cell + QPointF(figureX, figureY), QSizeF(figureSide, figureSide)));
            figure::drawFigure(surface, m_problems[static_cast<std::size_t>(i)]);
        }

        painter.setFont(text);
        painter.setPen(Qt::black);
        const QPointF blank = cell + QPointF(blankX, blankBaseline);
        painter.drawText(blank, QStringLiteral("χ＝"));
        const qreal blankStart
            = blank.x() + QFontMetricsF(text).horizontalAdvance(QStringLiteral("χ＝"));
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(
            QPointF(blankStart, blank.y() + 12), QPointF(cell.x() + blankEnd, blank.y() + 12));
        painter.setPen(Qt::black);
    }
}

void Sheet::paintAnswerPage(QPainter& painter) const
{
    paintHeader(painter, m_options.title + QStringLiteral("　解答"));
    const QFont& number = fonts().text;
    static figure::RadicalLayouts answers(fonts().answer);
    for (int i = 0; i < m_options.count; ++i) {
        // In the order of the problem pages: three to a row.
        const QPointF cell = cellOrigin(i, columns, answerTop, answerHeight);
        painter.setFont(number);
        painter.drawText(
            cell + QPointF(answerNumberX, answerBaseline), QStringLiteral("(%1)").arg(i + 1));
        answers
            .of(QString::fromStdString(
                problem::answerText(m_problems[static_cast<std::size_t>(i)])))
            .draw(painter, cell + QPointF(answerX, answerBaseline));
    }
}

void Sheet::paintFooter(QPainter& painter, int page) const
{
    painter.setFont(fonts().footer);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(margin, footerBaseline - 60, contentRight - margin, 80),
        Qt::AlignHCenter | Qt::AlignBottom,
        QStringLiteral("%1 / %2").arg(page + 1).arg(pageCount()));
    painter.setFont(fonts().seed);
    painter.setPen(seedGrey);
    painter.drawText(QRectF(margin, footerBaseline - 60, contentRight - margin, 80),
        Qt::AlignRight | Qt::AlignBottom, QStringLiteral("No. %1").arg(m_options.seed));
}

bool writePdf(const Sheet& sheet, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(sheet.options().title);
        writer.setCreator(QStringLiteral("pythagoras-drill"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("PDF を作れませんでした");
            file.cancelWriting();
            return false;
        }
        sheet.paint(painter, writer);
        painter.end();
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace sheet

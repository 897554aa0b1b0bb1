#include "sheet/layout.h"

#include "problem/working.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <tuple>

namespace sheet {

namespace {

    // A4 portrait, 210 x 297 mm, in tenths of a millimetre.
    constexpr double paperWidth = 2100;
    constexpr double margin = 150;
    constexpr double contentLeft = margin, contentRight = paperWidth - margin;
    constexpr double contentWidth = contentRight - contentLeft;

    // The faces of a page, in tenths of a millimetre: 18, 12, 14, 9 and 7 pt.
    constexpr Font titleFont { 64, true };
    constexpr Font textFont { 42 };
    constexpr Font answerFont { 49 };
    constexpr Font footerFont { 32 };
    constexpr Font seedFont { 25 };
    // A heading too long for its line is set smaller, down to this share of its size.
    constexpr int smallestTitleSize = (titleFont.size * 2 + 2) / 3;

    // The head of every page.
    constexpr double titleTop = 130, titleHeight = 110;
    constexpr double nameBaseline = 330;
    constexpr double nameFieldLeft = 1050; // the class and name line runs from here to the margin
    constexpr double underline = 15; // below the baseline
    constexpr double taskBaseline = 420;
    constexpr double ruleWidth = 3;
    constexpr std::string_view nameLine = "　　年　　組　　番　名前";
    constexpr std::string_view task = "次の直角三角形で、χ の値を求めなさい。";

    // Problems in a grid under the head, down to the footer.
    constexpr double gridTop = 480, gridBottom = 2820;
    struct Grid {
        int perPage, columns, rows;
        double figureSide;
    };
    constexpr Grid grids[] = {
        { 12, 3, 4, 440 }, // 44 mm figures
        { 9, 3, 3, 470 },
        { 6, 2, 3, 640 },
    };
    // Within a cell: "(k)" at its top-left, the figure beside it, the blank "χ＝____" under the
    // figure.
    constexpr double numberX = 20, numberBaseline = 60;
    constexpr double figureX = 90, figureY = 40;
    constexpr double numberGap = 12; // at least, between a number's advance and its figure
    constexpr double blankInset = 60, blankEndInset = 10; // from the figure's left and right
    constexpr double blankBelowFigure = 65, blankUnderline = 12;
    constexpr double keyAnswerGap = 20; // from "χ＝" to the answer written in the blank
    constexpr std::string_view blank = "χ＝";

    // The key as a list: three to a row, up to ten rows.
    constexpr int listColumns = 3, listRows = 10;
    constexpr double listTop = 330, listHeight = 240;
    constexpr double listNumberX = 20, listAnswerX = 140, listBaseline = 150;

    // The key with the working: the heading alone, then two columns of three, each figure with
    // its working under it, a line for each line of the working, aligned with the figure.
    constexpr int workingColumns = 2, workingRows = workingPerPage / workingColumns;
    constexpr double workingTop = 330;
    constexpr double workingFigureSide = 400;
    constexpr double workingBelowFigure = 50; // from the figure's bottom to the first line's top
    constexpr double workingLineGap = 12; // between one line's descent and the next one's ascent
    constexpr double workingEndInset = 30; // kept clear at the cell's right and bottom
    // The working's face, 12 pt, set smaller down to 9 pt where a line would not fit its cell.
    constexpr Font workingFont { 42 };
    constexpr int smallestWorkingSize = 32;

    // The footer: the page number centred, the sheet's number at the right, both on the bottom
    // of this band.
    constexpr double footerBottom = 2900;

    // Past this many draws in a row that bring no new figure, the generator has none left to
    // give: for the kinds with fewest figures (90 special ones), the last one comes after 450
    // draws on average.
    constexpr int hopelessDraws = 100'000;

    const Grid& gridFor(int perPage)
    {
        for (const Grid& grid : grids)
            if (grid.perPage == perPage)
                return grid;
        return grids[0];
    }

    // The pages of one version: its problem pages, then its key.
    struct VersionPages {
        int problems = 0, key = 0;
        int total() const { return problems + key; }
    };
    VersionPages pagesOfVersion(const Choices& choices)
    {
        const int perPage = gridFor(choices.perPage).perPage;
        const int problems = (choices.count + perPage - 1) / perPage;
        int key = 0;
        if (choices.answers) {
            switch (choices.key) {
            case KeyForm::Sheet:
                key = problems;
                break;
            case KeyForm::List:
                key = 1;
                break;
            case KeyForm::Working:
                key = (choices.count + workingPerPage - 1) / workingPerPage;
                break;
            }
        }
        return { problems, key };
    }

    // One figure on a sheet: two problems that would draw the same figure share a key. The
    // legs of a generic triangle, or the unit length of a 30-60-90 one, fix all its lengths.
    using FigureKey = std::tuple<problem::Layout, problem::Side, double, double>;
    FigureKey keyOf(const problem::Decoded& d)
    {
        return { d.layout(), d.unknown(), d.legA(), d.legB() };
    }

    // The code points of UTF-8 text, as the byte offsets where each starts.
    std::vector<std::size_t> codePointStarts(std::string_view text)
    {
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                starts.push_back(i);
        return starts;
    }

    std::string_view trimmed(std::string_view text)
    {
        constexpr std::string_view wideSpace = "　";
        for (bool changed = true; changed;) {
            changed = false;
            if (text.starts_with(' ') || text.starts_with(wideSpace)) {
                text.remove_prefix(text.starts_with(' ') ? 1 : wideSpace.size());
                changed = true;
            }
            if (text.ends_with(' ') || text.ends_with(wideSpace)) {
                text.remove_suffix(text.ends_with(' ') ? 1 : wideSpace.size());
                changed = true;
            }
        }
        return text;
    }

    // Where a reader expects a title to break: after a space or a comma or full stop.
    bool isNaturalBreak(std::string_view before)
    {
        for (std::string_view end : { " ", "　", "、", "。", "，", "・", "：" })
            if (before.ends_with(end))
                return true;
        return false;
    }

    bool hasControlCharacter(std::string_view text)
    {
        return std::any_of(text.begin(), text.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    }

    std::string numberText(int k)
    {
        std::string text = std::to_string(k);
        text.insert(text.begin(), '(');
        text.push_back(')');
        return text;
    }

    // Where a text of this advance starts when it is centred between the margins, or set flush
    // with the right margin.
    double centred(double advance) { return contentLeft + (contentWidth - advance) / 2; }

    // A line of the working as texts that each hold at most one root, and that root last: the
    // drawing side sets everything after "√" under its bar, so the line is cut after each
    // radicand's digits and goes on beside it. Blanks at a cut are kept as room, not as text (an
    // SVG text drops leading blanks).
    struct Run {
        std::string utf8;
        double x = 0; // from the line's start
    };
    struct SetLine {
        std::vector<Run> runs;
        double advance = 0;
    };
    SetLine setLine(std::string_view line, const Font& font, const TextMeasure& measure)
    {
        SetLine set;
        std::size_t start = 0;
        while (start < line.size()) {
            std::size_t end = line.find(problem::rootSign, start);
            if (end == std::string_view::npos) {
                end = line.size();
            } else {
                end += problem::rootSign.size();
                while (end < line.size() && line[end] >= '0' && line[end] <= '9')
                    ++end;
            }
            std::string_view piece = line.substr(start, end - start);
            while (piece.starts_with(' ')) {
                set.advance += measure.advance(" ", font);
                piece.remove_prefix(1);
            }
            if (!piece.empty()) {
                set.runs.push_back({ std::string(piece), set.advance });
                set.advance += measure.advance(piece, font);
            }
            start = end;
        }
        return set;
    }

    // The heading of a page, with what follows the title on a key page; the title alone may
    // break.
    TitleFit fitHeading(std::string_view title, std::string_view suffix, const TextMeasure& measure)
    {
        const std::string whole = std::string(title) + std::string(suffix);
        const double full = measure.advance(whole, titleFont);
        TitleFit fit;
        fit.fits = true;
        if (full <= contentWidth) {
            fit.font = titleFont;
            fit.lines = { whole };
            return fit;
        }
        // Sizes scale the advance in proportion, to within a rounding: check the size chosen.
        for (int size = static_cast<int>(titleFont.size * contentWidth / full);
             size >= smallestTitleSize; --size) {
            const Font smaller { size, titleFont.bold };
            if (measure.advance(whole, smaller) <= contentWidth) {
                fit.font = smaller;
                fit.lines = { whole };
                return fit;
            }
        }
        // Two lines at the smallest size, broken where both fit, at a space or a comma where
        // one serves, and otherwise where the longer line is shortest.
        fit.font = { smallestTitleSize, titleFont.bold };
        if (measure.advance(whole, fit.font) <= 2 * contentWidth) {
            double best = std::numeric_limits<double>::infinity();
            bool bestNatural = false;
            const std::vector<std::size_t> starts = codePointStarts(title);
            for (std::size_t i = 1; i < starts.size(); ++i) {
                const std::string_view before = title.substr(0, starts[i]);
                const std::string first { trimmed(before) };
                const std::string second
                    = std::string(trimmed(title.substr(starts[i]))) + std::string(suffix);
                if (first.empty() || trimmed(title.substr(starts[i])).empty())
                    continue;
                const double longer
                    = std::max(measure.advance(first, fit.font), measure.advance(second, fit.font));
                if (longer > contentWidth)
                    continue;
                const bool natural = isNaturalBreak(before);
                if ((natural && !bestNatural) || (natural == bestNatural && longer < best)) {
                    best = longer;
                    bestNatural = natural;
                    fit.lines = { first, second };
                }
            }
            if (!fit.lines.empty())
                return fit;
        }
        return TitleFit {};
    }

    // Lays out the pages of one version.
    class PageMaker {
    public:
        PageMaker(const Choices& choices, const TextMeasure& measure)
            : m_choices(choices)
            , m_measure(measure)
            , m_grid(gridFor(choices.perPage))
            , m_title(fitHeading(choices.title, {}, measure))
            , m_keyTitle(fitHeading(choices.title, keyHeading, measure))
            , m_blankAdvance(measure.advance(blank, textFont))
        {
            double widest = 0;
            for (int k = 1; k <= choices.count; ++k)
                widest = std::max(widest, measure.advance(numberText(k), textFont));
            // A number wider than the room before the figure moves every figure of the sheet
            // along, so that the figure's white square never covers the number's last digit.
            m_figureX = std::max(figureX, numberX + widest + numberGap);
        }

        void addVersion(int version, const std::vector<problem::Problem>& problems,
            std::uint64_t seed, std::vector<Page>& pages) const
        {
            const VersionPages counted = pagesOfVersion(m_choices);
            const int problemPages = counted.problems;
            const int total = counted.total();
            for (int page = 0; page < total; ++page) {
                Page made;
                made.version = version;
                made.number = page + 1;
                made.key = page >= problemPages;
                if (!made.key)
                    addProblemPage(made, problems, page, false);
                else if (m_choices.key == KeyForm::Sheet)
                    addProblemPage(made, problems, page - problemPages, true);
                else if (m_choices.key == KeyForm::Working)
                    addWorkingPage(made, problems, page - problemPages);
                else
                    addListPage(made, problems);
                addFooter(made, total, seed);
                pages.push_back(std::move(made));
            }
        }

        // The working's face for the whole sheet: the largest at which every line of every
        // version's working fits its cell, across and down.
        void fitWorking(const std::vector<std::vector<problem::Problem>>& versions)
        {
            if (!m_choices.answers || m_choices.key != KeyForm::Working)
                return;
            for (int size = workingFont.size; size > smallestWorkingSize; --size) {
                m_workingFont = { size, workingFont.bold };
                if (std::all_of(versions.begin(), versions.end(), [&](const auto& problems) {
                        return std::all_of(problems.begin(), problems.end(),
                            [&](const problem::Problem& p) { return workingFits(p); });
                    }))
                    return;
            }
            m_workingFont = { smallestWorkingSize, workingFont.bold };
        }

    private:
        double workingCellWidth() const { return contentWidth / workingColumns; }
        double workingCellHeight() const { return (gridBottom - workingTop) / workingRows; }
        double workingLinePitch() const
        {
            const FontMetrics metrics = m_measure.metrics(m_workingFont);
            return metrics.ascent + metrics.descent + workingLineGap;
        }

        bool workingFits(const problem::Problem& p) const
        {
            const problem::Working worked = problem::working(p);
            const double room = workingCellWidth() - m_figureX - workingEndInset;
            const double below
                = workingCellHeight() - figureY - workingFigureSide - workingBelowFigure;
            if (static_cast<double>(worked.lines.size()) * workingLinePitch() - workingLineGap
                > below - workingEndInset)
                return false;
            return std::all_of(
                worked.lines.begin(), worked.lines.end(), [&](const problem::WorkingLine& line) {
                    return workingIndent(worked, line)
                        + setLine(problem::lineText(line), m_workingFont, m_measure).advance
                        <= room;
                });
        }

        // A line that goes on from the one above with "＝" sets it under the first line's "＝",
        // as on the board.
        double workingIndent(const problem::Working& worked, const problem::WorkingLine& line) const
        {
            const auto startsWithEquals = [](const problem::WorkingLine& l) {
                return !l.terms.empty() && l.terms.front().kind == problem::Term::Kind::Sign
                    && l.terms.front().text == problem::equalsSign;
            };
            if (!startsWithEquals(line) || worked.lines.empty()
                || startsWithEquals(worked.lines[0]))
                return 0;
            const std::string first = problem::lineText(worked.lines[0]);
            const std::size_t equals = first.find(problem::equalsSign);
            if (equals == std::string::npos)
                return 0;
            return setLine(first.substr(0, equals), m_workingFont, m_measure).advance;
        }

        void addWorkingPage(
            Page& page, const std::vector<problem::Problem>& problems, int pageIndex) const
        {
            addHeading(page, m_keyTitle);
            const double ascent = m_measure.metrics(m_workingFont).ascent;
            const int first = pageIndex * workingPerPage;
            const int last = std::min(first + workingPerPage, m_choices.count);
            for (int i = first; i < last; ++i) {
                const int inPage = i - first;
                const double x = contentLeft + (inPage % workingColumns) * workingCellWidth();
                const double y = workingTop + (inPage / workingColumns) * workingCellHeight();
                const problem::Problem& p = problems[static_cast<std::size_t>(i)];
                page.texts.push_back(
                    { numberText(i + 1), x + numberX, y + numberBaseline, textFont });
                page.figures.push_back({ p, x + m_figureX, y + figureY, workingFigureSide });
                double baseline = y + figureY + workingFigureSide + workingBelowFigure + ascent;
                const problem::Working worked = problem::working(p);
                for (const problem::WorkingLine& line : worked.lines) {
                    const double indent = workingIndent(worked, line);
                    for (const Run& run :
                        setLine(problem::lineText(line), m_workingFont, m_measure).runs)
                        page.texts.push_back({ run.utf8, x + m_figureX + indent + run.x, baseline,
                            m_workingFont, Colour::Red });
                    baseline += workingLinePitch();
                }
            }
        }

        void addHeading(Page& page, const TitleFit& fit) const
        {
            const FontMetrics metrics = m_measure.metrics(fit.font);
            const double lineHeight = metrics.ascent + metrics.descent;
            double top = titleTop + (titleHeight - lineHeight * fit.lines.size()) / 2;
            for (const std::string& line : fit.lines) {
                page.texts.push_back({ line, centred(m_measure.advance(line, fit.font)),
                    top + metrics.ascent, fit.font });
                top += lineHeight;
            }
        }

        void addProblemPage(Page& page, const std::vector<problem::Problem>& problems,
            int pageIndex, bool withAnswers) const
        {
            addHeading(page, withAnswers ? m_keyTitle : m_title);
            page.texts.push_back({ std::string(nameLine), nameFieldLeft, nameBaseline, textFont });
            page.lines.push_back({ nameFieldLeft, nameBaseline + underline, contentRight,
                nameBaseline + underline, ruleWidth });
            page.texts.push_back({ std::string(task), contentLeft, taskBaseline, textFont });

            const double cellWidth = contentWidth / m_grid.columns;
            const double cellHeight = (gridBottom - gridTop) / m_grid.rows;
            const int first = pageIndex * m_grid.perPage;
            const int last = std::min(first + m_grid.perPage, m_choices.count);
            for (int i = first; i < last; ++i) {
                const int inPage = i - first;
                const double x = contentLeft + (inPage % m_grid.columns) * cellWidth;
                const double y = gridTop + (inPage / m_grid.columns) * cellHeight;
                const problem::Problem& p = problems[static_cast<std::size_t>(i)];
                page.texts.push_back(
                    { numberText(i + 1), x + numberX, y + numberBaseline, textFont });
                page.figures.push_back({ p, x + m_figureX, y + figureY, m_grid.figureSide });

                const double blankX = x + m_figureX + blankInset;
                const double baseline = y + figureY + m_grid.figureSide + blankBelowFigure;
                page.texts.push_back({ std::string(blank), blankX, baseline, textFont });
                const double lineStart = blankX + m_blankAdvance;
                page.lines.push_back({ lineStart, baseline + blankUnderline,
                    x + m_figureX + m_grid.figureSide - blankEndInset, baseline + blankUnderline,
                    ruleWidth });
                if (withAnswers)
                    page.texts.push_back({ answerValue(p), lineStart + keyAnswerGap, baseline,
                        answerFont, Colour::Red });
            }
        }

        void addListPage(Page& page, const std::vector<problem::Problem>& problems) const
        {
            addHeading(page, m_keyTitle);
            for (int i = 0; i < m_choices.count && i < listColumns * listRows; ++i) {
                // In the order of the problem pages: three to a row.
                const double x = contentLeft + (i % listColumns) * (contentWidth / listColumns);
                const double y = listTop + (i / listColumns) * listHeight;
                page.texts.push_back(
                    { numberText(i + 1), x + listNumberX, y + listBaseline, textFont });
                page.texts.push_back({ problem::answerText(problems[static_cast<std::size_t>(i)]),
                    x + listAnswerX, y + listBaseline, answerFont });
            }
        }

        void addFooter(Page& page, int pages, std::uint64_t seed) const
        {
            const std::string number = std::to_string(page.number) + " / " + std::to_string(pages);
            page.texts.push_back({ number, centred(m_measure.advance(number, footerFont)),
                footerBottom - m_measure.metrics(footerFont).descent, footerFont });
            const std::string sheetNumber = "No. " + std::to_string(seed);
            page.texts.push_back(
                { sheetNumber, contentRight - m_measure.advance(sheetNumber, seedFont),
                    footerBottom - m_measure.metrics(seedFont).descent, seedFont, Colour::Grey });
        }

        // The answer as the key writes it in the blank, after its "χ＝".
        static std::string answerValue(const problem::Problem& p)
        {
            const std::optional<problem::Decoded> d = problem::decode(p);
            return d ? problem::sideText(p, d->unknown()) : std::string();
        }

        const Choices& m_choices;
        const TextMeasure& m_measure;
        const Grid& m_grid;
        TitleFit m_title, m_keyTitle;
        double m_blankAdvance;
        double m_figureX = figureX;
        Font m_workingFont = workingFont;
    };

} // namespace

bool Kinds::admits(const problem::Problem& p) const
{
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d)
        return false;
    if (d->isSpecial())
        return special;
    return d->unknown() == problem::Side::Hypotenuse ? hypotenuse : leg;
}

std::uint64_t newSeed()
{
    constexpr std::uint64_t nineDigits = 1'000'000'000;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    problem::ClockSeededRandom random(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    return 1 + static_cast<std::uint64_t>(random.next() * (nineDigits - 1));
}

TooFewFigures::TooFewFigures()
    : std::runtime_error("the generator has no more different figures of these kinds")
{
}

std::vector<problem::Problem> sheetProblems(int count, std::uint64_t seed, const Kinds& kinds)
{
    problem::ClockSeededRandom random(seed);
    std::vector<problem::Problem> problems;
    std::set<FigureKey> drawn;
    int fruitless = 0;
    while (static_cast<int>(problems.size()) < count) {
        const problem::Problem p = problem::generateProblem(random);
        const std::optional<problem::Decoded> d = problem::decode(p);
        if (d && kinds.admits(p) && drawn.insert(keyOf(*d)).second) {
            problems.push_back(p);
            fruitless = 0;
        } else if (++fruitless == hopelessDraws) {
            throw TooFewFigures();
        }
    }
    return problems;
}

TitleFit fitTitle(std::string_view heading, const TextMeasure& measure)
{
    return fitHeading(heading, {}, measure);
}

std::optional<std::string> refusal(const Choices& choices, const TextMeasure& measure)
{
    if (choices.count < fewestProblems || choices.count > mostProblems)
        return "問題の数は " + std::to_string(fewestProblems) + " から "
            + std::to_string(mostProblems) + " までです";
    if (std::none_of(std::begin(perPageChoices), std::end(perPageChoices),
            [&](int n) { return n == choices.perPage; }))
        return std::string("1 ページの問題の数は 6、9、12 のどれかです");
    if (choices.versions < fewestVersions || choices.versions > mostVersions)
        return "枚数は " + std::to_string(fewestVersions) + " から " + std::to_string(mostVersions)
            + " までです";
    if (!choices.kinds.any())
        return std::string("問題の種類を一つ以上選んでください");
    if (choices.seed > std::numeric_limits<std::uint64_t>::max() - (choices.versions - 1))
        return std::string("番号が大きすぎて、最後の版の番号を表せません");
    if (hasControlCharacter(choices.title))
        return std::string("題名に改行などの制御文字は使えません");
    const bool titleFits = fitHeading(choices.title, {}, measure).fits
        && (!choices.answers || fitHeading(choices.title, keyHeading, measure).fits);
    if (!titleFits)
        return std::string("題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください");
    return std::nullopt;
}

Layout::Layout(const Choices& choices, const TextMeasure& measure)
    : m_choices(choices)
{
    for (int v = 0; v < m_choices.versions; ++v)
        m_versions.push_back(sheetProblems(
            m_choices.count, m_choices.seed + static_cast<std::uint64_t>(v), m_choices.kinds));
    PageMaker maker(m_choices, measure);
    maker.fitWorking(m_versions);
    for (int v = 0; v < m_choices.versions; ++v)
        maker.addVersion(v, m_versions[static_cast<std::size_t>(v)],
            m_choices.seed + static_cast<std::uint64_t>(v), m_pages);
}

int Layout::pageCount(const Choices& choices)
{
    return choices.versions * pagesOfVersion(choices).total();
}

} // namespace sheet

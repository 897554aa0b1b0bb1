#include "sheet/layout.h"

#include "figure/figure.h"
#include "problem/kinds.h"
#include "problem/showing.h"
#include "problem/utf8.h"
#include "problem/working.h"
#include "sheet/checkcode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sheet {

namespace {

#ifdef DRILL_SEED_KINDS_ONLY
    constexpr bool seedKindsOnly = true;
#else
    constexpr bool seedKindsOnly = false;
#endif

    // Whether a sheet's problem is one of the seed's triangles, or asks a choice; built for the
    // seed's kinds alone, every problem is a triangle, and what the other kinds need is left out.
    bool isTriangle(const problem::KindProblem& p) { return seedKindsOnly || p.triangle.has_value(); }
    bool isChoice(const problem::KindProblem& p) { return !seedKindsOnly && p.choice.has_value(); }

    // The generator's triangles as a sheet holds them; built for the seed's kinds alone, by
    // their triangles only, which is all such a sheet reads of them.
    std::vector<problem::KindProblem> sheetProblemsOf(const std::vector<problem::Problem>& triangles)
    {
        std::vector<problem::KindProblem> made(triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if constexpr (seedKindsOnly)
                made[i].triangle = triangles[i];
            else
                made[i] = problem::triangleProblem(triangles[i]);
        }
        return made;
    }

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
    // The same for a sheet of other kinds too, and for one of choices alone.
    constexpr std::string_view kindsTask = "次の図で、χ の値を求めなさい。";
    [[maybe_unused]] constexpr std::string_view choiceTask
        = "次の長さを 3 辺とする三角形は直角三角形であるか、あてはまる方を○で囲みなさい。";
    // The sheet's number stands at the left of the class and name line, in the text's face, set
    // smaller (to 9 pt) where a long number would run into the line.
    constexpr Font sheetNumberFont = textFont;
    constexpr int smallestSheetNumberSize = 32;
    constexpr double sheetNumberGap = 40; // at least, before the class and name line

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
    // A kind's heading after its number, set smaller (down to 9 pt) to keep inside its cell, and
    // what is under it that far down.
    constexpr int smallestHeadingSize = 32;
    constexpr double headingEndInset = 20, headingGap = 15;
    // A choice: its statement's lines, then the two answers boxed, one under the other; on the
    // key, a red ring round the right one.
    constexpr double statementGap = 8; // between one line's descent and the next one's ascent
    constexpr double choiceGap = 30, choicePadding = 18, choiceIndent = 40;
    constexpr double ringMargin = 14, ringWidth = 4;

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

    // The key as one table: a row a version, headed by its number, a column a problem. Columns
    // of a fixed width, so that the page count follows from the choices alone; more problems
    // than fit across go on in a further band of columns under the first, with the same versions
    // again. A page holds whole versions, every band of each: a teacher marks one student's
    // answers on one page. Where the versions do not fit on one page, each page holds as many
    // as the others, give or take one.
    constexpr double tableTop = 330;
    constexpr Font tableFont { 35 }; // 10 pt
    constexpr int smallestTableSize = 28; // 8 pt, for numbers too long for their column
    constexpr double tableRowHeight = 62;
    constexpr double tableNumberColumn = 220;
    constexpr double tableColumn = 130;
    constexpr double tablePadding = 15; // before a cell's text
    constexpr double tableRule = 3, tableHairline = 1.5;
    constexpr int tableRowsPerPage = static_cast<int>((gridBottom - tableTop) / tableRowHeight);
    constexpr int tableColumnsPerBand
        = static_cast<int>((contentWidth - tableNumberColumn) / tableColumn);

    // The footer: the page number centred on the bottom of this band.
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

    // The pages of one version: its problem pages, then (for every form but the table) its key.
    struct VersionPages {
        int problems = 0, key = 0;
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
            case KeyForm::Table:
                break;
            }
        }
        return { problems, key };
    }

    // The table key, as blocks of rows: which problems across, which versions down, and on
    // which of the table's pages.
    struct TableBlock {
        int page = 0, firstProblem = 0, problems = 0, firstVersion = 0, versions = 0;
        int row = 0; // of its heading row, from the page's first
    };
    std::vector<TableBlock> tableBlocks(const Choices& choices)
    {
        std::vector<TableBlock> blocks;
        const int bands = (choices.count + tableColumnsPerBand - 1) / tableColumnsPerBand;
        const int across = (choices.count + bands - 1) / bands; // bands as even as they go
        // Each band its heading row and a row a version, a blank row between bands.
        const int fitting = std::max(1, (tableRowsPerPage - (bands - 1)) / bands - 1);
        const int pages = (choices.versions + fitting - 1) / fitting;
        const int fewer = choices.versions / pages, more = choices.versions % pages;
        for (int page = 0, version = 0; page < pages; ++page) {
            const int down = fewer + (page < more ? 1 : 0);
            int row = 0;
            for (int first = 0; first < choices.count; first += across) {
                blocks.push_back(
                    { page, first, std::min(across, choices.count - first), version, down, row });
                row += 1 + down + 1;
            }
            version += down;
        }
        return blocks;
    }
    int tablePages(const Choices& choices)
    {
        return choices.answers && choices.key == KeyForm::Table
            ? tableBlocks(choices).back().page + 1
            : 0;
    }

    // A triangle by its three lengths, whatever its layout; a problem by its triangle and the
    // length it asks for, which leaves the other two as its given ones. A length is kept as its
    // square, a whole number (a leg of k√3 is 3k²), the three of a triangle in order, packed
    // into one number.
    constexpr int squareBits = 11; // the longest side's square is 25² + 25²
    struct ProblemKey {
        std::uint64_t triangle, problem;
    };
    ProblemKey keyOf(const problem::Problem&, const problem::Decoded& d)
    {
        const auto a = static_cast<std::uint64_t>(std::llround(d.legA() * d.legA()));
        const auto b = static_cast<std::uint64_t>(std::llround(d.legB() * d.legB()));
        std::array<std::uint64_t, 3> squares { a, b, a + b };
        const std::uint64_t asked = d.unknown() == problem::Side::LegA ? a
            : d.unknown() == problem::Side::LegB                       ? b
                                                                       : a + b;
        std::sort(squares.begin(), squares.end());
        const std::uint64_t triangle
            = (squares[0] << (2 * squareBits)) | (squares[1] << squareBits) | squares[2];
        return { triangle, (triangle << squareBits) | asked };
    }

    // A few keys, looked through in turn: a sheet holds thirty at most.
    class Keys {
    public:
        bool contains(std::uint64_t key) const
        {
            return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
        }
        void insert(std::uint64_t key)
        {
            if (!contains(key))
                m_keys.push_back(key);
        }
        int size() const { return static_cast<int>(m_keys.size()); }

    private:
        std::vector<std::uint64_t> m_keys;
    };

    // Draws as the generator takes them, chosen in advance: each value's own share of [0, 1).
    class ChosenDraws : public problem::RandomSource {
    public:
        explicit ChosenDraws(std::vector<int> values, std::vector<int> of)
            : m_values(std::move(values))
            , m_of(std::move(of))
        {
        }
        double next() override
        {
            const std::size_t at = m_at++ % m_values.size();
            return (m_values[at] - 0.5) / m_of[at];
        }

    private:
        std::vector<int> m_values, m_of;
        std::size_t m_at = 0;
    };

    // Every problem the generator can give, once each.
    std::vector<problem::Problem> everyProblem()
    {
        using namespace problem;
        std::vector<Problem> every;
        int admittedA = 0, admittedB = 0;
        for (int a = 1; a <= legLimit; ++a)
            for (int b = 1; b <= legLimit; ++b) {
                if (!isAdmitted(reduceRoot(a * a + b * b)))
                    continue;
                admittedA = a;
                admittedB = b;
                for (int kind = 1; kind < firstSpecialKind; ++kind) {
                    ChosenDraws draws({ a, b, kind }, { legLimit, legLimit, kindCount });
                    every.push_back(generateProblem(draws));
                }
            }
        // A 30-60-90 problem keeps nothing of the legs drawn before its kind.
        for (int kind = firstSpecialKind; kind <= kindCount; ++kind)
            for (int k = 1; k <= unitLengthLimit; ++k)
                for (int special = 1; special <= specialKindCount; ++special) {
                    ChosenDraws draws({ admittedA, admittedB, kind, k, special },
                        { legLimit, legLimit, kindCount, unitLengthLimit, specialKindCount });
                    every.push_back(generateProblem(draws));
                }
        return every;
    }

    // The characters of UTF-8 text, as the byte offsets where each starts.
    std::vector<std::size_t> codePointStarts(std::string_view text)
    {
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < text.size();) {
            starts.push_back(at);
            problem::nextCodePoint(text, at);
        }
        return starts;
    }

    // The first of first..last (last when none) for which a test holds, where it holds for
    // every position after one where it holds.
    template <typename Test>
    std::size_t firstWhere(std::size_t first, std::size_t last, Test holds)
    {
        while (first < last) {
            const std::size_t middle = first + (last - first) / 2;
            if (holds(middle))
                last = middle;
            else
                first = middle + 1;
        }
        return first;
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

    // A title on two lines at the smallest size, broken where both fit, at a space or a comma
    // where one serves, and otherwise where the longer line is shortest (the first such break
    // when several are as good); nothing fits when no break does. The first line's advance
    // grows, and the second's shrinks, as the break moves on through the title, so the breaks
    // where both fit, and the best of them, are found by halving: the title is measured a few
    // times for each doubling of its length, never once for each of its characters.
    TitleFit breakInTwo(std::string_view title, std::string_view suffix, const TextMeasure& measure)
    {
        const Font smallest { smallestTitleSize, titleFont.bold };
        const std::vector<std::size_t> starts = codePointStarts(title);
        // Break i (from 1) puts characters 0..i-1 on the first line.
        const std::size_t breaks = starts.size();
        const auto first = [&](std::size_t i) { return trimmed(title.substr(0, starts[i])); };
        const auto second = [&](std::size_t i) {
            return std::string(trimmed(title.substr(starts[i]))) + std::string(suffix);
        };
        const auto firstAdvance
            = [&](std::size_t i) { return measure.advance(first(i), smallest); };
        const auto secondAdvance
            = [&](std::size_t i) { return measure.advance(second(i), smallest); };
        // Breaks from lo to hi - 1 leave something on each line and both lines within the width.
        const std::size_t afterLeadingBlanks
            = firstWhere(1, breaks, [&](std::size_t i) { return !first(i).empty(); });
        const std::size_t beforeTrailingBlanks = firstWhere(afterLeadingBlanks, breaks,
            [&](std::size_t i) { return trimmed(title.substr(starts[i])).empty(); });
        const std::size_t lo = firstWhere(afterLeadingBlanks, beforeTrailingBlanks,
            [&](std::size_t i) { return secondAdvance(i) <= contentWidth; });
        const std::size_t hi = firstWhere(lo, beforeTrailingBlanks,
            [&](std::size_t i) { return firstAdvance(i) > contentWidth; });
        if (lo >= hi)
            return TitleFit {};
        // Before the crossing the second line is the longer and shrinks; from it on the first
        // is, and grows.
        const std::size_t crossing = firstWhere(
            lo, hi, [&](std::size_t i) { return firstAdvance(i) >= secondAdvance(i); });

        std::vector<std::size_t> natural;
        for (std::size_t i = lo; i < hi; ++i)
            if (isNaturalBreak(title.substr(0, starts[i])))
                natural.push_back(i);
        const auto nextCandidate = [&](std::size_t from) {
            if (natural.empty())
                return from;
            const auto at = std::lower_bound(natural.begin(), natural.end(), from);
            return at == natural.end() ? hi : *at;
        };
        // The best break before the crossing is its last candidate, or the first candidate
        // whose second line is as short; the best from the crossing on is its first candidate.
        std::size_t best = nextCandidate(crossing);
        double bestLonger
            = best < hi ? firstAdvance(best) : std::numeric_limits<double>::infinity();
        std::size_t before = crossing;
        if (natural.empty()) {
            before = crossing > lo ? crossing - 1 : hi;
        } else {
            const auto at = std::lower_bound(natural.begin(), natural.end(), crossing);
            before = at == natural.begin() ? hi : *(at - 1);
        }
        if (before < hi) {
            const double longer = secondAdvance(before);
            if (longer <= bestLonger) {
                best = nextCandidate(firstWhere(
                    lo, before, [&](std::size_t i) { return secondAdvance(i) <= longer; }));
                bestLonger = longer;
            }
        }
        if (best >= hi)
            return TitleFit {};
        return { true, smallest,
            { std::string(first(best)), std::string(trimmed(title.substr(starts[best]))) } };
    }

    // The heading of a page: the title, and on a key page what follows it on its last line. The
    // title is set the same on every page of a sheet and its key, so it is fitted with the
    // longest of what follows it on any page; the lines hold the title alone. It breaks where
    // the teacher broke it, else on one line at its size or smaller, else on two lines broken
    // where both fit, at a space or a comma where one serves, and otherwise where the longer
    // line is shortest.
    TitleFit fitHeading(std::string_view title, std::string_view suffix, const TextMeasure& measure)
    {
        const std::string withSuffix = std::string(title) + std::string(suffix);
        const Font smallest { smallestTitleSize, titleFont.bold };
        const auto twoLines = [&](std::string_view first, std::string_view second) {
            return measure.advance(first, smallest) <= contentWidth
                && measure.advance(std::string(second) + std::string(suffix), smallest)
                <= contentWidth;
        };
        if (const std::size_t cut = title.find('\n'); cut != std::string_view::npos) {
            const std::string first { trimmed(title.substr(0, cut)) };
            const std::string second { trimmed(title.substr(cut + 1)) };
            if (first.empty() || second.empty())
                return fitHeading(first.empty() ? second : first, suffix, measure);
            if (!twoLines(first, second))
                return TitleFit {};
            return { true, smallest, { first, second } };
        }
        const double full = measure.advance(withSuffix, titleFont);
        if (full <= contentWidth)
            return { true, titleFont, { std::string(title) } };
        // Sizes scale the advance in proportion, to within a rounding: check the size chosen.
        for (int size = static_cast<int>(titleFont.size * contentWidth / full);
             size >= smallestTitleSize; --size) {
            const Font smaller { size, titleFont.bold };
            if (measure.advance(withSuffix, smaller) <= contentWidth)
                return { true, smaller, { std::string(title) } };
        }
        if (measure.advance(withSuffix, smallest) > 2 * contentWidth)
            return TitleFit {};
        return breakInTwo(title, suffix, measure);
    }

    // What follows the title on a version's key, and on the table of them all.
    std::string keySuffix(std::uint64_t seed)
    {
        return "　" + sheetNumberText(seed) + " の解答";
    }
    std::string tableSuffix(const Choices& choices)
    {
        if (choices.versions == 1)
            return keySuffix(choices.seed);
        return "　" + sheetNumberText(choices.seed) + "〜"
            + std::to_string(choices.seed + static_cast<std::uint64_t>(choices.versions - 1))
            + " の解答";
    }
    // The longest of them on the sheet, which the title is fitted with. Room is kept at least
    // for five-digit numbers, so that a title fits, and breaks, the same whatever number a new
    // sheet draws.
    std::string widestSuffix(const Choices& choices, const TextMeasure& measure)
    {
        if (!choices.answers)
            return {};
        Choices reference = choices;
        reference.seed = mostNewSeed;
        reference.versions = 2;
        std::string widest = choices.key == KeyForm::Table ? tableSuffix(reference)
                                                           : keySuffix(mostNewSeed);
        double widestAdvance = measure.advance(widest, titleFont);
        const auto consider = [&](std::string suffix) {
            const double advance = measure.advance(suffix, titleFont);
            if (advance > widestAdvance) {
                widestAdvance = advance;
                widest = std::move(suffix);
            }
        };
        if (choices.key == KeyForm::Table)
            consider(tableSuffix(choices));
        else
            for (int v = 0; v < choices.versions; ++v)
                consider(keySuffix(choices.seed + static_cast<std::uint64_t>(v)));
        return widest;
    }

    bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

    // Characters a title may not hold though they are no control characters: each prints as
    // nothing, turns the text round (a title with U+202E prints the sheet's number backwards)
    // or breaks the line where no break is meant. The teacher is told which one it is, since
    // none can be seen in the field.
    struct Unprintable {
        char32_t character;
        std::string_view what; // how the refusal names it
    };
    // clang-format off
    constexpr Unprintable unprintables[] = {
        { 0x0085, "改行の文字 U+0085（次の行）" },
        { 0x200B, "見えない文字 U+200B（ゼロ幅スペース）" },
        { 0x200C, "見えない文字 U+200C（ゼロ幅非接合子）" },
        { 0x200D, "見えない文字 U+200D（ゼロ幅接合子）" },
        { 0x200E, "見えない文字 U+200E（左から右への印）" },
        { 0x200F, "見えない文字 U+200F（右から左への印）" },
        { 0x2028, "改行の文字 U+2028（行区切り）" },
        { 0x2029, "改行の文字 U+2029（段落区切り）" },
        { 0x202A, "文字の向きを変える文字 U+202A（左から右への埋め込み）" },
        { 0x202B, "文字の向きを変える文字 U+202B（右から左への埋め込み）" },
        { 0x202C, "文字の向きを変える文字 U+202C（向きの指定の終わり）" },
        { 0x202D, "文字の向きを変える文字 U+202D（左から右への上書き）" },
        { 0x202E, "文字の向きを変える文字 U+202E（右から左への上書き）" },
        { 0x2060, "見えない文字 U+2060（単語結合子）" },
        { 0x2061, "見えない文字 U+2061（関数の適用）" },
        { 0x2062, "見えない文字 U+2062（見えない掛け算）" },
        { 0x2063, "見えない文字 U+2063（見えない区切り）" },
        { 0x2064, "見えない文字 U+2064（見えない足し算）" },
        { 0x2066, "文字の向きを変える文字 U+2066（左から右への分離）" },
        { 0x2067, "文字の向きを変える文字 U+2067（右から左への分離）" },
        { 0x2068, "文字の向きを変える文字 U+2068（最初の文字の向きでの分離）" },
        { 0x2069, "文字の向きを変える文字 U+2069（分離の終わり）" },
        { 0xFEFF, "見えない文字 U+FEFF（ゼロ幅ノーブレークスペース）" },
    };
    // clang-format on

    // Why the title's characters cannot be printed as they are; nothing when they can. Read
    // once through, before anything is measured.
    std::optional<std::string> characterRefusal(std::string_view title)
    {
        if (!problem::isValidUtf8(title))
            return std::string("題名に文字として読めないところがあります");
        for (std::size_t at = 0; at < title.size();) {
            const char32_t c = problem::nextCodePoint(title, at);
            const auto unprintable = std::find_if(std::begin(unprintables), std::end(unprintables),
                [&](const Unprintable& u) { return u.character == c; });
            if (unprintable != std::end(unprintables))
                return "題名に" + std::string(unprintable->what) + "は使えません";
            if (c != U'\n' && isControlCharacter(c))
                return std::string("題名に改行のほかの制御文字は使えません");
        }
        return std::nullopt;
    }

    Page pageOf(int version, bool key, int number, int of)
    {
        Page page;
        page.version = version;
        page.key = key;
        page.number = number;
        page.of = of;
        return page;
    }

    using Problems = std::vector<problem::KindProblem>;

    // Lays out the pages of a sheet.
    class PageMaker {
    public:
        PageMaker(const Choices& choices, const TextMeasure& measure)
            : m_choices(choices)
            , m_measure(measure)
            , m_grid(gridFor(choices.perPage))
            , m_title(fitHeading(choices.title, widestSuffix(choices, measure), measure))
            , m_blankAdvance(measure.advance(blank, textFont))
        {
            double widest = 0;
            for (int k = 1; k <= choices.count; ++k)
                widest = std::max(widest, measure.advance(numberText(k), textFont));
            // A number wider than the room before the figure moves every figure of the sheet
            // along, so that the figure's white square never covers the number's last digit.
            m_figureX = std::max(figureX, numberX + widest + numberGap);
        }

        // A student's sheet: the problem pages of one version.
        void addProblemPages(int version, const Problems& problems, std::uint64_t seed,
            std::vector<Page>& pages) const
        {
            const int count = pagesOfVersion(m_choices).problems;
            for (int page = 0; page < count; ++page) {
                Page made = pageOf(version, false, page + 1, count);
                addProblemPage(made, problems, page, seed, false);
                addFooter(made);
                pages.push_back(std::move(made));
            }
        }

        // The key of one version, in its form; the table of them all is made on its own.
        void addKeyPages(int version, const Problems& problems, std::uint64_t seed,
            std::vector<Page>& pages) const
        {
            const int count = pagesOfVersion(m_choices).key;
            for (int page = 0; page < count; ++page) {
                Page made = pageOf(version, true, page + 1, count);
                if (m_choices.key == KeyForm::Sheet)
                    addProblemPage(made, problems, page, seed, true);
                else if (m_choices.key == KeyForm::Working)
                    addWorkingPage(made, problems, page, seed);
                else
                    addListPage(made, problems, seed);
                addFooter(made);
                pages.push_back(std::move(made));
            }
        }

        // One table of every version's answers.
        void addTablePages(const std::vector<Problems>& versions, std::vector<Page>& pages) const
        {
            const std::vector<TableBlock> blocks = tableBlocks(m_choices);
            const int count = blocks.back().page + 1;
            const std::size_t first = pages.size();
            for (int page = 0; page < count; ++page) {
                Page made = pageOf(0, true, page + 1, count);
                addHeading(made, tableSuffix(m_choices));
                pages.push_back(std::move(made));
            }
            for (const TableBlock& block : blocks)
                addTableBlock(pages[first + static_cast<std::size_t>(block.page)], block, versions);
            for (std::size_t page = first; page < pages.size(); ++page)
                addFooter(pages[page]);
        }

        // The working's face for the whole sheet: the largest at which every line of every
        // version's working fits its cell, across and down.
        void fitWorking(const std::vector<Problems>& versions)
        {
            if (!m_choices.answers || m_choices.key != KeyForm::Working)
                return;
            for (int size = workingFont.size; size > smallestWorkingSize; --size) {
                m_workingFont = { size, workingFont.bold };
                if (std::all_of(versions.begin(), versions.end(), [&](const Problems& problems) {
                        return std::all_of(problems.begin(), problems.end(),
                            [&](const problem::KindProblem& p) { return workingFits(p); });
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

        // The seed's triangles keep the working as they have always set it; the other kinds'
        // is set from their own lines, a fraction stacked.
        std::vector<SetWorkingLine> triangleWorking(const problem::KindProblem& p) const
        {
            std::vector<std::string> lines;
            for (const problem::WorkingLine& line : problem::working(*p.triangle).lines)
                lines.push_back(problem::lineText(line));
            return setWorking(lines, m_workingFont, m_measure);
        }
        std::vector<SetKindLine> kindWorking(const problem::KindProblem& p) const
        {
            // A choice's line of two clauses is set as two, the second under the first.
            std::vector<problem::KindLine> lines;
            for (const problem::KindLine& line : p.working.lines) {
                lines.emplace_back();
                for (const problem::KindTerm& term : line.terms) {
                    lines.back().terms.push_back(term);
                    if (isChoice(p) && term.form == problem::KindTerm::Form::Plain
                        && term.term.kind == problem::Term::Kind::Word
                        && term.term.text == problem::listComma && &term != &line.terms.back())
                        lines.emplace_back();
                }
            }
            return setKindWorking(lines, m_workingFont, m_measure);
        }

        // What a stacked fraction needs above and below the line; none for the seed's.
        static double roomAbove(const SetWorkingLine&) { return 0; }
        static double roomBelow(const SetWorkingLine&) { return 0; }
        static double roomAbove(const SetKindLine& line) { return line.above; }
        static double roomBelow(const SetKindLine& line) { return line.below; }

        // Where the working's lines start, from the cell's left: under the figure, or for a
        // choice, which has none, under its statement.
        double workingLeft(const problem::KindProblem& p) const
        {
            return isChoice(p) ? numberX : m_figureX;
        }

        // Where the working's first line has its top, from the cell's top.
        double workingStart(const problem::KindProblem& p) const
        {
            if (isChoice(p)) {
                const FontMetrics metrics = m_measure.metrics(textFont);
                return headedTop() + static_cast<double>(statementLines(p, workingStatementWidth()).size())
                        * (metrics.ascent + metrics.descent + statementGap)
                    + workingBelowFigure;
            }
            return figureY + workingFigureSide + workingBelowFigure;
        }
        double workingStatementWidth() const
        {
            return workingCellWidth() - numberX - workingEndInset;
        }

        bool workingFits(const problem::KindProblem& p) const
        {
            if (isTriangle(p))
                return linesFit(p, triangleWorking(p));
            if constexpr (seedKindsOnly)
                return true;
            return linesFit(p, kindWorking(p));
        }
        template <typename Set> bool linesFit(const problem::KindProblem& p, const std::vector<Set>& lines) const
        {
            const double room = workingCellWidth() - workingLeft(p) - workingEndInset;
            const double below = workingCellHeight() - workingStart(p);
            double height = -workingLineGap;
            for (const Set& line : lines)
                height += roomAbove(line) + workingLinePitch() + roomBelow(line);
            if (height > below - workingEndInset)
                return false;
            return std::all_of(lines.begin(), lines.end(),
                [&](const Set& line) { return line.indent + line.advance <= room; });
        }

        void addWorkingPage(
            Page& page, const Problems& problems, int pageIndex, std::uint64_t seed) const
        {
            addHeading(page, keySuffix(seed));
            const double ascent = m_measure.metrics(m_workingFont).ascent;
            const int first = pageIndex * workingPerPage;
            const int last = std::min(first + workingPerPage, m_choices.count);
            for (int i = first; i < last; ++i) {
                const int inPage = i - first;
                const double x = contentLeft + (inPage % workingColumns) * workingCellWidth();
                const double y = workingTop + (inPage / workingColumns) * workingCellHeight();
                const problem::KindProblem& p = problems[static_cast<std::size_t>(i)];
                addNumber(page, p, i, x, y, workingCellWidth());
                if (isChoice(p))
                    addStatement(page, p, x, y, workingStatementWidth());
                else
                    addFigure(page, p, x, y, workingFigureSide);
                const double baseline = y + workingStart(p) + ascent;
                const double left = x + workingLeft(p);
                if (isTriangle(p))
                    addWorkingLines(page, triangleWorking(p), left, baseline);
                else if constexpr (!seedKindsOnly)
                    addWorkingLines(page, kindWorking(p), left, baseline);
            }
        }

        // The lines of a working in red, the first's baseline given, each under the one before.
        template <typename Set>
        void addWorkingLines(Page& page, const std::vector<Set>& lines, double left, double baseline) const
        {
            for (const Set& line : lines) {
                baseline += roomAbove(line);
                const double start = left + line.indent;
                for (const WorkingRun& run : line.runs)
                    page.texts.push_back({ run.utf8, start + run.x, baseline, m_workingFont,
                        Colour::Red, run.stretch });
                if constexpr (std::is_same_v<Set, SetKindLine>) {
                    for (const StackedRun& run : line.stacked) {
                        Font font = m_workingFont;
                        font.size = static_cast<int>(std::lround(font.size * run.scale));
                        page.texts.push_back(
                            { run.utf8, start + run.x, baseline - run.rise, font, Colour::Red });
                    }
                    for (const WorkingBar& bar : line.bars)
                        page.lines.push_back({ start + bar.x1, baseline - bar.rise, start + bar.x2,
                            baseline - bar.rise, bar.width, Colour::Red });
                }
                baseline += workingLinePitch() + roomBelow(line);
            }
        }

        // "(3)", and after it the kind's heading where it has one: 「(3) 長方形の対角線」, set
        // smaller where it would run out of its cell.
        void addNumber(Page& page, const problem::KindProblem& p, int i, double x, double y,
            double cellWidth) const
        {
            if (seedKindsOnly || p.heading.empty()) {
                page.texts.push_back(
                    { numberText(i + 1), x + numberX, y + numberBaseline, textFont });
                return;
            }
            const std::string text = numberText(i + 1) + " " + std::string(p.heading);
            Font font = textFont;
            while (font.size > smallestHeadingSize
                && m_measure.advance(text, font) > cellWidth - numberX - headingEndInset)
                --font.size;
            page.texts.push_back({ text, x + numberX, y + numberBaseline, font });
        }

        // Where a figure or a statement starts under a heading, from the cell's top.
        double headedTop() const
        {
            return std::max(figureY, numberBaseline + m_measure.metrics(textFont).descent + headingGap);
        }

        // The problem's figure in its square, beside its number; under its heading where it has
        // one, the square that much smaller so that what is under it stays where it is.
        void addFigure(
            Page& page, const problem::KindProblem& p, double x, double y, double side) const
        {
            if (isTriangle(p)) {
                page.figures.push_back({ *p.triangle, x + m_figureX, y + figureY, side });
                return;
            }
            if constexpr (seedKindsOnly)
                return;
            const double top = p.heading.empty() ? figureY : headedTop();
            Figure f { {}, x + m_figureX, y + top, side - (top - figureY) };
            f.kind = std::make_shared<const problem::KindProblem>(p);
            page.figures.push_back(std::move(f));
        }

        // A statement broken into lines of at most the width, at a comma or a blank where one
        // serves; a comma or a full stop never starts a line.
        std::vector<std::string> statementLines(
            const problem::KindProblem& p, double width) const
        {
            const std::string& text = p.statement;
            std::vector<std::size_t> bounds = codePointStarts(text);
            bounds.push_back(text.size());
            const auto closes = [&](std::size_t at) {
                const std::string_view rest = std::string_view(text).substr(at);
                return rest.starts_with("、") || rest.starts_with("。");
            };
            std::vector<std::string> lines;
            std::size_t first = 0; // the bound the line starts at
            while (bounds[first] < text.size()) {
                std::size_t end = bounds.size() - 1, lastBreak = first;
                for (std::size_t k = first + 1; k < bounds.size(); ++k) {
                    const std::string line = text.substr(bounds[first], bounds[k] - bounds[first]);
                    if (m_measure.advance(line, textFont) > width) {
                        end = lastBreak > first ? lastBreak : k - 1;
                        while (end > first + 1 && closes(bounds[end]))
                            --end;
                        end = std::max(end, first + 1);
                        break;
                    }
                    if (isNaturalBreak(line) && !closes(bounds[k]))
                        lastBreak = k;
                }
                lines.emplace_back(trimmed(text.substr(bounds[first], bounds[end] - bounds[first])));
                first = end;
                while (bounds[first] < text.size() && text[bounds[first]] == ' ')
                    ++first;
            }
            return lines;
        }

        // A choice's statement in its figure's place; returns the baseline of its last line.
        double addStatement(
            Page& page, const problem::KindProblem& p, double x, double y, double width) const
        {
            const FontMetrics metrics = m_measure.metrics(textFont);
            double baseline = y + headedTop() + metrics.ascent;
            double last = baseline;
            for (const std::string& line : statementLines(p, width)) {
                // Set as the working is, so that each root stands under a bar of its own.
                for (const WorkingRun& run : setWorkingLine(line, textFont, m_measure).runs)
                    page.texts.push_back(
                        { run.utf8, x + numberX + run.x, baseline, textFont, Colour::Black, run.stretch });
                last = baseline;
                baseline += metrics.ascent + metrics.descent + statementGap;
            }
            return last;
        }

        // A choice: its statement, and the two answers boxed, one under the other, for the
        // pupil to circle; on the key the right one circled in red, the hypotenuse named under
        // them.
        void addChoiceCell(Page& page, const problem::KindProblem& p, double x, double y,
            double cellWidth, bool withAnswers) const
        {
            const FontMetrics metrics = m_measure.metrics(textFont);
            double top = addStatement(page, p, x, y, cellWidth - numberX - headingEndInset)
                + metrics.descent + choiceGap;
            const double height = metrics.ascent + metrics.descent + 2 * choicePadding;
            const double left = x + numberX + choiceIndent;
            for (const bool right : { true, false }) {
                const std::string words { right ? problem::rightChoiceWords
                                                : problem::notRightChoiceWords };
                const double width = m_measure.advance(words, textFont) + 2 * choicePadding;
                const double bottom = top + height;
                for (const Line& edge : { Line { left, top, left + width, top },
                         Line { left + width, top, left + width, bottom },
                         Line { left + width, bottom, left, bottom },
                         Line { left, bottom, left, top } })
                    page.lines.push_back({ edge.x1, edge.y1, edge.x2, edge.y2, ruleWidth });
                page.texts.push_back({ words, left + choicePadding,
                    top + choicePadding + metrics.ascent, textFont });
                if (withAnswers && right == p.choice->right)
                    addRing(page, left + width / 2, top + height / 2, width / 2 + ringMargin,
                        height / 2 + ringMargin);
                top = bottom + choiceGap;
            }
            if (withAnswers && p.choice->right && p.choice->hypotenuse) {
                const std::string named = "斜辺は "
                    + problem::exactText(p.values.at(*p.choice->hypotenuse));
                page.texts.push_back({ named, left, top + m_measure.metrics(answerFont).ascent,
                    answerFont, Colour::Red });
            }
        }

        // A red ring round the answer chosen, as a teacher circles it.
        static void addRing(Page& page, double cx, double cy, double rx, double ry)
        {
            constexpr int steps = 48;
            constexpr double turn = 6.283185307179586;
            for (int k = 0; k < steps; ++k) {
                const double a = turn * k / steps, b = turn * (k + 1) / steps;
                page.lines.push_back({ cx + rx * std::cos(a), cy + ry * std::sin(a),
                    cx + rx * std::cos(b), cy + ry * std::sin(b), ringWidth, Colour::Red });
            }
        }

        // The title as fitted for the whole sheet, with what follows it on this page.
        void addHeading(Page& page, std::string_view suffix) const
        {
            const Font& font = m_title.font;
            const FontMetrics metrics = m_measure.metrics(font);
            const double lineHeight = metrics.ascent + metrics.descent;
            double top = titleTop + (titleHeight - lineHeight * m_title.lines.size()) / 2;
            for (std::size_t i = 0; i < m_title.lines.size(); ++i) {
                std::string line = m_title.lines[i];
                if (i + 1 == m_title.lines.size())
                    line += suffix;
                page.texts.push_back(
                    { line, centred(m_measure.advance(line, font)), top + metrics.ascent, font });
                top += lineHeight;
            }
        }

        // The number that ties a student's sheet to its key, at the left of the name line, and
        // beside it the code a pupil types to check the answers, where the sheet has one.
        void addSheetNumber(Page& page, std::uint64_t seed) const
        {
            const std::string number = sheetNumberText(seed);
            const std::optional<std::string> code
                = checkCode(seed, m_choices.count, m_choices.kinds);
            const std::string codeText
                = code ? std::string(checkCodeLabel) + " " + *code : std::string();
            const auto width = [&](const Font& font) {
                return m_measure.advance(number, font)
                    + (code ? sheetNumberGap + m_measure.advance(codeText, font) : 0);
            };
            const double room = nameFieldLeft - sheetNumberGap - contentLeft;
            Font font = sheetNumberFont;
            while (font.size > smallestSheetNumberSize && width(font) > room)
                --font.size;
            page.texts.push_back({ number, contentLeft, nameBaseline, font });
            if (code)
                page.texts.push_back({ codeText,
                    contentLeft + m_measure.advance(number, font) + sheetNumberGap, nameBaseline,
                    font });
        }

        // What the pupil is told to do: the seed's right triangles' words where they are all
        // the sheet has, a choice's where it has only choices.
        std::string_view taskText() const
        {
            if (!m_choices.kinds.hasOthers())
                return task;
#ifndef DRILL_SEED_KINDS_ONLY
            const std::vector<const problem::Kind*> chosen = m_choices.kinds.chosen();
            if (std::all_of(chosen.begin(), chosen.end(),
                    [](const problem::Kind* kind) { return kind->asksChoice; }))
                return choiceTask;
#endif
            return kindsTask;
        }

        void addProblemPage(Page& page, const Problems& problems, int pageIndex,
            std::uint64_t seed, bool withAnswers) const
        {
            addHeading(page, withAnswers ? keySuffix(seed) : std::string());
            if (!withAnswers)
                addSheetNumber(page, seed);
            page.texts.push_back({ std::string(nameLine), nameFieldLeft, nameBaseline, textFont });
            page.lines.push_back({ nameFieldLeft, nameBaseline + underline, contentRight,
                nameBaseline + underline, ruleWidth });
            page.texts.push_back({ std::string(taskText()), contentLeft, taskBaseline, textFont });

            const double cellWidth = contentWidth / m_grid.columns;
            const double cellHeight = (gridBottom - gridTop) / m_grid.rows;
            const int first = pageIndex * m_grid.perPage;
            const int last = std::min(first + m_grid.perPage, m_choices.count);
            for (int i = first; i < last; ++i) {
                const int inPage = i - first;
                const double x = contentLeft + (inPage % m_grid.columns) * cellWidth;
                const double y = gridTop + (inPage / m_grid.columns) * cellHeight;
                const problem::KindProblem& p = problems[static_cast<std::size_t>(i)];
                addNumber(page, p, i, x, y, cellWidth);
                if (isChoice(p)) {
                    addChoiceCell(page, p, x, y, cellWidth, withAnswers);
                    continue;
                }
                addFigure(page, p, x, y, m_grid.figureSide);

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

        void addListPage(Page& page, const Problems& problems, std::uint64_t seed) const
        {
            addHeading(page, keySuffix(seed));
            for (int i = 0; i < m_choices.count && i < listColumns * listRows; ++i) {
                // In the order of the problem pages: three to a row.
                const double x = contentLeft + (i % listColumns) * (contentWidth / listColumns);
                const double y = listTop + (i / listColumns) * listHeight;
                const problem::KindProblem& p = problems[static_cast<std::size_t>(i)];
                page.texts.push_back(
                    { numberText(i + 1), x + listNumberX, y + listBaseline, textFont });
                // A choice's answer as the table writes it: 「○ 13」 does not run into the next
                // column as 「直角三角形である（斜辺は 13）」 would.
                const std::string answer = isTriangle(p) ? problem::answerText(*p.triangle)
                    : isChoice(p)                     ? p.keyText()
                                                      : p.answerText();
                page.texts.push_back({ answer, x + listAnswerX, y + listBaseline, answerFont });
            }
        }

        // The page's place within its student's sheet or its key; none where that is one page.
        void addFooter(Page& page) const
        {
            if (page.of < 2)
                return;
            const std::string number = std::to_string(page.number) + " / " + std::to_string(page.of);
            page.texts.push_back({ number, centred(m_measure.advance(number, footerFont)),
                footerBottom - m_measure.metrics(footerFont).descent, footerFont });
        }

        // Text set in a cell of the table from its left, smaller where it would not fit.
        void addCellText(Page& page, std::string text, double x, double width, double baseline,
            Colour colour = Colour::Black) const
        {
            Font font = tableFont;
            while (font.size > smallestTableSize
                && m_measure.advance(text, font) > width - 2 * tablePadding)
                --font.size;
            page.texts.push_back({ std::move(text), x + tablePadding, baseline, font, colour });
        }

        void addTableBlock(
            Page& page, const TableBlock& block, const std::vector<Problems>& versions) const
        {
            const FontMetrics metrics = m_measure.metrics(tableFont);
            // The text sits in the middle of its row.
            const double lift = (tableRowHeight - metrics.ascent - metrics.descent) / 2;
            const double top = tableTop + block.row * tableRowHeight;
            const double width = tableNumberColumn + block.problems * tableColumn;
            const auto rowBaseline
                = [&](int row) { return top + row * tableRowHeight + lift + metrics.ascent; };
            const auto columnLeft = [&](int column) {
                return contentLeft + tableNumberColumn + column * tableColumn;
            };
            for (int c = 0; c < block.problems; ++c)
                addCellText(page, numberText(block.firstProblem + c + 1), columnLeft(c),
                    tableColumn, rowBaseline(0));
            for (int r = 0; r < block.versions; ++r) {
                const int version = block.firstVersion + r;
                addCellText(page,
                    sheetNumberText(m_choices.seed + static_cast<std::uint64_t>(version)),
                    contentLeft, tableNumberColumn, rowBaseline(r + 1));
                const auto& problems = versions[static_cast<std::size_t>(version)];
                for (int c = 0; c < block.problems; ++c)
                    addCellText(page,
                        answerValue(problems[static_cast<std::size_t>(block.firstProblem + c)]),
                        columnLeft(c), tableColumn, rowBaseline(r + 1));
            }
            // Rules: the heading row and the numbers' column set off, a hairline between rows
            // and between columns, the whole boxed.
            const double bottom = top + (block.versions + 1) * tableRowHeight;
            for (int r = 0; r <= block.versions + 1; ++r) {
                const double y = top + r * tableRowHeight;
                const bool heavy = r == 0 || r == 1 || r == block.versions + 1;
                page.lines.push_back(
                    { contentLeft, y, contentLeft + width, y, heavy ? tableRule : tableHairline });
            }
            page.lines.push_back({ contentLeft, top, contentLeft, bottom, tableRule });
            for (int c = 0; c <= block.problems; ++c) {
                const bool heavy = c == 0 || c == block.problems;
                page.lines.push_back({ columnLeft(c), top, columnLeft(c), bottom,
                    heavy ? tableRule : tableHairline });
            }
        }

        // The answer as the key writes it in the blank, after its "χ＝".
        static std::string answerValue(const problem::KindProblem& p)
        {
            if (!isTriangle(p))
                return p.keyText();
            const std::optional<problem::Decoded> d = problem::decode(*p.triangle);
            return d ? problem::sideText(*p.triangle, d->unknown()) : std::string();
        }

        const Choices& m_choices;
        const TextMeasure& m_measure;
        const Grid& m_grid;
        TitleFit m_title;
        double m_blankAdvance;
        double m_figureX = figureX;
        Font m_workingFont = workingFont;
    };

} // namespace

std::uint16_t Kinds::bits() const
{
    return static_cast<std::uint16_t>(
        (others & ~seedBits) | (hypotenuse ? 1 : 0) | (leg ? 2 : 0) | (special ? 4 : 0));
}

Kinds Kinds::ofBits(std::uint16_t bits)
{
    return Kinds { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
        static_cast<std::uint16_t>(bits & ~seedBits) };
}

bool Kinds::has(const problem::Kind& kind) const { return (bits() >> kind.codePlace) & 1; }

void Kinds::set(const problem::Kind& kind, bool on)
{
    const auto bit = static_cast<std::uint16_t>(1u << kind.codePlace);
    *this = ofBits(on ? bits() | bit : bits() & ~bit);
}

#ifndef DRILL_SEED_KINDS_ONLY
std::vector<const problem::Kind*> Kinds::chosen() const
{
    std::vector<const problem::Kind*> out;
    for (const problem::Kind& kind : problem::kinds()) {
        if (has(kind))
            out.push_back(&kind);
    }
    return out;
}

std::optional<Kinds> kindsNamed(std::string_view names, std::string* unknown)
{
    Kinds chosen = Kinds::ofBits(0);
    std::size_t from = 0;
    while (from <= names.size()) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        std::string_view name = names.substr(from, comma - from);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (name == "all") {
            for (const problem::Kind& kind : problem::kinds())
                chosen.set(kind, true);
        } else if (const problem::Kind* kind = problem::findKind(name)) {
            chosen.set(*kind, true);
        } else {
            if (unknown)
                *unknown = std::string(name);
            return std::nullopt;
        }
        from = comma + 1;
    }
    return chosen;
}
#endif

bool Kinds::admits(const problem::Problem& p) const
{
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d)
        return false;
    if (d->isSpecial())
        return special;
    return d->unknown() == problem::Side::Hypotenuse ? hypotenuse : leg;
}

std::uint64_t newSeed(int versions)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    problem::ClockSeededRandom random(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    const std::uint64_t last = mostNewSeed - static_cast<std::uint64_t>(std::max(versions, 1) - 1);
    return 1 + static_cast<std::uint64_t>(random.next() * static_cast<double>(last));
}

std::string sheetNumberText(std::uint64_t seed) { return "No. " + std::to_string(seed); }

float labelLineClearance(double side)
{
    // The ink's box is measured on the face's outlines, which the printer rounds.
    constexpr double margin = 0.5;
    return side > 0 ? static_cast<float>(figureLineWidth / 2
               + (labelWhite + margin) * figure::surfaceUnits / side)
                    : 0.0f;
}

Variety varietyOf(const Kinds& kinds)
{
    // Counted once for each of the eight choices of kinds.
    static const std::array<Variety, 8> counted = [] {
        const std::vector<problem::Problem> every = everyProblem();
        std::array<Variety, 8> made {};
        for (int bits = 0; bits < 8; ++bits) {
            const Kinds chosen { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 };
            Keys problems, triangles;
            for (const problem::Problem& p : every) {
                const std::optional<problem::Decoded> d = problem::decode(p);
                if (!d || !chosen.admits(p))
                    continue;
                const ProblemKey key = keyOf(p, *d);
                problems.insert(key.problem);
                triangles.insert(key.triangle);
            }
            made[static_cast<std::size_t>(bits)] = { problems.size(), triangles.size() };
        }
        return made;
    }();
    Variety variety = counted[static_cast<std::size_t>(kinds.bits() & Kinds::seedBits)];
#ifndef DRILL_SEED_KINDS_ONLY
    for (const problem::Kind* kind : kinds.chosen()) {
        if (kind->codePlace < 3)
            continue;
        const auto count = static_cast<int>(problem::problemCount(*kind));
        variety.problems += count;
        variety.triangles += count;
    }
#endif
    return variety;
}

TooFewFigures::TooFewFigures()
    : std::runtime_error("the generator has no more different problems of these kinds")
{
}

std::vector<problem::Problem> sheetProblems(int count, std::uint64_t seed, const Kinds& kinds)
{
    const Variety variety = varietyOf(kinds);
    if (count > variety.problems || kinds.hasOthers())
        throw TooFewFigures();
    problem::ClockSeededRandom random(seed);
    std::vector<problem::Problem> problems;
    Keys drawn, triangles;
    int fruitless = 0;
    while (static_cast<int>(problems.size()) < count) {
        const problem::Problem p = problem::generateProblem(random);
        const std::optional<problem::Decoded> d = problem::decode(p);
        bool taken = false;
        if (d && kinds.admits(p)) {
            const ProblemKey key = keyOf(p, *d);
            // A triangle already on the sheet again only while the triangles not yet on it are
            // fewer than the problems still to come.
            const int toCome = count - static_cast<int>(problems.size());
            const int unused = variety.triangles - triangles.size();
            const bool newTriangle = !triangles.contains(key.triangle);
            if (!drawn.contains(key.problem) && (newTriangle || toCome > unused)) {
                drawn.insert(key.problem);
                triangles.insert(key.triangle);
                problems.push_back(p);
                taken = true;
            }
        }
        if (taken)
            fruitless = 0;
        else if (++fruitless == hopelessDraws)
            throw TooFewFigures();
    }
    return problems;
}

std::vector<problem::KindProblem> sheetKindProblems(
    int count, std::uint64_t seed, const Kinds& kinds)
{
    if (!kinds.hasOthers())
        return sheetProblemsOf(sheetProblems(count, seed, kinds));
    std::vector<problem::KindProblem> problems;
#ifdef DRILL_SEED_KINDS_ONLY
    throw TooFewFigures();
#else
    if (count > varietyOf(kinds).problems)
        throw TooFewFigures();
    const std::vector<const problem::Kind*> chosen = kinds.chosen();
    problem::ClockSeededRandom random(seed);
    Keys triangles; // the seed's problems on the sheet, by what tells them apart to a pupil
    int fruitless = 0;
    while (static_cast<int>(problems.size()) < count) {
        const problem::Kind& kind = chosen.size() == 1
            ? *chosen.front()
            : *chosen[static_cast<std::size_t>(
                problem::randomUpTo(random, static_cast<int>(chosen.size())) - 1)];
        bool taken = false;
        if (kind.codePlace < 3) {
            const problem::Problem p = problem::nextAdmitted(
                random, [&](const problem::Problem& q) { return kinds.admits(q); });
            const std::optional<problem::Decoded> d = problem::decode(p);
            const std::uint64_t key = d ? keyOf(p, *d).problem : 0;
            if (d && kinds.admits(p) && !triangles.contains(key)) {
                triangles.insert(key);
                problems.push_back(problem::triangleProblem(p));
                taken = true;
            }
        } else {
            problem::KindProblem p = problem::drawProblem(kind, random);
            if (std::none_of(problems.begin(), problems.end(),
                    [&](const problem::KindProblem& q) { return problem::sameProblem(p, q); })) {
                problems.push_back(std::move(p));
                taken = true;
            }
        }
        if (taken)
            fruitless = 0;
        else if (++fruitless == hopelessDraws)
            throw TooFewFigures();
    }
    return problems;
#endif
}

TitleFit fitTitle(std::string_view heading, const TextMeasure& measure)
{
    return fitHeading(heading, {}, measure);
}

namespace {

    // The number past which the last version's code would not fit, named in the refusal.
    std::string seedRefusal(int versions)
    {
        const std::string largest = std::to_string(largestSheetSeed(versions));
        return versions == 1
            ? "プリントの番号は " + largest + " までです"
            : std::to_string(versions) + " 枚のプリントの番号は " + largest + " までです";
    }

} // namespace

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
    if (const int most = varietyOf(choices.kinds).problems; choices.count > most)
        return "選んだ種類では、違う問題は " + std::to_string(most)
            + " 問までしか作れません。問題の数を減らすか、種類を増やしてください";
    if (choices.seed > largestSheetSeed(choices.versions))
        return seedRefusal(choices.versions);
    const std::string_view title = choices.title;
    if (std::count(title.begin(), title.end(), '\n') > 1)
        return std::string("題名の改行は 1 か所までです");
    if (std::optional<std::string> why = characterRefusal(title))
        return why;
    if (!fitHeading(title, widestSuffix(choices, measure), measure).fits)
        return std::string(titleTooLongWords);
    return std::nullopt;
}

Layout::Layout(const Choices& choices, const TextMeasure& measure)
    : m_choices(choices)
{
    m_problems.resize(static_cast<std::size_t>(m_choices.versions));
    m_versions.resize(m_problems.size());
    for (std::size_t v = 0; v < m_problems.size(); ++v) {
        if constexpr (seedKindsOnly) {
            m_versions[v] = sheetProblems(m_choices.count, m_choices.seed + v, m_choices.kinds);
            m_problems[v] = sheetProblemsOf(m_versions[v]);
            continue;
        }
        m_problems[v] = sheetKindProblems(m_choices.count, m_choices.seed + v, m_choices.kinds);
        for (const problem::KindProblem& p : m_problems[v])
            m_versions[v].push_back(p.triangle.value_or(problem::Problem {}));
    }
    PageMaker maker(m_choices, measure);
    maker.fitWorking(m_problems);
    const auto seedOf = [&](int v) { return m_choices.seed + static_cast<std::uint64_t>(v); };
    // The stack comes off the printer as it is handed out: every student's sheet, then the keys.
    for (int v = 0; v < m_choices.versions; ++v)
        maker.addProblemPages(v, m_problems[static_cast<std::size_t>(v)], seedOf(v), m_pages);
    if (!m_choices.answers)
        return;
    if (m_choices.key == KeyForm::Table) {
        maker.addTablePages(m_problems, m_pages);
        return;
    }
    for (int v = 0; v < m_choices.versions; ++v)
        maker.addKeyPages(v, m_problems[static_cast<std::size_t>(v)], seedOf(v), m_pages);
}

int Layout::pageCount(const Choices& choices)
{
    const VersionPages each = pagesOfVersion(choices);
    return choices.versions * (each.problems + each.key) + tablePages(choices);
}

SetWorkingLine setWorkingLine(std::string_view line, const Font& font, const TextMeasure& measure)
{
    const std::string_view unknownSquared = "χ²";
    const std::string_view minus = problem::minusSign, equals = problem::equalsSign;
    const double minusStretch
        = std::max(1.0, measure.advance(problem::plusSign, font) / measure.advance(minus, font));
    const double squareKern
        = std::max(0.0, (measure.advance("χ", font) - measure.advance("0", font)) / 2);
    SetWorkingLine set;
    std::string run;
    double runX = 0;
    const auto flush = [&] {
        if (!run.empty()) {
            set.runs.push_back({ run, runX });
            set.advance = runX + measure.advance(run, font);
            run.clear();
        }
        runX = set.advance;
    };
    std::size_t at = 0;
    while (at < line.size()) {
        const std::string_view rest = line.substr(at);
        if (rest.starts_with(' ') && run.empty()) {
            set.advance += measure.advance(" ", font);
            runX = set.advance;
            ++at;
        } else if (rest.starts_with(minus)) {
            flush();
            set.runs.push_back({ std::string(minus), set.advance, minusStretch });
            set.advance += measure.advance(minus, font) * minusStretch;
            runX = set.advance;
            at += minus.size();
        } else if (rest.starts_with(unknownSquared)) {
            run += "χ";
            flush();
            set.advance -= squareKern;
            runX = set.advance;
            run = problem::squareMark;
            at += unknownSquared.size();
        } else if (rest.starts_with(problem::rootSign)) {
            std::size_t end = problem::rootSign.size();
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
                ++end;
            run += rest.substr(0, end);
            flush();
            at += end;
        } else {
            if (rest.starts_with(equals) && set.firstEquals < 0)
                set.firstEquals = runX + measure.advance(run, font);
            run += rest.front();
            ++at;
        }
    }
    flush();
    return set;
}

std::vector<SetWorkingLine> setWorking(
    const std::vector<std::string>& lines, const Font& font, const TextMeasure& measure)
{
    std::vector<SetWorkingLine> set;
    for (const std::string& line : lines) {
        SetWorkingLine next = setWorkingLine(line, font, measure);
        if (line.starts_with(problem::equalsSign) && !set.empty() && set.back().firstEquals >= 0)
            next.indent = set.back().indent + set.back().firstEquals;
        set.push_back(std::move(next));
    }
    return set;
}

namespace {

    // A stacked fraction's figures are set at this share of the line's size, their bar this far
    // above the baseline, each figure this far clear of it, the bar this long past the wider
    // figure at each end and this thick, in ems of the line.
    constexpr double fractionScale = 0.72, fractionAxis = 0.3, fractionGap = 0.1;
    constexpr double fractionOverhang = 0.08, fractionBar = 0.06;

} // namespace

SetKindLine setKindWorkingLine(
    const problem::KindLine& line, const Font& font, const TextMeasure& measure)
{
    SetKindLine set;
    const double blank = measure.advance(" ", font);
    const FontMetrics metrics = measure.metrics(font);
    const Font small { std::max(1, static_cast<int>(std::lround(font.size * fractionScale))),
        font.bold };
    const FontMetrics smallMetrics = measure.metrics(small);
    bool started = false;
    // Where the next piece starts: a blank after what is set already.
    const auto nextStart = [&] { return started ? set.advance + blank : 0.0; };
    problem::KindLine pending;
    const auto flush = [&] {
        if (pending.terms.empty())
            return;
        const SetWorkingLine piece = setWorkingLine(problem::lineText(pending), font, measure);
        const double at = nextStart();
        for (WorkingRun run : piece.runs) {
            run.x += at;
            set.runs.push_back(std::move(run));
        }
        if (set.firstEquals < 0 && piece.firstEquals >= 0)
            set.firstEquals = at + piece.firstEquals;
        set.advance = at + piece.advance;
        started = true;
        pending.terms.clear();
    };
    for (const problem::KindTerm& term : line.terms) {
        if (term.form != problem::KindTerm::Form::Fraction) {
            pending.terms.push_back(term);
            continue;
        }
        flush();
        const std::string top = std::to_string(term.first), bottom = std::to_string(term.second);
        const double topWidth = measure.advance(top, small);
        const double bottomWidth = measure.advance(bottom, small);
        const double overhang = fractionOverhang * font.size;
        const double width = std::max(topWidth, bottomWidth) + 2 * overhang;
        const double at = nextStart();
        const double axis = fractionAxis * font.size, gap = fractionGap * font.size;
        const double bar = fractionBar * font.size;
        const double topRise = axis + bar / 2 + gap + smallMetrics.descent;
        const double bottomRise = axis - bar / 2 - gap - smallMetrics.ascent;
        const double scale = static_cast<double>(small.size) / font.size;
        set.stacked.push_back({ top, at + (width - topWidth) / 2, topRise, scale });
        set.stacked.push_back({ bottom, at + (width - bottomWidth) / 2, bottomRise, scale });
        set.bars.push_back({ at, at + width, axis, bar });
        set.above = std::max(set.above, topRise + smallMetrics.ascent - metrics.ascent);
        set.below = std::max(set.below, smallMetrics.descent - bottomRise - metrics.descent);
        set.advance = at + width;
        started = true;
    }
    flush();
    return set;
}

std::vector<SetKindLine> setKindWorking(
    const std::vector<problem::KindLine>& lines, const Font& font, const TextMeasure& measure)
{
    std::vector<SetKindLine> set;
    for (const problem::KindLine& line : lines) {
        SetKindLine next = setKindWorkingLine(line, font, measure);
        if (problem::lineText(line).starts_with(problem::equalsSign) && !set.empty()
            && set.back().firstEquals >= 0)
            next.indent = set.back().indent + set.back().firstEquals;
        set.push_back(std::move(next));
    }
    return set;
}

} // namespace sheet

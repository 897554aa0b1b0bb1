#pragma once

#include "problem/kind.h"
#include "problem/kinds.h"
#include "problem/problem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The drill sheet laid out on A4 portrait pages, in plain C++: what goes where on every page, in
// tenths of a millimetre from the page's top-left corner. Whatever draws the pages (a QPainter, a
// browser) only measures text for it and draws the items where they stand.
namespace sheet {

inline constexpr int fewestProblems = 1;
inline constexpr int mostProblems = 30;
inline constexpr int defaultProblems = 12;
inline constexpr int fewestVersions = 1;
inline constexpr int mostVersions = 45;
inline constexpr int perPageChoices[] = { 6, 9, 12 };
inline constexpr int defaultPerPage = 12;
inline constexpr std::string_view defaultTitleText = "三平方の定理";
inline constexpr std::string_view keyHeading = "　解答"; // beside the title on a key page

// Which problems may go on a sheet: a set of the kinds of problem::kinds(). The seed's three
// right triangles, by what the pupil is asked for, are the three flags; every other kind is the
// bit 1 << codePlace of `others`. Left as made, the seed's three.
struct Kinds {
    bool hypotenuse = true; // a generic triangle whose χ is the hypotenuse
    bool leg = true; // a generic triangle whose χ is a leg
    bool special = true; // every 30-60-90 triangle, whichever side is χ
    std::uint16_t others = 0; // the other kinds' bits; those of the seed's three are not read

    bool any() const { return bits() != 0; }
    bool admits(const problem::Problem& p) const;
    // Whether it holds any kind but the seed's three.
    bool hasOthers() const { return (bits() & ~seedBits) != 0; }
    bool has(const problem::Kind& kind) const;
    void set(const problem::Kind& kind, bool on);
    // Every kind chosen, its bit 1 << codePlace.
    std::uint16_t bits() const;
    static Kinds ofBits(std::uint16_t bits);
    // The kinds chosen, in the list's order. (Not in a build of the seed's kinds alone, below.)
    std::vector<const problem::Kind*> chosen() const;
    bool operator==(const Kinds& other) const { return bits() == other.bits(); }

    static constexpr std::uint16_t seedBits = 0b111;
};

// Built with DRILL_SEED_KINDS_ONLY (the web edition, until its page offers the other kinds), the
// layout makes sheets of the seed's three alone and links no other kind: a sheet with another
// throws TooFewFigures, and chosen() and kindsNamed() are left out.

// Reads a list of kinds' command-line names ("hypotenuse, rectangle", "all"), blanks around each
// name no part of it. Nothing when a name is none of kinds()'s, with the first such name in
// *unknown.
std::optional<Kinds> kindsNamed(std::string_view names, std::string* unknown = nullptr);

// The answers: the problem pages again with each answer in its blank, one page listing them,
// each figure with its working under it, workingPerPage to a page, or one table of every
// version's answers, a row a version headed by its number and a column a problem.
enum class KeyForm { Sheet, List, Working, Table };
inline constexpr int workingPerPage = 6;

// What the teacher chose. Version i of n uses the number seed + i - 1, so each version's number,
// printed on it, makes that version again on its own.
struct Choices {
    int count = defaultProblems; // fewestProblems to mostProblems
    // One '\n' in it is where the teacher wants the title broken; otherwise it breaks itself.
    std::string title { defaultTitleText };
    bool answers = true; // add the key
    KeyForm key = KeyForm::Sheet;
    int perPage = defaultPerPage; // one of perPageChoices
    int versions = 1; // fewestVersions to mostVersions
    Kinds kinds;
    std::uint64_t seed = 0;
};

// A seed for a new sheet, from the clock: a whole number of at most five digits, short enough to
// be read off the sheet and typed again; with versions, the last version's number has at most
// five digits too.
std::uint64_t newSeed(int versions = 1);
inline constexpr std::uint64_t mostNewSeed = 99'999;

// The sheet's number as every page prints it: "No. 501".
std::string sheetNumberText(std::uint64_t seed);

// How many problems of these kinds differ from one another to a pupil (by their given lengths
// and their answer, whatever the layout), and how many different triangles they have.
struct Variety {
    int problems = 0, triangles = 0;
};
// Another kind than the seed's counts each of its problems, each on a figure of its own.
Variety varietyOf(const Kinds& kinds);

// Asked for more different figures than the generator can give for the chosen kinds.
class TooFewFigures : public std::runtime_error {
public:
    TooFewFigures();
};

// The sheet's problems, in order: drawn by the generator from the seed, those of other kinds
// skipped, each one with other given lengths or another answer than every one before it, and on
// a triangle of its own as long as the kinds have triangles enough for the rest of the sheet.
// Throws TooFewFigures when more are asked for than the kinds have (varietyOf), or none chosen.
// Of the seed's right triangles alone: kinds with any other throw TooFewFigures, since these
// problems could not be theirs (sheetKindProblems() makes those).
std::vector<problem::Problem> sheetProblems(
    int count, std::uint64_t seed, const Kinds& kinds = Kinds {});

// The sheet's problems of every kind chosen. Of the seed's three alone, those of sheetProblems(),
// made the same from the same number. With other kinds, each problem's kind is drawn evenly
// among those chosen (the seed's three together as many shares as they are, one problem of them
// drawn from the generator as sheetProblems() draws one), then its problem, each one unlike
// every one before it (sameProblem(); the seed's triangles as sheetProblems() tells them apart).
// Throws TooFewFigures as sheetProblems() does.
std::vector<problem::KindProblem> sheetKindProblems(
    int count, std::uint64_t seed, const Kinds& kinds = Kinds {});

enum class Colour { Black, Grey, Red };

// A face of the page: the Japanese gothic at a size in tenths of a millimetre (its em).
struct Font {
    int size = 0;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

struct FontMetrics {
    double ascent = 0, descent = 0;
};

// The drawing side's measure of text, in tenths of a millimetre. A text holding "√" is measured
// with its root drawn whole, as it is drawn.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double advance(std::string_view utf8, const Font& font) const = 0;
    virtual FontMetrics metrics(const Font& font) const = 0;
};

// A line of the working as a teacher writes it on the board, set in pieces that each hold at
// most one root, that root last (the drawing side sets everything after "√" under its bar):
// "−" drawn as wide as "＋" (a face's minus is narrower, and "338 − 289" would read as a dash),
// "²" as near "χ" as it stands to a digit (a Japanese face's χ is a full em, its ink in the
// middle). Blanks between pieces are room, not text. In a working, a line that begins with "＝"
// is indented to stand it under the first "＝" of the line above.
struct WorkingRun {
    std::string utf8;
    double x = 0; // from the line's start
    double stretch = 1; // drawn this many times as wide as set, from its left end
};
struct SetWorkingLine {
    std::vector<WorkingRun> runs;
    double indent = 0;
    double advance = 0; // from the line's start, not counting the indent
    double firstEquals = -1; // where its first "＝" starts, if it has one
};
SetWorkingLine setWorkingLine(std::string_view line, const Font& font, const TextMeasure& measure);
std::vector<SetWorkingLine> setWorking(
    const std::vector<std::string>& lines, const Font& font, const TextMeasure& measure);

// A figure of a stacked fraction: its baseline `rise` above the line's (below where negative),
// set at `scale` of the line's size.
struct StackedRun {
    std::string utf8;
    double x = 0, rise = 0, scale = 1;
};
// A fraction's bar, from the line's start, `rise` above its baseline, `width` thick.
struct WorkingBar {
    double x1 = 0, x2 = 0, rise = 0, width = 0;
};
// A line of a kind's working: its text in runs as setWorkingLine() sets them, and its stacked
// fractions, each a numerator over a denominator, smaller, a bar between them at the height of
// the "＋"'s bar.
struct SetKindLine : SetWorkingLine {
    std::vector<StackedRun> stacked;
    std::vector<WorkingBar> bars;
    // How far a stacked fraction reaches above the face's ascent and below its descent.
    double above = 0, below = 0;
};
SetKindLine setKindWorkingLine(
    const problem::KindLine& line, const Font& font, const TextMeasure& measure);
std::vector<SetKindLine> setKindWorking(
    const std::vector<problem::KindLine>& lines, const Font& font, const TextMeasure& measure);

// A line of text with the left end of its baseline at (x, y), drawn `stretch` times as wide as
// it is set (a minus sign of the working as wide as its plus).
struct Text {
    std::string utf8;
    double x = 0, y = 0;
    Font font;
    Colour colour = Colour::Black;
    double stretch = 1;
};

struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
    Colour colour = Colour::Black;
};

// A figure's lines on a page are a window pixel wide, in figure units.
inline constexpr double figureLineWidth = 100.0 / 120.0;
// The white kept on paper between a label's ink and a line's ink, in tenths of a millimetre.
inline constexpr double labelWhite = 2.5;
// How near a label's ink may come to the middle of a line, in figure units, in a figure drawn
// side tenths of a millimetre square: half the stroke, then labelWhite and a little more for
// outlines that print rounded. What every edition's sheet surface asks its figures for.
float labelLineClearance(double side);

// A problem's figure, drawn in the square with its top-left corner at (x, y): the seed's
// triangle in `problem`, or another kind's problem in `kind` (drawKindFigure()).
struct Figure {
    problem::Problem problem;
    double x = 0, y = 0, side = 0;
    std::shared_ptr<const problem::KindProblem> kind = nullptr;
};

struct Page {
    int version = 0; // 0 for the first; the table of every version's answers says 0
    bool key = false;
    int number = 0; // 1-based, within its student's sheet, or within its key
    int of = 0; // how many pages that sheet or key has
    std::vector<Figure> figures;
    std::vector<Line> lines;
    std::vector<Text> texts;
};

// How a heading is set: on one line at the heading's size or smaller, or on two lines.
struct TitleFit {
    bool fits = false;
    Font font;
    std::vector<std::string> lines;
};
TitleFit fitTitle(std::string_view heading, const TextMeasure& measure);

// Why a title is refused that is too long for two lines of the page.
inline constexpr std::string_view titleTooLongWords
    = "題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください";

// Why the choices cannot make a sheet, in one Japanese sentence; nothing when they can.
std::optional<std::string> refusal(const Choices& choices, const TextMeasure& measure);

// Every page of every version, in the order they are handed out: every version's problem pages,
// first to last, then every version's key in the same order (or the one table of them all).
// The choices must be ones refusal() accepts.
class Layout {
public:
    Layout(const Choices& choices, const TextMeasure& measure);

    const Choices& choices() const { return m_choices; }
    // The problems of each version, as the seed's triangles: another kind's problem stands as
    // an empty Problem.
    const std::vector<std::vector<problem::Problem>>& versions() const { return m_versions; }
    // The problems of each version, of every kind.
    const std::vector<std::vector<problem::KindProblem>>& problems() const { return m_problems; }
    const std::vector<Page>& pages() const { return m_pages; }

    // How many pages the choices make, without laying them out.
    static int pageCount(const Choices& choices);

private:
    Choices m_choices;
    std::vector<std::vector<problem::Problem>> m_versions;
    std::vector<std::vector<problem::KindProblem>> m_problems;
    std::vector<Page> m_pages;
};

} // namespace sheet

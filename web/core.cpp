// The page's view of the core: one problem at a time, its texts, and its figure drawn through
// a surface that the page supplies (Module.surface: cls, line, print, ink); and a drill sheet
// laid out on A4 pages, its text measured by the page (Module.measure: advance, metrics).
// Plain C functions, so the page needs no binding layer.
#include "figure/bigview.h"
#include "figure/figure.h"
#include "figure/style.h"
#include "problem/marking.h"
#include "problem/problem.h"
#include "problem/showing.h"
#include "problem/working.h"
#include "sheet/checkcode.h"
#include "sheet/layout.h"

#include <emscripten/emscripten.h>

#ifdef DRILL_WEB_KINDS
#include "figure/drawlist.h"
#include "figure/shapes.h"
#include "problem/choice.h"
#include "problem/kinds.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, surfaceCls, (), { Module.surface.cls(); });
EM_JS(void, surfaceLine, (float x1, float y1, float x2, float y2), {
    Module.surface.line(x1, y1, x2, y2);
});
EM_JS(void, surfacePrint, (const char* text, float x, float y), {
    Module.surface.print(UTF8ToString(text), x, y);
});
// Writes left, top, right, bottom (figure units, relative to the text position) to box.
EM_JS(void, surfaceInk, (const char* text, float* box), {
    const ink = Module.surface.ink(UTF8ToString(text));
    HEAPF32[(box >> 2) + 0] = ink.left;
    HEAPF32[(box >> 2) + 1] = ink.top;
    HEAPF32[(box >> 2) + 2] = ink.right;
    HEAPF32[(box >> 2) + 3] = ink.bottom;
});
// The advance of a line of the sheet's face, its size the em in tenths of a millimetre.
EM_JS(double, measureAdvance, (const char* text, int size, int bold), {
    return Module.measure.advance(UTF8ToString(text), size, bold !== 0);
});
// Writes the face's ascent and descent at that size.
EM_JS(void, measureMetrics, (int size, int bold, double* out), {
    const m = Module.measure.metrics(size, bold !== 0);
    HEAPF64[(out >> 3) + 0] = m.ascent;
    HEAPF64[(out >> 3) + 1] = m.descent;
});
// clang-format on

namespace {

class PageSurface : public figure::Surface {
public:
    void cls() override
    {
        m_x = m_y = 0;
        surfaceCls();
    }
    void line(float x1, float y1, float x2, float y2) override { surfaceLine(x1, y1, x2, y2); }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override
    {
        const std::string text(utf8);
        surfacePrint(text.c_str(), m_x, m_y);
    }
    void printNumber(double wholeNumber) override { printText(figure::numberForm(wholeNumber)); }
    figure::Box textInk(std::string_view utf8) const override
    {
        const std::string text(utf8);
        float box[4] = {};
        surfaceInk(text.c_str(), box);
        return { box[0], box[1], box[2], box[3] };
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return textInk(figure::numberForm(wholeNumber));
    }

private:
    float m_x = 0, m_y = 0;
};

// Hands out the draws that make one chosen problem: u in the middle of each value's interval.
class ChosenDraws : public problem::RandomSource {
public:
    explicit ChosenDraws(std::vector<double> draws)
        : m_draws(std::move(draws))
    {
    }
    double next() override { return m_at < m_draws.size() ? m_draws[m_at++] : 0.0; }

private:
    std::vector<double> m_draws;
    std::size_t m_at = 0;
};

double drawing(int value, int n) { return (value - 0.5) / n; }

class PageMeasure : public sheet::TextMeasure {
public:
    double advance(std::string_view utf8, const sheet::Font& font) const override
    {
        const std::string text(utf8);
        return measureAdvance(text.c_str(), font.size, font.bold);
    }
    sheet::FontMetrics metrics(const sheet::Font& font) const override
    {
        double out[2] = {};
        measureMetrics(font.size, font.bold, out);
        return { out[0], out[1] };
    }
};

// A figure's calls, kept to be written out: the page draws them on each sheet page.
class KeptSurface : public PageSurface {
public:
    // The labels keep the clearance the sheet asks for at the figure's size on paper.
    explicit KeptSurface(float lineClearance = 0)
        : m_lineClearance(lineClearance)
    {
    }
    float lineClearance() const override { return m_lineClearance; }
    void cls() override { m_calls.clear(); }
    void line(float x1, float y1, float x2, float y2) override
    {
        m_calls.push_back({ false, {}, x1, y1, x2, y2 });
    }
    void printText(std::string_view utf8) override
    {
        m_calls.push_back({ true, std::string(utf8), currentX(), currentY(), 0, 0 });
    }

    struct Call {
        bool isText;
        std::string text;
        float x1, y1, x2, y2;
    };
    const std::vector<Call>& calls() const { return m_calls; }

private:
    float m_lineClearance;
    std::vector<Call> m_calls;
};

// JSON of plain values.
class Json {
public:
    Json& raw(std::string_view text)
    {
        m_text += text;
        return *this;
    }
    Json& string(std::string_view text)
    {
        m_text += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                m_text += '\\';
                m_text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                m_text += escaped;
            } else {
                m_text += c;
            }
        }
        m_text += '"';
        return *this;
    }
    Json& number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", value);
        m_text += text;
        return *this;
    }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// What the problem's kinds mean, by the names the page knows: "G1" to "S3", and the side's own
// field name ("legA", "legB", "hypotenuse"); null for no problem.
std::string decodedFields(const problem::Problem& p)
{
    static constexpr const char* layoutNames[] = { "G1", "G2", "G3", "G4", "S1", "S2", "S3" };
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d)
        return ",\"layout\":null,\"unknown\":null";
    const char* unknown = d->unknown() == problem::Side::LegA ? "legA"
        : d->unknown() == problem::Side::LegB                 ? "legB"
                                                              : "hypotenuse";
    return std::string(",\"layout\":\"") + layoutNames[static_cast<std::size_t>(d->layout())]
        + "\",\"unknown\":\"" + unknown + "\"";
}

void writeProblem(Json& json, const problem::Problem& p)
{
    json.raw("{\"legA\":").number(p.legA).raw(",\"legB\":").number(p.legB);
    json.raw(",\"hypotenuse\":").number(p.hypotenuse);
    json.raw(",\"rootCoefficient\":").number(p.rootCoefficient);
    json.raw(",\"rootRadicand\":").number(p.rootRadicand);
    json.raw(",\"problemKind\":").number(p.problemKind);
    json.raw(",\"unitLength\":").number(p.unitLength);
    json.raw(",\"specialKind\":").number(p.specialKind);
    json.raw(decodedFields(p));
    json.raw(",\"answer\":").string(problem::answerText(p)).raw("}");
}

void writeFigure(Json& json, const sheet::Figure& f)
{
    KeptSurface kept(sheet::labelLineClearance(f.side));
    figure::drawLessonFigure(kept, f.problem);
    json.raw("{\"x\":").number(f.x).raw(",\"y\":").number(f.y).raw(",\"side\":").number(f.side);
    json.raw(",\"problem\":");
    writeProblem(json, f.problem);
    json.raw(",\"calls\":[");
    bool first = true;
    for (const KeptSurface::Call& call : kept.calls()) {
        json.raw(first ? "" : ",");
        first = false;
        if (call.isText) {
            json.raw("[\"print\",").string(call.text).raw(",").number(call.x1).raw(",");
            json.number(call.y1).raw("]");
        } else {
            json.raw("[\"line\",").number(call.x1).raw(",").number(call.y1).raw(",");
            json.number(call.x2).raw(",").number(call.y2).raw("]");
        }
    }
    json.raw("]}");
}

const char* colourName(sheet::Colour colour)
{
    switch (colour) {
    case sheet::Colour::Grey:
        return "grey";
    case sheet::Colour::Red:
        return "red";
    case sheet::Colour::Black:
        break;
    }
    return "black";
}

std::string pageJson(const sheet::Page& page)
{
    Json json;
    json.raw("{\"version\":").number(page.version).raw(",\"number\":").number(page.number);
    json.raw(",\"of\":").number(page.of);
    json.raw(",\"key\":").raw(page.key ? "true" : "false");
    json.raw(",\"figures\":[");
    for (std::size_t i = 0; i < page.figures.size(); ++i) {
        json.raw(i ? "," : "");
        writeFigure(json, page.figures[i]);
    }
    json.raw("],\"lines\":[");
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const sheet::Line& l = page.lines[i];
        json.raw(i ? ",[" : "[").number(l.x1).raw(",").number(l.y1).raw(",").number(l.x2);
        json.raw(",").number(l.y2).raw(",").number(l.width).raw("]");
    }
    json.raw("],\"texts\":[");
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        const sheet::Text& t = page.texts[i];
        json.raw(i ? ",{" : "{").raw("\"text\":").string(t.utf8);
        json.raw(",\"x\":").number(t.x).raw(",\"y\":").number(t.y);
        json.raw(",\"size\":")
            .number(t.font.size)
            .raw(",\"bold\":")
            .raw(t.font.bold ? "true" : "false");
        json.raw(",\"colour\":").string(colourName(t.colour));
        if (t.stretch != 1)
            json.raw(",\"stretch\":").number(t.stretch);
        json.raw("}");
    }
    json.raw("]}");
    return json.take();
}

// The kinds of problem a sheet may have, by the command line's names, comma-separated.
std::optional<sheet::Kinds> kindsOf(std::string_view names)
{
    sheet::Kinds kinds { false, false, false };
    while (true) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        if (name == "hypotenuse")
            kinds.hypotenuse = true;
        else if (name == "leg")
            kinds.leg = true;
        else if (name == "special")
            kinds.special = true;
        else
            return std::nullopt;
        if (comma == std::string_view::npos)
            return kinds;
        names.remove_prefix(comma + 1);
    }
}

std::optional<sheet::KeyForm> keyFormOf(std::string_view name)
{
    if (name == "sheet")
        return sheet::KeyForm::Sheet;
    if (name == "list")
        return sheet::KeyForm::List;
    if (name == "working")
        return sheet::KeyForm::Working;
    if (name == "table")
        return sheet::KeyForm::Table;
    return std::nullopt;
}

// The sheet laid out last: its pages are handed out one at a time, so that a sheet of many
// versions never needs all its pages as text at once.
std::optional<sheet::Layout> laidOut;

std::unique_ptr<problem::ClockSeededRandom> pageRandom;
problem::Problem current;
std::string text; // the last text handed out

const char* handOut(std::string value)
{
    text = std::move(value);
    return text.c_str();
}

// {"refusal": why}: the sheet cannot be made, and why, in one Japanese line.
const char* refuse(std::string_view why)
{
    return handOut(Json().raw("{\"refusal\":").string(why).raw("}").take());
}

// Bytes of UTF-8 that any text handed to the core may hold: many times the longest title that
// fits two lines of a page, a check code typed with spaces, any number. The page checks a text
// against it before the text crosses (the module carries a text across on its stack, which a
// text of some 65,000 characters overruns), and every entry checks again here.
inline constexpr std::size_t longestText = 4000;

bool fits(const char* text) { return text != nullptr && std::strlen(text) <= longestText; }

// What the core answers for each text it refuses, too long or not readable.
inline constexpr std::string_view sheetSeedWords = "プリントの番号は 0 以上の整数です";
inline constexpr std::string_view sheetKindsWords
    = "問題の種類は hypotenuse、leg、special をコンマで区切って指定します";
inline constexpr std::string_view keyFormWords
    = "解答の形は sheet、list、working、table のどれかです";
inline constexpr std::string_view practiceSeedWords = "問題の番号は 0 以上の整数です";
inline constexpr std::string_view practiceKindsWords = "問題の種類が読み取れません";
std::string checkCodeWords()
{
    return "答え合わせ番号が正しくありません。プリントの番号の横にある "
        + std::to_string(sheet::checkCodeLength) + " 文字を、もう一度確かめてください";
}

} // namespace

extern "C" {

// Seeds the page's random source once; the page draws the seed from the browser's own
// random source.
EMSCRIPTEN_KEEPALIVE void drill_seed(std::uint32_t high, std::uint32_t low)
{
    pageRandom = std::make_unique<problem::ClockSeededRandom>(
        (static_cast<std::uint64_t>(high) << 32) | low);
}

EMSCRIPTEN_KEEPALIVE void drill_new_problem()
{
    if (!pageRandom)
        pageRandom = std::make_unique<problem::ClockSeededRandom>();
    current = problem::generateProblem(*pageRandom);
}

// Makes the current problem the one these draws give (legs 1 to legLimit, kind 1 to kindCount
// and, for the 30-60-90 kinds, the unit length 1 to unitLengthLimit and the special kind 1 to
// specialKindCount), for the page's checks.
EMSCRIPTEN_KEEPALIVE void drill_choose_problem(int legA, int legB, int kind, int unit, int special)
{
    ChosenDraws draws({ drawing(legA, problem::legLimit), drawing(legB, problem::legLimit),
        drawing(kind, problem::kindCount), drawing(unit, problem::unitLengthLimit),
        drawing(special, problem::specialKindCount) });
    current = problem::generateProblem(draws);
}

// Draws the current problem's figure on Module.surface; drawing again draws the same figure.
EMSCRIPTEN_KEEPALIVE void drill_draw()
{
    PageSurface surface;
    figure::drawFigure(surface, current);
}

// A seed for a new sheet of so many versions, as decimal digits.
EMSCRIPTEN_KEEPALIVE const char* drill_new_sheet_seed(int versions)
{
    return handOut(std::to_string(sheet::newSeed(versions)));
}

// Lays out a drill sheet: count problems of the kinds named ("hypotenuse", "leg", "special",
// comma-separated, as on the command line), perPage to a page, in as many versions, drawn from
// the seed (decimal digits), with the title and, if answers, the key in the form named
// ("sheet", "list", "working" or "table", as on the command line). Answers JSON: {"refusal":
// why} when the choices cannot make a sheet, otherwise {"seed", "pageCount"}; drill_sheet_page
// hands out its pages.
EMSCRIPTEN_KEEPALIVE const char* drill_sheet(int count, const char* seed, const char* title,
    int answers, const char* keyForm, const char* kinds, int perPage, int versions)
{
    laidOut.reset();
    if (!fits(title))
        return refuse(sheet::titleTooLongWords);
    if (!fits(seed))
        return refuse(sheetSeedWords);
    if (!fits(keyForm))
        return refuse(keyFormWords);
    if (!fits(kinds))
        return refuse(sheetKindsWords);
    sheet::Choices choices;
    choices.count = count;
    choices.title = title;
    choices.answers = answers != 0;
    choices.perPage = perPage;
    choices.versions = versions;
    if (const std::optional<sheet::KeyForm> key = keyFormOf(keyForm))
        choices.key = *key;
    else
        return refuse(keyFormWords);
    if (const std::optional<sheet::Kinds> chosen = kindsOf(kinds))
        choices.kinds = *chosen;
    else
        return refuse(sheetKindsWords);
    const std::string_view digits(seed);
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), choices.seed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return refuse(sheetSeedWords);
    const PageMeasure measure;
    if (const std::optional<std::string> why = sheet::refusal(choices, measure))
        return refuse(*why);
    // A refusal, not an abort: the page stays usable whatever goes wrong in the layout.
    try {
        laidOut.emplace(choices, measure);
    } catch (const sheet::TooFewFigures&) {
        return refuse("この数だけ違う図の問題を作れません。問題の数を減らすか、種類を増やしてください");
    } catch (const std::exception&) {
        return refuse("プリントを作れませんでした");
    }
    return handOut(Json()
            .raw("{\"seed\":")
            .string(std::to_string(choices.seed))
            .raw(",\"pageCount\":")
            .number(static_cast<double>(laidOut->pages().size()))
            .raw("}")
            .take());
}

// Why this title cannot head a sheet with a key of this form (or none) and so many versions
// from the seed, in one Japanese sentence; empty when it can, or when what is wrong is not the
// title. Cheap enough to ask at every key press: nothing is laid out.
EMSCRIPTEN_KEEPALIVE const char* drill_title_refusal(
    const char* title, int answers, const char* keyForm, int versions, const char* seed)
{
    if (!fits(keyForm) || !fits(seed))
        return handOut("");
    if (!fits(title))
        return handOut(std::string(sheet::titleTooLongWords));
    sheet::Choices choices;
    choices.answers = answers != 0;
    choices.key = keyFormOf(keyForm).value_or(sheet::KeyForm::Sheet);
    choices.versions = versions;
    const std::string_view digits(seed);
    static_cast<void>(std::from_chars(digits.data(), digits.data() + digits.size(), choices.seed));
    const PageMeasure measure;
    if (sheet::refusal(choices, measure))
        return handOut("");
    choices.title = title;
    return handOut(sheet::refusal(choices, measure).value_or(""));
}

// Page index (from 0) of the sheet drill_sheet laid out last, as JSON: {version (from 0),
// number and of (the page's number within its student's sheet or its key, and how many pages
// that has), key, figures: [{x, y, side, problem, calls}], lines: [[x1, y1, x2, y2, width]],
// texts: [{text, x, y, size, bold, colour, stretch where it is drawn wider than set}]}, in
// tenths of a millimetre (a figure's calls in figure units; its labels measured with
// Module.surface.ink); null past the last page.
EMSCRIPTEN_KEEPALIVE const char* drill_sheet_page(int index)
{
    if (!laidOut || index < 0 || static_cast<std::size_t>(index) >= laidOut->pages().size())
        return handOut("null");
    return handOut(pageJson(laidOut->pages()[static_cast<std::size_t>(index)]));
}

EMSCRIPTEN_KEEPALIVE const char* drill_answer() { return handOut(problem::answerText(current)); }

EMSCRIPTEN_KEEPALIVE const char* drill_spoken() { return handOut(problem::spokenProblem(current)); }

// The current problem's working as JSON: {"lines": [{"text": as written, "spoken": as read
// aloud}], "answerLine": the index of the line that gives the answer}; no lines and a null
// answerLine for a problem that has no working.
EMSCRIPTEN_KEEPALIVE const char* drill_working()
{
    const problem::Working worked = problem::working(current);
    Json json;
    json.raw("{\"lines\":[");
    for (std::size_t i = 0; i < worked.lines.size(); ++i) {
        json.raw(i ? ",{" : "{").raw("\"text\":").string(problem::lineText(worked.lines[i]));
        json.raw(",\"spoken\":").string(problem::spokenLine(worked.lines[i])).raw("}");
    }
    json.raw("],\"answerLine\":");
    if (worked.lines.empty())
        json.raw("null");
    else
        json.number(static_cast<double>(worked.answerLine));
    return handOut(json.raw("}").take());
}

// The current problem as JSON, its layout and unknown side decoded ("layout": "G1" to "S3",
// "unknown": "legA", "legB" or "hypotenuse"), for the page's own checks.
EMSCRIPTEN_KEEPALIVE const char* drill_problem()
{
    char json[256];
    std::snprintf(json, sizeof json,
        "{\"legA\":%.17g,\"legB\":%.17g,\"hypotenuse\":%.17g,\"rootCoefficient\":%d,"
        "\"rootRadicand\":%d,\"problemKind\":%d,\"unitLength\":%d,\"specialKind\":%d",
        current.legA, current.legB, current.hypotenuse, current.rootCoefficient,
        current.rootRadicand, current.problemKind, current.unitLength, current.specialKind);
    return handOut(json + decodedFields(current) + "}");
}
}

namespace {

std::string cssColour(const figure::Rgb& rgb)
{
    return "rgb(" + std::to_string(rgb.red) + ", " + std::to_string(rgb.green) + ", "
        + std::to_string(rgb.blue) + ")";
}

std::string factsJson()
{
    Json json;
    json.raw("{\"problem\":{\"legLimit\":").number(problem::legLimit);
    json.raw(",\"kindCount\":").number(problem::kindCount);
    json.raw(",\"unitLengthLimit\":").number(problem::unitLengthLimit);
    json.raw(",\"specialKindCount\":").number(problem::specialKindCount).raw("}");

    json.raw(",\"sheet\":{\"fewestProblems\":").number(sheet::fewestProblems);
    json.raw(",\"mostProblems\":").number(sheet::mostProblems);
    json.raw(",\"defaultProblems\":").number(sheet::defaultProblems);
    json.raw(",\"fewestVersions\":").number(sheet::fewestVersions);
    json.raw(",\"mostVersions\":").number(sheet::mostVersions);
    // Below 2^53, so that JavaScript holds it exactly.
    json.raw(",\"largestSeed\":").number(static_cast<double>(sheet::largestSheetSeed(1)));
    json.raw(",\"perPageChoices\":[");
    for (std::size_t i = 0; i < std::size(sheet::perPageChoices); ++i)
        json.raw(i ? "," : "").number(sheet::perPageChoices[i]);
    json.raw("],\"defaultPerPage\":").number(sheet::defaultPerPage);
    json.raw(",\"defaultTitle\":").string(sheet::defaultTitleText);
    json.raw(",\"keyHeading\":").string(sheet::keyHeading).raw("}");

    json.raw(",\"texts\":{\"longest\":").number(static_cast<double>(longestText));
    json.raw(",\"tooLong\":{\"title\":").string(sheet::titleTooLongWords);
    json.raw(",\"sheetSeed\":").string(sheetSeedWords);
    json.raw(",\"sheetKinds\":").string(sheetKindsWords);
    json.raw(",\"keyForm\":").string(keyFormWords);
    json.raw(",\"practiceSeed\":").string(practiceSeedWords);
    json.raw(",\"practiceKinds\":").string(practiceKindsWords);
    json.raw(",\"code\":").string(checkCodeWords()).raw("}}");

    json.raw(",\"faces\":[").string(figure::preferredFace);
    for (const std::string_view face : figure::fallbackFaces)
        json.raw(",").string(face);
    json.raw("]");

    json.raw(",\"textPixels\":{\"figure\":").number(figure::figureTextPixels);
    json.raw(",\"instruction\":").number(figure::instructionTextPixels);
    json.raw(",\"answer\":").number(figure::answerTextPixels);
    json.raw(",\"window\":").number(figure::windowTextPixels).raw("}");

    json.raw(",\"colours\":{\"black\":").string(cssColour(figure::inkBlack));
    json.raw(",\"red\":").string(cssColour(figure::keyRed));
    json.raw(",\"grey\":").string(cssColour(figure::noteGrey)).raw("}}");
    return json.take();
}

} // namespace

extern "C" {

// What the page needs to know of the program, as the C++ states it, so that the page never
// states it again: {"problem": the generator's ranges, "sheet": its limits (with "largestSeed",
// the largest number of a sheet of one version), defaults and texts, "texts": {"longest": the
// bytes of UTF-8 a text handed to the core may hold, "tooLong": the line each text longer is
// refused with}, "faces": the faces in order of preference, "textPixels": {figure, instruction,
// answer, window}, "colours": {black, red, grey} as CSS colours}.
EMSCRIPTEN_KEEPALIVE const char* drill_facts() { return handOut(factsJson()); }
}

// --- Practice: a set of problems answered on the page and marked by the core ----------------
// The set is a sheet's problems (sheet::sheetProblems), made from a number, a count and kinds,
// or from the check code printed on a student sheet; the page answers them one by one.
namespace {

inline constexpr int practiceCounts[] = { 5, 10, 20 };
inline constexpr int defaultPracticeCount = 10;
// A practice's own number, below this: nine digits, so that the devices of a class all but never
// draw the same set, while a teacher can still read it off the result.
inline constexpr std::uint64_t practiceSeedLimit = 1'000'000'000;
// Characters a typed answer may hold: more than any answer needs, few enough to show whole.
inline constexpr int answerFieldLimit = 16;
// The kinds by the command line's names, in the order they are offered.
inline constexpr std::string_view kindNames[] = { "hypotenuse", "leg", "special" };

std::vector<problem::Problem> practiceProblems;

// "hypotenuse,leg": the kinds named, comma-separated; nothing for an unknown name or none.
std::optional<sheet::Kinds> practiceKinds(std::string_view names)
{
    sheet::Kinds kinds { false, false, false };
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        if (name == kindNames[0])
            kinds.hypotenuse = true;
        else if (name == kindNames[1])
            kinds.leg = true;
        else if (name == kindNames[2])
            kinds.special = true;
        else
            return std::nullopt;
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    if (!kinds.any())
        return std::nullopt;
    return kinds;
}

std::string kindsText(const sheet::Kinds& kinds)
{
    std::string text;
    const bool chosen[] = { kinds.hypotenuse, kinds.leg, kinds.special };
    for (std::size_t i = 0; i < std::size(kindNames); ++i)
        if (chosen[i])
            text.append(text.empty() ? "" : ",").append(kindNames[i]);
    return text;
}

void writeLines(Json& json, const problem::Working& worked)
{
    json.raw("[");
    for (std::size_t i = 0; i < worked.lines.size(); ++i) {
        json.raw(i ? ",{" : "{").raw("\"text\":").string(problem::lineText(worked.lines[i]));
        json.raw(",\"spoken\":").string(problem::spokenLine(worked.lines[i])).raw("}");
    }
    json.raw("]");
}

// Makes the set the page answers and hands it out as JSON: {"seed", "count", "kinds",
// "problems": [{"problem": its fields and "answer", "spoken": the problem in words}]}.
const char* handOutSet(int count, std::uint64_t seed, const sheet::Kinds& kinds)
{
    try {
        practiceProblems = sheet::sheetProblems(count, seed, kinds);
    } catch (const sheet::TooFewFigures&) {
        practiceProblems.clear();
        return refuse("この数だけ違う図の問題を作れません");
    }
    Json json;
    json.raw("{\"seed\":").string(std::to_string(seed)).raw(",\"count\":").number(count);
    json.raw(",\"kinds\":").string(kindsText(kinds)).raw(",\"problems\":[");
    for (std::size_t i = 0; i < practiceProblems.size(); ++i) {
        json.raw(i ? ",{" : "{").raw("\"problem\":");
        writeProblem(json, practiceProblems[i]);
        json.raw(",\"spoken\":").string(problem::spokenProblem(practiceProblems[i])).raw("}");
    }
    return handOut(json.raw("]}").take());
}

const char* verdictName(problem::Verdict verdict)
{
    switch (verdict) {
    case problem::Verdict::Empty:
        return "empty";
    case problem::Verdict::Right:
        return "right";
    case problem::Verdict::NotSimplest:
        return "notSimplest";
    case problem::Verdict::Decimal:
        return "decimal";
    case problem::Verdict::Unfinished:
        return "unfinished";
    case problem::Verdict::LeadingZero:
        return "leadingZero";
    case problem::Verdict::Wrong:
        break;
    }
    return "wrong";
}

} // namespace

extern "C" {

// What the practice needs to know: {"counts", "defaultCount", "kinds": the kinds' names,
// "fieldLimit": the characters an answer may hold, "codeLength", "seedLimit": a new practice's
// number is below it, "fewestProblems", "mostProblems"}.
EMSCRIPTEN_KEEPALIVE const char* drill_practice_facts()
{
    Json json;
    json.raw("{\"counts\":[");
    for (std::size_t i = 0; i < std::size(practiceCounts); ++i)
        json.raw(i ? "," : "").number(practiceCounts[i]);
    json.raw("],\"defaultCount\":").number(defaultPracticeCount);
    json.raw(",\"kinds\":[");
    for (std::size_t i = 0; i < std::size(kindNames); ++i)
        json.raw(i ? "," : "").string(kindNames[i]);
    json.raw("],\"fieldLimit\":").number(answerFieldLimit);
    json.raw(",\"codeLength\":").number(sheet::checkCodeLength);
    json.raw(",\"seedLimit\":").number(static_cast<double>(practiceSeedLimit));
    json.raw(",\"fewestProblems\":").number(sheet::fewestProblems);
    json.raw(",\"mostProblems\":").number(sheet::mostProblems);
    return handOut(json.raw("}").take());
}

// A practice of count problems from the seed (decimal digits) and the kinds (comma-separated
// names; empty for all). Answers the set (see handOutSet) or {"refusal": why}.
EMSCRIPTEN_KEEPALIVE const char* drill_practice_set(int count, const char* seed, const char* kinds)
{
    if (count < sheet::fewestProblems || count > sheet::mostProblems)
        return refuse("問題の数は " + std::to_string(sheet::fewestProblems) + " から "
            + std::to_string(sheet::mostProblems) + " までです");
    if (!fits(seed))
        return refuse(practiceSeedWords);
    if (!fits(kinds))
        return refuse(practiceKindsWords);
    const std::string_view digits(seed);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return refuse(practiceSeedWords);
    const std::string_view names(kinds);
    const std::optional<sheet::Kinds> chosen
        = names.empty() ? std::optional<sheet::Kinds>(sheet::Kinds {}) : practiceKinds(names);
    if (!chosen)
        return refuse(practiceKindsWords);
    return handOutSet(count, number, *chosen);
}

// The set of the student sheet whose check code this is, as typed; {"refusal": why} for a code
// that is no sheet's. The set also names its "code" as printed.
EMSCRIPTEN_KEEPALIVE const char* drill_practice_code(const char* typed)
{
    const std::optional<sheet::CheckCode> code
        = fits(typed) ? sheet::readCheckCode(typed) : std::nullopt;
    if (!code)
        return refuse(checkCodeWords());
    return handOutSet(code->count, code->seed, code->kinds);
}

// The check code of a sheet (for the page's own checks); empty where none fits.
EMSCRIPTEN_KEEPALIVE const char* drill_check_code(const char* seed, int count, const char* kinds)
{
    if (!fits(seed) || !fits(kinds))
        return handOut({});
    std::uint64_t number = 0;
    const std::string_view digits(seed);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    const std::optional<sheet::Kinds> chosen = practiceKinds(kinds);
    if (error != std::errc() || end != digits.data() + digits.size() || !chosen)
        return handOut({});
    return handOut(sheet::checkCode(number, count, *chosen).value_or(std::string()));
}

// Draws problem i of the set on Module.surface.
EMSCRIPTEN_KEEPALIVE void drill_practice_draw(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= practiceProblems.size())
        return;
    PageSurface surface;
    figure::drawLessonFigure(surface, practiceProblems[static_cast<std::size_t>(i)]);
}

// The typed answer as it is read, as the answer field shows it.
EMSCRIPTEN_KEEPALIVE const char* drill_answer_as_read(const char* typed)
{
    return handOut(fits(typed) ? problem::answerAsRead(typed) : std::string());
}

// Marks a typed answer to problem i: {"verdict": "right", "notSimplest", "decimal",
// "unfinished", "leadingZero", "wrong" or "empty", "words": what the pupil is told, "final":
// whether the problem is done with, "answer", "spokenAnswer" and, for a wrong answer,
// "working": [{text, spoken}]}.
EMSCRIPTEN_KEEPALIVE const char* drill_practice_mark(int i, const char* typed)
{
    if (i < 0 || static_cast<std::size_t>(i) >= practiceProblems.size())
        return handOut("{}");
    const problem::Problem& p = practiceProblems[static_cast<std::size_t>(i)];
    // Longer than any field holds: no answer.
    const problem::Verdict verdict
        = fits(typed) ? problem::mark(typed, p) : problem::Verdict::Wrong;
    std::string spoken = problem::answerText(p);
    if (const std::size_t at = spoken.find(problem::rootSign); at != std::string::npos)
        spoken.replace(at, problem::rootSign.size(), problem::spokenRoot);
    Json json;
    json.raw("{\"verdict\":").string(verdictName(verdict));
    json.raw(",\"words\":").string(problem::verdictWords(verdict));
    json.raw(",\"final\":").raw(problem::isFinal(verdict) ? "true" : "false");
    json.raw(",\"answer\":").string(problem::answerText(p));
    json.raw(",\"spokenAnswer\":").string(spoken);
    if (verdict == problem::Verdict::Wrong) {
        json.raw(",\"working\":");
        writeLines(json, problem::working(p));
    }
    return handOut(json.raw("}").take());
}
}

// The figure shown big: its layout on the screen by the program's own fitting, the problems of
// one showing (back and forward again, new ones of the kinds a lesson chose), and its texts.
// clang-format off
// Writes the ink of a label in pixels at the big view's type, relative to its top-left corner.
EM_JS(void, bigLabelInk, (const char* text, float* box), {
    const ink = Module.bigMeasure.ink(UTF8ToString(text));
    HEAPF32[(box >> 2) + 0] = ink.left;
    HEAPF32[(box >> 2) + 1] = ink.top;
    HEAPF32[(box >> 2) + 2] = ink.right;
    HEAPF32[(box >> 2) + 3] = ink.bottom;
});
// clang-format on

namespace {

// The answer line of the view: its "χ＝" stays where it is when the answer comes, and only what
// follows it changes.
constexpr std::string_view bigEquals = "χ＝";
constexpr std::string_view bigVeiled = "？";
// The kinds a lesson can choose, in the order of their keys (1, 2, 3) and of problem::kindNames.
enum BigKind : int { HypotenuseBit = 1, LegBit = 2, SpecialBit = 4 };

sheet::Kinds kindsOf(int bits)
{
    sheet::Kinds kinds;
    kinds.hypotenuse = (bits & HypotenuseBit) != 0;
    kinds.leg = (bits & LegBit) != 0;
    kinds.special = (bits & SpecialBit) != 0;
    return kinds.any() ? kinds : sheet::Kinds {};
}

class PageLabelMeasure : public figure::LabelMeasure {
public:
    figure::Box textInk(std::string_view utf8) const override
    {
        const std::string text(utf8);
        float box[4] = {};
        bigLabelInk(text.c_str(), box);
        return { box[0], box[1], box[2], box[3] };
    }
};

// The figure drawn as it was fitted: its labels measured at the view's type, in units of this
// scale, so that the search puts them where the fitting did.
class FittedPageSurface : public PageSurface {
public:
    explicit FittedPageSurface(double unitPixels)
        : m_unitPixels(unitPixels)
    {
    }
    figure::Box textInk(std::string_view utf8) const override
    {
        return figure::unitsFromPixels(m_measure.textInk(utf8), m_unitPixels);
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return figure::unitsFromPixels(m_measure.numberInk(wholeNumber), m_unitPixels);
    }
    bool keepsLabelsNear() const override { return true; }

private:
    PageLabelMeasure m_measure;
    double m_unitPixels;
};

problem::Showing showing;

void boxJson(Json& json, const figure::Box& b)
{
    json.raw("{\"left\":").number(b.left).raw(",\"top\":").number(b.top);
    json.raw(",\"right\":").number(b.right).raw(",\"bottom\":").number(b.bottom).raw("}");
}

} // namespace

extern "C" {

// The view's sizes on a screen `height` CSS pixels tall: {"digits": the digits' ink height of
// the labels and the answer, "line": the figure's line width, "count": the count's type size}.
EMSCRIPTEN_KEEPALIVE const char* drill_big_sizes(double height)
{
    Json json;
    json.raw("{\"digits\":").number(figure::bigDigitsHeight(height));
    json.raw(",\"line\":").number(figure::bigLineWidth(height));
    json.raw(",\"count\":").number(std::round(height * figure::bigCountShareOfHeight)).raw("}");
    return handOut(json.take());
}

// The current problem laid out on a screen of width x height with an answer line this tall,
// its labels measured by Module.bigMeasure: {"free", "figure": {"unitPixels", "originX",
// "originY", "drawn"}, "linePixels", "answerLine"}; a figure with no unitPixels draws nothing.
EMSCRIPTEN_KEEPALIVE const char* drill_big_layout(double width, double height, double answerLineHeight)
{
    const figure::BigViewLayout laid
        = figure::bigViewLayout(current, width, height, answerLineHeight, PageLabelMeasure {});
    Json json;
    json.raw("{\"free\":");
    boxJson(json, laid.freeArea);
    json.raw(",\"figure\":{\"unitPixels\":").number(laid.figure.unitPixels);
    json.raw(",\"originX\":").number(laid.figure.originX);
    json.raw(",\"originY\":").number(laid.figure.originY).raw(",\"drawn\":");
    boxJson(json, laid.figure.drawn);
    json.raw("},\"linePixels\":").number(laid.linePixels).raw(",\"answerLine\":");
    boxJson(json, laid.answerLine);
    return handOut(json.raw("}").take());
}

// Draws the current problem's figure on Module.surface, in figure units, its labels placed as
// drill_big_layout fitted them at unitPixels.
EMSCRIPTEN_KEEPALIVE void drill_big_draw(double unitPixels)
{
    FittedPageSurface surface(unitPixels);
    figure::drawLessonFigure(surface, current);
}

// A new showing, from the current problem.
EMSCRIPTEN_KEEPALIVE void drill_big_start()
{
    showing = {};
    showing.add(current);
}

// The next problem of the showing: one shown before if the class went back, else a new one of
// the kinds in `bits` (1: the hypotenuse is χ, 2: a leg is χ, 4: a 30-60-90 triangle; none is
// every kind), the generator's draws of other kinds passed over as on the sheets.
EMSCRIPTEN_KEEPALIVE void drill_big_next(int bits)
{
    if (!showing.forward()) {
        if (!pageRandom)
            pageRandom = std::make_unique<problem::ClockSeededRandom>();
        const sheet::Kinds kinds = kindsOf(bits);
        showing.add(problem::nextAdmitted(
            *pageRandom, [&](const problem::Problem& p) { return kinds.admits(p); }));
    }
    current = showing.current().problem;
}

// One problem back, as it was left; nothing before the first.
EMSCRIPTEN_KEEPALIVE void drill_big_back()
{
    showing.back();
    current = showing.current().problem;
}

// How the problem on screen is left: its answer shown, and how many lines of its working.
EMSCRIPTEN_KEEPALIVE void drill_big_mark(int answerShown, int workingShown)
{
    showing.current().answerShown = answerShown != 0;
    showing.current().workingShown = workingShown;
}

// The view's texts for the problem on screen: {"number": its place in the showing, from 1,
// "answerShown", "workingShown", "equals": "χ＝", "veiled": what stands after it before the
// answer is shown, "value": what stands there after, "count": "n 問目", "kinds": the names of
// the kinds in the order of their bits}.
EMSCRIPTEN_KEEPALIVE const char* drill_big_state()
{
    const std::optional<problem::Decoded> d = problem::decode(current);
    const int number = showing.number();
    Json json;
    json.raw("{\"number\":").number(number);
    json.raw(",\"answerShown\":").raw(!showing.empty() && showing.current().answerShown ? "true" : "false");
    json.raw(",\"workingShown\":").number(showing.empty() ? 0 : showing.current().workingShown);
    json.raw(",\"equals\":").string(bigEquals).raw(",\"veiled\":").string(bigVeiled);
    json.raw(",\"value\":").string(d ? problem::sideText(current, d->unknown()) : std::string());
    json.raw(",\"count\":").string(std::to_string(number) + std::string(problem::countSuffix));
    json.raw(",\"kinds\":[");
    for (std::size_t i = 0; i < problem::kindNames.size(); ++i)
        json.raw(i ? "," : "").string(problem::kindNames[i]);
    return handOut(json.raw("]}").take());
}
}

#ifdef DRILL_WEB_KINDS
// The kinds of problem: their list, one problem of a kind at a time (made again from its
// question and index, or drawn among the kinds the page names), its texts, its figure as a list
// of what to draw with its letters and labels placed on the page's surface (Module.surface.ink),
// and a pupil's choice marked.

namespace {

std::optional<problem::KindProblem> kindCurrent;

const char* groupKey(problem::KindGroup group)
{
    switch (group) {
    case problem::KindGroup::RightTriangle:
        return "RightTriangle";
    case problem::KindGroup::Application:
        return "Application";
    case problem::KindGroup::Solid:
        return "Solid";
    case problem::KindGroup::Converse:
        break;
    }
    return "Converse";
}

// Numbers as one flat array: a list of segments as x1, y1, x2, y2 each, and so on.
void floats(Json& json, std::string_view name, const std::vector<float>& values)
{
    json.raw(",\"").raw(name).raw("\":[");
    const char* comma = "";
    for (const float value : values) {
        json.raw(comma).number(value);
        comma = ",";
    }
    json.raw("]");
}

void addSegment(std::vector<float>& to, const figure::Segment& s)
{
    to.insert(to.end(), { s.from.x, s.from.y, s.to.x, s.to.y });
}

std::vector<float> segmentsOf(const std::vector<figure::Segment>& all)
{
    std::vector<float> flat;
    for (const figure::Segment& s : all)
        addSegment(flat, s);
    return flat;
}

void addEllipse(std::vector<float>& to, const figure::EllipseArc& e)
{
    to.insert(
        to.end(), { e.centre.x, e.centre.y, e.radiusX, e.radiusY, e.fromDegrees, e.toDegrees });
}

void tags(Json& json, std::string_view name, const std::vector<figure::Tag>& all)
{
    json.raw(",\"").raw(name).raw("\":[");
    const char* comma = "";
    for (const figure::Tag& tag : all) {
        const std::string shown
            = tag.item.isNumber ? figure::numberForm(tag.item.number) : tag.item.text;
        json.raw(comma).raw("{\"text\":").string(shown).raw(",\"x\":").number(tag.at.x);
        json.raw(",\"y\":").number(tag.at.y).raw("}");
        comma = ",";
    }
    json.raw("]");
}

// The list in figure units, each kind of stroke a flat array: the grid's lines (grey), the axes
// with their arrowheads, the lines, the dashed lines, the circles, arcs and ellipse arcs in black
// and dashed (each as an ellipse's centre, its two radii, and from and to in degrees,
// anticlockwise as seen), the marks' strokes and the points; then the letters and labels at their
// text positions.
std::string drawListJson(const figure::DrawList& list)
{
    Json json;
    json.raw("{\"dotRadius\":").number(figure::dotRadius);
    json.raw(",\"dash\":[").number(figure::dashLength).raw(",").number(figure::dashGap).raw("]");
    json.raw(",\"gridColour\":").string(cssColour(figure::gridGrey));
    std::vector<float> grid, axes;
    if (list.plane) {
        const figure::CoordinatePlane& plane = *list.plane;
        const float reach = plane.unit * static_cast<float>(plane.extent);
        for (int i = -plane.extent; i <= plane.extent; ++i) {
            if (i == 0)
                continue; // the axes stand there
            const figure::Point v = plane.at(i, 0), h = plane.at(0, i);
            grid.insert(grid.end(), { v.x, plane.origin.y - reach, v.x, plane.origin.y + reach });
            grid.insert(grid.end(), { plane.origin.x - reach, h.y, plane.origin.x + reach, h.y });
        }
        for (const figure::Segment& axis : { plane.xAxis(), plane.yAxis() }) {
            addSegment(axes, axis);
            for (const figure::Segment& s : figure::arrowStrokes(axis))
                addSegment(axes, s);
        }
    }
    floats(json, "grid", grid);
    floats(json, "axes", axes);
    floats(json, "lines", segmentsOf(list.lines));
    floats(json, "dashed", segmentsOf(list.dashed));
    // Circles and arcs as ellipse arcs with equal radii.
    std::vector<float> round, dashedRound, marks, dots;
    for (const figure::Circle& c : list.circles)
        addEllipse(round, { c.centre, c.radius, c.radius, 0, 360 });
    for (const figure::Arc& a : list.arcs)
        addEllipse(round, { a.centre, a.radius, a.radius, a.fromDegrees, a.toDegrees });
    for (const figure::EllipseArc& e : list.ellipses)
        addEllipse(round, e);
    for (const figure::EllipseArc& e : list.dashedEllipses)
        addEllipse(dashedRound, e);
    floats(json, "round", round);
    floats(json, "dashedRound", dashedRound);
    for (const figure::RightAngleMark& mark : list.rightAngles) {
        for (const figure::Segment& s : figure::markStrokes(mark))
            addSegment(marks, s);
    }
    for (const figure::Ticks& ticks : list.ticks) {
        for (const figure::Segment& s : figure::tickStrokes(ticks))
            addSegment(marks, s);
    }
    floats(json, "marks", marks);
    for (const figure::Point& d : list.dots)
        dots.insert(dots.end(), { d.x, d.y });
    floats(json, "dots", dots);
    tags(json, "letters", list.letters);
    tags(json, "labels", list.labels);
    return json.raw("}").take();
}

// What the page shows of a problem: its kind, heading, statement, spoken form, answer, working
// (each line as written, and the one that ends in the answer) and, for a choice, its answer.
std::string kindProblemJson(const problem::KindProblem& p)
{
    Json json;
    json.raw("{\"kind\":").string(p.kind).raw(",\"heading\":").string(p.heading);
    json.raw(",\"statement\":").string(p.statement).raw(",\"spoken\":").string(p.spoken);
    json.raw(",\"answer\":").string(p.answerText()).raw(",\"working\":[");
    const char* comma = "";
    for (const problem::KindLine& line : p.working.lines) {
        json.raw(comma).string(problem::lineText(line));
        comma = ",";
    }
    json.raw("],\"answerLine\":").number(static_cast<double>(p.working.answerLine));
    if (p.choice) {
        json.raw(",\"choice\":{\"right\":").raw(p.choice->right ? "true" : "false");
        json.raw(",\"hypotenuse\":");
        json.number(p.choice->hypotenuse ? static_cast<double>(*p.choice->hypotenuse) : -1);
        json.raw("}");
    }
    return json.raw("}").take();
}

// The kinds a comma-separated list of names names; nothing for an unknown, empty or repeated name.
std::optional<std::vector<const problem::Kind*>> namedKinds(std::string_view names)
{
    std::vector<const problem::Kind*> chosen;
    for (;;) {
        const std::size_t comma = names.find(',');
        const problem::Kind* kind = problem::findKind(names.substr(0, comma));
        if (kind == nullptr || std::find(chosen.begin(), chosen.end(), kind) != chosen.end())
            return std::nullopt;
        chosen.push_back(kind);
        if (comma == std::string_view::npos)
            return chosen;
        names.remove_prefix(comma + 1);
    }
}

} // namespace

extern "C" {

// [{name, japaneseName, group, groupName, codePlace, asksChoice, forms: [problems per question]}]
// in the list's order.
EMSCRIPTEN_KEEPALIVE const char* drill_kinds()
{
    Json json;
    json.raw("[");
    const char* comma = "";
    for (const problem::Kind& kind : problem::kinds()) {
        json.raw(comma).raw("{\"name\":").string(kind.name);
        json.raw(",\"japaneseName\":").string(kind.japaneseName);
        json.raw(",\"group\":").string(groupKey(kind.group));
        json.raw(",\"groupName\":").string(problem::groupName(kind.group));
        json.raw(",\"codePlace\":").number(kind.codePlace);
        json.raw(",\"asksChoice\":").raw(kind.asksChoice ? "true" : "false").raw(",\"forms\":[");
        const char* between = "";
        for (int form = 0; form < kind.formCount; ++form) {
            json.raw(between).number(static_cast<double>(kind.caseCount(form)));
            between = ",";
        }
        json.raw("]}");
        comma = ",";
    }
    return handOut(json.raw("]").take());
}

// The problem of that kind, question and index, made current; null where there is none.
EMSCRIPTEN_KEEPALIVE const char* drill_kind_problem(const char* name, int form, int index)
{
    const problem::Kind* kind = fits(name) ? problem::findKind(name) : nullptr;
    if (kind == nullptr || form < 0 || form >= kind->formCount || index < 0
        || static_cast<std::size_t>(index) >= kind->caseCount(form))
        return handOut("null");
    kindCurrent = kind->make(form, static_cast<std::size_t>(index));
    return handOut(kindProblemJson(*kindCurrent));
}

// A problem drawn among the named kinds (comma-separated), each kind evenly, made current; null
// for a list that names no kind, an unknown one or one twice.
EMSCRIPTEN_KEEPALIVE const char* drill_kind_draw(const char* names)
{
    const auto chosen = fits(names) ? namedKinds(names) : std::nullopt;
    if (!chosen)
        return handOut("null");
    if (!pageRandom)
        pageRandom = std::make_unique<problem::ClockSeededRandom>();
    // randomUpTo counts from 1.
    const int which = problem::randomUpTo(*pageRandom, static_cast<int>(chosen->size())) - 1;
    kindCurrent = problem::drawProblem(*(*chosen)[static_cast<std::size_t>(which)], *pageRandom);
    return handOut(kindProblemJson(*kindCurrent));
}

// The current kind's figure, its letters and labels placed on Module.surface with the clearance
// from its lines that the surface asks for (figure units); null before any problem, and an empty
// list for a kind without a figure.
EMSCRIPTEN_KEEPALIVE const char* drill_kind_figure(double lineClearance)
{
    if (!kindCurrent)
        return handOut("null");
    const KeptSurface measure(static_cast<float>(lineClearance));
    return handOut(drawListJson(figure::kindFigure(*kindCurrent, measure)));
}

// The pupil's choice on the current problem: right (1) or not (0), and the place of the
// hypotenuse among its values (-1 for none chosen): "right", "wrong" or "empty".
EMSCRIPTEN_KEEPALIVE const char* drill_kind_mark_choice(int right, int hypotenuse)
{
    if (!kindCurrent)
        return "wrong";
    problem::Choice chosen { right != 0, std::nullopt };
    if (hypotenuse >= 0)
        chosen.hypotenuse = static_cast<std::size_t>(hypotenuse);
    return verdictName(problem::markChoice(*kindCurrent, chosen));
}
}
#endif

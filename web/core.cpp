// The page's view of the core: one problem at a time, its texts, and its figure drawn through
// a surface that the page supplies (Module.surface: cls, line, print, ink); and a drill sheet
// laid out on A4 pages, its text measured by the page (Module.measure: advance, metrics).
// Plain C functions, so the page needs no binding layer.
#include "figure/figure.h"
#include "figure/style.h"
#include "problem/problem.h"
#include "problem/working.h"
#include "sheet/layout.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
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
    figure::drawFigure(kept, f.problem);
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
        json.raw(",\"colour\":").string(colourName(t.colour)).raw("}");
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
    sheet::Choices choices;
    choices.count = count;
    choices.title = title;
    choices.answers = answers != 0;
    choices.perPage = perPage;
    choices.versions = versions;
    if (const std::optional<sheet::KeyForm> key = keyFormOf(keyForm))
        choices.key = *key;
    else
        return refuse("解答の形は sheet、list、working、table のどれかです");
    if (const std::optional<sheet::Kinds> chosen = kindsOf(kinds))
        choices.kinds = *chosen;
    else
        return refuse("問題の種類は hypotenuse、leg、special をコンマで区切って指定します");
    const std::string_view digits(seed);
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), choices.seed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return refuse("プリントの番号は 0 以上の整数です");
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
// texts: [{text, x, y, size, bold, colour}]}, in tenths of a millimetre (a figure's calls in
// figure units; its labels measured with Module.surface.ink); null past the last page.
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
    json.raw(",\"perPageChoices\":[");
    for (std::size_t i = 0; i < std::size(sheet::perPageChoices); ++i)
        json.raw(i ? "," : "").number(sheet::perPageChoices[i]);
    json.raw("],\"defaultPerPage\":").number(sheet::defaultPerPage);
    json.raw(",\"defaultTitle\":").string(sheet::defaultTitleText);
    json.raw(",\"keyHeading\":").string(sheet::keyHeading).raw("}");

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
// states it again: {"problem": the generator's ranges, "sheet": its limits, defaults and
// texts, "faces": the faces in order of preference, "textPixels": {figure, instruction,
// answer, window}, "colours": {black, red, grey} as CSS colours}.
EMSCRIPTEN_KEEPALIVE const char* drill_facts() { return handOut(factsJson()); }
}

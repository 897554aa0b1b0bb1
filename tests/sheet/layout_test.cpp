// The sheet's page layout on its own, measured by a stand-in face: no Qt, no display.
#include "sheet/layout.h"

#include "../support/scriptedrandom.h"
#include "problem/utf8.h"
#include "problem/working.h"
#include "sheet/checkcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// A face whose every wide character is one em and every ASCII character 0.4 em, with the root
// sign as wide as a digit and the minus sign narrower than the plus, as in a real face.
class StandInMeasure : public sheet::TextMeasure {
public:
    double advance(std::string_view utf8, const sheet::Font& font) const override
    {
        double ems = 0;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto byte = static_cast<unsigned char>(utf8[i]);
            if (byte < 0x80)
                ems += 0.4;
            else if ((byte & 0xC0) != 0x80)
                ems += utf8.substr(i).starts_with(problem::rootSign) ? 0.4
                    : utf8.substr(i).starts_with(problem::minusSign) ? 0.6
                                                                     : 1.0;
        }
        return ems * font.size;
    }
    sheet::FontMetrics metrics(const sheet::Font& font) const override
    {
        return { 0.88 * font.size, 0.12 * font.size };
    }
};

const StandInMeasure measure;

// The page: A4 in tenths of a millimetre, 15 mm margins.
constexpr double left = 150, right = 1950, bottom = 2970;
constexpr double fullTitle = 64, smallestTitle = 43;

std::string wide(int characters)
{
    static const std::string stock = "三平方の定理の利用と確認テスト第三章";
    std::string out;
    for (int i = 0; i < characters; ++i)
        out += stock.substr(static_cast<std::size_t>(i % 17) * 3, 3);
    return out;
}

struct TitleCase {
    const char* what;
    int characters;
    int lines; // 0: refused
    double size;
};

void PrintTo(const TitleCase& c, std::ostream* out)
{
    *out << c.what << " (" << c.characters << " characters)";
}

class TitleFits : public testing::TestWithParam<TitleCase> { };

} // namespace

TEST_P(TitleFits, AtItsSizeThenSmallerThenOnTwoLinesThenRefused)
{
    const TitleCase& c = GetParam();
    const std::string title = wide(c.characters);
    const sheet::TitleFit fit = sheet::fitTitle(title, measure);
    if (c.lines == 0) {
        EXPECT_FALSE(fit.fits);
        return;
    }
    ASSERT_TRUE(fit.fits);
    EXPECT_EQ(static_cast<int>(fit.lines.size()), c.lines);
    EXPECT_EQ(fit.font.size, c.size);
    EXPECT_TRUE(fit.font.bold);
    std::string together;
    for (const std::string& line : fit.lines) {
        EXPECT_LE(measure.advance(line, fit.font), right - left) << line;
        together += line;
    }
    EXPECT_EQ(together, title);
}

INSTANTIATE_TEST_SUITE_P(Sheet, TitleFits,
    testing::Values(TitleCase { "one character", 1, 1, fullTitle },
        TitleCase { "as wide as the page", 28, 1, fullTitle },
        TitleCase { "a little wider, set smaller", 35, 1, 51 },
        TitleCase { "two thirds of its size still fits", 41, 1, smallestTitle },
        TitleCase { "wider still, two lines", 42, 2, smallestTitle },
        TitleCase { "two full lines", 82, 2, smallestTitle },
        TitleCase { "more than two lines hold", 83, 0, 0 }),
    [](const testing::TestParamInfo<TitleCase>& info) {
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

namespace {

// The heading's lines on a page, as set.
std::vector<std::string> headingOf(const sheet::Page& page)
{
    std::vector<std::string> lines;
    for (const sheet::Text& text : page.texts)
        if (text.font.bold)
            lines.push_back(text.utf8);
    return lines;
}

} // namespace

TEST(TitleFit, BreaksAtASpaceWhereOneServes)
{
    // The space stands well off the middle; both halves still fit.
    const std::string title = wide(25) + " " + wide(40);
    const sheet::TitleFit fit = sheet::fitTitle(title, measure);
    ASSERT_EQ(fit.lines.size(), 2u);
    EXPECT_EQ(fit.lines[0], wide(25));
    EXPECT_EQ(fit.lines[1], wide(40));
}

TEST(TitleFit, BreaksTheSameOnEveryPageOfTheSheetAndItsKeys)
{
    struct Case {
        const char* what;
        std::string title;
        std::vector<std::string> lines; // empty: any, but the same on every page
    };
    const Case cases[] = {
        // At the space, the key's second line would not hold 「No. 99 の解答」 after it.
        { "a space the key cannot break at", wide(30) + " " + wide(40), {} },
        { "a break the teacher typed", "第3章 三平方の定理\n練習問題", { "第3章 三平方の定理", "練習問題" } },
        { "a typed break with blanks about it", "第3章　\n　練習", { "第3章", "練習" } },
        { "a typed break and nothing after it", "第3章\n", { "第3章" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const sheet::KeyForm form : { sheet::KeyForm::Sheet, sheet::KeyForm::Working,
                 sheet::KeyForm::List, sheet::KeyForm::Table }) {
            sheet::Choices choices;
            choices.title = c.title;
            choices.key = form;
            choices.versions = 3;
            choices.seed = 98; // the numbers grow a digit
            ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
            const sheet::Layout layout(choices, measure);
            const std::vector<std::string> first = headingOf(layout.pages().front());
            if (!c.lines.empty()) {
                EXPECT_EQ(first, c.lines);
            }
            for (const sheet::Page& page : layout.pages()) {
                std::vector<std::string> lines = headingOf(page);
                ASSERT_EQ(lines.size(), first.size());
                if (page.key) {
                    const std::string suffix = form == sheet::KeyForm::Table
                        ? "　No. 98〜100 の解答"
                        : "　No. " + std::to_string(98 + page.version) + " の解答";
                    ASSERT_TRUE(lines.back().ends_with(suffix)) << lines.back();
                    lines.back().resize(lines.back().size() - suffix.size());
                }
                EXPECT_EQ(lines, first) << "page " << page.number << (page.key ? " of a key" : "");
            }
        }
    }
}

TEST(TitleFit, LeavesTheSameRoomForTheKeysHeadingWhateverNumberANewSheetDraws)
{
    // A title that fills two lines on a problem page leaves no room for 「No. 501 の解答」 on
    // the key. The room kept holds five-digit numbers, so that the longest title is the same
    // for every number a new sheet may draw; the table's heading of two numbers takes more.
    sheet::Choices choices;
    choices.title = wide(82);
    choices.answers = false;
    EXPECT_FALSE(sheet::refusal(choices, measure).has_value());
    // 「　No. 99999 の解答」 is 7.6 ems of the stand-in face, and the table's
    // 「　No. 99955〜99999 の解答」 11: two lines of 41 ems keep 74 and 71 characters.
    for (const sheet::KeyForm form : { sheet::KeyForm::Sheet, sheet::KeyForm::List,
             sheet::KeyForm::Working, sheet::KeyForm::Table })
        for (const std::uint64_t seed : { std::uint64_t { 0 }, std::uint64_t { 99'955 } })
            for (const int versions : { 1, 45 }) {
                SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form) << ", No. "
                                                << seed << ", " << versions << " versions");
                const int longest = form == sheet::KeyForm::Table ? 71 : 74;
                choices.answers = true;
                choices.key = form;
                choices.seed = seed;
                choices.versions = versions;
                choices.title = wide(longest + 1);
                EXPECT_TRUE(sheet::refusal(choices, measure).has_value());
                choices.title = wide(longest);
                EXPECT_FALSE(sheet::refusal(choices, measure).has_value());
            }
    choices.key = sheet::KeyForm::Sheet;
    choices.seed = 0;
    choices.versions = 1;
    choices.title = wide(74);
    const sheet::Layout layout(choices, measure);
    const sheet::Page& key = layout.pages().back();
    ASSERT_TRUE(key.key);
    const std::vector<std::string> heading = headingOf(key);
    ASSERT_EQ(heading.size(), 2u);
    EXPECT_EQ(heading[0] + heading[1], wide(74) + "　No. 0 の解答");
    for (const std::string& line : heading)
        EXPECT_LE(measure.advance(line, { static_cast<int>(smallestTitle), true }), right - left);
    // A number longer than five digits takes more room.
    choices.seed = 18'446'744'073'709'551'000u;
    EXPECT_TRUE(sheet::refusal(choices, measure).has_value());
}

TEST(Refusal, NamesWhatTheChoicesCannotMake)
{
    // The line the dialog and the command line show for each choice they cannot make, and
    // nothing for the choices at the ends of their ranges.
    struct Case {
        const char* what;
        std::function<void(sheet::Choices&)> change;
        std::optional<std::string> refusal;
    };
    const std::optional<std::string> accepted;
    const std::string countRange = "問題の数は 1 から 30 までです";
    const std::string versionRange = "枚数は 1 から 45 までです";
    const Case cases[] = {
        { "the defaults", [](sheet::Choices&) {}, accepted },
        { "one problem", [](sheet::Choices& c) { c.count = 1; }, accepted },
        { "thirty problems", [](sheet::Choices& c) { c.count = 30; }, accepted },
        { "no problem", [](sheet::Choices& c) { c.count = 0; }, countRange },
        { "thirty-one problems", [](sheet::Choices& c) { c.count = 31; }, countRange },
        { "six to a page", [](sheet::Choices& c) { c.perPage = 6; }, accepted },
        { "nine to a page", [](sheet::Choices& c) { c.perPage = 9; }, accepted },
        { "eight to a page", [](sheet::Choices& c) { c.perPage = 8; },
            "1 ページの問題の数は 6、9、12 のどれかです" },
        { "forty-five versions", [](sheet::Choices& c) { c.versions = 45; }, accepted },
        { "no version", [](sheet::Choices& c) { c.versions = 0; }, versionRange },
        { "forty-six versions", [](sheet::Choices& c) { c.versions = 46; }, versionRange },
        { "no kind",
            [](sheet::Choices& c) {
                c.kinds = { false, false, false };
            },
            "問題の種類を一つ以上選んでください" },
        { "a line break in the title", [](sheet::Choices& c) { c.title = "第3章\n確認"; },
            accepted },
        { "two line breaks in the title", [](sheet::Choices& c) { c.title = "第3章\n確認\n2"; },
            "題名の改行は 1 か所までです" },
        { "a tab in the title", [](sheet::Choices& c) { c.title = "第3章\t確認"; },
            "題名に改行のほかの制御文字は使えません" },
        { "a C1 control character in the title",
            [](sheet::Choices& c) { c.title = "第3章\u0090確認"; },
            "題名に改行のほかの制御文字は使えません" },
        { "an overlong form in the title", [](sheet::Choices& c) { c.title = "第3章\xC0\xB5"; },
            "題名に文字として読めないところがあります" },
        { "a lone surrogate in the title", [](sheet::Choices& c) { c.title = "第3章\xED\xA0\x80"; },
            "題名に文字として読めないところがあります" },
        { "a broken line too long for the page",
            [](sheet::Choices& c) { c.title = wide(3) + "\n" + wide(42); },
            "題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください" },
        { "thirty of the special kind, all it has",
            [](sheet::Choices& c) {
                c.count = 30;
                c.kinds = { false, false, true };
            },
            accepted },
        { "a title longer than two lines", [](sheet::Choices& c) { c.title = wide(90); },
            "題名が長すぎます。用紙の幅に 2 行で収まる長さにしてください" },
        // Every version's number must have its check code.
        { "the largest number a code holds, one version",
            [](sheet::Choices& c) { c.seed = 8'576'917'434; }, accepted },
        { "one past it, one version", [](sheet::Choices& c) { c.seed = 8'576'917'435; },
            "プリントの番号は 8576917434 までです" },
        { "the largest number for two versions",
            [](sheet::Choices& c) {
                c.seed = 8'576'917'433;
                c.versions = 2;
            },
            accepted },
        { "one past it, two versions",
            [](sheet::Choices& c) {
                c.seed = 8'576'917'434;
                c.versions = 2;
            },
            "2 枚のプリントの番号は 8576917433 までです" },
        { "the largest 64-bit number", [](sheet::Choices& c) { c.seed = ~std::uint64_t { 0 }; },
            "プリントの番号は 8576917434 までです" },
        { "the largest 64-bit number, 45 versions",
            [](sheet::Choices& c) {
                c.seed = ~std::uint64_t { 0 };
                c.versions = sheet::mostVersions;
            },
            "45 枚のプリントの番号は 8576917390 までです" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet::Choices choices;
        c.change(choices);
        EXPECT_EQ(sheet::refusal(choices, measure), c.refusal);
    }
}

TEST(Refusal, NamesEachCharacterThatPrintsAsNothingTurnsTheTextOrBreaksTheLine)
{
    // Each of these prints nothing a teacher can see in the field, or prints the rest of the
    // heading backwards (the key's "No. 4242" as "2424 .oN"), or cuts the printed title short.
    const struct {
        char32_t from, to;
        std::string_view what;
    } ranges[] = {
        { 0x200B, 0x200F, "見えない文字" },
        { 0x2060, 0x2064, "見えない文字" },
        { 0xFEFF, 0xFEFF, "見えない文字" },
        { 0x202A, 0x202E, "文字の向きを変える文字" },
        { 0x2066, 0x2069, "文字の向きを変える文字" },
        { 0x2028, 0x2029, "改行の文字" },
        { 0x0085, 0x0085, "改行の文字" },
    };
    for (const auto& range : ranges)
        for (char32_t c = range.from; c <= range.to; ++c) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            SCOPED_TRACE(code);
            sheet::Choices choices;
            choices.title = "第3章";
            problem::appendUtf8(choices.title, c);
            choices.title += "確認";
            const std::optional<std::string> why = sheet::refusal(choices, measure);
            ASSERT_TRUE(why);
            EXPECT_TRUE(why->starts_with("題名に" + std::string(range.what) + " U+" + code + "（"))
                << *why;
            EXPECT_TRUE(why->ends_with("）は使えません")) << *why;
        }
    sheet::Choices override;
    override.title = "\u202E"
                     "答解の";
    EXPECT_EQ(sheet::refusal(override, measure),
        "題名に文字の向きを変える文字 U+202E（右から左への上書き）は使えません");
    sheet::Choices zeroWidth;
    zeroWidth.title = "あ" + std::string(30'000 * 3, ' ');
    for (std::size_t i = 3; i < zeroWidth.title.size(); i += 3)
        zeroWidth.title.replace(i, 3, "\u200B");
    EXPECT_EQ(sheet::refusal(zeroWidth, measure),
        "題名に見えない文字 U+200B（ゼロ幅スペース）は使えません");
}

namespace {

// The stand-in face, counting what it measures; combining accents take no room, as in a real
// face.
class CountingMeasure : public sheet::TextMeasure {
public:
    double advance(std::string_view utf8, const sheet::Font& font) const override
    {
        ++calls;
        double ems = 0;
        for (std::size_t at = 0; at < utf8.size();) {
            const char32_t c = problem::nextCodePoint(utf8, at);
            ems += c >= 0x0300 && c <= 0x036F ? 0 : c < 0x80 ? 0.4 : 1.0;
        }
        return ems * font.size;
    }
    sheet::FontMetrics metrics(const sheet::Font& font) const override
    {
        return measure.metrics(font);
    }
    mutable int calls = 0;
};

} // namespace

TEST(TitleFit, MeasuresALongTitleAFewTimesForEachDoublingOfItsLength)
{
    // Sixty wide characters, each under fifty accents: two lines on the page, three thousand
    // places to break. Measuring the lines at each place took minutes in a real face.
    std::string title;
    for (int i = 0; i < 60; ++i) {
        title += wide(1);
        for (int k = 0; k < 50; ++k)
            title += "\u0301";
    }
    const CountingMeasure counting;
    const sheet::TitleFit fit = sheet::fitTitle(title, counting);
    ASSERT_TRUE(fit.fits);
    ASSERT_EQ(fit.lines.size(), 2u);
    EXPECT_EQ(fit.lines[0] + fit.lines[1], title);
    // About twelve halvings of the three thousand places, a few measures each.
    EXPECT_LT(counting.calls, 200);
}

namespace {

struct Box {
    double x0, y0, x1, y1;
    // Boxes that only touch do not meet.
    bool meets(const Box& o) const
    {
        constexpr double touch = 1e-6;
        return x0 < o.x1 - touch && o.x0 < x1 - touch && y0 < o.y1 - touch && o.y0 < y1 - touch;
    }
};

Box boxOf(const sheet::Text& text)
{
    const sheet::FontMetrics m = measure.metrics(text.font);
    return { text.x, text.y - m.ascent,
        text.x + measure.advance(text.utf8, text.font) * text.stretch, text.y + m.descent };
}

// The working's "²" after "χ", set into the blank the face leaves beside χ's ink: the one text
// that may stand within another's advance.
bool isSquareOfUnknown(const sheet::Text& square, const sheet::Text& before)
{
    return square.utf8.starts_with(problem::squareMark) && before.utf8.ends_with("χ")
        && square.y == before.y;
}

Box boxOf(const sheet::Figure& f) { return { f.x, f.y, f.x + f.side, f.y + f.side }; }

struct Options {
    int count, perPage;
    bool answers;
    sheet::KeyForm key;
    int titleCharacters;
};

std::vector<Options> everyOption()
{
    std::vector<Options> all;
    for (const int count : { 1, 6, 9, 10, 12, 13, 30 })
        for (const int perPage : sheet::perPageChoices)
            for (const bool answers : { true, false })
                for (const auto key : { sheet::KeyForm::Sheet, sheet::KeyForm::List,
                         sheet::KeyForm::Working, sheet::KeyForm::Table })
                    for (const int title : { 6, 40, 70 })
                        all.push_back({ count, perPage, answers, key, title });
    return all;
}

} // namespace

TEST(Layout, AtEveryOptionEveryItemStaysOnThePageAndNothingCrowdsAnother)
{
    for (const Options& o : everyOption()) {
        sheet::Choices choices;
        choices.count = o.count;
        choices.perPage = o.perPage;
        choices.answers = o.answers;
        choices.key = o.key;
        choices.title = wide(o.titleCharacters);
        choices.seed = 20261218;
        ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
        const sheet::Layout layout(choices, measure);
        ASSERT_EQ(static_cast<int>(layout.pages().size()), sheet::Layout::pageCount(choices));
        for (const sheet::Page& page : layout.pages()) {
            SCOPED_TRACE(testing::Message()
                << o.count << " problems, " << o.perPage << " to a page, title of "
                << o.titleCharacters << ", page " << page.number << (page.key ? " (key)" : ""));
            std::vector<Box> texts;
            for (const sheet::Text& text : page.texts) {
                const Box box = boxOf(text);
                EXPECT_GE(box.x0, left) << text.utf8;
                EXPECT_LE(box.x1, right) << text.utf8;
                EXPECT_GE(box.y0, 0) << text.utf8;
                EXPECT_LE(box.y1, bottom) << text.utf8;
                for (std::size_t t = 0; t < texts.size(); ++t)
                    EXPECT_TRUE(!box.meets(texts[t])
                        || (t + 1 == texts.size() && isSquareOfUnknown(text, page.texts[t])))
                        << text.utf8 << " meets another text";
                texts.push_back(box);
            }
            for (std::size_t i = 0; i < page.figures.size(); ++i) {
                const Box square = boxOf(page.figures[i]);
                EXPECT_GE(square.x0, left);
                EXPECT_LE(square.x1, right);
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(square.meets(boxOf(page.figures[j]))) << "two figures meet";
                for (std::size_t t = 0; t < texts.size(); ++t)
                    EXPECT_FALSE(square.meets(texts[t]))
                        << "a figure covers " << page.texts[t].utf8;
            }
            for (const sheet::Line& line : page.lines) {
                EXPECT_GE(std::min(line.x1, line.x2), left);
                EXPECT_LE(std::max(line.x1, line.x2), right);
                for (const sheet::Figure& f : page.figures)
                    EXPECT_FALSE(boxOf(f).meets({ std::min(line.x1, line.x2), line.y1 - 1,
                        std::max(line.x1, line.x2), line.y2 + 1 }))
                        << "a line runs through a figure";
            }
        }
    }
}

namespace {

std::vector<int> numbersOn(const sheet::Page& page)
{
    std::vector<int> numbers;
    for (const sheet::Text& text : page.texts)
        if (text.utf8.starts_with('(') && text.utf8.ends_with(')'))
            numbers.push_back(std::stoi(text.utf8.substr(1)));
    return numbers;
}

bool sameProblem(const problem::Problem& a, const problem::Problem& b)
{
    return a.problemKind == b.problemKind && a.legA == b.legA && a.legB == b.legB
        && a.specialKind == b.specialKind && a.unitLength == b.unitLength;
}

} // namespace

std::vector<std::string> textsOf(const sheet::Page& page)
{
    std::vector<std::string> texts;
    for (const sheet::Text& text : page.texts)
        texts.push_back(text.utf8);
    return texts;
}

bool holds(const sheet::Page& page, const std::string& text)
{
    const std::vector<std::string> texts = textsOf(page);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Layout, EveryStudentsSheetComesFirstThenEveryKeyInTheSameOrder)
{
    sheet::Choices choices;
    choices.count = 13;
    choices.perPage = 6;
    choices.versions = 3;
    choices.seed = 900;
    const sheet::Layout layout(choices, measure);
    // Three problem pages for each version in turn, then their three key pages in that order.
    ASSERT_EQ(layout.pages().size(), 18u);
    for (std::size_t i = 0; i < layout.pages().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "page " << i + 1);
        const sheet::Page& page = layout.pages()[i];
        const bool key = i >= 9;
        const int version = static_cast<int>(i % 9) / 3;
        EXPECT_EQ(page.key, key);
        EXPECT_EQ(page.version, version);
        // Numbered within its own sheet or key, of three.
        EXPECT_EQ(page.number, static_cast<int>(i % 3) + 1);
        EXPECT_EQ(page.of, 3);
        EXPECT_TRUE(holds(page, std::to_string(i % 3 + 1) + " / 3"));
        const std::string number = "No. " + std::to_string(900 + version);
        if (key)
            EXPECT_TRUE(holds(page, std::string(sheet::defaultTitleText) + "　" + number + " の解答"));
        else
            EXPECT_TRUE(holds(page, number));
    }
    // Each version is the sheet its own number makes alone.
    for (int v = 0; v < 3; ++v) {
        sheet::Choices alone = choices;
        alone.versions = 1;
        alone.seed = 900 + static_cast<std::uint64_t>(v);
        const auto& mine = layout.versions()[static_cast<std::size_t>(v)];
        const sheet::Layout itsOwn(alone, measure);
        const auto& its = itsOwn.versions().front();
        ASSERT_EQ(mine.size(), its.size());
        for (std::size_t i = 0; i < mine.size(); ++i)
            EXPECT_TRUE(sameProblem(mine[i], its[i])) << "version " << v + 1 << ", problem " << i;
    }
}

TEST(Layout, TheKeyRepeatsItsProblemPagesWithEachAnswerInRedInItsBlank)
{
    sheet::Choices choices;
    choices.count = 30;
    choices.seed = 31;
    const sheet::Layout layout(choices, measure);
    ASSERT_EQ(layout.pages().size(), 6u);
    const auto& problems = layout.versions().front();
    for (int p = 0; p < 3; ++p) {
        const sheet::Page& questions = layout.pages()[static_cast<std::size_t>(p)];
        const sheet::Page& key = layout.pages()[static_cast<std::size_t>(p + 3)];
        EXPECT_EQ(numbersOn(questions), numbersOn(key));
        ASSERT_EQ(questions.figures.size(), key.figures.size());
        for (std::size_t f = 0; f < key.figures.size(); ++f) {
            EXPECT_EQ(key.figures[f].x, questions.figures[f].x);
            EXPECT_EQ(key.figures[f].y, questions.figures[f].y);
            EXPECT_TRUE(sameProblem(key.figures[f].problem, questions.figures[f].problem));
        }
        const auto isRed = [](const sheet::Text& t) { return t.colour == sheet::Colour::Red; };
        EXPECT_EQ(std::count_if(questions.texts.begin(), questions.texts.end(), isRed), 0);
        std::vector<const sheet::Text*> red;
        for (const sheet::Text& t : key.texts)
            if (isRed(t))
                red.push_back(&t);
        ASSERT_EQ(red.size(), key.figures.size());
        for (std::size_t f = 0; f < red.size(); ++f) {
            const sheet::Figure& figure = key.figures[f];
            // "χ=" and the red answer make the problem's answer; it stands under its figure,
            // on the blank's line.
            const std::string answer = problem::answerText(figure.problem);
            EXPECT_EQ("χ=" + red[f]->utf8, answer);
            EXPECT_TRUE(
                sameProblem(figure.problem, problems[static_cast<std::size_t>(p * 12 + f)]));
            EXPECT_GT(red[f]->y, figure.y + figure.side);
            EXPECT_GE(red[f]->x, figure.x);
            EXPECT_LE(boxOf(*red[f]).x1, figure.x + figure.side);
        }
    }
}

TEST(Layout, TheListKeyIsOnePageOfNumberedAnswers)
{
    sheet::Choices choices;
    choices.count = 30;
    choices.key = sheet::KeyForm::List;
    choices.seed = 31;
    const sheet::Layout layout(choices, measure);
    ASSERT_EQ(layout.pages().size(), 4u);
    const sheet::Page& list = layout.pages().back();
    EXPECT_TRUE(list.key);
    EXPECT_TRUE(list.figures.empty());
    std::vector<int> expected(30);
    for (int i = 0; i < 30; ++i)
        expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(numbersOn(list), expected);
    for (const problem::Problem& p : layout.versions().front())
        EXPECT_TRUE(std::any_of(list.texts.begin(), list.texts.end(),
            [&](const sheet::Text& t) { return t.utf8 == problem::answerText(p); }));
}

namespace {

struct WorkingCase {
    const char* what;
    int count, perPage, versions;
    int problemPages, keyPages; // of each version
};

void PrintTo(const WorkingCase& c, std::ostream* out) { *out << c.what; }

class WorkingKey : public testing::TestWithParam<WorkingCase> { };

// The red texts on one line of a key page, left to right, as one string without blanks.
std::string redRun(const std::vector<const sheet::Text*>& texts)
{
    std::string joined;
    for (const sheet::Text* t : texts)
        joined += t->utf8;
    std::erase(joined, ' ');
    return joined;
}

} // namespace

TEST_P(WorkingKey, SixFiguresToAPageEachWithItsWholeWorkingInRedInsideItsCell)
{
    const WorkingCase& c = GetParam();
    sheet::Choices choices;
    choices.count = c.count;
    choices.perPage = c.perPage;
    choices.versions = c.versions;
    choices.key = sheet::KeyForm::Working;
    choices.seed = 4242;
    ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
    const sheet::Layout layout(choices, measure);
    const int perVersion = c.problemPages + c.keyPages;
    ASSERT_EQ(sheet::Layout::pageCount(choices), c.versions * perVersion);
    ASSERT_EQ(static_cast<int>(layout.pages().size()), c.versions * perVersion);
    const int keysStart = c.versions * c.problemPages; // every student's sheet comes first

    std::optional<sheet::Font> face; // one face for the working of the whole sheet
    for (int v = 0; v < c.versions; ++v) {
        const auto& problems = layout.versions()[static_cast<std::size_t>(v)];
        std::vector<int> numbered;
        for (int k = 0; k < c.keyPages; ++k) {
            const sheet::Page& page
                = layout.pages()[static_cast<std::size_t>(keysStart + v * c.keyPages + k)];
            SCOPED_TRACE(testing::Message() << "version " << v + 1 << ", key page " << k + 1);
            ASSERT_TRUE(page.key);
            EXPECT_EQ(page.version, v);
            EXPECT_EQ(page.number, k + 1);
            const int onPage = std::min(sheet::workingPerPage, c.count - k * sheet::workingPerPage);
            ASSERT_EQ(static_cast<int>(page.figures.size()), onPage);
            // Headed as every key page: the title and the sheet's number, and marked within the
            // key where it has more than one page.
            std::vector<std::string> all;
            for (const sheet::Text& t : page.texts)
                all.push_back(t.utf8);
            EXPECT_NE(std::find(all.begin(), all.end(),
                          std::string(sheet::defaultTitleText) + "　No. " + std::to_string(4242 + v)
                              + " の解答"),
                all.end());
            const bool marked = std::find(all.begin(), all.end(),
                                    std::to_string(k + 1) + " / " + std::to_string(c.keyPages))
                != all.end();
            EXPECT_EQ(marked, c.keyPages > 1);

            // Where each number stands: its cell runs from it to the next row's number, or to
            // the footer, and across its half of the page.
            std::vector<const sheet::Text*> numbers;
            for (const sheet::Text& t : page.texts)
                if (t.utf8.starts_with('(') && t.utf8.ends_with(')'))
                    numbers.push_back(&t);
            ASSERT_EQ(numbers.size(), page.figures.size());
            const double half = (right - left) / 2;
            const double footerTop = 2800; // 10 mm over the footer's baseline
            for (std::size_t f = 0; f < page.figures.size(); ++f) {
                const sheet::Figure& figure = page.figures[f];
                const int n = std::stoi(numbers[f]->utf8.substr(1));
                numbered.push_back(n);
                EXPECT_TRUE(sameProblem(figure.problem, problems[static_cast<std::size_t>(n - 1)]));
                const double cellLeft = left + (f % 2) * half, cellRight = cellLeft + half;
                const double cellTop = boxOf(*numbers[f]).y0;
                const double cellBottom
                    = f + 2 < numbers.size() ? boxOf(*numbers[f + 2]).y0 : footerTop;
                EXPECT_GE(numbers[f]->x, cellLeft);
                EXPECT_GE(figure.x, cellLeft);
                EXPECT_LE(figure.x + figure.side, cellRight);

                // The red texts under this figure, line by line, read as the core writes them.
                std::vector<std::vector<const sheet::Text*>> lines;
                for (const sheet::Text& t : page.texts) {
                    if (t.colour != sheet::Colour::Red || t.x < cellLeft || t.x >= cellRight
                        || t.y < cellTop || t.y > cellBottom)
                        continue;
                    if (!face)
                        face = t.font;
                    EXPECT_EQ(t.font, *face) << t.utf8;
                    const Box box = boxOf(t);
                    EXPECT_GE(box.y0, figure.y + figure.side) << t.utf8 << " under its figure";
                    EXPECT_LE(box.x1, cellRight) << t.utf8;
                    EXPECT_LE(box.x1, right) << t.utf8;
                    EXPECT_LE(box.y1, cellBottom) << t.utf8;
                    // A root is the last thing in its text: what follows it is drawn beside it,
                    // never under its bar.
                    const std::size_t root = t.utf8.find(problem::rootSign);
                    if (root != std::string::npos) {
                        const std::string after = t.utf8.substr(root + problem::rootSign.size());
                        EXPECT_FALSE(after.empty()) << t.utf8;
                        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](char ch) {
                            return std::isdigit(static_cast<unsigned char>(ch));
                        })) << t.utf8;
                    }
                    if (lines.empty() || lines.back().front()->y != t.y)
                        lines.push_back({});
                    lines.back().push_back(&t);
                }
                const problem::Working worked = problem::working(figure.problem);
                ASSERT_EQ(lines.size(), worked.lines.size()) << "problem " << n;
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    std::string written = problem::lineText(worked.lines[l]);
                    std::erase(written, ' ');
                    EXPECT_EQ(redRun(lines[l]), written) << "problem " << n << ", line " << l;
                    // Its pieces follow one another along the line, the first under the figure;
                    // a line that goes on with "＝" has it under the first "＝" of the line above.
                    const problem::Term& opening = worked.lines[l].terms.front();
                    if (l > 0 && opening.kind == problem::Term::Kind::Sign
                        && opening.text == problem::equalsSign) {
                        std::optional<double> equalsAt;
                        for (const sheet::Text* t : lines[l - 1]) {
                            const std::size_t at = t->utf8.find(problem::equalsSign);
                            if (at != std::string::npos && !equalsAt)
                                equalsAt = t->x + measure.advance(t->utf8.substr(0, at), *face);
                        }
                        ASSERT_TRUE(equalsAt) << "problem " << n << ", line " << l;
                        EXPECT_NEAR(lines[l].front()->x, *equalsAt, 1e-6) << "problem " << n;
                    } else {
                        EXPECT_EQ(lines[l].front()->x, lines.front().front()->x);
                    }
                    for (std::size_t r = 1; r < lines[l].size(); ++r) {
                        const sheet::Text& piece = *lines[l][r];
                        const sheet::Text& before = *lines[l][r - 1];
                        if (isSquareOfUnknown(piece, before)) {
                            // Nearer χ than its advance, never nearer than a digit would be.
                            EXPECT_LT(piece.x, boxOf(before).x1 - 1e-6);
                            EXPECT_GE(piece.x,
                                boxOf(before).x1 - measure.advance("χ", *face)
                                    + measure.advance("0", *face));
                        } else {
                            EXPECT_GE(piece.x, boxOf(before).x1 - 1e-6) << piece.utf8;
                        }
                        // A minus drawn as wide as a plus.
                        if (piece.utf8 == problem::minusSign)
                            EXPECT_DOUBLE_EQ(boxOf(piece).x1 - piece.x,
                                measure.advance(problem::plusSign, *face));
                        else
                            EXPECT_EQ(piece.stretch, 1.0) << piece.utf8;
                    }
                    if (l > 0)
                        EXPECT_GT(boxOf(*lines[l].front()).y0, boxOf(*lines[l - 1].front()).y1);
                }
            }
        }
        std::vector<int> expected(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            expected[static_cast<std::size_t>(i)] = i + 1;
        EXPECT_EQ(numbered, expected);
    }
    ASSERT_TRUE(face.has_value());
    EXPECT_GE(face->size, 32) << "no smaller than 9 pt";
}

INSTANTIATE_TEST_SUITE_P(Layout, WorkingKey,
    testing::Values(WorkingCase { "one problem", 1, 12, 1, 1, 1 },
        WorkingCase { "six, one key page", 6, 12, 1, 1, 1 },
        WorkingCase { "seven, a second key page of one", 7, 12, 1, 1, 2 },
        WorkingCase { "twelve, two key pages", 12, 12, 1, 1, 2 },
        WorkingCase { "thirty, six to a page", 30, 6, 1, 5, 5 },
        WorkingCase { "thirteen, nine to a page, three versions", 13, 9, 3, 2, 3 }),
    [](const testing::TestParamInfo<WorkingCase>& info) {
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST(Layout, TheWorkingOfEveryProblemFitsItsCellAtOneFaceForTheSheet)
{
    // Sheets of thirty from many numbers bring most of the problems the generator can make:
    // the longest lines and the seven-line working of a 30-60-90 triangle among them.
    sheet::Choices choices;
    choices.count = 30;
    choices.key = sheet::KeyForm::Working;
    choices.versions = 40;
    choices.seed = 1;
    const sheet::Layout layout(choices, measure);
    const double half = (right - left) / 2;
    std::optional<sheet::Font> face;
    std::size_t longest = 0;
    for (const sheet::Page& page : layout.pages()) {
        if (!page.key)
            continue;
        for (const sheet::Text& t : page.texts) {
            if (t.colour != sheet::Colour::Red)
                continue;
            if (!face)
                face = t.font;
            EXPECT_EQ(t.font, *face);
            const Box box = boxOf(t);
            const double cellRight = box.x0 < left + half ? left + half : right;
            EXPECT_LE(box.x1, cellRight) << t.utf8;
            EXPECT_LT(box.y1, 2900) << t.utf8 << " above the footer";
        }
        for (const sheet::Figure& f : page.figures)
            longest = std::max(longest, problem::working(f.problem).lines.size());
    }
    EXPECT_EQ(longest, 7u) << "a 30-60-90 triangle with its leg asked among them";
}

TEST(Layout, TwoDigitNumbersMoveTheFiguresClearOfThemAndOneDigitSheetsStayAsThey)
{
    const auto firstFigureX = [](int count) {
        sheet::Choices choices;
        choices.count = count;
        choices.seed = 3;
        return sheet::Layout(choices, measure).pages().front().figures.front().x;
    };
    // (9) leaves the figure where it always stood; (10) needs more room.
    EXPECT_EQ(firstFigureX(9), left + 90);
    EXPECT_GT(firstFigureX(10), left + 90);
}

// The largest number the choices take, at one, two and the most versions: each version prints
// its own number and a check code, and the code opens that version's problems.
TEST(Layout, TheLargestNumberAcceptedPrintsACodeOnEveryVersionThatOpensItsProblems)
{
    const auto same = [](const problem::Problem& a, const problem::Problem& b) {
        return a.legA == b.legA && a.legB == b.legB && a.problemKind == b.problemKind
            && a.unitLength == b.unitLength && a.specialKind == b.specialKind;
    };
    for (const int versions : { 1, 2, sheet::mostVersions }) {
        SCOPED_TRACE(versions);
        sheet::Choices choices;
        choices.count = 12;
        choices.kinds = { true, false, true };
        choices.versions = versions;
        choices.answers = false;
        choices.seed = sheet::largestSheetSeed(versions) + 1;
        ASSERT_TRUE(sheet::refusal(choices, measure).has_value());
        --choices.seed;
        ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
        const sheet::Layout layout(choices, measure);
        std::vector<std::string> codes;
        for (const sheet::Page& page : layout.pages())
            for (const sheet::Text& text : page.texts)
                if (text.utf8.starts_with(sheet::checkCodeLabel))
                    codes.push_back(text.utf8.substr(sheet::checkCodeLabel.size() + 1));
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(versions));
        for (std::size_t v = 0; v < codes.size(); ++v) {
            const std::optional<sheet::CheckCode> read = sheet::readCheckCode(codes[v]);
            ASSERT_TRUE(read) << codes[v];
            EXPECT_EQ(read->seed, choices.seed + v);
            const std::vector<problem::Problem> opened
                = sheet::sheetProblems(read->count, read->seed, read->kinds);
            const std::vector<problem::Problem>& printed = layout.versions()[v];
            EXPECT_TRUE(
                std::equal(opened.begin(), opened.end(), printed.begin(), printed.end(), same))
                << codes[v];
        }
    }
}

TEST(Kinds, AdmitByWhatThePupilIsAskedFor)
{
    using problem::Layout;
    using problem::Side;
    struct Case {
        const char* what;
        Layout layout;
        Side unknown;
        sheet::Kinds kinds;
        bool admitted;
    };
    // A generic triangle is admitted by the side it asks for; a 30-60-90 one only as special,
    // whichever side it asks for.
    const sheet::Kinds hypotenuse { true, false, false }, leg { false, true, false },
        special { false, false, true };
    for (const Case c :
        {
            Case { "G1 hypotenuse", Layout::G1, Side::Hypotenuse, hypotenuse, true },
            Case { "G4 hypotenuse", Layout::G4, Side::Hypotenuse, hypotenuse, true },
            Case { "G1 legA as hypotenuse", Layout::G1, Side::LegA, hypotenuse, false },
            Case { "G1 legA", Layout::G1, Side::LegA, leg, true },
            Case { "G2 legB", Layout::G2, Side::LegB, leg, true },
            Case { "G2 hypotenuse as leg", Layout::G2, Side::Hypotenuse, leg, false },
            Case { "S1 legA", Layout::S1, Side::LegA, special, true },
            Case { "S3 hypotenuse", Layout::S3, Side::Hypotenuse, special, true },
            Case { "S2 hypotenuse as hypotenuse", Layout::S2, Side::Hypotenuse, hypotenuse, false },
            Case { "S1 legB as leg", Layout::S1, Side::LegB, leg, false },
            Case { "G3 hypotenuse as special", Layout::G3, Side::Hypotenuse, special, false },
        }) {
        const problem::Problem p = testing_support::problemWith(c.layout, c.unknown, 3, 4, 2);
        EXPECT_EQ(c.kinds.admits(p), c.admitted) << c.what;
    }
}

TEST(Kinds, AdmitNoProblemThatDecodesAsNone)
{
    const sheet::Kinds all;
    problem::Problem pastTheKinds = testing_support::scriptedProblem(3, 4, 1);
    pastTheKinds.problemKind = problem::kindCount + 1;
    problem::Problem pastTheSpecialKinds = testing_support::scriptedProblem(3, 4, 13, 2, 1);
    pastTheSpecialKinds.specialKind = problem::specialKindCount + 1;
    for (const problem::Problem& p : { problem::Problem {}, pastTheKinds, pastTheSpecialKinds })
        EXPECT_FALSE(all.admits(p)) << "kind " << p.problemKind << "/" << p.specialKind;
}

TEST(SheetProblems, OfTheChosenKindsOnlyAndRefusedWhenTheGeneratorHasNoMore)
{
    const sheet::Kinds kindSets[] = { { true, false, false }, { false, true, false },
        { false, false, true }, { true, false, true } };
    for (const sheet::Kinds& kinds : kindSets)
        for (std::uint64_t seed = 0; seed < 20; ++seed)
            for (const problem::Problem& p : sheet::sheetProblems(30, seed, kinds))
                ASSERT_TRUE(kinds.admits(p)) << "kind " << p.problemKind;

    // The 30-60-90 triangles are ten (k from 1 to 10), each asking for one of three sides:
    // thirty problems, all of which can be had, and not one more.
    const sheet::Kinds special { false, false, true };
    EXPECT_EQ(sheet::sheetProblems(30, 7, special).size(), 30u);
    EXPECT_THROW(sheet::sheetProblems(31, 7, special), sheet::TooFewFigures);
    EXPECT_THROW(
        sheet::sheetProblems(1, 7, sheet::Kinds { false, false, false }), sheet::TooFewFigures);
}

namespace {

// A triangle as a pupil sees it: its three lengths as written, in any order.
std::vector<std::string> triangleOf(const problem::Problem& p)
{
    std::vector<std::string> sides { problem::sideText(p, problem::Side::LegA),
        problem::sideText(p, problem::Side::LegB),
        problem::sideText(p, problem::Side::Hypotenuse) };
    std::sort(sides.begin(), sides.end());
    return sides;
}

} // namespace

TEST(SheetProblems, NoTwoAskTheSameAndEachHasATriangleOfItsOwnWhileTheKindsHaveEnough)
{
    struct Case {
        const char* what;
        sheet::Kinds kinds;
        int triangles; // how many different ones the kinds have
    };
    // 207 pairs of legs, 116 of them different as triangles; ten 30-60-90 triangles.
    const Case cases[] = {
        { "every kind", {}, 126 },
        { "hypotenuse", { true, false, false }, 116 },
        { "leg", { false, true, false }, 116 },
        { "special", { false, false, true }, 10 },
        { "leg and special", { false, true, true }, 126 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheet::varietyOf(c.kinds).triangles, c.triangles) << c.what;
        for (const int count : { 2, 10, 12, 30 }) {
            for (std::uint64_t seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << count << " from " << seed);
                const std::vector<problem::Problem> problems
                    = sheet::sheetProblems(count, seed, c.kinds);
                ASSERT_EQ(static_cast<int>(problems.size()), count);
                std::set<std::pair<std::vector<std::string>, std::string>> asked;
                std::set<std::vector<std::string>> triangles;
                for (const problem::Problem& p : problems) {
                    const auto d = problem::decode(p);
                    ASSERT_TRUE(d.has_value());
                    const std::string answer = problem::sideText(p, d->unknown());
                    EXPECT_TRUE(asked.insert({ triangleOf(p), answer }).second)
                        << problem::answerText(p) << " asked twice";
                    triangles.insert(triangleOf(p));
                }
                EXPECT_EQ(static_cast<int>(triangles.size()), std::min(count, c.triangles));
            }
        }
    }
}

TEST(SheetProblems, TheSameNumberGivesTheSameProblems)
{
    const auto a = sheet::sheetProblems(30, 501, {});
    const auto b = sheet::sheetProblems(30, 501, {});
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(sameProblem(a[i], b[i])) << i;
    const auto other = sheet::sheetProblems(30, 502, {});
    EXPECT_FALSE(std::equal(a.begin(), a.end(), other.begin(), sameProblem));
}

TEST(NewSeed, HasAtMostFiveDigitsToTheLastVersion)
{
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t one = sheet::newSeed();
        EXPECT_GE(one, 1u);
        EXPECT_LE(one, 99'999u);
        EXPECT_LE(sheet::newSeed(45) + 44, 99'999u);
    }
}

TEST(Layout, TheSheetsNumberStandsReadableBesideTheNameLineOfEveryProblemPage)
{
    for (const std::uint64_t seed : { std::uint64_t { 7 }, std::uint64_t { 99'999 },
             std::uint64_t { 18'446'744'073'709'551'000u } }) {
        sheet::Choices choices;
        choices.count = 30;
        choices.perPage = 6;
        choices.versions = 2;
        choices.seed = seed;
        const sheet::Layout layout(choices, measure);
        for (const sheet::Page& page : layout.pages()) {
            if (page.key)
                continue;
            const std::string number = "No. " + std::to_string(seed + page.version);
            const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                [&](const sheet::Text& t) { return t.utf8 == number; });
            ASSERT_NE(found, page.texts.end()) << number;
            const auto name = std::find_if(page.texts.begin(), page.texts.end(),
                [](const sheet::Text& t) { return t.utf8.ends_with("名前"); });
            ASSERT_NE(name, page.texts.end());
            EXPECT_GE(found->font.size, 32) << "9 pt at least";
            EXPECT_EQ(found->y, name->y) << "on the name line's baseline";
            EXPECT_LT(boxOf(*found).x1, name->x) << "left of the name line";
            EXPECT_EQ(found->colour, sheet::Colour::Black);
        }
    }
}

namespace {

struct TableCase {
    const char* what;
    int count, versions, pages;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.what; }

class TableKey : public testing::TestWithParam<TableCase> { };

} // namespace

TEST_P(TableKey, EveryVersionsAnswersInItsRowUnderEachProblemsNumber)
{
    const TableCase& c = GetParam();
    sheet::Choices choices;
    choices.count = c.count;
    choices.versions = c.versions;
    choices.key = sheet::KeyForm::Table;
    choices.seed = 501;
    ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
    const sheet::Layout layout(choices, measure);
    const int problemPages = (c.count + 11) / 12;
    ASSERT_EQ(static_cast<int>(layout.pages().size()), c.versions * problemPages + c.pages);
    ASSERT_EQ(sheet::Layout::pageCount(choices), c.versions * problemPages + c.pages);

    // Each answer found once, in the column of its problem's number and the row of its
    // version's number.
    std::vector<std::vector<int>> found(static_cast<std::size_t>(c.versions),
        std::vector<int>(static_cast<std::size_t>(c.count)));
    // The pages each version's answers stand on: one, so that a student is marked on one page.
    std::vector<std::set<int>> pagesOf(static_cast<std::size_t>(c.versions));
    for (std::size_t i = 0; i < layout.pages().size(); ++i) {
        const sheet::Page& page = layout.pages()[i];
        EXPECT_EQ(page.key, static_cast<int>(i) >= c.versions * problemPages);
        if (!page.key)
            continue;
        SCOPED_TRACE(testing::Message() << "table page " << page.number);
        EXPECT_EQ(page.of, c.pages);
        EXPECT_TRUE(page.figures.empty());
        std::vector<const sheet::Text*> heads, rows, cells;
        for (const sheet::Text& t : page.texts) {
            const Box box = boxOf(t);
            EXPECT_GE(box.x0, left) << t.utf8;
            EXPECT_LE(box.x1, right) << t.utf8;
            if (t.font.bold || t.utf8.find(" / ") != std::string::npos)
                continue;
            EXPECT_LE(box.y1, 2820) << t.utf8 << " over the footer";
            EXPECT_GE(t.font.size, 28) << t.utf8;
            if (t.utf8.starts_with('('))
                heads.push_back(&t);
            else if (t.utf8.starts_with("No. "))
                rows.push_back(&t);
            else
                cells.push_back(&t);
        }
        for (const sheet::Text* cell : cells) {
            // The nearest heading above in its column, and its row's number.
            const sheet::Text* head = nullptr;
            for (const sheet::Text* h : heads)
                if (h->x == cell->x && h->y < cell->y && (!head || h->y > head->y))
                    head = h;
            const auto row = std::find_if(
                rows.begin(), rows.end(), [&](const sheet::Text* r) { return r->y == cell->y; });
            ASSERT_TRUE(head != nullptr && row != rows.end()) << cell->utf8;
            const int n = std::stoi(head->utf8.substr(1));
            const int v = std::stoi((*row)->utf8.substr(4)) - 501;
            ASSERT_TRUE(n >= 1 && n <= c.count && v >= 0 && v < c.versions);
            const problem::Problem& p
                = layout.versions()[static_cast<std::size_t>(v)][static_cast<std::size_t>(n - 1)];
            EXPECT_EQ("χ=" + cell->utf8, problem::answerText(p));
            ++found[static_cast<std::size_t>(v)][static_cast<std::size_t>(n - 1)];
            pagesOf[static_cast<std::size_t>(v)].insert(page.number);
        }
    }
    for (const auto& row : found)
        for (const int times : row)
            EXPECT_EQ(times, 1);
    for (std::size_t v = 0; v < pagesOf.size(); ++v)
        EXPECT_EQ(pagesOf[v].size(), 1u) << "version " << v + 1 << " over pages";
}

INSTANTIATE_TEST_SUITE_P(Layout, TableKey,
    testing::Values(TableCase { "a class of 35, twelve problems, one page", 12, 35, 1 },
        TableCase { "one version", 12, 1, 1 },
        TableCase { "a class of 35, thirty problems in three bands", 30, 35, 4 },
        TableCase { "thirty problems, few versions, bands on one page", 30, 6, 1 },
        TableCase { "thirty problems, as many versions as one page holds", 30, 11, 1 },
        TableCase { "thirty problems, one version more than a page holds", 30, 12, 2 },
        TableCase { "forty-five versions of thirty problems", 30, 45, 5 },
        TableCase { "forty-five versions of twelve, over two pages", 12, 45, 2 }),
    [](const testing::TestParamInfo<TableCase>& info) {
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST(Layout, EachStudentPageCarriesItsOwnVersionsCheckCodeWhereItHasOne)
{
    const sheet::Kinds leg { false, true, false };
    for (const std::uint64_t seed : { std::uint64_t { 501 }, sheet::largestCheckCodeSeed() }) {
        sheet::Choices choices;
        choices.count = 13;
        choices.kinds = leg;
        choices.versions = 2; // the second number is past what a code holds, for the largest
        choices.seed = seed;
        const sheet::Layout layout(choices, measure);
        for (const sheet::Page& page : layout.pages()) {
            SCOPED_TRACE(testing::Message() << "No. " << seed + page.version << ", page "
                                            << page.number << (page.key ? " of the key" : ""));
            const auto code = sheet::checkCode(seed + page.version, 13, leg);
            std::vector<std::string> labelled;
            for (const sheet::Text& t : page.texts)
                if (t.utf8.find(sheet::checkCodeLabel) != std::string::npos)
                    labelled.push_back(t.utf8);
            if (page.key || !code) {
                EXPECT_TRUE(labelled.empty());
                continue;
            }
            EXPECT_EQ(labelled, std::vector<std::string> { std::string(sheet::checkCodeLabel) + " " + *code });
        }
    }
    EXPECT_TRUE(sheet::checkCode(sheet::largestCheckCodeSeed(), 13, leg).has_value());
    EXPECT_FALSE(sheet::checkCode(sheet::largestCheckCodeSeed() + 1, 13, leg).has_value());
}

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
#include <cmath>
#include <functional>
#include <map>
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
    // Walks the bytes and adds a width at the first byte of each character; continuation bytes
    // (10xxxxxx) add nothing. "χ=5" comes to 1 + 0.4 + 0.4 = 1.8 ems, or 115.2 at size 64.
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
    // Ascent and descent add up to one em, so the box of a text is exactly as tall as its font
    // size, which keeps the limits in these tests easy to work out.
    sheet::FontMetrics metrics(const sheet::Font& font) const override
    {
        return { 0.88 * font.size, 0.12 * font.size };
    }
};

// One face without state serves the whole file. The boxes checked must be measured by the same
// face the layout was made with, or touching texts would seem to overlap.
const StandInMeasure measure;

// The page: A4 in tenths of a millimetre, 15 mm margins.
constexpr double left = 150, right = 1950, bottom = 2970;
// The page is 1800 wide between its margins, so a line holds 28 wide characters at the full size
// (28 × 64 = 1792) and 41 at the smallest (41 × 43 = 1763).
constexpr double fullTitle = 64, smallestTitle = 43;

// A title exactly this many ems wide and without a blank, so that its width is known and no space
// offers itself for a break. It goes round the first 17 characters of the stock.
std::string wide(int characters)
{
    static const std::string stock = "三平方の定理の利用と確認テスト第三章";
    std::string out;
    // Every character of the stock is three bytes long, so an offset in steps of three starts on a
    // character and three bytes take the whole of it.
    for (int i = 0; i < characters; ++i)
        out += stock.substr(static_cast<std::size_t>(i % 17) * 3, 3);
    return out;
}

// One length of title with the lines and size it should come out at. For a refused title the size
// is not looked at.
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
    // A refused fit is asked nothing more: its lines and font are not part of what is promised
    // here.
    if (c.lines == 0) {
        EXPECT_FALSE(fit.fits);
        return;
    }
    ASSERT_TRUE(fit.fits);
    EXPECT_EQ(static_cast<int>(fit.lines.size()), c.lines);
    EXPECT_EQ(fit.font.size, c.size);
    EXPECT_TRUE(fit.font.bold);
    std::string together;
    // Each line has to fit at the size chosen, and the lines joined have to give the title back.
    // These titles have no blank at the break, so not a character may be lost there.
    for (const std::string& line : fit.lines) {
        EXPECT_LE(measure.advance(line, fit.font), right - left) << line;
        together += line;
    }
    EXPECT_EQ(together, title);
}

// The sizes follow from 1800 over the length: 35 characters give 51.4, set at 51, and 41 give
// 43.9, set at the smallest size of 43. At 42 characters one line would need 42 × 43 = 1806, so a
// second is begun, and 83 are one more than two lines of 41.
INSTANTIATE_TEST_SUITE_P(Sheet, TitleFits,
    testing::Values(TitleCase { "one character", 1, 1, fullTitle },
        TitleCase { "as wide as the page", 28, 1, fullTitle },
        TitleCase { "a little wider, set smaller", 35, 1, 51 },
        TitleCase { "two thirds of its size still fits", 41, 1, smallestTitle },
        TitleCase { "wider still, two lines", 42, 2, smallestTitle },
        TitleCase { "two full lines", 82, 2, smallestTitle },
        TitleCase { "more than two lines hold", 83, 0, 0 }),
    [](const testing::TestParamInfo<TitleCase>& info) {
        // The suffix may hold only letters, digits and underscores and must be unique within the
        // suite, so the descriptions have to differ in more than their punctuation.
        std::string name = info.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

namespace {

// The heading's lines on a page, as set.
std::vector<std::string> headingOf(const sheet::Page& page)
{
    // The heading is told from the other texts by its bold face alone, in the order the page lists
    // it. Another bold text on the page would be taken for a line of it.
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
    // At the smallest size the halves are 25 × 43 = 1075 and 40 × 43 = 1720 wide, both under 1800.
    // The space itself belongs to neither line once the title is broken there.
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
            // Three versions from number 98 give keys with headings of different lengths, 98, 99
            // and 100, for the same title.
            sheet::Choices choices;
            choices.title = c.title;
            choices.key = form;
            choices.versions = 3;
            choices.seed = 98; // the numbers grow a digit
            ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
            const sheet::Layout layout(choices, measure);
            // The first page is a student's, without the key's addition, and serves as the pattern
            // for all the others.
            const std::vector<std::string> first = headingOf(layout.pages().front());
            if (!c.lines.empty()) {
                EXPECT_EQ(first, c.lines);
            }
            for (const sheet::Page& page : layout.pages()) {
                std::vector<std::string> lines = headingOf(page);
                ASSERT_EQ(lines.size(), first.size());
                if (page.key) {
                    // The table stands for all the versions at once and names the first and last
                    // number; the other forms name the one version their page belongs to.
                    const std::string suffix = form == sheet::KeyForm::Table
                        ? "　No. 98〜100 の解答"
                        : "　No. " + std::to_string(98 + page.version) + " の解答";
                    // Asserted, because the cut below would wrap round to a huge size if the line
                    // were shorter than the suffix.
                    ASSERT_TRUE(lines.back().ends_with(suffix)) << lines.back();
                    // Sizes are in bytes on both sides, and the suffix was just found at the end,
                    // so the cut falls between two characters.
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
    // Without answers no key is printed, so no room is kept for its heading and both lines can be
    // filled to 41 characters.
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
                // The second line shares its 41.8 ems with the heading. Beside the table's 11 ems
                // it takes 30 characters, 41 + 30 = 71. The single number's heading takes 1 for
                // its wide blank, 4 for ten ASCII characters and 3 for the last words, which
                // leaves 33, and 41 + 33 = 74.
                const int longest = form == sheet::KeyForm::Table ? 71 : 74;
                choices.answers = true;
                choices.key = form;
                choices.seed = seed;
                choices.versions = versions;
                // One character more is tried first and then the longest, so both sides of the
                // limit are pinned for the same form, number and versions. The largest case, 99955
                // with 45 versions, ends at 99999, still five digits.
                choices.title = wide(longest + 1);
                EXPECT_TRUE(sheet::refusal(choices, measure).has_value());
                choices.title = wide(longest);
                EXPECT_FALSE(sheet::refusal(choices, measure).has_value());
            }
    // The loop has left these at its last values, so all of them are set again before a layout is
    // made.
    choices.key = sheet::KeyForm::Sheet;
    choices.seed = 0;
    choices.versions = 1;
    choices.title = wide(74);
    const sheet::Layout layout(choices, measure);
    const sheet::Page& key = layout.pages().back();
    ASSERT_TRUE(key.key);
    const std::vector<std::string> heading = headingOf(key);
    ASSERT_EQ(heading.size(), 2u);
    // The two lines joined must hold the whole title and the whole addition, wherever the break
    // was put.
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
        // Each case starts from the default choices and changes what it names; the refusal is the
        // exact line to be shown, or empty where the choices are to be accepted.
        const char* what;
        std::function<void(sheet::Choices&)> change;
        std::optional<std::string> refusal;
    };
    // An empty optional with a name, so that the accepted rows of the table read as such.
    const std::optional<std::string> accepted;
    const std::string countRange = "問題の数は 1 から 30 までです";
    const std::string versionRange = "枚数は 1 から 45 までです";
    // In the two unreadable titles, C0 B5 is an overlong spelling of the character 5 and ED A0 80
    // spells the surrogate U+D800; UTF-8 allows neither. The title of 3 and 42 characters would
    // fit on two lines if broken freely, but its typed break stays where it is and 42 × 43 = 1806
    // is too wide.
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
                // The second version's number is one higher, so the limit for the first drops by
                // one: 8576917433 + 1 is the largest number that has a code.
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
                // Adding the 44 further versions to this number would wrap round to 43, which
                // looks like a fine number. The limit has to be compared before anything is added:
                // 8576917434 − 44 = 8576917390.
                c.seed = ~std::uint64_t { 0 };
                c.versions = sheet::mostVersions;
            },
            "45 枚のプリントの番号は 8576917390 までです" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so that one case's change cannot leak into the next.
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
        // Both ends of a range belong to it; a single character is a range that ends where it
        // begins.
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
            // At least four digits, padded with zeros, as in "0085". The characters of the table
            // need no more than four, so the text and its closing zero fit in the eight bytes.
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            SCOPED_TRACE(code);
            sheet::Choices choices;
            choices.title = "第3章";
            // The character is put between two readable parts, so that a check of the title's ends
            // alone would not find it.
            problem::appendUtf8(choices.title, c);
            choices.title += "確認";
            const std::optional<std::string> why = sheet::refusal(choices, measure);
            ASSERT_TRUE(why);
            // The message is checked by its start and its end, which leaves the character's name
            // between the brackets open. Two names are spelled out in full below.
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
    // Laid out first as ASCII spaces and then overwritten three bytes for three, so the string
    // keeps its size throughout. The loop starts at byte 3, after the one visible character.
    zeroWidth.title = "あ" + std::string(30'000 * 3, ' ');
    for (std::size_t i = 3; i < zeroWidth.title.size(); i += 3)
        zeroWidth.title.replace(i, 3, "\u200B");
    // The answer is the same line as for a single such character: thirty thousand of them must not
    // make it longer.
    EXPECT_EQ(sheet::refusal(zeroWidth, measure),
        "題名に見えない文字 U+200B（ゼロ幅スペース）は使えません");
}

namespace {

// The stand-in face, counting what it measures; combining accents take no room, as in a real
// face.
class CountingMeasure : public sheet::TextMeasure {
public:
    // Goes by code points, not bytes: nextCodePoint() moves the position on, which is why the loop
    // has no step of its own.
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
    // Mutable because advance() is const in the interface, while the count has to grow with each
    // call.
    mutable int calls = 0;
};

} // namespace

TEST(TitleFit, MeasuresALongTitleAFewTimesForEachDoublingOfItsLength)
{
    // Sixty wide characters, each under fifty accents: two lines on the page, three thousand
    // places to break. Measuring the lines at each place took minutes in a real face.
    std::string title;
    // 60 characters with 50 accents each make 3060 code points but a width of just 60 ems, which
    // is over one line of 41 and under two.
    for (int i = 0; i < 60; ++i) {
        title += wide(1);
        for (int k = 0; k < 50; ++k)
            title += "\u0301";
    }
    // Constructed just before the call, so the count covers this one title and nothing else.
    const CountingMeasure counting;
    const sheet::TitleFit fit = sheet::fitTitle(title, counting);
    ASSERT_TRUE(fit.fits);
    ASSERT_EQ(fit.lines.size(), 2u);
    EXPECT_EQ(fit.lines[0] + fit.lines[1], title);
    // About twelve halvings of the three thousand places, a few measures each.
    EXPECT_LT(counting.calls, 200);
}

namespace {

// A rectangle by its edges, with y growing down the page: y0 is the top and y1 the bottom.
struct Box {
    double x0, y0, x1, y1;
    // Boxes that only touch do not meet.
    bool meets(const Box& o) const
    {
        // Edges that ought to be equal may differ in the last digits after the sums that made
        // them. An overlap smaller than this counts as touching: a box ending at 300 does not meet
        // one that starts there.
        constexpr double touch = 1e-6;
        return x0 < o.x1 - touch && o.x0 < x1 - touch && y0 < o.y1 - touch && o.y0 < y1 - touch;
    }
};

Box boxOf(const sheet::Text& text)
{
    // A text's y is its baseline, so the box reaches up by the ascent and down by the descent: at
    // size 50 on y = 500 it runs from 456 to 506. The stretch counts towards the width, as it is
    // how a minus comes to be as wide as a plus.
    const sheet::FontMetrics m = measure.metrics(text.font);
    return { text.x, text.y - m.ascent,
        text.x + measure.advance(text.utf8, text.font) * text.stretch, text.y + m.descent };
}

// The working's "²" after "χ", set into the blank the face leaves beside χ's ink: the one text
// that may stand within another's advance.
bool isSquareOfUnknown(const sheet::Text& square, const sheet::Text& before)
{
    // All three conditions are needed to keep the exception narrow: the text begins with the
    // square, the one before it ends with χ, and both stand on one baseline.
    return square.utf8.starts_with(problem::squareMark) && before.utf8.ends_with("χ")
        && square.y == before.y;
}

// A figure is placed by its top left corner and takes up a square, whatever the shape drawn in it.
Box boxOf(const sheet::Figure& f) { return { f.x, f.y, f.x + f.side, f.y + f.side }; }

// One combination of the choices that can move things on the page.
struct Options {
    int count, perPage;
    bool answers;
    sheet::KeyForm key;
    int titleCharacters;
    sheet::Kinds kinds;
};

// The kinds a sheet may hold: the seed's three, every kind, and the converse alone (which has
// no figure).
std::vector<sheet::Kinds> kindSets()
{
    // Starts from no kinds at all, because a default Kinds already holds the seed's three and the
    // converse would then not be alone.
    sheet::Kinds converse = sheet::Kinds::ofBits(0);
    converse.set(*problem::findKind("converse"), true);
    return { sheet::Kinds {}, sheet::Kinds::ofBits(0xFFFF), converse };
}

std::vector<Options> everyOption()
{
    std::vector<Options> all;
    // The counts stand on either side of what changes a page: 9 and 10 for numbers of one and two
    // digits, 12 and 13 for a page just full and one problem over. The titles of 6, 40 and 70
    // characters take one line, one smaller line and two lines; 70 is still under the 71 that the
    // table's heading leaves room for.
    for (const int count : { 1, 6, 9, 10, 12, 13, 30 })
        for (const int perPage : sheet::perPageChoices)
            for (const bool answers : { true, false })
                for (const auto key : { sheet::KeyForm::Sheet, sheet::KeyForm::List,
                         sheet::KeyForm::Working, sheet::KeyForm::Table })
                    for (const int title : { 6, 40, 70 })
                        for (const sheet::Kinds& kinds : kindSets())
                            all.push_back({ count, perPage, answers, key, title, kinds });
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
        choices.kinds = o.kinds;
        ASSERT_FALSE(sheet::refusal(choices, measure).has_value());
        const sheet::Layout layout(choices, measure);
        // pageCount() tells the number of pages from the choices alone, without a layout, so the
        // two have to be held together here.
        ASSERT_EQ(static_cast<int>(layout.pages().size()), sheet::Layout::pageCount(choices));
        for (const sheet::Page& page : layout.pages()) {
            SCOPED_TRACE(testing::Message()
                << o.count << " problems, " << o.perPage << " to a page, title of "
                << o.titleCharacters << ", kinds " << o.kinds.bits() << ", page " << page.number
                << (page.key ? " (key)" : ""));
            std::vector<Box> texts;
            // Each text is compared with those before it on the page, which covers every pair
            // once. A box joins the list after its own comparisons, so that it is not compared
            // with itself.
            for (const sheet::Text& text : page.texts) {
                const Box box = boxOf(text);
                EXPECT_GE(box.x0, left) << text.utf8;
                EXPECT_LE(box.x1, right) << text.utf8;
                EXPECT_GE(box.y0, 0) << text.utf8;
                EXPECT_LE(box.y1, bottom) << text.utf8;
                // The list of boxes has the same order as the page's texts, so the index t serves
                // for both. The square may overlap just the text immediately before it, the last
                // one in the list.
                for (std::size_t t = 0; t < texts.size(); ++t)
                    EXPECT_TRUE(!box.meets(texts[t])
                        || (t + 1 == texts.size() && isSquareOfUnknown(text, page.texts[t])))
                        << text.utf8 << " meets another text";
                texts.push_back(box);
            }
            for (std::size_t i = 0; i < page.figures.size(); ++i) {
                // Figures are checked against the side margins, the earlier figures and all the
                // texts of the page, whose boxes are complete by now.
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
                // A line may be drawn in either direction, so its ends are ordered before they are
                // compared.
                EXPECT_GE(std::min(line.x1, line.x2), left);
                EXPECT_LE(std::max(line.x1, line.x2), right);
                // A level line has no height. Its box is given one unit above and below, so that a
                // line lying exactly along a figure's edge is caught as well as one through its
                // middle.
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
    // Takes the texts that are a bracketed number from end to end, in the page's order. std::stoi
    // stops at the closing bracket: "(12)" without its first character is read as 12. A number
    // with a heading after it does not end in a bracket and is left out.
    std::vector<int> numbers;
    for (const sheet::Text& text : page.texts)
        if (text.utf8.starts_with('(') && text.utf8.ends_with(')'))
            numbers.push_back(std::stoi(text.utf8.substr(1)));
    return numbers;
}

bool sameProblem(const problem::Problem& a, const problem::Problem& b)
{
    // Compares the stored fields one by one, so a triangle with its legs exchanged counts as
    // another problem here. triangleOf() further down is the looser comparison.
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
    // Compares whole texts: "1 / 3" is not found inside a longer text.
    const std::vector<std::string> texts = textsOf(page);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Layout, EveryStudentsSheetComesFirstThenEveryKeyInTheSameOrder)
{
    sheet::Choices choices;
    // 13 problems at six to a page need three pages. Three versions make nine problem pages and
    // nine key pages.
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
        // The remainder by 9 drops the difference between sheets and keys, and dividing by 3 gives
        // the version. Index 13 is a key page: 13 % 9 = 4, so version 1, and 13 % 3 = 1, so page 2
        // of 3.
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
        // The second version of number 900 has to be the same sheet as number 901 printed by
        // itself; otherwise a sheet could not be made again from the number on it.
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
    // Thirty problems at the default twelve to a page take three pages, and the key repeats the
    // three, so key page p is found three places after its problem page.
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
        // The student's pages must not give an answer away: nothing on them is red.
        EXPECT_EQ(std::count_if(questions.texts.begin(), questions.texts.end(), isRed), 0);
        std::vector<const sheet::Text*> red;
        for (const sheet::Text& t : key.texts)
            if (isRed(t))
                red.push_back(&t);
        // One red text for each figure, which the pairing by index below depends on: red text f is
        // taken to answer figure f.
        ASSERT_EQ(red.size(), key.figures.size());
        for (std::size_t f = 0; f < red.size(); ++f) {
            const sheet::Figure& figure = key.figures[f];
            // "χ=" and the red answer make the problem's answer; it stands under its figure,
            // on the blank's line.
            const std::string answer = problem::answerText(figure.problem);
            EXPECT_EQ("χ=" + red[f]->utf8, answer);
            // Problem pages before this one hold twelve each, so the first figure of the third
            // page is problem 2 × 12 + 0 = 24, printed as (25).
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
    // Three pages of problems and a single page for the whole list.
    ASSERT_EQ(layout.pages().size(), 4u);
    const sheet::Page& list = layout.pages().back();
    EXPECT_TRUE(list.key);
    EXPECT_TRUE(list.figures.empty());
    // The order counts as well as the numbers: the list must set (1) to (30) one after another, as
    // the comparison is with the page's own order of texts.
    std::vector<int> expected(30);
    for (int i = 0; i < 30; ++i)
        expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(numbersOn(list), expected);
    // The answers are looked for anywhere on the page, whole and exactly as the core writes them.
    // Which number an answer stands beside is not checked here.
    for (const problem::Problem& p : layout.versions().front())
        EXPECT_TRUE(std::any_of(list.texts.begin(), list.texts.end(),
            [&](const sheet::Text& t) { return t.utf8 == problem::answerText(p); }));
}

namespace {

struct WorkingCase {
    const char* what;
    // The last two columns are worked out by hand. The problem pages depend on how many go to a
    // page, the key pages on six always going to one.
    int count, perPage, versions;
    int problemPages, keyPages; // of each version
};

void PrintTo(const WorkingCase& c, std::ostream* out) { *out << c.what; }

class WorkingKey : public testing::TestWithParam<WorkingCase> { };

// The red texts on one line of a key page, left to right, as one string without blanks.
std::string redRun(const std::vector<const sheet::Text*>& texts)
{
    std::string joined;
    // The order is the page's own. Blanks are taken out because the layout makes some of them by
    // distance, while the core writes them as characters.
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
    // The key pages follow all the problem pages, version by version. With three versions of two
    // problem pages and three key pages, the second key page of the second version is at index 6 +
    // 3 + 1 = 10.
    const int keysStart = c.versions * c.problemPages; // every student's sheet comes first

    // Set by the first red text met and kept over all pages and versions, so that a single line in
    // another size fails.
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
            // The last page takes what is left: for 13 problems the pages hold 6, 6 and 13 − 12 =
            // 1.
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
            // The mark is looked for in both cases: it has to be there with several key pages and
            // has to be missing with one.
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
            // The number and the figure of a problem are matched by index from here on, so there
            // must be as many of the one as of the other.
            ASSERT_EQ(numbers.size(), page.figures.size());
            const double half = (right - left) / 2;
            const double footerTop = 2800; // 10 mm over the footer's baseline
            for (std::size_t f = 0; f < page.figures.size(); ++f) {
                const sheet::Figure& figure = page.figures[f];
                const int n = std::stoi(numbers[f]->utf8.substr(1));
                numbered.push_back(n);
                EXPECT_TRUE(sameProblem(figure.problem, problems[static_cast<std::size_t>(n - 1)]));
                // Two columns filled row by row: even indices are on the left, odd ones on the
                // right.
                const double cellLeft = left + (f % 2) * half, cellRight = cellLeft + half;
                const double cellTop = boxOf(*numbers[f]).y0;
                // The number directly below is two further on. On a page of six, figure 3 ends at
                // the top of number 5, while figures 4 and 5 have nothing below them and end at
                // the footer.
                const double cellBottom
                    = f + 2 < numbers.size() ? boxOf(*numbers[f + 2]).y0 : footerTop;
                EXPECT_GE(numbers[f]->x, cellLeft);
                EXPECT_GE(figure.x, cellLeft);
                EXPECT_LE(figure.x + figure.side, cellRight);

                // The red texts under this figure, line by line, read as the core writes them.
                std::vector<std::vector<const sheet::Text*>> lines;
                for (const sheet::Text& t : page.texts) {
                    // A red text belongs to the cell its starting point lies in. Whether it also
                    // ends inside is tested afterwards, so a line that runs out of its cell is
                    // caught and not passed over.
                    if (t.colour != sheet::Colour::Red || t.x < cellLeft || t.x >= cellRight
                        || t.y < cellTop || t.y > cellBottom)
                        continue;
                    if (!face)
                        face = t.font;
                    EXPECT_EQ(t.font, *face) << t.utf8;
                    const Box box = boxOf(t);
                    // The box's top, not its baseline, is compared with the figure's bottom edge,
                    // so that tall characters do not reach into the drawing.
                    EXPECT_GE(box.y0, figure.y + figure.side) << t.utf8 << " under its figure";
                    EXPECT_LE(box.x1, cellRight) << t.utf8;
                    EXPECT_LE(box.x1, right) << t.utf8;
                    EXPECT_LE(box.y1, cellBottom) << t.utf8;
                    // A root is the last thing in its text: what follows it is drawn beside it,
                    // never under its bar.
                    const std::size_t root = t.utf8.find(problem::rootSign);
                    if (root != std::string::npos) {
                        const std::string after = t.utf8.substr(root + problem::rootSign.size());
                        // Tested apart from the digits below, because std::all_of is true for an
                        // empty range and a root over nothing would pass.
                        EXPECT_FALSE(after.empty()) << t.utf8;
                        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](char ch) {
                            return std::isdigit(static_cast<unsigned char>(ch));
                        })) << t.utf8;
                    }
                    // A change of baseline begins a new line. The comparison is exact: the pieces
                    // of one line are expected to carry the very same y and to follow one another
                    // in the page's list.
                    if (lines.empty() || lines.back().front()->y != t.y)
                        lines.push_back({});
                    lines.back().push_back(&t);
                }
                const problem::Working worked = problem::working(figure.problem);
                // Asserted because the lines are compared by index next, and a missing one would
                // be read past the end.
                ASSERT_EQ(lines.size(), worked.lines.size()) << "problem " << n;
                for (std::size_t l = 0; l < lines.size(); ++l) {
                    std::string written = problem::lineText(worked.lines[l]);
                    std::erase(written, ' ');
                    EXPECT_EQ(redRun(lines[l]), written) << "problem " << n << ", line " << l;
                    // Its pieces follow one another along the line, the first under the figure;
                    // a line that goes on with "＝" has it under the first "＝" of the line above.
                    const problem::Term& opening = worked.lines[l].terms.front();
                    // A line that opens with the equals sign goes on with the sum above it and is
                    // aligned there. The first line has none above, so it is held to the left edge
                    // like the others.
                    if (l > 0 && opening.kind == problem::Term::Kind::Sign
                        && opening.text == problem::equalsSign) {
                        // Finds the first equals sign of the line above, which may stand inside a
                        // longer piece: its place is the piece's x plus the width of what comes
                        // before it. With two ASCII characters before it at size 40, that is 32
                        // further on.
                        std::optional<double> equalsAt;
                        for (const sheet::Text* t : lines[l - 1]) {
                            const std::size_t at = t->utf8.find(problem::equalsSign);
                            if (at != std::string::npos && !equalsAt)
                                equalsAt = t->x + measure.advance(t->utf8.substr(0, at), *face);
                        }
                        ASSERT_TRUE(equalsAt) << "problem " << n << ", line " << l;
                        // The expected place is a sum of widths, so a difference in the last
                        // digits is let through; anything visible is not.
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
                            // The left side of this sum is where χ begins plus the width of one
                            // digit. At size 40 the square therefore starts from 16 up to less
                            // than 40 after the start of χ.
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
                    // Comparing the first pieces is enough, since all pieces of a line share its
                    // baseline and its face.
                    if (l > 0)
                        EXPECT_GT(boxOf(*lines[l].front()).y0, boxOf(*lines[l - 1].front()).y1);
                }
            }
        }
        std::vector<int> expected(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            expected[static_cast<std::size_t>(i)] = i + 1;
        // Taken over all key pages of a version, the numbers run from 1 to the count, each once
        // and in order, so no problem is dropped where a page ends.
        EXPECT_EQ(numbered, expected);
    }
    // Fails if no red text was found at all, in which case the checks of the face would have had
    // nothing to look at.
    ASSERT_TRUE(face.has_value());
    // 9 pt is 3.175 mm, so 32 tenths of a millimetre is the smallest whole size that is not under
    // it.
    EXPECT_GE(face->size, 32) << "no smaller than 9 pt";
}

// The page counts are rounded up: 13 problems take 2 pages at nine to a page and 3 at six. Seven
// problems are the smallest sheet whose key needs a second page, there for a single problem.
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
    // 40 versions of 30 make 1200 problems, and they share one layout. The face has to suit the
    // longest working among all of them.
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
            // The column is told from where a text starts, left or right of the middle, and gives
            // the edge the text has to end before.
            const double cellRight = box.x0 < left + half ? left + half : right;
            EXPECT_LE(box.x1, cellRight) << t.utf8;
            EXPECT_LT(box.y1, 2900) << t.utf8 << " above the footer";
        }
        for (const sheet::Figure& f : page.figures)
            longest = std::max(longest, problem::working(f.problem).lines.size());
    }
    // Checks the sample and not the layout: without a seven-line working among the problems, the
    // fit of the tallest cell would not have been tried.
    EXPECT_EQ(longest, 7u) << "a 30-60-90 triangle with its leg asked among them";
}

TEST(Layout, TwoDigitNumbersMoveTheFiguresClearOfThemAndOneDigitSheetsStayAsThey)
{
    // The figure measured belongs to problem (1) on both sheets. So the shift applies to the whole
    // sheet as soon as it has a two-digit number, not just to the problems from (10) on.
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
    // The triangle's stored fields are compared, so the problem opened by the code has to be the
    // printed one down to the placing of its legs.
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
        // No key pages are needed for this, and twelve problems fill one page, so a version has
        // one page and shows its code once.
        choices.answers = false;
        // Starts one past the limit, which must be refused, and steps back to the last number that
        // is accepted, so the limit is exact for these versions.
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
        // The codes come in page order, which is version order, so that code v below belongs to
        // version v.
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(versions));
        for (std::size_t v = 0; v < codes.size(); ++v) {
            const std::optional<sheet::CheckCode> read = sheet::readCheckCode(codes[v]);
            ASSERT_TRUE(read) << codes[v];
            EXPECT_EQ(read->seed, choices.seed + v);
            // Everything needed to make the problems again comes from the code that was read,
            // nothing from the choices. The comparison takes both ends of both lists, so a
            // different number of problems fails too.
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
    // The layouts whose names begin with S are the 30-60-90 ones; those with G are the generic
    // ones.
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
            // Each set holds one kind, so a triangle let in by the wrong rule cannot hide behind
            // another. S2 asking for its hypotenuse is refused as a hypotenuse: being special
            // comes before the side asked for.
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
        // The lengths are the same in every case, so that the layout and the side asked for are
        // all that differs.
        const problem::Problem p = testing_support::problemWith(c.layout, c.unknown, 3, 4, 2);
        EXPECT_EQ(c.kinds.admits(p), c.admitted) << c.what;
    }
}

TEST(Kinds, AdmitNoProblemThatDecodesAsNone)
{
    // A default set: the seed's three kinds, enough to admit any proper triangle.
    const sheet::Kinds all;
    // Each of the two begins as a scripted problem and has one field moved just past its range, so
    // that this field is what makes it no problem. The third tried below is an empty one.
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
    // 4 sets of kinds from 20 numbers, at the full thirty each: 2400 problems. The special kind
    // alone is used up completely every time.
    for (const sheet::Kinds& kinds : kindSets)
        for (std::uint64_t seed = 0; seed < 20; ++seed)
            for (const problem::Problem& p : sheet::sheetProblems(30, seed, kinds))
                ASSERT_TRUE(kinds.admits(p)) << "kind " << p.problemKind;

    // The 30-60-90 triangles are ten (k from 1 to 10), each asking for one of three sides:
    // thirty problems, all of which can be had, and not one more.
    const sheet::Kinds special { false, false, true };
    // The count is tried at the last one that can be had and one past it. Without the refusal, a
    // search for a further problem would have none left to find.
    EXPECT_EQ(sheet::sheetProblems(30, 7, special).size(), 30u);
    EXPECT_THROW(sheet::sheetProblems(31, 7, special), sheet::TooFewFigures);
    EXPECT_THROW(
        sheet::sheetProblems(1, 7, sheet::Kinds { false, false, false }), sheet::TooFewFigures);
}

namespace {

// A triangle as a pupil sees it: its three lengths as written, in any order.
std::vector<std::string> triangleOf(const problem::Problem& p)
{
    // The lengths are compared as they would be printed. Sorting makes legs of 3 and 4 the same
    // triangle as legs of 4 and 3; the order is that of the texts, not of the lengths, which does
    // for a test of equality.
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
        // The counts add up: 116 generic triangles and ten special ones make 126. Asking for
        // hypotenuses or for legs alone leaves the generic 116, as each can be asked either way.
        EXPECT_EQ(sheet::varietyOf(c.kinds).triangles, c.triangles) << c.what;
        for (const int count : { 2, 10, 12, 30 }) {
            for (std::uint64_t seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << count << " from " << seed);
                const std::vector<problem::Problem> problems
                    = sheet::sheetProblems(count, seed, c.kinds);
                ASSERT_EQ(static_cast<int>(problems.size()), count);
                // A question is the triangle together with what is asked for. The same triangle
                // may come twice with different sides unknown, so the answer has to be part of the
                // key.
                std::set<std::pair<std::vector<std::string>, std::string>> asked;
                std::set<std::vector<std::string>> triangles;
                for (const problem::Problem& p : problems) {
                    const auto d = problem::decode(p);
                    ASSERT_TRUE(d.has_value());
                    const std::string answer = problem::sideText(p, d->unknown());
                    // insert() tells through its second member whether the pair was new, and so
                    // finds a repeat without a separate search.
                    EXPECT_TRUE(asked.insert({ triangleOf(p), answer }).second)
                        << problem::answerText(p) << " asked twice";
                    triangles.insert(triangleOf(p));
                }
                // A triangle may come again only once the kinds have no more: 30 problems of the
                // ten special triangles must use all ten, and 12 problems must use ten as well.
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
    // Both lists have thirty problems, so the form of std::equal that takes no end for the second
    // list stays inside it.
    EXPECT_FALSE(std::equal(a.begin(), a.end(), other.begin(), sameProblem));
}

TEST(NewSeed, HasAtMostFiveDigitsToTheLastVersion)
{
    // Numbers are drawn at random, so many are tried; whatever is drawn has to keep to the range.
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t one = sheet::newSeed();
        EXPECT_GE(one, 1u);
        EXPECT_LE(one, 99'999u);
        // The last of 45 versions is 44 further on, so the first may be 99955 at most. That is
        // what makes the five digits of room kept in the title enough for any number drawn.
        EXPECT_LE(sheet::newSeed(45) + 44, 99'999u);
    }
}

TEST(Layout, TheSheetsNumberStandsReadableBesideTheNameLineOfEveryProblemPage)
{
    // From one digit to twenty. Two versions of 99999 also bring a number with one digit more on
    // the second sheet.
    for (const std::uint64_t seed : { std::uint64_t { 7 }, std::uint64_t { 99'999 },
             std::uint64_t { 18'446'744'073'709'551'000u } }) {
        sheet::Choices choices;
        choices.count = 30;
        choices.perPage = 6;
        choices.versions = 2;
        choices.seed = seed;
        // The last number is past those that have a code and refusal() would turn it away; a
        // layout made directly still has to keep its twenty digits clear of the name line.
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
            // The baselines are compared exactly, which keeps the two texts level although they
            // may differ in size.
            EXPECT_EQ(found->y, name->y) << "on the name line's baseline";
            EXPECT_LT(boxOf(*found).x1, name->x) << "left of the name line";
            EXPECT_EQ(found->colour, sheet::Colour::Black);
        }
    }
}

namespace {

// The count of pages is that of the table alone; the problem pages are worked out in the test.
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
    // Rounded up to whole pages of the default twelve: 30 problems give 41 / 12 = 3.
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
        // All the problem pages come first and what is left is the table.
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
            // The heading and the page mark are set aside before sorting, since they may stand
            // outside the table's area.
            if (t.font.bold || t.utf8.find(" / ") != std::string::npos)
                continue;
            EXPECT_LE(box.y1, 2820) << t.utf8 << " over the footer";
            EXPECT_GE(t.font.size, 28) << t.utf8;
            // The texts are sorted by how they begin: a bracket for a column's heading, "No. " for
            // a row's, and the rest are answers. A text that is none of these would count as an
            // answer and fail to be matched.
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
            // With thirty problems the table comes in bands, each with its own line of numbers, so
            // several headings can share a column. The one wanted is the lowest of those above the
            // cell. Places are compared exactly, so an answer must start at the very x of its
            // heading.
            for (const sheet::Text* h : heads)
                if (h->x == cell->x && h->y < cell->y && (!head || h->y > head->y))
                    head = h;
            const auto row = std::find_if(
                rows.begin(), rows.end(), [&](const sheet::Text* r) { return r->y == cell->y; });
            // Both must be found before they are read: the two lines below take the number out of
            // them.
            ASSERT_TRUE(head != nullptr && row != rows.end()) << cell->utf8;
            const int n = std::stoi(head->utf8.substr(1));
            // What follows "No. " is the sheet's own number, and taking away the first, 501, gives
            // the version's index.
            const int v = std::stoi((*row)->utf8.substr(4)) - 501;
            ASSERT_TRUE(n >= 1 && n <= c.count && v >= 0 && v < c.versions);
            const problem::Problem& p
                = layout.versions()[static_cast<std::size_t>(v)][static_cast<std::size_t>(n - 1)];
            EXPECT_EQ("χ=" + cell->utf8, problem::answerText(p));
            ++found[static_cast<std::size_t>(v)][static_cast<std::size_t>(n - 1)];
            pagesOf[static_cast<std::size_t>(v)].insert(page.number);
        }
    }
    // Exactly one: none left out, none repeated.
    for (const auto& row : found)
        for (const int times : row)
            EXPECT_EQ(times, 1);
    for (std::size_t v = 0; v < pagesOf.size(); ++v)
        EXPECT_EQ(pagesOf[v].size(), 1u) << "version " << v + 1 << " over pages";
}

// The rows of 11 and 12 versions stand on either side of what one page holds with thirty problems.
// From 11 to a page it follows that 35 versions need four pages and 45 need five. With twelve
// problems 35 versions go on one page and 45 do not.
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
    // For the second number the first version has a code and the second has none, so both outcomes
    // come up in one layout.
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
            // Worked out from this page's own version, so that a page carrying the code of its
            // neighbour would fail.
            const auto code = sheet::checkCode(seed + page.version, 13, leg);
            std::vector<std::string> labelled;
            for (const sheet::Text& t : page.texts)
                if (t.utf8.find(sheet::checkCodeLabel) != std::string::npos)
                    labelled.push_back(t.utf8);
            if (page.key || !code) {
                EXPECT_TRUE(labelled.empty());
                continue;
            }
            // Compared with a list of one, which makes a second label on the same page fail too.
            EXPECT_EQ(labelled, std::vector<std::string> { std::string(sheet::checkCodeLabel) + " " + *code });
        }
    }
    // Holds the ground the test stands on: the largest number has a code and the next has none.
    // Were that to change, the case of a version without a code would no longer be tried above.
    EXPECT_TRUE(sheet::checkCode(sheet::largestCheckCodeSeed(), 13, leg).has_value());
    EXPECT_FALSE(sheet::checkCode(sheet::largestCheckCodeSeed() + 1, 13, leg).has_value());
}

namespace {

// The result is dereferenced unchecked, so the names given must all be known ones. They are
// separated by commas, with or without a blank, and "all" stands for every kind.
sheet::Kinds kindsNamed(std::string_view names) { return *sheet::kindsNamed(names); }

// The number of problem n on a page of problems (or a working key) and what follows it.
const sheet::Text* numberOf(const sheet::Page& page, int n)
{
    // The number is either the whole text or is followed by a blank and the heading. The closing
    // bracket keeps (1) from matching (10). Null when the page does not show the problem.
    const std::string number = "(" + std::to_string(n) + ")";
    for (const sheet::Text& t : page.texts)
        if (t.utf8 == number || t.utf8.starts_with(number + " "))
            return &t;
    return nullptr;
}

std::size_t characters(std::string_view text)
{
    std::size_t n = 0;
    // Counts code points: nextCodePoint() moves the position, and the step of the loop counts the
    // character just passed.
    for (std::size_t at = 0; at < text.size(); ++n)
        problem::nextCodePoint(text, at);
    return n;
}

} // namespace

TEST(SheetKindProblems, OfTheSeedsKindsAloneAreTheGeneratorsSheetAsBefore)
{
    // The names come in different orders on purpose, as the order in which kinds are named must
    // not change the sheet.
    for (const char* names : { "hypotenuse,leg,special", "leg", "special,hypotenuse" })
        for (const std::uint64_t seed : { 0, 1, 501, 99'999 }) {
            SCOPED_TRACE(testing::Message() << names << ", No. " << seed);
            const auto kinds = sheet::sheetKindProblems(30, seed, kindsNamed(names));
            const auto triangles = sheet::sheetProblems(30, seed, kindsNamed(names));
            ASSERT_EQ(kinds.size(), triangles.size());
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                // A problem of the seed's kinds carries its triangle; asserted before it is
                // dereferenced on the next line.
                ASSERT_TRUE(kinds[i].triangle);
                EXPECT_TRUE(sameProblem(*kinds[i].triangle, triangles[i])) << i;
                EXPECT_TRUE(problem::findKind(kinds[i].kind)->group == problem::KindGroup::RightTriangle);
            }
        }
}

TEST(SheetProblems, RefuseKindsTheTrianglesCannotBe)
{
    // Only triangles would come of a set that holds another kind: the wrong problems for its
    // number and its code.
    EXPECT_THROW(sheet::sheetProblems(5, 1, kindsNamed("leg, rectangle")), sheet::TooFewFigures);
    EXPECT_THROW(sheet::sheetProblems(5, 1, kindsNamed("converse")), sheet::TooFewFigures);
}

TEST(SheetKindProblems, AMixDrawsEachKindEvenlyAndTheSeedsInTheirOwnProportions)
{
    // Two of the seed's kinds and two others: each other kind a quarter, the seed's half, and
    // among them the generator's own proportions (a hypotenuse in 4/15 of its draws, a 30-60-90
    // triangle in 3/15).
    const sheet::Kinds kinds = kindsNamed("hypotenuse, special, rectangle, converse");
    // The keys are views and the problems of each number are gone when the next begins, so the
    // names of the kinds have to outlive the problems that carry them.
    std::map<std::string_view, int> drawn;
    int total = 0;
    // 300 sheets of twelve make 3600 problems, so a quarter is 900 and the margin of 0.03 lets 108
    // more or fewer pass. The numbers are fixed, so the outcome is the same at each run.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const auto problems = sheet::sheetKindProblems(12, seed, kinds);
        ASSERT_EQ(problems.size(), 12u);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            ++drawn[problems[i].kind];
            ++total;
            // Within a sheet no problem may come twice, whichever kind it is of; between sheets it
            // may.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(problem::sameProblem(problems[i], problems[j]))
                    << "No. " << seed << ": (" << j + 1 << ") again as (" << i + 1 << ")";
        }
    }
    const auto share = [&](std::string_view kind) { return double(drawn[kind]) / total; };
    // Compared before the first call of share(), because looking up a missing kind in the map
    // would add it with a count of nought.
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(share("rectangle"), 0.25, 0.03);
    EXPECT_NEAR(share("converse"), 0.25, 0.03);
    EXPECT_NEAR(share("hypotenuse") + share("special"), 0.5, 0.03);
    // Among the seed's own draws the hypotenuses are 4 parts to 3 of the 30-60-90 triangles,
    // whatever else is mixed in: 4/15 over 7/15 is 4/7.
    EXPECT_NEAR(share("hypotenuse") / (share("hypotenuse") + share("special")), 4.0 / 7, 0.04);
}

TEST(SheetKindProblems, TakeEveryProblemOfAKindWhenAskedForAllAndRefuseOneMore)
{
    // The equilateral triangle has twenty problems.
    const sheet::Kinds equilateral = kindsNamed("equilateral");
    // The count comes from the kind itself, so the test follows if the kind gets more problems.
    const std::size_t all = problem::problemCount(*problem::findKind("equilateral"));
    const auto problems = sheet::sheetKindProblems(static_cast<int>(all), 7, equilateral);
    for (std::size_t i = 0; i < problems.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(problem::sameProblem(problems[i], problems[j]));
    EXPECT_EQ(sheet::varietyOf(equilateral).problems, static_cast<int>(all));
    // The three ways of asking must agree on the limit: varietyOf() names it, sheetKindProblems()
    // throws one past it, and refusal() writes it into its message.
    EXPECT_THROW(sheet::sheetKindProblems(static_cast<int>(all) + 1, 7, equilateral),
        sheet::TooFewFigures);
    sheet::Choices choices;
    choices.kinds = equilateral;
    choices.count = static_cast<int>(all) + 1;
    const std::optional<std::string> why = sheet::refusal(choices, measure);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(std::to_string(all) + " 問まで"), std::string::npos) << *why;
}

TEST(Layout, EachProblemOfAnotherKindIsHeadedByItsKindAndTheTaskFitsTheKinds)
{
    // The wording follows the set of kinds: right triangles are named while all are such, figures
    // in general once another kind is mixed in, and the converse alone has a task of its own.
    const struct {
        const char* kinds;
        const char* task;
    } rows[] = {
        { "hypotenuse,leg", "次の直角三角形で、χ の値を求めなさい。" },
        { "all", "次の図で、χ の値を求めなさい。" },
        { "special, cone", "次の図で、χ の値を求めなさい。" },
        { "converse", "次の長さを 3 辺とする三角形は直角三角形であるか、あてはまる方を○で囲みなさい。" },
    };
    for (const auto& row : rows)
        for (const int perPage : sheet::perPageChoices) {
            SCOPED_TRACE(testing::Message() << row.kinds << ", " << perPage << " to a page");
            sheet::Choices choices;
            choices.count = 30;
            choices.perPage = perPage;
            choices.kinds = kindsNamed(row.kinds);
            choices.key = sheet::KeyForm::Working;
            choices.seed = 88;
            const sheet::Layout layout(choices, measure);
            // The problems in their general form, with headings and choices; the first version is
            // the one printed here.
            const auto& problems = layout.problems().front();
            for (const sheet::Page& page : layout.pages()) {
                if (!page.key) {
                    EXPECT_TRUE(holds(page, row.task));
                }
                // The key sets six to a page whatever the sheet does, so the same page number
                // covers different problems. Key page 2 starts after six and shows (7) to (12).
                const int first = page.key ? (page.number - 1) * sheet::workingPerPage
                                           : (page.number - 1) * perPage;
                const int last = std::min(30, first + (page.key ? sheet::workingPerPage : perPage));
                // Runs beside the problem number but moves on only for problems that have a
                // figure, since one with a choice of answers leaves none on the page.
                std::size_t figure = 0;
                for (int n = first + 1; n <= last; ++n) {
                    const problem::KindProblem& p = problems[static_cast<std::size_t>(n - 1)];
                    const sheet::Text* number = numberOf(page, n);
                    ASSERT_NE(number, nullptr) << n;
                    std::string numbered = std::to_string(n);
                    numbered.insert(0, 1, '(');
                    numbered += ')';
                    EXPECT_EQ(number->utf8,
                        p.heading.empty() ? numbered : numbered + " " + std::string(p.heading));
                    EXPECT_LE(characters(p.heading), 12u);
                    if (p.choice)
                        continue;
                    // Its figure, the problem's own, drawn under its heading.
                    ASSERT_LT(figure, page.figures.size());
                    const sheet::Figure& f = page.figures[figure++];
                    // A triangle is drawn from its own record and a problem of another kind from
                    // its general one, so exactly one of the two has to be filled in.
                    if (p.triangle) {
                        EXPECT_FALSE(f.kind);
                        EXPECT_TRUE(sameProblem(f.problem, *p.triangle));
                    } else {
                        ASSERT_TRUE(f.kind);
                        EXPECT_TRUE(problem::sameProblem(*f.kind, p));
                        EXPECT_GT(f.y, boxOf(*number).y1);
                    }
                }
                // Figures left over would belong to no problem of this page.
                EXPECT_EQ(figure, page.figures.size()) << "a figure for each problem that has one";
            }
        }
}

TEST(Layout, TheConverseIsItsStatementAndTwoBoxedAnswersAndTheKeyRingsTheRightOne)
{
    sheet::Choices choices;
    choices.count = 12;
    choices.kinds = kindsNamed("converse");
    choices.seed = 4;
    const sheet::Layout layout(choices, measure);
    // Twelve problems on one page and their key on another.
    ASSERT_EQ(layout.pages().size(), 2u);
    const sheet::Page& sheetPage = layout.pages()[0];
    const sheet::Page& key = layout.pages()[1];
    EXPECT_TRUE(sheetPage.figures.empty());
    EXPECT_TRUE(key.figures.empty());
    const auto& problems = layout.problems().front();
    // Counts the right triangles. Within this test the name hides the page's right edge from the
    // top of the file.
    int right = 0;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(testing::Message() << "(" << n << ")");
        const problem::KindProblem& p = problems[static_cast<std::size_t>(n - 1)];
        right += p.choice->right;
        // The cell: from its number to the next number below it (or the page's foot).
        const Box cell = [&] {
            // The cell is measured from the number on the student's page and used on the key as
            // well, so the key has to keep everything in the same place.
            const sheet::Text& number = *numberOf(sheetPage, n);
            const double top = number.y - 60, x0 = number.x - 20;
            return Box { x0, top, x0 + 600, top + 585 };
        }();
        const auto inCell = [&](const sheet::Text& t) { return cell.meets(boxOf(t)); };
        // Looks for the exact words inside this problem's cell, as the same two answers stand
        // under every problem. Null when they are not there.
        const auto answer = [&](const sheet::Page& page, std::string_view words) {
            const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                [&](const sheet::Text& t) { return t.utf8 == words && inCell(t); });
            return found == page.texts.end() ? nullptr : &*found;
        };
        // The statement, in black, whole across its lines.
        std::string statement;
        // What is left in black once the number and the two answers are put aside is the
        // statement, joined in the order it was set.
        for (const sheet::Text& t : sheetPage.texts)
            if (inCell(t) && t.colour == sheet::Colour::Black && !t.utf8.starts_with("(")
                && t.utf8 != problem::rightChoiceWords && t.utf8 != problem::notRightChoiceWords)
                statement += t.utf8;
        std::string expected = p.statement;
        // Blanks go from both sides, since one at the end of a line may be dropped where the
        // statement is broken.
        std::erase(expected, ' ');
        std::erase(statement, ' ');
        EXPECT_EQ(statement, expected);
        for (const sheet::Page* page : { &sheetPage, &key }) {
            for (const std::string_view words :
                { problem::rightChoiceWords, problem::notRightChoiceWords }) {
                const sheet::Text* text = answer(*page, words);
                ASSERT_NE(text, nullptr) << words;
                // Boxed: a rule above and below it, each as long as the text and more.
                const Box ink = boxOf(*text);
                // Counts level black lines that reach past the text at both ends and lie within 60
                // of its middle. The upright sides of a box are not level and do not count.
                const auto rules = std::count_if(page->lines.begin(), page->lines.end(),
                    [&](const sheet::Line& l) {
                        return l.y1 == l.y2 && l.colour == sheet::Colour::Black
                            && std::min(l.x1, l.x2) < ink.x0 && std::max(l.x1, l.x2) > ink.x1
                            && std::abs(l.y1 - (ink.y0 + ink.y1) / 2) < 60;
                    });
                EXPECT_EQ(rules, 2) << words;
            }
        }
        // The red ring of the key goes round the right answer and not the other.
        Box ring { 1e9, 1e9, -1e9, -1e9 };
        for (const sheet::Line& l : key.lines) {
            const Box box { std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                std::max(l.y1, l.y2) };
            if (l.colour != sheet::Colour::Red || !cell.meets(box))
                continue;
            // The ring is drawn in pieces, so its extent is the smallest box that takes them all
            // in.
            ring = { std::min(ring.x0, box.x0), std::min(ring.y0, box.y0),
                std::max(ring.x1, box.x1), std::max(ring.y1, box.y1) };
        }
        // Both answers were found on the key in the loop above, so they can be dereferenced here.
        const Box chosen = boxOf(*answer(key,
            p.choice->right ? problem::rightChoiceWords : problem::notRightChoiceWords));
        const Box other = boxOf(*answer(key,
            p.choice->right ? problem::notRightChoiceWords : problem::rightChoiceWords));
        EXPECT_TRUE(ring.x0 < chosen.x0 && ring.y0 < chosen.y0 && ring.x1 > chosen.x1
            && ring.y1 > chosen.y1)
            << "the ring goes round the right answer";
        EXPECT_FALSE(ring.meets(other)) << "and not the other";
        // A right triangle's hypotenuse named in red.
        const bool named = std::any_of(key.texts.begin(), key.texts.end(), [&](const sheet::Text& t) {
            // Where the triangle is not right there is no hypotenuse to point at, and the first
            // length stands in so that the lookup stays valid; such a text must then be missing.
            return inCell(t) && t.colour == sheet::Colour::Red
                && t.utf8 == "斜辺は " + problem::exactText(p.values.at(p.choice->hypotenuse.value_or(0)));
        });
        EXPECT_EQ(named, p.choice->right);
    }
    // Both answers must occur among the twelve, or one of the two ways of ringing would not have
    // been tried.
    EXPECT_GT(right, 0);
    EXPECT_LT(right, 12);
}

TEST(Layout, EveryFormOfTheKeyWritesEachKindsAnswerAsItsKeyDoes)
{
    for (const auto form : { sheet::KeyForm::Sheet, sheet::KeyForm::List, sheet::KeyForm::Table }) {
        sheet::Choices choices;
        choices.count = 30;
        choices.kinds = kindsNamed("all");
        choices.key = form;
        choices.seed = 12;
        const sheet::Layout layout(choices, measure);
        // Gathered from the key pages alone and sorted by colour, because the repeated sheet
        // writes its answers in red and the list and table write theirs in black.
        std::vector<std::string> red, black;
        for (const sheet::Page& page : layout.pages())
            for (const sheet::Text& t : page.texts)
                if (page.key)
                    (t.colour == sheet::Colour::Red ? red : black).push_back(t.utf8);
        const auto listed = [](const std::vector<std::string>& texts, const std::string& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        for (const problem::KindProblem& p : layout.problems().front()) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(form) << ": " << p.statement);
            // The tests further up cover the triangles in each of these forms.
            if (p.triangle)
                continue; // as they always were
            switch (form) {
            case sheet::KeyForm::Sheet:
                // A choice is answered by its ring, not by a written text.
                if (!p.choice) {
                    EXPECT_TRUE(listed(red, p.keyText()));
                }
                break;
            case sheet::KeyForm::List:
                // The list has room for the full answer, but for a choice it writes the key's
                // short text.
                EXPECT_TRUE(listed(black, p.choice ? p.keyText() : p.answerText()));
                break;
            default:
                EXPECT_TRUE(listed(black, p.keyText()));
            }
        }
    }
}

TEST(SetKindWorking, StacksAFractionOverItsBarAndStandsEachEqualsUnderTheFirstAbove)
{
    // 「高さが 3√3 だから 面積は 1/2 × 6 × 3√3 ＝ 9√3」 and the cone's 「1/3 × π × 3² × 4」.
    const problem::Kind& equilateral = *problem::findKind("equilateral");
    const problem::Kind& cone = *problem::findKind("cone");
    const sheet::Font font { 42 };
    // Two kinds with fractions and one without: the area of an equilateral triangle, the volume of
    // a cone, and a distance.
    for (const problem::KindProblem& p :
        { equilateral.make(1, 2), cone.make(1, 0), problem::findKind("distance")->make(0, 5) }) {
        SCOPED_TRACE(p.statement);
        const std::vector<sheet::SetKindLine> set
            = sheet::setKindWorking(p.working.lines, font, measure);
        // A line of the working stays one line when set, which lets both be walked with the same
        // index.
        ASSERT_EQ(set.size(), p.working.lines.size());
        int fractions = 0;
        for (std::size_t l = 0; l < set.size(); ++l) {
            const sheet::SetKindLine& line = set[l];
            const std::string text = problem::lineText(p.working.lines[l]);
            std::string written;
            for (const problem::KindTerm& term : p.working.lines[l].terms) {
                if (term.form != problem::KindTerm::Form::Fraction)
                    continue;
                ++fractions;
                // A positive rise lifts a text over the line's baseline and a negative one lowers
                // it. The sign is what tells the two numbers apart should they be the same digits.
                const auto over = std::find_if(line.stacked.begin(), line.stacked.end(),
                    [&](const sheet::StackedRun& r) { return r.utf8 == std::to_string(term.first) && r.rise > 0; });
                const auto under = std::find_if(line.stacked.begin(), line.stacked.end(),
                    [&](const sheet::StackedRun& r) { return r.utf8 == std::to_string(term.second) && r.rise < 0; });
                ASSERT_NE(over, line.stacked.end());
                ASSERT_NE(under, line.stacked.end());
                // One bar to a line, so the bar found is surely this fraction's.
                ASSERT_EQ(line.bars.size(), 1u);
                const sheet::WorkingBar& bar = line.bars.front();
                // The small size is rounded to a whole one, as fonts have whole sizes; measuring
                // must use the same rounding or the widths would not agree.
                const sheet::Font small { static_cast<int>(std::lround(font.size * over->scale)) };
                const sheet::FontMetrics m = measure.metrics(small);
                // The numerator's ink above the bar, the denominator's under it, both within
                // its length, smaller than the line.
                EXPECT_LT(over->scale, 1);
                // Rises count upwards, the other way from the page's y: the foot of the numerator
                // is its rise less the descent, and the bar's upper edge is its rise plus half its
                // width.
                EXPECT_GT(over->rise - m.descent, bar.rise + bar.width / 2);
                EXPECT_LT(under->rise + m.ascent, bar.rise - bar.width / 2);
                for (const auto* run : { &*over, &*under }) {
                    EXPECT_GE(run->x, bar.x1);
                    EXPECT_LE(run->x + measure.advance(run->utf8, small), bar.x2);
                }
                // What follows starts after the bar, a blank on.
                for (const sheet::WorkingRun& r : line.runs) {
                    // A text that starts past the bar's left end must also start past its right
                    // end; texts before the bar are not concerned.
                    if (r.x > bar.x1) {
                        EXPECT_GE(r.x, bar.x2);
                    }
                }
                EXPECT_GT(line.above + line.below, 0);
            }
            // Every other term is written as the line's text has it, fraction left out.
            for (const sheet::WorkingRun& r : line.runs)
                written += r.utf8;
            // The core writes a fraction as 1/2 in the line's text. Taking that out leaves what
            // the ordinary runs must spell.
            std::string expected = text;
            for (const problem::KindTerm& term : p.working.lines[l].terms)
                if (term.form == problem::KindTerm::Form::Fraction) {
                    const std::string fraction = std::to_string(term.first) + "/" + std::to_string(term.second);
                    expected.erase(expected.find(fraction), fraction.size());
                }
            std::erase(expected, ' ');
            std::erase(written, ' ');
            EXPECT_EQ(written, expected);
            // A line that begins with 「＝」 stands it under the first 「＝」 above.
            if (l > 0 && text.starts_with(problem::equalsSign) && set[l - 1].firstEquals >= 0) {
                // The place of the sign is kept relative to its own line, so the indent of the
                // line above is added. This carries the alignment on over several lines in a row.
                EXPECT_DOUBLE_EQ(line.indent, set[l - 1].indent + set[l - 1].firstEquals);
            } else {
                EXPECT_EQ(line.indent, 0);
            }
        }
        // Makes sure the two kinds with fractions brought one, and that the distance brought none.
        EXPECT_EQ(fractions > 0, p.kind != "distance");
    }
}

TEST(Layout, TheWorkingKeyDrawsEachFractionsBarInRedBetweenItsFigures)
{
    sheet::Choices choices;
    choices.count = 6;
    choices.kinds = kindsNamed("equilateral");
    choices.key = sheet::KeyForm::Working;
    choices.seed = 3;
    const sheet::Layout layout(choices, measure);
    const sheet::Page& key = layout.pages().back();
    int areas = 0;
    // Form 1 is the one that asks for the area, whose working has the fraction one half.
    for (const problem::KindProblem& p : layout.problems().front())
        areas += p.form == 1;
    // Without an area on the sheet there would be no bar to look at.
    ASSERT_GT(areas, 0);
    int bars = 0;
    for (const sheet::Line& bar : key.lines) {
        if (bar.colour != sheet::Colour::Red)
            continue;
        ++bars;
        // Looks for a red digit that lies within the bar's ends, on the side asked for and close
        // to it. The distance keeps a digit from another line of the working from being taken for
        // it.
        const auto figureAt = [&](const char* digit, bool above) {
            return std::any_of(key.texts.begin(), key.texts.end(), [&](const sheet::Text& t) {
                const Box ink = boxOf(t);
                return t.utf8 == digit && t.colour == sheet::Colour::Red && ink.x0 >= bar.x1
                    && ink.x1 <= bar.x2 && (above ? ink.y1 <= bar.y1 : ink.y0 >= bar.y1)
                    && std::abs(t.y - bar.y1) < 60;
            });
        };
        EXPECT_TRUE(figureAt("1", true));
        EXPECT_TRUE(figureAt("2", false));
    }
    // As many bars as areas, so no red line on the page is anything but a fraction's bar.
    EXPECT_EQ(bars, areas);
}

TEST(Layout, ASheetOfAnotherKindPrintsALongerCodeThatMakesItsProblemsAgain)
{
    // Three sets hold a kind beyond the seed's three and one does not, so the longer and the short
    // code are both printed and read.
    for (const char* names : { "rectangle", "hypotenuse, converse", "all", "leg,special" }) {
        SCOPED_TRACE(names);
        sheet::Choices choices;
        choices.count = 9;
        choices.kinds = kindsNamed(names);
        choices.versions = 3;
        choices.seed = 4000;
        const sheet::Layout layout(choices, measure);
        int codes = 0;
        for (const sheet::Page& page : layout.pages()) {
            for (const sheet::Text& t : page.texts) {
                if (!t.utf8.starts_with(sheet::checkCodeLabel))
                    continue;
                ++codes;
                // As the pupil types it off the paper.
                const std::string typed = t.utf8.substr(sheet::checkCodeLabel.size() + 1);
                // The length is decided by the kinds alone, and the rest of the text after the
                // label must be the code and nothing more.
                EXPECT_EQ(typed.size(), std::size_t(choices.kinds.hasOthers()
                        ? sheet::longCheckCodeLength : sheet::checkCodeLength));
                const std::optional<sheet::CheckCode> read = sheet::readCheckCode(typed);
                ASSERT_TRUE(read) << typed;
                EXPECT_EQ(read->seed, choices.seed + static_cast<std::uint64_t>(page.version));
                EXPECT_EQ(read->kinds, choices.kinds);
                // The problems are made again from what the code says and compared with those
                // printed for this page's version.
                const auto again = sheet::sheetKindProblems(read->count, read->seed, read->kinds);
                const auto& printed = layout.problems()[static_cast<std::size_t>(page.version)];
                ASSERT_EQ(again.size(), printed.size());
                for (std::size_t i = 0; i < again.size(); ++i)
                    EXPECT_TRUE(problem::sameProblem(again[i], printed[i])) << i;
            }
        }
        // Nine problems fit on one page, so three versions show three codes. The keys add none.
        EXPECT_EQ(codes, 3);
    }
}

// A typed answer marked against the exact one: the table of what pupils type, and the rule for
// the simplest form held against the value worked out another way, over every answer there is.
#include "problem/marking.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace problem {
// A verdict printed as the words the pupil sees.
std::ostream& operator<<(std::ostream& os, Verdict v) { return os << verdictWords(v); }
} // namespace problem

namespace {

using problem::RootForm;
using problem::Verdict;

// One row of the table below. The answer is given as coefficient and radicand, so a row needs no
// whole Problem to be built. The name serves twice: it is printed as the parameter when a row
// fails and, with its punctuation replaced, it becomes part of the test's name, so it has to be
// unique in the table.
struct Typed {
    const char* name;
    const char* typed;
    RootForm answer;
    Verdict verdict;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// Typed. Without it the parameter would be printed as the raw bytes of the struct.
void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

// Empty because no state is shared between rows; it only ties the parameter type to TEST_P.
class Marking : public testing::TestWithParam<Typed> { };

TEST_P(Marking, marksTheTypedAnswer)
{
    // The reference is to the parameter GoogleTest holds for this row, so nothing is copied.
    const Typed& t = GetParam();
    // On a mismatch both verdicts are printed through the operator above. It stands in namespace
    // problem because lookup from inside GoogleTest finds it there through Verdict's own
    // namespace.
    EXPECT_EQ(problem::mark(t.typed, t.answer), t.verdict) << "typed 「" << t.typed << "」";
}

// Coefficient first, then radicand: { 5, 2 } is 5√2, whose square is 25 · 2 = 50.
constexpr RootForm fiveRootTwo { 5, 2 };
constexpr RootForm rootTwo { 1, 2 };
// A whole number is written with radicand 1. That is what tells the decimal rows apart: 5.0 for
// this answer is NotSimplest, while 7.07 for 5√2 is Decimal.
constexpr RootForm five { 5, 1 };
constexpr RootForm fourRootTwo { 4, 2 };
// To two places this one is 6.40 whether it is cut or rounded, so 6.41 has to be wrong. The next
// digit is 3, which is why 6.4000 is wrong too: it claims zeros the root does not have.
constexpr RootForm rootFortyOne { 1, 41 }; // 6.40312...
// Cutting and rounding part here: to two places it is 2.23 cut and 2.24 rounded, and both earn the
// hint, while 2.25 does not.
constexpr RootForm rootFive { 1, 5 }; // 2.23606...

// The groups also fix which verdict wins when two could apply. A leading zero comes before the
// value, so 05√3 is LeadingZero though 5√3 would be Wrong for 5√2. A single 0 is no leading zero
// when it is the whole number, or stands before the point or the root sign: 0, 0.5 and 0√2 are
// judged by value. A number or root broken off at its end is Unfinished, but an open parenthesis
// is Wrong.
INSTANTIATE_TEST_SUITE_P(Typed, Marking,
    testing::Values(
        // right, however it is typed
        Typed { "5√2 as written", "5√2", fiveRootTwo, Verdict::Right },
        Typed { "r for the root sign", "5r2", fiveRootTwo, Verdict::Right },
        Typed { "capital R for the root sign", "5R2", fiveRootTwo, Verdict::Right },
        Typed { "slash for the root sign", "5/2", fiveRootTwo, Verdict::Right },
        Typed { "full-width digits", "５√２", fiveRootTwo, Verdict::Right },
        Typed { "full-width r", "５ｒ２", fiveRootTwo, Verdict::Right },
        Typed { "spaces and an ideographic space", " 5 √　2 ", fiveRootTwo, Verdict::Right },
        Typed { "with χ= before it", "χ=5√2", fiveRootTwo, Verdict::Right },
        Typed { "with a full-width x＝ before it", "ｘ＝5√2", fiveRootTwo, Verdict::Right },
        Typed { "a root alone", "√2", rootTwo, Verdict::Right },
        Typed { "a whole number", "5", five, Verdict::Right },
        Typed { "x= typed twice", "x=x=5", five, Verdict::Right },
        Typed { "the root sign said", "5ルート2", fiveRootTwo, Verdict::Right },
        Typed { "the radicand in parentheses", "5√(2)", fiveRootTwo, Verdict::Right },
        Typed { "full-width parentheses", "5√（2）", fiveRootTwo, Verdict::Right },
        Typed { "a unit after it", "5√2cm", fiveRootTwo, Verdict::Right },
        Typed { "a full-width unit after a space", "5√2 ｃｍ", fiveRootTwo, Verdict::Right },
        Typed { "the unit as one character", "5㎝", five, Verdict::Right },
        Typed { "a zero-width space inside", "5\u200B√2", fiveRootTwo, Verdict::Right },
        Typed { "a direction mark before it", "\u202E5√2", fiveRootTwo, Verdict::Right },
        Typed { "a tab and a line break", "5\t√2\n", fiveRootTwo, Verdict::Right },
        Typed { "a single zero before the point", "0.5", RootForm { 1, 1 }, Verdict::Wrong },
        // the right value, not yet simplest
        Typed { "√50 for 5√2", "√50", fiveRootTwo, Verdict::NotSimplest },
        Typed { "√25 for 5", "√25", five, Verdict::NotSimplest },
        Typed { "2√8 for 4√2", "2√8", fourRootTwo, Verdict::NotSimplest },
        Typed { "√32 for 4√2", "√32", fourRootTwo, Verdict::NotSimplest },
        Typed { "1√2 for √2", "1√2", rootTwo, Verdict::NotSimplest },
        Typed { "the product written out", "5×√2", fiveRootTwo, Verdict::NotSimplest },
        Typed { "the product with a star", "5*√2", fiveRootTwo, Verdict::NotSimplest },
        Typed { "√(50) for 5√2", "√(50)", fiveRootTwo, Verdict::NotSimplest },
        Typed { "5√1 for 5", "5√1", five, Verdict::NotSimplest },
        Typed { "√1 with 1 the answer", "√1", RootForm { 1, 1 }, Verdict::NotSimplest },
        Typed { "5.0 for 5", "5.0", five, Verdict::NotSimplest },
        // the answer's own decimal, rounded or cut to the digits typed, where it is a root
        Typed { "7.07 for 5√2", "7.07", fiveRootTwo, Verdict::Decimal },
        Typed { "full-width 7．07 for 5√2", "７．０７", fiveRootTwo, Verdict::Decimal },
        Typed { "6.40 for √41, rounded and cut", "6.40", rootFortyOne, Verdict::Decimal },
        Typed { "6.403 for √41", "6.403", rootFortyOne, Verdict::Decimal },
        Typed { "6.4 for √41", "6.4", rootFortyOne, Verdict::Decimal },
        Typed { "2.24 for √5, rounded", "2.24", rootFive, Verdict::Decimal },
        Typed { "2.23 for √5, cut", "2.23", rootFive, Verdict::Decimal },
        Typed { "7.1 for 5√2, rounded up past the point", "7.1", fiveRootTwo, Verdict::Decimal },
        Typed { "1.4142 for √2", "1.4142", rootTwo, Verdict::Decimal },
        Typed { "a calculator's twenty digits of 5√2", "7.0710678118654752440", fiveRootTwo,
            Verdict::Decimal },
        // a decimal that is not the answer's
        Typed { "99.99 for √41", "99.99", rootFortyOne, Verdict::Wrong },
        Typed { "0.5 for √41", "0.5", rootFortyOne, Verdict::Wrong },
        Typed { "6.41 for √41", "6.41", rootFortyOne, Verdict::Wrong },
        Typed { "2.25 for √5", "2.25", rootFive, Verdict::Wrong },
        Typed { "6.4000 for √41, zeros that are not its digits", "6.4000", rootFortyOne,
            Verdict::Wrong },
        Typed { ".5 for √2", ".5", rootTwo, Verdict::Wrong },
        Typed { "a decimal for another root", "7.07", rootFortyOne, Verdict::Wrong },
        // unfinished: another try
        Typed { "a lone root sign", "√", fiveRootTwo, Verdict::Unfinished },
        Typed { "a root sign with nothing after it", "5√", fiveRootTwo, Verdict::Unfinished },
        Typed { "a point with nothing after it", "7.", fiveRootTwo, Verdict::Unfinished },
        Typed { "a point alone", ".", five, Verdict::Unfinished },
        Typed { "a product with nothing after it", "5×", fiveRootTwo, Verdict::Unfinished },
        Typed {
            "the root sign said, nothing after it", "5ルート", fiveRootTwo, Verdict::Unfinished },
        // a number begun with 0: another try
        Typed { "leading zeros on a whole number", "005", five, Verdict::LeadingZero },
        Typed { "a leading zero on the coefficient", "05√37", RootForm { 5, 37 },
            Verdict::LeadingZero },
        Typed {
            "a leading zero under the root", "5√037", RootForm { 5, 37 }, Verdict::LeadingZero },
        Typed { "a leading zero on a coefficient of 1", "01√2", rootTwo, Verdict::LeadingZero },
        Typed { "a leading zero on a wrong answer", "05√3", fiveRootTwo, Verdict::LeadingZero },
        Typed { "leading zeros before the point", "00.5", rootTwo, Verdict::LeadingZero },
        Typed { "two zeros", "00", five, Verdict::LeadingZero },
        // wrong
        Typed { "another root", "5√3", fiveRootTwo, Verdict::Wrong },
        Typed { "the digits run together", "52", fiveRootTwo, Verdict::Wrong },
        Typed { "the square for the length", "50", fiveRootTwo, Verdict::Wrong },
        Typed { "root and coefficient swapped", "2√5", fiveRootTwo, Verdict::Wrong },
        Typed { "a whole number near the root", "7", fiveRootTwo, Verdict::Wrong },
        Typed { "a decimal that is not the whole answer", "4.5", five, Verdict::Wrong },
        Typed { "a root of a root", "√√2", rootTwo, Verdict::Wrong },
        Typed { "two roots", "√2√2", RootForm { 2, 1 }, Verdict::Wrong },
        Typed { "a root of a decimal", "√2.0", rootTwo, Verdict::Wrong },
        Typed { "two points", "7.0.7", fiveRootTwo, Verdict::Wrong },
        Typed { "zero", "0", five, Verdict::Wrong },
        Typed { "a root of zero", "√0", five, Verdict::Wrong },
        Typed { "zero before the root", "0√2", rootTwo, Verdict::Wrong },
        Typed { "a minus sign", "-5", five, Verdict::Wrong },
        Typed { "a plus sign", "+5", five, Verdict::Wrong },
        Typed { "a product of another value", "5×√3", fiveRootTwo, Verdict::Wrong },
        Typed { "a product with no coefficient", "×√2", rootTwo, Verdict::Wrong },
        Typed { "parentheses left open", "5√(2", fiveRootTwo, Verdict::Wrong },
        Typed { "a unit before it", "cm5", five, Verdict::Wrong },
        Typed { "a word", "わからない", five, Verdict::Wrong },
        // bytes that spell no character in UTF-8, though a lax reader makes digits of them
        Typed { "an overlong 5", "\xC0\xB5", five, Verdict::Wrong },
        Typed { "an overlong 5 in three bytes", "\xE0\x80\xB5", five, Verdict::Wrong },
        Typed { "an overlong root sign",
            "5\xF0\x82\x88\x9A"
            "2",
            fiveRootTwo, Verdict::Wrong },
        Typed { "χ= and nothing after it taken as empty", "χ=", five, Verdict::Empty },
        // nothing
        Typed { "nothing", "", five, Verdict::Empty },
        Typed { "spaces only", "  　 ", five, Verdict::Empty }),
    [](const testing::TestParamInfo<Typed>& info) {
        // GoogleTest accepts ASCII letters, digits and underscores in a test name and refuses
        // duplicates. The replacement goes byte by byte, so √, three bytes in UTF-8, becomes three
        // underscores. Two rows whose names differ in punctuation of equal length alone would
        // therefore collide.
        std::string name;
        // The cast matters for the bytes above 0x7F in the names: where char is signed they are
        // negative, and std::isalnum is undefined for negative values other than EOF.
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        // Whatever is returned here is appended to the suite's own name, so it need not tell which
        // suite the row belongs to.
        return name;
    });

TEST(Marking, marksVeryLongInputWithoutOverflow)
{
    // Ten thousand digits fit no integer type, so a reading that gathers digits into a number has
    // to stop at a bound instead of letting it wrap or overflow.
    const std::string manyNines(10'000, '9');
    const std::string manyZeros(10'000, '0');
    // The typed text is a std::string here, unlike in the table above: most rows are put together
    // at run time, and a string with its own length can carry a NUL in the middle, where a C
    // string would end.
    const struct {
        const char* name;
        std::string typed;
        RootForm answer;
        Verdict verdict;
    } rows[] = {
        { "ten thousand nines", manyNines, five, Verdict::Wrong },
        { "a root of ten thousand nines", "√" + manyNines, fiveRootTwo, Verdict::Wrong },
        { "ten thousand nines before a root", manyNines + "√2", fiveRootTwo, Verdict::Wrong },
        // 2^32 + 5: wraps to 5 in a 32-bit reading.
        { "a number that wraps round 32 bits", "4294967301", five, Verdict::Wrong },
        // (2^32 + 5)√2 squares to 50 in 64 bits if multiplied before it is bounded.
        { "a coefficient whose square wraps 64 bits", "4294967301√2", fiveRootTwo, Verdict::Wrong },
        { "ten thousand zeros before the answer", manyZeros + "5", five, Verdict::LeadingZero },
        { "ten thousand spaces", std::string(10'000, ' '), five, Verdict::Empty },
        { "a long decimal far from the answer", "7." + manyNines, fiveRootTwo, Verdict::Wrong },
        { "a long decimal, its first twelve places the answer's", "7.071067811865" + manyNines,
            fiveRootTwo, Verdict::Decimal },
        { "ten thousand root signs said",
            [] {
                // A loop, because std::string's repeating constructor takes one char and ルート is
                // nine bytes. One root sign with nothing after it is Unfinished, but a run of them
                // is a root of a root and so Wrong, as √√2 is.
                std::string said;
                for (int i = 0; i < 10'000; ++i)
                    said += "ルート";
                return said;
            }(),
            fiveRootTwo, Verdict::Wrong },
        // A NUL in the middle is no more part of the answer than a space.
        { "a NUL inside", std::string("5") + '\0' + "√2", fiveRootTwo, Verdict::Right },
        { "a NUL alone", std::string(1, '\0'), five, Verdict::Empty },
    };
    // Failures show the row's name and not the typed text, which may be tens of thousands of bytes
    // long.
    for (const auto& r : rows)
        EXPECT_EQ(problem::mark(r.typed, r.answer), r.verdict) << r.name;
}

// Reading is kept apart from judging: √√2 comes back as it was typed although it can be no right
// answer. What changes is the spelling. Each way to type the root sign becomes √, full-width
// characters become plain ones, spaces and invisible characters go, and so do any χ= or x= in
// front and the unit behind. Parentheses are taken off where they directly follow a root sign, so
// √(2)(3) keeps its second pair.
TEST(Marking, readsTheAnswerAsTheFieldShowsIt)
{
    const struct {
        const char* typed;
        const char* read;
    } rows[] = {
        { "5r2", "5√2" },
        { "5/2", "5√2" },
        { "５√２", "5√2" },
        { " 5 r 2 ", "5√2" },
        { "χ＝5√2", "5√2" },
        { "x=3", "3" },
        { "7．07", "7.07" },
        { "√√2", "√√2" },
        { "x=x=5", "5" },
        { "χ=χ＝5√2", "5√2" },
        { "5ルート(37)cm", "5√37" },
        { "5*√2", "5×√2" },
        { "5\u200B√\uFEFF2", "5√2" },
        { "√(2)(3)", "√2(3)" },
        { "", "" },
    };
    for (const auto& r : rows)
        EXPECT_EQ(problem::answerAsRead(r.typed), r.read) << r.typed;
}

// The answer's length squared, from the figure's sides as the theorem gives them: independent of
// how the generator or the marking write roots.
std::uint64_t squareOfAnswer(const problem::Problem& p)
{
    // The optional is dereferenced unchecked, so the caller must pass a problem that decode
    // accepts.
    const problem::Decoded d = *problem::decode(p);
    // The long leg of a 30-60-90 triangle is k√3, which no integer holds, so it is not rounded but
    // set to 0 here; the special cases below work from the unit length instead.
    const auto a = static_cast<std::uint64_t>(std::llround(d.isSpecial() ? 0 : d.legA()));
    const auto b = static_cast<std::uint64_t>(std::llround(d.legB()));
    const auto k = static_cast<std::uint64_t>(d.unitLength());
    // The sides of a special triangle are k, 2k and k√3, so their squares are k², 4k² and 3k².
    // With unit 4 the long leg gives 3 · 16 = 48, which is the square of 4√3.
    switch (d.unknown()) {
    case problem::Side::LegA:
        return d.isSpecial() ? 3 * k * k : a * a;
    case problem::Side::LegB:
        return b * b;
    // Leaves the switch for the return below, which both kinds of triangle share.
    case problem::Side::Hypotenuse:
        break;
    }
    // An ordinary triangle with legs 3 and 4 gives 9 + 16 = 25; a special one of unit 4 gives 4 ·
    // 16 = 64, the square of 8.
    return d.isSpecial() ? 4 * k * k : a * a + b * b;
}

// Ties three things together for each problem: the exact answer written out is the text shown for
// the unknown side, its square is the one worked out from the sides, and that text, typed back, is
// marked right.
TEST(Marking, everyAnswerIsItsSideAsTheProblemWritesIt)
{
    for (const problem::Problem& p : testing_support::everyProblem()) {
        const std::optional<RootForm> exact = problem::exactAnswer(p);
        // A fatal check, because the next lines dereference the optional.
        ASSERT_TRUE(exact);
        const problem::Decoded d = *problem::decode(p);
        EXPECT_EQ(problem::rootText(exact->coefficient, exact->radicand),
            problem::sideText(p, d.unknown()));
        // Widened before it is multiplied, so the product is formed in 64 bits.
        const auto c = static_cast<std::uint64_t>(exact->coefficient);
        EXPECT_EQ(c * c * static_cast<std::uint64_t>(exact->radicand), squareOfAnswer(p));
        // This call passes the problem itself, where the table passes a RootForm, so both ways
        // into the marking are covered.
        EXPECT_EQ(problem::mark(problem::sideText(p, d.unknown()), p), Verdict::Right);
    }
    // A default Problem has no exact answer. Marking against it must still return a verdict, and
    // no typed text can be right.
    EXPECT_FALSE(problem::exactAnswer(problem::Problem {}));
    EXPECT_EQ(problem::mark("5", problem::Problem {}), Verdict::Wrong);
}

// Every root answer of the problem space, to 1 to 6 places: its value cut and rounded there
// earns the decimal hint, and the decimals one step in the last place either side of both are
// wrong. The digits come from long double, far from any tie for these roots.
TEST(Marking, onlyTheAnswersOwnDecimalEarnsTheHint)
{
    // Keyed by the answer's square, so an answer shared by several problems is tested once;
    // emplace keeps the first and ignores the rest.
    std::map<std::uint64_t, RootForm> roots;
    // Whole answers, those with radicand 1, are left out: their own decimal, such as 5.0 for 5, is
    // NotSimplest and earns no hint.
    for (const problem::Problem& p : testing_support::everyProblem())
        if (const RootForm a = *problem::exactAnswer(p); a.radicand > 1)
            roots.emplace(
                static_cast<std::uint64_t>(a.coefficient * a.coefficient * a.radicand), a);
    // Keeps the loops below from passing on an empty or nearly empty map.
    ASSERT_GT(roots.size(), 20u);
    // Writes a decimal from its value in units of the last place: 640 with two places is 6 and 40,
    // so 6.40. Working in whole numbers makes one step in the last place exactly plus or minus 1.
    const auto decimal = [](long long scaled, int places) {
        // Built by integer multiplication, so it is an exact power of ten.
        long long unit = 1;
        for (int i = 0; i < places; ++i)
            unit *= 10;
        char text[40];
        // The remainder is padded with zeros to the number of places. Without that, 603 with two
        // places would come out as 6.3 and not 6.03.
        std::snprintf(text, sizeof text, "%lld.%0*lld", scaled / unit, places, scaled % unit);
        return std::string(text);
    };
    for (const auto& [square, a] : roots) {
        // The root is taken once, of the whole square, so √50 stands for 5√2 and no separate
        // multiplication by the coefficient adds a rounding.
        const long double value = std::sqrt(static_cast<long double>(square));
        for (int places = 1; places <= 6; ++places) {
            // For √5 and two places this is 223.6..., which gives 223 cut and 224 rounded. For √41
            // it is 640.3..., and both give 640.
            const long double scaled = value * std::pow(10.0L, places);
            const long long cut = static_cast<long long>(scaled);
            const long long rounded = std::llround(scaled);
            // Where cutting and rounding agree, the same text is simply marked twice.
            for (const long long near : { cut, rounded })
                EXPECT_EQ(problem::mark(decimal(near, places), a), Verdict::Decimal)
                    << decimal(near, places) << " for " << a.coefficient << "√" << a.radicand;
            // One step outside the accepted pair on either side. For √5 to two places these are
            // 2.22 and 2.25, for √41 they are 6.39 and 6.41.
            for (const long long far : { std::min(cut, rounded) - 1, std::max(cut, rounded) + 1 })
                EXPECT_EQ(problem::mark(decimal(far, places), a), Verdict::Wrong)
                    << decimal(far, places) << " for " << a.coefficient << "√" << a.radicand;
        }
    }
}

// Every c√r, √r and whole number up to these bounds, typed against every different answer of
// the problem space: right when its square is the answer's and it is written as the generator
// writes that answer, not simplest when only the square matches, otherwise wrong.
TEST(Marking, simplestFormAgreesWithTheValueWorkedOutApart)
{
    // These bounds have to take in every answer as it is written, or the count of right ones at
    // the end falls short. Raise them if the problem space grows past them.
    constexpr int coefficients = 30, radicands = 300, wholes = 60;
    std::map<std::uint64_t, problem::Problem> answers; // one problem for each answer's square
    // Different problems can share an answer. Only the first for each square is kept, so each
    // answer is met once and can be counted.
    for (const problem::Problem& p : testing_support::everyProblem())
        answers.emplace(squareOfAnswer(p), p);
    ASSERT_GT(answers.size(), 50u);

    int right = 0, notSimplest = 0;
    for (const auto& [square, p] : answers) {
        const std::string written = problem::sideText(p, problem::decode(p)->unknown());
        const problem::RootForm answer = *problem::exactAnswer(p);
        // The expected verdict comes from the square the loops work out from the numbers and from
        // a comparison of the text, not from anything the marking reports.
        const auto expect = [&](const std::string& typed, std::uint64_t typedSquare) {
            const Verdict v = problem::mark(typed, answer);
            // Against 5√2, whose square is 50: 5√3 gives 75 and is Wrong, 5√2 matches in square
            // and text and is Right, and √50 matches in square alone and is NotSimplest.
            const Verdict wanted = typedSquare != square ? Verdict::Wrong
                : typed == written                       ? Verdict::Right
                                                         : Verdict::NotSimplest;
            // Each answer is tried against 301 · 32 + 61 = 9693 texts, so a message is put
            // together only for a mismatch.
            if (v != wanted)
                ADD_FAILURE() << "typed 「" << typed << "」 for 「" << written << "」: " << v;
            // A bool adds as 0 or 1, so these two lines count verdicts.
            right += v == Verdict::Right;
            notSimplest += v == Verdict::NotSimplest;
        };
        // Starts at 0 so that √0 and c√0 are tried as well; their square is 0, so they must be
        // Wrong. Radicand 1 is tried too, where 5√1 has the square of 5 but not its text.
        for (int r = 0; r <= radicands; ++r) {
            const auto ur = static_cast<std::uint64_t>(r);
            expect("√" + std::to_string(r), ur);
            // Coefficient 0 must be Wrong and not LeadingZero, while coefficient 1 gives forms
            // such as 1√2, which must be NotSimplest for √2.
            for (int c = 0; c <= coefficients; ++c) {
                const auto uc = static_cast<std::uint64_t>(c);
                expect(std::to_string(c) + "√" + std::to_string(r), uc * uc * ur);
            }
        }
        for (int n = 0; n <= wholes; ++n)
            expect(
                std::to_string(n), static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n));
    }
    // Each answer right once, and a good many unsimplified forms of them met on the way.
    EXPECT_EQ(right, static_cast<int>(answers.size()));
    // Shows that the NotSimplest branch was really reached, and more often than once for each
    // answer on average.
    EXPECT_GT(notSimplest, static_cast<int>(answers.size()));
}

} // namespace

// What a problem's kinds mean, and the problems that are none.
#include "problem/problem.h"

#include "problem/marking.h"
#include "problem/working.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>

using problem::Layout;
using problem::Side;
using testing_support::scriptedProblem;

namespace {

// One row holds what is scripted into the problem and then what decode must read from it. The
// scripted legs count for a generic kind only; a special row scripts 3 and 4 as well, and they do
// not appear in what it expects.
struct DecodeCase {
    const char* name;
    int legA, legB, problemKind, unitLength, specialKind;
    Layout layout;
    Side unknown;
    // For a special row these are the unit times √3 and the unit itself: unit 7 gives 7√3 and 7.
    // For a generic row they repeat the scripted legs.
    double decodedLegA, decodedLegB;
    int decodedUnit;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase; otherwise a failing row would be printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeCases : public testing::TestWithParam<DecodeCase> { };

const double root3 = std::sqrt(3.0);

} // namespace

// Each row is built by scriptedProblem and compared with decode field by field, so a failure shows
// which part of the reading went wrong.
TEST_P(DecodeCases, ReadsLayoutSideLegsAndUnit)
{
    const DecodeCase& c = GetParam();
    const auto d = problem::decode(
        scriptedProblem(c.legA, c.legB, c.problemKind, c.unitLength, c.specialKind));
    // This has to be an ASSERT: the lines below dereference d, which is empty when decode finds no
    // problem.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->layout(), c.layout);
    EXPECT_EQ(d->unknown(), c.unknown);
    // Relies on the order of Layout's enumerators: G1 to G4 must stand before S1, and S2 and S3
    // after it.
    EXPECT_EQ(d->isSpecial(), c.layout >= Layout::S1);
    // A comparison within a few units in the last place, since 7√3 need not be rounded the same
    // way here and in decode.
    EXPECT_DOUBLE_EQ(d->legA(), c.decodedLegA);
    EXPECT_DOUBLE_EQ(d->legB(), c.decodedLegB);
    EXPECT_EQ(d->unitLength(), c.decodedUnit);
}

// The generic rows follow a pattern of three sides to a layout. Kind 8 gives (8 − 1) / 3 = 2, the
// third layout G3, and remainder 1, the second side LegB. Special kinds count the same way over S1
// to S3: 5 gives S2 and LegB.
INSTANTIATE_TEST_SUITE_P(NamedProblems, DecodeCases,
    testing::Values(DecodeCase { "kind_1_G1_legA", 3, 4, 1, 0, 0, Layout::G1, Side::LegA, 3, 4, 0 },
        DecodeCase { "kind_2_G1_legB", 3, 4, 2, 0, 0, Layout::G1, Side::LegB, 3, 4, 0 },
        DecodeCase {
            "kind_3_G1_hypotenuse", 12, 5, 3, 0, 0, Layout::G1, Side::Hypotenuse, 12, 5, 0 },
        DecodeCase { "kind_4_G2_legA", 3, 4, 4, 0, 0, Layout::G2, Side::LegA, 3, 4, 0 },
        DecodeCase { "kind_8_G3_legB", 24, 7, 8, 0, 0, Layout::G3, Side::LegB, 24, 7, 0 },
        DecodeCase { "kind_10_G4_legA", 3, 4, 10, 0, 0, Layout::G4, Side::LegA, 3, 4, 0 },
        DecodeCase {
            "kind_12_G4_hypotenuse", 25, 25, 12, 0, 0, Layout::G4, Side::Hypotenuse, 25, 25, 0 },
        DecodeCase { "special_1_S1_legA", 3, 4, 13, 1, 1, Layout::S1, Side::LegA, root3, 1, 1 },
        DecodeCase { "special_5_S2_legB", 3, 4, 14, 7, 5, Layout::S2, Side::LegB, 7 * root3, 7, 7 },
        DecodeCase { "special_9_S3_hypotenuse", 3, 4, 15, 10, 9, Layout::S3, Side::Hypotenuse,
            10 * root3, 10, 10 },
        // The special kind decides, whichever of the 30-60-90 problem kinds was drawn.
        DecodeCase { "kind_13_special_9_S3_hypotenuse", 3, 4, 13, 4, 9, Layout::S3,
            Side::Hypotenuse, 4 * root3, 4, 4 },
        DecodeCase {
            "kind_15_special_1_S1_legA", 3, 4, 15, 4, 1, Layout::S1, Side::LegA, 4 * root3, 4, 4 }),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Decode, EachGenericKindAndEachSpecialKindAsksItsOwnQuestion)
{
    // Twelve generic kinds on the four generic layouts, three sides each, and nine special kinds
    // on the three others: no two kinds of a family may mean the same.
    std::set<std::pair<Layout, Side>> generic, special;
    // Kinds count from 1, so the loop starts there; 0 is no problem, as a row further down checks.
    for (int kind = 1; kind < problem::firstSpecialKind; ++kind) {
        const auto d = problem::decode(scriptedProblem(3, 4, kind));
        ASSERT_TRUE(d) << "kind " << kind;
        EXPECT_FALSE(d->isSpecial()) << "kind " << kind;
        // A set drops a repeated pair, so two kinds with the same meaning would leave fewer than
        // twelve entries at the end.
        generic.insert({ d->layout(), d->unknown() });
    }
    // Every special kind is tried under every special problem kind. The set must still end with
    // nine pairs, which shows that the problem kind has no say in the meaning.
    for (int kind = problem::firstSpecialKind; kind <= problem::kindCount; ++kind) {
        for (int s = 1; s <= problem::specialKindCount; ++s) {
            const auto d = problem::decode(scriptedProblem(3, 4, kind, 2, s));
            ASSERT_TRUE(d) << "kind " << kind << "/" << s;
            EXPECT_TRUE(d->isSpecial()) << "kind " << kind << "/" << s;
            special.insert({ d->layout(), d->unknown() });
        }
    }
    EXPECT_EQ(generic.size(), 12u);
    EXPECT_EQ(special.size(), 9u);
}

namespace {

// A problem the generator made, with one field spoilt.
template <typename Spoil> problem::Problem spoilt(problem::Problem p, Spoil spoil)
{
    // p is a copy, so the shared problem a row starts from stays whole for the rows after it.
    spoil(p);
    return p;
}

struct NoProblemCase {
    const char* name;
    problem::Problem problem;
};

void PrintTo(const NoProblemCase& c, std::ostream* out) { *out << c.name; }

class NoProblemCases : public testing::TestWithParam<NoProblemCase> { };

// Kind 3 asks the hypotenuse of legs 3 and 4. The special one has unit 2, so its legs are 2√3 and
// 2. Both decode as they stand; a row that spoils one field therefore fails for that field alone.
const problem::Problem generic = scriptedProblem(3, 4, 3);
const problem::Problem special = scriptedProblem(3, 4, 14, 2, 5);

} // namespace

// Runs a spoilt problem through each reader of problems, not just decode: all of them must come
// back empty instead of working with the bad field.
TEST_P(NoProblemCases, DecodesAsNoneWithEmptyTexts)
{
    const problem::Problem& p = GetParam().problem;
    EXPECT_FALSE(problem::decode(p));
    EXPECT_EQ(problem::answerText(p), "");
    EXPECT_EQ(problem::spokenProblem(p), "");
    for (const Side side : { Side::LegA, Side::LegB, Side::Hypotenuse })
        EXPECT_EQ(problem::sideText(p, side), "");
    EXPECT_TRUE(problem::working(p).lines.empty());
    EXPECT_FALSE(problem::exactAnswer(p));
}

// The row names become parts of test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NoProblemCases,
    testing::Values(NoProblemCase { "default", problem::Problem {} },
        NoProblemCase { "kind_0", spoilt(generic, [](auto& p) { p.problemKind = 0; }) },
        NoProblemCase { "kind_minus_1", spoilt(generic, [](auto& p) { p.problemKind = -1; }) },
        NoProblemCase { "kind_16", spoilt(generic, [](auto& p) { p.problemKind = 16; }) },
        NoProblemCase { "kind_largest_int",
            spoilt(generic, [](auto& p) { p.problemKind = std::numeric_limits<int>::max(); }) },
        NoProblemCase { "special_kind_0", spoilt(special, [](auto& p) { p.specialKind = 0; }) },
        NoProblemCase { "special_kind_10", spoilt(special, [](auto& p) { p.specialKind = 10; }) },
        NoProblemCase {
            "special_kind_minus_1", spoilt(special, [](auto& p) { p.specialKind = -1; }) },
        NoProblemCase { "special_unit_0", spoilt(special, [](auto& p) { p.unitLength = 0; }) },
        NoProblemCase { "legs_0", spoilt(generic, [](auto& p) { p.legA = p.legB = 0; }) },
        NoProblemCase { "leg_negative", spoilt(generic, [](auto& p) { p.legB = -4; }) },
        NoProblemCase {
            "leg_not_a_number", spoilt(generic, [](auto& p) { p.legA = std::nan(""); }) },
        NoProblemCase { "leg_infinite",
            spoilt(special, [](auto& p) { p.legA = std::numeric_limits<double>::infinity(); }) },
        // Lengths the generator never gives, which the working, the marking and the figure
        // could not take: squares past an int, a leg past an int, a side too short to measure.
        NoProblemCase { "root_coefficient_83886080",
            spoilt(generic, [](auto& p) { p.rootCoefficient = 83'886'080; }) },
        NoProblemCase {
            "root_not_of_the_legs", spoilt(generic, [](auto& p) { p.rootRadicand = 2; }) },
        NoProblemCase { "root_not_reduced",
            spoilt(scriptedProblem(5, 5, 3),
                [](auto& p) {
                    // 1√50 is exactly as long as the 5√2 that two legs of 5 give, so the length is
                    // right and only the unreduced form can be the reason to refuse it.
                    p.rootCoefficient = 1;
                    p.rootRadicand = 50;
                }) },
        NoProblemCase { "leg_2e34", spoilt(generic, [](auto& p) { p.legA = 2e34; }) },
        NoProblemCase {
            "leg_26", spoilt(generic, [](auto& p) { p.legB = problem::legLimit + 1; }) },
        NoProblemCase { "leg_not_whole", spoilt(generic, [](auto& p) { p.legA = 3.5; }) },
        NoProblemCase {
            "leg_too_short_to_measure", spoilt(generic, [](auto& p) { p.legA = 1e-300; }) },
        NoProblemCase { "special_unit_11", spoilt(special, [](auto& p) { p.unitLength = 11; }) },
        NoProblemCase { "special_unit_largest_int",
            spoilt(special, [](auto& p) { p.unitLength = std::numeric_limits<int>::max(); }) },
        NoProblemCase {
            "special_short_leg_not_its_unit", spoilt(special, [](auto& p) { p.legB = 1e-300; }) },
        NoProblemCase { "special_long_leg_2e34", spoilt(special, [](auto& p) { p.legA = 2e34; }) },
        NoProblemCase {
            "special_hypotenuse_2e34", spoilt(special, [](auto& p) { p.hypotenuse = 2e34; }) }),
    [](const testing::TestParamInfo<NoProblemCase>& info) { return std::string(info.param.name); });

// Kind 3 lies below firstSpecialKind, so decode must not look at the two fields spoilt here.
TEST(Decode, AGenericKindIgnoresTheSpecialFields)
{
    // Left over in a generic problem, a unit length or special kind changes nothing.
    const problem::Problem p = spoilt(generic, [](auto& q) {
        // The rows above refuse special kind 10 in a special problem, so a decode that checked
        // this field regardless of the kind would fail here.
        q.specialKind = 10;
        q.unitLength = -3;
    });
    const auto d = problem::decode(p);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->layout(), Layout::G1);
    // The decoded unit is 0 and not the −3 left in the problem.
    EXPECT_EQ(d->unitLength(), 0);
    EXPECT_EQ(problem::answerText(p), "χ=5");
}

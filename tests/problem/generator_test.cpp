/*
 * Tests problem generation in layers, with random numbers either read from a script or taken from
 * a seeded source. A draw in [0, 1) becomes a value from 1 to n, two such values become legs, and
 * the sum of their squares is reduced to c√r, which decides whether the pair is kept. Scripted
 * numbers are consumed in order, so a test's list has to follow the generator: two legs per
 * attempt, then the kind, then the unit length and special kind if the problem is special. Loops
 * over all leg pairs hold the reduction against a separate factoring.
 */
#include "problem/problem.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>

using problem::generateProblem;
using problem::isAdmitted;
using problem::kindCount;
using problem::legLimit;
using problem::randomUpTo;
using problem::reduceRoot;
using problem::specialKindCount;
using problem::unitLengthLimit;
using testing_support::ScriptedRandom;

namespace {

// An oracle for c and r that shares nothing with the generator's downward search: strip every
// prime square out of s.
std::pair<int, int> factorRoot(int s)
{
    int c = 1;
    int r = 1;
    // Composite p never divides s, because its prime factors were stripped at smaller p. For 180,
    // p = 2 leaves 45 with c = 2, p = 3 leaves 5 with c = 6, and p = 5 ends the loop with r = 5,
    // so 180 = 6² × 5.
    for (int p = 2; s > 1; ++p) {
        int power = 0;
        while (s % p == 0) {
            s /= p;
            ++power;
        }
        // Each pair of equal factors leaves the root as one p; an odd one stays under it. A power
        // of 3 thus gives p to both c and r.
        for (int i = 0; i < power / 2; ++i)
            c *= p;
        if (power % 2 == 1)
            r *= p;
    }
    return { c, r };
}

// The order is the value wanted first, then the size of the range it is drawn from. The n must
// match the limit the generator uses at that position, or the number maps to another value.
double draw(int value, int n) { return ScriptedRandom::drawing(value, n); }

} // namespace

TEST(RandomUpTo, CoversOneToNAtTheEndsOfTheUnitInterval)
{
    // The largest double below 1 is the risky end: a scaled draw that rounded up to n would fall
    // outside the range as n + 1.
    const double belowOne = std::nextafter(1.0, 0.0);
    for (int n = 1; n <= 1000; ++n) {
        ScriptedRandom random({ 0.0, belowOne });
        EXPECT_EQ(randomUpTo(random, n), 1) << "n = " << n;
        EXPECT_EQ(randomUpTo(random, n), n) << "n = " << n;
    }
}

TEST(RandomUpTo, MapsTheMiddleOfEachSliceToItsValue)
{
    for (int n : { specialKindCount, unitLengthLimit, kindCount, legLimit }) {
        for (int value = 1; value <= n; ++value) {
            // Value v owns the slice from (v - 1) / n up to v / n. For n = 4 and v = 3 the middle
            // is 2.5 / 4 = 0.625, inside 0.5 to 0.75, so rounding at the edges plays no part here.
            ScriptedRandom random({ (value - 0.5) / n });
            EXPECT_EQ(randomUpTo(random, n), value) << n;
        }
    }
}

TEST(ClockSeededRandom, StaysInTheUnitIntervalAndHitsEveryValue)
{
    problem::ClockSeededRandom random;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // Truncating and adding one sorts u into 1 to legLimit. Without the ASSERTs above, a u of
        // 1.0 would land in an extra slot.
        seen.insert(static_cast<int>(u * legLimit) + 1);
    }
    // The three checks together leave only one possible set: legLimit distinct integers, the least
    // 1 and the greatest legLimit, are exactly 1 to legLimit.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(legLimit));
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), legLimit);
}

TEST(ClockSeededRandom, TwoStartsAMomentApartGiveDifferentSeries)
{
    problem::ClockSeededRandom first;
    problem::ClockSeededRandom second;
    // One difference in four draws is enough. Once it is found, the || stops drawing from either
    // source, which is harmless because the outcome is already settled.
    bool differ = false;
    for (int i = 0; i < 4; ++i)
        differ = differ || first.next() != second.next();
    EXPECT_TRUE(differ);
}

TEST(ClockSeededRandom, AGivenSeedRepeatsItsSeries)
{
    // Exact comparison of doubles is right here, since the same seed has to give identical numbers
    // and not merely close ones.
    problem::ClockSeededRandom first(42);
    problem::ClockSeededRandom second(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(first.next(), second.next());
}

TEST(ReduceRoot, AgreesWithPrimeFactoringForEveryLegPair)
{
    // Counts ordered pairs, so 3-4 and 4-3 add one each.
    int admitted = 0;
    for (int a = 1; a <= legLimit; ++a) {
        for (int b = 1; b <= legLimit; ++b) {
            const int s = a * a + b * b;
            const auto root = reduceRoot(s);
            const auto [c, r] = factorRoot(s);
            ASSERT_EQ(root.coefficient, c) << a << ", " << b;
            ASSERT_EQ(root.radicand, r) << a << ", " << b;
            // This product alone would also accept an unfinished reduction, such as 2√45 for 180.
            // The two checks against the oracle rule that out.
            ASSERT_EQ(root.coefficient * root.coefficient * root.radicand, s);
            // The generator takes a pair and its mirror alike: drawn (b, a) first, with an
            // admitted 3-4 ready after, it keeps (b, a) exactly when the oracle admits (a, b).
            ScriptedRandom random(testing_support::concat(
                { { ScriptedRandom::drawing(b, legLimit), ScriptedRandom::drawing(a, legLimit) },
                    testing_support::problemDraws(3, 4, 1) }));
            const problem::Problem mirrored = problem::generateProblem(random);
            // If (b, a) is kept, the next scripted number, meant as a leg of 3, is read as the
            // kind. It has to pick an ordinary kind, because a special problem replaces the drawn
            // legs. The fallback equals the mirror only for b = 3 and a = 4, which is admitted
            // anyway, so the comparison stays unambiguous.
            const bool keptMirror = mirrored.legA == b && mirrored.legB == a;
            EXPECT_EQ(keptMirror, isAdmitted(problem::RootForm { c, r })) << a << ", " << b;
            admitted += isAdmitted(root) ? 1 : 0;
        }
    }
    EXPECT_EQ(admitted, 207);
}

// Pins how large a number can stand under the root of an admitted pair. The overall bound is met
// by a bare root, as legs 4 and 7 give √65; with a coefficient in front the bound is lower, as
// legs 8 and 10 give 164 = 2² × 41, so 2√41.
TEST(ReduceRoot, RadicandBoundsOfAdmittedPairs)
{
    int largest = 0;
    int largestWithCoefficient = 0;
    for (int a = 1; a <= legLimit; ++a) {
        for (int b = 1; b <= legLimit; ++b) {
            const auto root = reduceRoot(a * a + b * b);
            if (!isAdmitted(root))
                continue;
            largest = std::max(largest, root.radicand);
            if (root.coefficient != 1 && root.radicand != 1)
                largestWithCoefficient = std::max(largestWithCoefficient, root.radicand);
        }
    }
    EXPECT_EQ(largest, 65);
    EXPECT_EQ(largestWithCoefficient, 41);
}

TEST(ReduceRoot, WholeNumberHypotenusesAreExactlyTheKnownTriples)
{
    std::set<std::pair<int, int>> whole;
    for (int a = 1; a <= legLimit; ++a) {
        for (int b = 1; b <= legLimit; ++b) {
            const auto root = reduceRoot(a * a + b * b);
            // Ordering the legs folds a pair and its mirror into one entry. Comparing whole sets
            // then catches both a missing triple and an unexpected one.
            if (isAdmitted(root) && root.radicand == 1)
                whole.insert({ std::min(a, b), std::max(a, b) });
        }
    }
    const std::set<std::pair<int, int>> triples { { 3, 4 }, { 6, 8 }, { 5, 12 }, { 9, 12 },
        { 8, 15 }, { 12, 16 }, { 7, 24 }, { 15, 20 }, { 10, 24 }, { 20, 21 }, { 18, 24 } };
    EXPECT_EQ(whole, triples);
}

struct RootCase {
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int legA, legB;
    int coefficient, radicand;
    bool admitted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RootCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const RootCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ")";
}

class ReduceRootCases : public testing::TestWithParam<RootCase> { };

TEST_P(ReduceRootCases, ReducesAndJudges)
{
    const RootCase& c = GetParam();
    // Legs 10 and 12 give 244 = 2² × 61, so coefficient 2 and radicand 61.
    const auto root = reduceRoot(c.legA * c.legA + c.legB * c.legB);
    EXPECT_EQ(root.coefficient, c.coefficient);
    EXPECT_EQ(root.radicand, c.radicand);
    EXPECT_EQ(isAdmitted(root), c.admitted);
}

// The rejected rows show that admission looks at both parts of the root: √61 and √65 pass, but
// 2√61 and 2√65 do not, and neither does √73 without a coefficient.
INSTANTIATE_TEST_SUITE_P(NamedPairs, ReduceRootCases,
    testing::Values(RootCase { "legs_3_4_give_5", 3, 4, 5, 1, true },
        RootCase { "legs_1_1_smallest_sum", 1, 1, 1, 2, true },
        RootCase { "legs_5_5_give_5root2", 5, 5, 5, 2, true },
        RootCase { "legs_1_7_give_5root2", 1, 7, 5, 2, true },
        RootCase { "legs_25_25_largest_sum", 25, 25, 25, 2, true },
        RootCase { "legs_7_24_give_25", 7, 24, 25, 1, true },
        RootCase { "legs_15_20_give_25", 15, 20, 25, 1, true },
        RootCase { "legs_10_24_give_26", 10, 24, 26, 1, true },
        RootCase { "legs_20_21_give_29", 20, 21, 29, 1, true },
        RootCase { "legs_18_24_give_30", 18, 24, 30, 1, true },
        RootCase { "legs_3_8_smallest_rejected_sum", 3, 8, 1, 73, false },
        RootCase { "legs_8_9_root145_rejected", 8, 9, 1, 145, false },
        RootCase { "legs_5_6_root61_admitted", 5, 6, 1, 61, true },
        RootCase { "legs_10_12_2root61_rejected", 10, 12, 2, 61, false },
        RootCase { "legs_4_7_root65_admitted", 4, 7, 1, 65, true },
        RootCase { "legs_1_8_root65_admitted", 1, 8, 1, 65, true },
        RootCase { "legs_2_16_2root65_rejected", 2, 16, 2, 65, false },
        RootCase { "legs_8_14_2root65_rejected", 8, 14, 2, 65, false }),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

TEST(GenerateProblem, RetriesRejectedPairsAndTakesTwoDrawsPerAttemptPlusTheKind)
{
    // (3, 8) and (10, 12) are rejected; (3, 4) is admitted; kind 3.
    ScriptedRandom random({ draw(3, legLimit), draw(8, legLimit), draw(10, legLimit),
        draw(12, legLimit), draw(3, legLimit), draw(4, legLimit), draw(3, kindCount), 0.5 });
    const auto p = generateProblem(random);
    // The closing 0.5 in the script is a spare that must stay unread. Seven numbers taken means
    // three attempts of two legs and one kind, with nothing drawn for the special fields, which
    // stay 0 below.
    EXPECT_EQ(random.taken(), 2u * 3 + 1);
    EXPECT_EQ(p.legA, 3);
    EXPECT_EQ(p.legB, 4);
    EXPECT_EQ(p.rootCoefficient, 5);
    EXPECT_EQ(p.rootRadicand, 1);
    EXPECT_EQ(p.problemKind, 3);
    EXPECT_FALSE(p.isSpecial());
    EXPECT_EQ(p.unitLength, 0);
    EXPECT_EQ(p.specialKind, 0);
}

TEST(GenerateProblem, SpecialProblemTakesItsTwoDrawsAfterTheGenericOnes)
{
    // One rejected attempt, an admitted one, kind 14, k = 7, specialKind 5.
    ScriptedRandom random(
        { draw(8, legLimit), draw(9, legLimit), draw(1, legLimit), draw(1, legLimit),
            draw(14, kindCount), draw(7, unitLengthLimit), draw(5, specialKindCount), 0.5 });
    const auto p = generateProblem(random);
    EXPECT_EQ(random.taken(), 2u * 2 + 3);
    EXPECT_TRUE(p.isSpecial());
    EXPECT_EQ(p.problemKind, 14);
    EXPECT_EQ(p.unitLength, 7);
    EXPECT_EQ(p.specialKind, 5);
    // The sides come from k = 7 alone, as k√3, k and 2k. The admitted legs 1 and 1 were drawn but
    // leave no trace in the result.
    EXPECT_DOUBLE_EQ(p.legA, 7 * std::sqrt(3.0));
    EXPECT_EQ(p.legB, 7);
    EXPECT_EQ(p.hypotenuse, 14);
}

TEST(GenerateProblem, SpecialLegsAtBothEndsOfTheUnitLength)
{
    const auto smallest = testing_support::scriptedProblem(5, 5, 13, 1, 1);
    EXPECT_NEAR(smallest.legA, 1.73205, 1e-5);
    EXPECT_EQ(smallest.legB, 1);
    EXPECT_EQ(smallest.hypotenuse, 2);
    const auto largest = testing_support::scriptedProblem(5, 5, 15, 10, 9);
    EXPECT_NEAR(largest.legA, 17.3205, 1e-4);
    EXPECT_EQ(largest.legB, 10);
    EXPECT_EQ(largest.hypotenuse, 20);
    // 20² = 400 against 300 + 100. The long leg is a rounded 10√3, so its square may be off by a
    // few last places, which this comparison tolerates.
    EXPECT_DOUBLE_EQ(largest.hypotenuse * largest.hypotenuse,
        largest.legA * largest.legA + largest.legB * largest.legB);
}

TEST(GenerateProblem, ProblemKindBoundariesPickTheFamily)
{
    // Kind 12 is the last ordinary kind and 13 the first special one.
    EXPECT_FALSE(testing_support::scriptedProblem(3, 4, 12).isSpecial());
    EXPECT_TRUE(testing_support::scriptedProblem(3, 4, 13, 2, 3).isSpecial());
    // The largest number below 1 is the last kind, a special problem.
    ScriptedRandom random({ draw(3, legLimit), draw(4, legLimit), std::nextafter(1.0, 0.0), 0.0,
        std::nextafter(1.0, 0.0) });
    const auto p = generateProblem(random);
    EXPECT_EQ(p.problemKind, kindCount);
    EXPECT_EQ(p.unitLength, 1);
    EXPECT_EQ(p.specialKind, specialKindCount);
    // Nothing left over shows that the special branch took both of its numbers, the 0.0 for the
    // unit length and the last one for the special kind.
    EXPECT_EQ(random.left(), 0u);
}

TEST(GenerateProblem, ClockSeededSeriesKeepsEveryValueInRange)
{
    // The fixed seed makes each run see the same series, so the statistical check at the end
    // cannot fail by chance on one run and pass on another.
    problem::ClockSeededRandom random(7);
    int special = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const auto p = generateProblem(random);
        ASSERT_GE(p.problemKind, 1);
        ASSERT_LE(p.problemKind, kindCount);
        if (p.isSpecial()) {
            ++special;
            ASSERT_GE(p.unitLength, 1);
            ASSERT_LE(p.unitLength, unitLengthLimit);
            ASSERT_GE(p.specialKind, 1);
            ASSERT_LE(p.specialKind, specialKindCount);
        } else {
            // Ordinary legs are whole numbers held as doubles, so the sum is exact and the cast
            // drops nothing. A rejected pair that slipped through the retries would fail here.
            ASSERT_TRUE(isAdmitted(reduceRoot(int(p.legA * p.legA + p.legB * p.legB))));
        }
    }
    // One in five, within a wide margin (the standard deviation is about 57 here).
    EXPECT_NEAR(special, count / 5, 400);
}

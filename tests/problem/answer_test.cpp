/*
 * Checks the written answer and the spoken sentence that the problem code makes from a scripted
 * problem. Tables pin the exact strings for chosen kinds, and a sweep over everyProblem reads each
 * answer back as a number and compares it with the side that decode reports as unknown. That sweep
 * catches a wrong value in any problem, while the tables catch a wrong form of the right value.
 */
#include "problem/problem.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using problem::answerText;
using problem::rootText;
using testing_support::scriptedProblem;

namespace {

std::size_t codePoints(const std::string& utf8)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the top bits 10, so counting the other bytes counts
    // characters. "χ=4√5" takes 8 bytes but has 5 code points.
    for (unsigned char byte : utf8)
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Reads "χ=", then c, √r or c√r back as a number.
double answerValue(const std::string& answer)
{
    const std::string prefix = "χ=";
    const std::string_view root = problem::rootSign;
    std::string rest = answer.substr(prefix.size());
    const auto sign = rest.find(root);
    if (sign == std::string::npos)
        return std::stod(rest);
    // A root sign at position 0 means a coefficient of 1, and std::stod would throw on the empty
    // text before it. For "4√5" the sign is at 1, so c is 4 and the result is 4 × 2.236 = 8.944.
    const double c = sign == 0 ? 1.0 : std::stod(rest.substr(0, sign));
    return c * std::sqrt(std::stod(rest.substr(sign + root.size())));
}

} // namespace

// A radicand of 1 leaves just the coefficient, and a coefficient of 1 is dropped in front of a
// root.
TEST(RootText, ThreeForms)
{
    EXPECT_EQ(rootText(5, 1), "5");
    EXPECT_EQ(rootText(26, 1), "26");
    EXPECT_EQ(rootText(1, 2), "√2");
    EXPECT_EQ(rootText(1, 65), "√65");
    EXPECT_EQ(rootText(5, 2), "5√2");
    EXPECT_EQ(rootText(25, 2), "25√2");
}

struct AnswerCase {
    const char* name;
    int legA, legB, problemKind, unitLength, specialKind;
    const char* expected;
};

void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ", kind " << c.problemKind;
    if (c.unitLength != 0)
        *out << ", unit " << c.unitLength << ", special " << c.specialKind;
    *out << ")";
}

class AnswerCases : public testing::TestWithParam<AnswerCase> { };

TEST_P(AnswerCases, FormsTheAnswer)
{
    const AnswerCase& c = GetParam();
    const auto p = scriptedProblem(c.legA, c.legB, c.problemKind, c.unitLength, c.specialKind);
    EXPECT_EQ(answerText(p), c.expected);
}

// Generic hypotenuses come from the legs: 4 and 8 give √80 = 4√5, while 10 and 24 give √676 = 26
// with no root left. In the special rows the legs passed first play no part. A unit length k gives
// the sides k√3, k and 2k, so k = 5 with the hypotenuse unknown answers 10.
INSTANTIATE_TEST_SUITE_P(NamedProblems, AnswerCases,
    testing::Values(AnswerCase { "legs_12_5_legA_unknown", 12, 5, 1, 0, 0, "χ=12" },
        AnswerCase { "legs_12_5_legB_unknown", 12, 5, 2, 0, 0, "χ=5" },
        AnswerCase { "legs_12_5_hypotenuse_unknown", 12, 5, 3, 0, 0, "χ=13" },
        AnswerCase { "legs_1_1_root2", 1, 1, 6, 0, 0, "χ=√2" },
        AnswerCase { "legs_5_5_5root2", 5, 5, 9, 0, 0, "χ=5√2" },
        AnswerCase { "legs_4_8_4root5", 4, 8, 12, 0, 0, "χ=4√5" },
        AnswerCase { "legs_10_24_give_26", 10, 24, 3, 0, 0, "χ=26" },
        AnswerCase { "special_k1_long_leg_without_digit", 3, 4, 13, 1, 1, "χ=√3" },
        AnswerCase { "special_k4_long_leg", 3, 4, 13, 4, 7, "χ=4√3" },
        AnswerCase { "special_k10_long_leg", 3, 4, 13, 10, 4, "χ=10√3" },
        AnswerCase { "special_k7_short_leg", 3, 4, 14, 7, 5, "χ=7" },
        AnswerCase { "special_k5_hypotenuse_without_point", 3, 4, 15, 5, 3, "χ=10" },
        AnswerCase { "special_k10_hypotenuse", 3, 4, 15, 10, 9, "χ=20" },
        // Kind 13 alone would ask for legA; the special kind decides.
        AnswerCase { "special_follows_specialKind", 12, 5, 13, 6, 2, "χ=6" }),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(AnswerText, EveryProblemAnswersItsUnknownSideInShortExactForm)
{
    for (const auto& p : testing_support::everyProblem()) {
        const std::string answer = answerText(p);
        SCOPED_TRACE(answer);
        ASSERT_EQ(answer.rfind("χ=", 0), 0u);
        // "χ=" takes two of the six, which leaves four for a value as long as "25√2" or "10√3".
        EXPECT_LE(codePoints(answer), 6u);
        EXPECT_EQ(answer.find(' '), std::string::npos);
        EXPECT_EQ(answer.find('.'), std::string::npos);

        double expected = 0;
        const std::optional<problem::Decoded> d = problem::decode(p);
        ASSERT_TRUE(d);
        // The expected value is computed from the numeric legs, not from the root fields, so it
        // does not depend on how the answer text was put together.
        switch (d->unknown()) {
        case problem::Side::LegA:
            expected = p.legA;
            break;
        case problem::Side::LegB:
            expected = p.legB;
            break;
        case problem::Side::Hypotenuse:
            expected = std::sqrt(p.legA * p.legA + p.legB * p.legB);
            break;
        }
        EXPECT_NEAR(answerValue(answer), expected, 1e-9);
        // Special problems are left out here, so the limit on the stored coefficient and radicand
        // is checked for generic ones only.
        if (!d->isSpecial()) {
            EXPECT_LE(codePoints(rootText(p.rootCoefficient, p.rootRadicand)), 4u);
        }
    }
}

struct SpokenCase {
    const char* name;
    int legA, legB, problemKind, unitLength, specialKind;
    const char* spoken;
};

void PrintTo(const SpokenCase& c, std::ostream* out)
{
    *out << c.name << " (legs " << c.legA << " " << c.legB << ", kind " << c.problemKind;
    if (c.unitLength != 0)
        *out << ", unit " << c.unitLength << ", special " << c.specialKind;
    *out << ")";
}

class SpokenCases : public testing::TestWithParam<SpokenCase> { };

TEST_P(SpokenCases, SaysTheTriangleWithItsUnknownAsChi)
{
    const SpokenCase& c = GetParam();
    EXPECT_EQ(problem::spokenProblem(
                  scriptedProblem(c.legA, c.legB, c.problemKind, c.unitLength, c.specialKind)),
        c.spoken);
}

// The sentence names legA, then legB, then the hypotenuse, whatever the layout, with χ in place of
// the unknown. The root sign is spoken as a word, and a coefficient of 1 is left out as in the
// written form: unit 1 says ルート3, unit 4 says 4ルート3.
INSTANTIATE_TEST_SUITE_P(NamedProblems, SpokenCases,
    testing::Values(SpokenCase { "hypotenuse_unknown", 3, 4, 3, 0, 0,
                        "直角三角形。直角をはさむ辺は 3 と 4、斜辺は χ。" },
        SpokenCase { "leg_unknown_root_hypotenuse", 1, 1, 1, 0, 0,
            "直角三角形。直角をはさむ辺は χ と 1、斜辺は ルート2。" },
        SpokenCase { "coefficient_root", 5, 5, 11, 0, 0,
            "直角三角形。直角をはさむ辺は 5 と χ、斜辺は 5ルート2。" },
        SpokenCase { "special_long_leg_known", 3, 4, 14, 4, 8,
            "直角三角形。直角をはさむ辺は 4ルート3 と χ、斜辺は 8。" },
        SpokenCase { "special_unit_root", 3, 4, 15, 1, 3,
            "直角三角形。直角をはさむ辺は ルート3 と 1、斜辺は χ。" },
        SpokenCase { "special_long_leg_unknown", 3, 4, 13, 10, 7,
            "直角三角形。直角をはさむ辺は χ と 10、斜辺は 20。" }),
    [](const testing::TestParamInfo<SpokenCase>& info) { return std::string(info.param.name); });

/*
 * Checks the worked solution of a problem in three ways: a table of problems with the exact lines
 * expected, the wording of lines read aloud, and a pass over every problem the generator can make.
 * That last pass does not compare with stored text. It takes the unknown's square from the first
 * line, follows it through each line up to the answer's, and then checks the answer against that
 * square. The small helpers before it split a line at its equals signs and add up the terms
 * between them, giving nothing where the terms do not form a sum.
 */
#include "problem/working.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using problem::Term;
using testing_support::everyProblem;
using testing_support::scriptedProblem;

namespace {

std::vector<std::string> writtenLines(const problem::Problem& p)
{
    std::vector<std::string> lines;
    // The loop runs over a member of a temporary. Binding to the data member directly keeps the
    // whole temporary alive until the loop ends.
    for (const problem::WorkingLine& line : problem::working(p).lines)
        lines.push_back(problem::lineText(line));
    return lines;
}

// The expected lines are the complete working in order, so a row also fixes how many lines there
// are.
struct WrittenCase {
    const char* what;
    problem::Problem problem;
    std::vector<std::string> lines;
};

// Prints just the description, so a failing row is named by its triangle and not by the bytes of
// the struct.
void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.what; }

class WorkingText : public testing::TestWithParam<WrittenCase> { };

TEST_P(WorkingText, IsWrittenAsOnTheBoard)
{
    // Whole vectors are compared, so a missing or extra line fails as surely as a wrong one.
    EXPECT_EQ(writtenLines(GetParam().problem), GetParam().lines);
}

// scriptedProblem(legA, legB, problemKind, unitLength, specialKind); kinds 1, 2, 3 ask for legA,
// legB and the hypotenuse; special kinds 1, 2, 3 for the long leg, the short leg and the
// hypotenuse.
INSTANTIATE_TEST_SUITE_P(Cases, WorkingText,
    testing::Values(WrittenCase { "hypotenuse of 3 and 4", scriptedProblem(3, 4, 3),
                        { "χ² ＝ 3² ＋ 4²", "＝ 9 ＋ 16 ＝ 25", "χ ＞ 0 より χ ＝ 5" } },
        WrittenCase { "leg beside 4 under 5", scriptedProblem(3, 4, 1),
            { "χ² ＋ 4² ＝ 5²", "χ² ＝ 5² − 4²", "＝ 25 − 16", "＝ 9", "χ ＞ 0 より χ ＝ 3" } },
        WrittenCase { "leg under a root hypotenuse", scriptedProblem(1, 7, 2),
            { "χ² ＋ 1² ＝ (5√2)²", "χ² ＝ (5√2)² − 1²", "＝ 50 − 1", "＝ 49",
                "χ ＞ 0 より χ ＝ 7" } },
        WrittenCase { "leg beside 17 under 13√2", scriptedProblem(7, 17, 1),
            { "χ² ＋ 17² ＝ (13√2)²", "χ² ＝ (13√2)² − 17²", "＝ 338 − 289", "＝ 49",
                "χ ＞ 0 より χ ＝ 7" } },
        WrittenCase { "hypotenuse with a bare root", scriptedProblem(3, 5, 6),
            { "χ² ＝ 3² ＋ 5²", "＝ 9 ＋ 25 ＝ 34", "χ ＞ 0 より χ ＝ √34" } },
        WrittenCase { "hypotenuse to simplify", scriptedProblem(6, 12, 9),
            { "χ² ＝ 6² ＋ 12²", "＝ 36 ＋ 144 ＝ 180", "χ ＞ 0 より χ ＝ √180 ＝ 6√5" } },
        WrittenCase { "hypotenuse of 15 and 15", scriptedProblem(15, 15, 3),
            { "χ² ＝ 15² ＋ 15²", "＝ 225 ＋ 225 ＝ 450", "χ ＞ 0 より χ ＝ √450 ＝ 15√2" } },
        WrittenCase { "30-60-90 long leg", scriptedProblem(3, 4, 13, 4, 1),
            { "χ² ＋ 4² ＝ 8²", "χ² ＝ 8² − 4²", "＝ 64 − 16", "＝ 48",
                "χ ＞ 0 より χ ＝ √48 ＝ 4√3", "辺の比は 1 : 2 : √3", "4 : 8 : 4√3" } },
        WrittenCase { "30-60-90 short leg", scriptedProblem(3, 4, 14, 2, 5),
            { "χ² ＋ (2√3)² ＝ 4²", "χ² ＝ 4² − (2√3)²", "＝ 16 − 12", "＝ 4", "χ ＞ 0 より χ ＝ 2",
                "辺の比は 1 : 2 : √3", "2 : 4 : 2√3" } },
        WrittenCase { "30-60-90 hypotenuse of unit 1: the ratio once",
            scriptedProblem(3, 4, 15, 1, 9),
            { "χ² ＝ (√3)² ＋ 1²", "＝ 3 ＋ 1 ＝ 4", "χ ＞ 0 より χ ＝ 2",
                "辺の比は 1 : 2 : √3" } },
        WrittenCase { "30-60-90 long leg of unit 1", scriptedProblem(3, 4, 13, 1, 1),
            { "χ² ＋ 1² ＝ 2²", "χ² ＝ 2² − 1²", "＝ 4 − 1", "＝ 3", "χ ＞ 0 より χ ＝ √3",
                "辺の比は 1 : 2 : √3" } }));

TEST(WorkingSigns, AreTheFullWidthOnesAndTheSquareIsSuperscriptTwo)
{
    // A problem that asks for a leg is needed here: its first line has the plus and its second the
    // minus. The bytes are written as escapes because the half-width and full-width signs are
    // easily confused in an editor.
    const std::string first = writtenLines(scriptedProblem(3, 4, 1)).at(0);
    EXPECT_NE(first.find("\xEF\xBC\x8B"), std::string::npos); // ＋ U+FF0B
    EXPECT_NE(first.find("\xEF\xBC\x9D"), std::string::npos); // ＝ U+FF1D
    EXPECT_NE(first.find("\xC2\xB2"), std::string::npos); // ² U+00B2
    // χ² ＝ 5² − 4², where the minus is the mathematical sign and not the ASCII hyphen.
    const std::string second = writtenLines(scriptedProblem(3, 4, 1)).at(1);
    EXPECT_NE(second.find("\xE2\x88\x92"), std::string::npos); // − U+2212
}

TEST(WorkingSpoken, ReadsSquaresRootsBracketsAndSigns)
{
    const problem::Working hypotenuse = problem::working(scriptedProblem(3, 4, 3));
    EXPECT_EQ(
        problem::spokenLine(hypotenuse.lines.at(0)), "χ の 2 乗 イコール 3 の 2 乗 たす 4 の 2 乗");
    EXPECT_EQ(problem::spokenLine(hypotenuse.lines.at(2)), "χ は 0 より大きいから χ イコール 5");

    // A root with coefficient 1 is spoken without the 1, just as it is written.
    const problem::Working bareRoot = problem::working(scriptedProblem(3, 5, 6));
    EXPECT_EQ(
        problem::spokenLine(bareRoot.lines.at(2)), "χ は 0 より大きいから χ イコール ルート 34");

    // The brackets have to be heard, since they change the value: (13√2)² is 338, but 13 times the
    // square of √2 is 26.
    const problem::Working underRoot = problem::working(scriptedProblem(7, 17, 1));
    EXPECT_EQ(problem::spokenLine(underRoot.lines.at(0)),
        "χ の 2 乗 たす 17 の 2 乗 イコール かっこ 13 ルート 2 かっことじ の 2 乗");
    EXPECT_EQ(problem::spokenLine(underRoot.lines.at(1)),
        "χ の 2 乗 イコール かっこ 13 ルート 2 かっことじ の 2 乗 ひく 17 の 2 乗");
    // A line that goes on from the one above begins with its equals sign, and that is spoken too.
    EXPECT_EQ(problem::spokenLine(underRoot.lines.at(2)), "イコール 338 ひく 289");

    // Both roots of the line that simplifies are read, and the colons of the ratio have a word of
    // their own.
    const problem::Working special = problem::working(scriptedProblem(3, 4, 13, 4, 1));
    EXPECT_EQ(problem::spokenLine(special.lines.at(4)),
        "χ は 0 より大きいから χ イコール ルート 48 イコール 4 ルート 3");
    EXPECT_EQ(problem::spokenLine(special.lines.at(5)), "辺の比は 1 たい 2 たい ルート 3");
}

TEST(Working, NoneForAProblemTheGeneratorCannotMake)
{
    EXPECT_TRUE(problem::working(problem::Problem {}).lines.empty());
    // Starts from a problem that can be worked and spoils a single field, so that field alone
    // accounts for the empty result.
    problem::Problem pastTheKinds = scriptedProblem(3, 4, 3);
    pastTheKinds.problemKind = problem::kindCount + 1;
    EXPECT_TRUE(problem::working(pastTheKinds).lines.empty());
    problem::Problem noUnit = scriptedProblem(3, 4, 13, 4, 1);
    // Only a 30-60-90 problem serves here, since its sides are multiples of the unit.
    noUnit.unitLength = 0;
    EXPECT_TRUE(problem::working(noUnit).lines.empty());
}

// --- every problem the generator can make -------------------------------------------------

// The value of a term as a number under one root: n, n², c²r for (c√r)².
std::optional<long> squaredValue(const Term& term)
{
    // The braces widen the coefficient to long before it is multiplied.
    if (term.kind == Term::Kind::Number)
        return term.squared ? long { term.coefficient } * term.coefficient : term.coefficient;
    // The square of c√r is c²r, so (5√2)² gives 25 · 2 = 50.
    if (term.kind == Term::Kind::Root && term.squared)
        return long { term.coefficient } * term.coefficient * term.radicand;
    // A root that is not squared has no whole value here, and signs, words and χ have none of
    // their own.
    return std::nullopt;
}

// The kind is compared as well as the text, so a term of another kind with the same text does not
// count.
bool isSign(const Term& term, std::string_view sign)
{
    return term.kind == Term::Kind::Sign && term.text == sign;
}

bool isSquareFree(int n)
{
    // Trying i up to √n is enough, as a larger square can't divide n. 180 fails at i = 2 because 4
    // divides it; 34 passes, as none of 4, 9, 16 and 25 does.
    for (int i = 2; i * i <= n; ++i) {
        if (n % (i * i) == 0)
            return false;
    }
    return true;
}

// A sum or difference of known terms, as the working writes it between two "＝"; χ² stands for
// the value it is worked out to have.
std::optional<long> sumOf(const std::vector<Term>& terms, long unknownSquare)
{
    long sum = 0;
    int direction = 1;
    // Values and signs have to take turns, beginning with a value; this flag says which is due.
    bool expectValue = true;
    for (const Term& term : terms) {
        if (expectValue) {
            std::optional<long> value = squaredValue(term);
            // χ counts only when squared; a bare χ leaves value empty and ends the sum.
            if (term.kind == Term::Kind::Unknown && term.squared)
                value = unknownSquare;
            if (!value)
                return std::nullopt;
            // The direction was set by the sign just before. With 9 as the unknown's square, χ² ＋
            // 4² gives 9 + 16 = 25.
            sum += direction * *value;
        } else if (isSign(term, problem::plusSign)) {
            direction = 1;
        } else if (isSign(term, problem::minusSign)) {
            direction = -1;
        } else {
            // Two values in a row or any sign other than plus and minus: not a sum.
            return std::nullopt;
        }
        expectValue = !expectValue;
    }
    // Still waiting for a value means the list was empty or ended in a sign.
    if (expectValue)
        return std::nullopt;
    return sum;
}

// The parts of a line between its "＝" signs.
std::vector<std::vector<Term>> sides(const problem::WorkingLine& line)
{
    // Begins with one empty part, so a line that opens with an equals sign has an empty first
    // part: ＝ 9 ＋ 16 ＝ 25 splits into nothing, 9 ＋ 16, and 25.
    std::vector<std::vector<Term>> parts(1);
    for (const Term& term : line.terms) {
        if (isSign(term, problem::equalsSign))
            parts.emplace_back();
        else
            parts.back().push_back(term);
    }
    return parts;
}

// Names every field the problem is built from, so a failure in the long loop can be reproduced by
// hand.
std::string described(const problem::Problem& p)
{
    return "legs " + std::to_string(p.legA) + " " + std::to_string(p.legB) + ", kind "
        + std::to_string(p.problemKind) + ", unit " + std::to_string(p.unitLength)
        + ", special kind " + std::to_string(p.specialKind);
}

TEST(Working, EveryProblemIsWorkedOutToItsAnswer)
{
    for (const problem::Problem& p : everyProblem()) {
        SCOPED_TRACE(described(p));
        const problem::Working worked = problem::working(p);
        // Three is the shortest working, that of a hypotenuse: the theorem, the sum and the
        // answer. Like the next check it is fatal, since the lines are indexed further on.
        ASSERT_GE(worked.lines.size(), 3u);
        ASSERT_LT(worked.answerLine, worked.lines.size());

        // Every root written is in simplest form, but the one the answer's line simplifies.
        for (std::size_t i = 0; i < worked.lines.size(); ++i) {
            const std::vector<Term>& terms = worked.lines[i].terms;
            for (std::size_t j = 0; j < terms.size(); ++j) {
                if (terms[j].kind != Term::Kind::Root)
                    continue;
                EXPECT_GT(terms[j].radicand, 1);
                // The root to be simplified is third from the end, as √180 is in √180 ＝ 6√5. In a
                // line with nothing to simplify that place holds χ, so no root there is excused by
                // mistake.
                const bool simplified = i == worked.answerLine && j + 2 == terms.size() - 1;
                EXPECT_EQ(isSquareFree(terms[j].radicand), !simplified)
                    << problem::lineText(worked.lines[i]);
            }
        }

        // The first line is the theorem: χ² alone on one side or beside the known leg's square,
        // and its value follows from the squares of the given sides.
        const std::vector<std::vector<Term>> theorem = sides(worked.lines[0]);
        // Fatal, because both sides are indexed below.
        ASSERT_EQ(theorem.size(), 2u);
        ASSERT_FALSE(theorem[0].empty());
        EXPECT_EQ(theorem[0][0], (Term { Term::Kind::Unknown, 0, 1, true, "χ" }));
        long square = 0;
        // A lone χ² means the hypotenuse is asked for, and the other side is its square.
        if (theorem[0].size() == 1) {
            ASSERT_TRUE(sumOf(theorem[1], 0));
            square = *sumOf(theorem[1], 0);
        } else {
            // Passing 0 for χ² leaves just the known leg's square on the left. For χ² ＋ 4² ＝ 5²
            // that is 25 − 16 = 9.
            ASSERT_TRUE(sumOf(theorem[1], 0) && sumOf(theorem[0], 0));
            square = *sumOf(theorem[1], 0) - *sumOf(theorem[0], 0);
        }
        ASSERT_GT(square, 0);

        // Each line up to the answer's keeps that value on every side of every "＝".
        for (std::size_t i = 1; i < worked.answerLine; ++i) {
            const std::vector<std::vector<Term>> parts = sides(worked.lines[i]);
            // The second line may begin with χ², as in χ² ＝ 5² − 4², but the ones after it go on
            // from the line above.
            if (i > 1)
                EXPECT_TRUE(parts[0].empty()) << problem::lineText(worked.lines[i]);
            for (std::size_t j = 0; j < parts.size(); ++j) {
                if (j == 0 && parts[0].empty())
                    continue; // a line that goes on from the one above: "＝ 9 ＋ 16 ＝ 25"
                // Here χ² is given the value found from the first line, so every part, with χ in
                // it or not, has to come to the same number.
                const std::optional<long> value = sumOf(parts[j], square);
                ASSERT_TRUE(value) << problem::lineText(worked.lines[i]);
                EXPECT_EQ(*value, square) << problem::lineText(worked.lines[i]);
            }
        }

        // The answer's line: χ ＞ 0 より χ ＝, the root of that value as it stands where it is to
        // be simplified, and χ written as the answer writes it, whose square is that value.
        const std::vector<Term>& last = worked.lines[worked.answerLine].terms;
        // Six terms of lead-in and at least the answer; the slice and the indexing below rely on
        // it.
        ASSERT_GE(last.size(), 7u);
        EXPECT_EQ(problem::lineText({ { last.begin(), last.begin() + 6 } }), "χ ＞ 0 より χ ＝");
        const Term& answer = last.back();
        // A whole answer has no radicand to multiply by, so 1 stands in for it.
        const long answerSquare = long { answer.coefficient } * answer.coefficient
            * (answer.kind == Term::Kind::Root ? answer.radicand : 1);
        EXPECT_EQ(answerSquare, square);
        EXPECT_EQ("χ=" + problem::lineText({ { answer } }), problem::answerText(p));
        // A whole number or a bare root such as √34 is already simplest, so the answer follows the
        // lead-in directly.
        if (answer.kind != Term::Kind::Root || answer.coefficient == 1) {
            EXPECT_EQ(last.size(), 7u);
        } else {
            ASSERT_EQ(last.size(), 9u);
            // The unsimplified root has coefficient 1 and the whole square under it, √180 before
            // 6√5. The cast is needed because braces do not allow narrowing from long to int.
            EXPECT_EQ(last[6], (Term { Term::Kind::Root, 1, static_cast<int>(square), false, {} }));
            EXPECT_TRUE(isSign(last[7], problem::equalsSign));
        }
        // A leg: χ² alone, then the squares' difference and its value, each on a line.
        const bool legAsked = problem::decode(p)->unknown() != problem::Side::Hypotenuse;
        // The index counts from 0, so a leg is answered on the fifth line and a hypotenuse on the
        // third.
        EXPECT_EQ(worked.answerLine, legAsked ? 4u : 2u);

        // A 30-60-90 triangle: the ratio, then this triangle's sides in its order.
        if (problem::decode(p)->isSpecial()) {
            const int k = p.unitLength;
            // With unit 1 the triangle's own sides are 1 : 2 : √3, the ratio itself, so that line
            // is left out and one line follows the answer instead of two.
            ASSERT_EQ(worked.lines.size(), worked.answerLine + (k == 1 ? 2 : 3));
            EXPECT_EQ(
                problem::lineText(worked.lines[worked.answerLine + 1]), "辺の比は 1 : 2 : √3");
            if (k == 1)
                continue;
            // The sides stand in the ratio's order: short leg, hypotenuse, long leg. Unit 4 gives
            // 4 : 8 : 4√3.
            const std::string longLeg = problem::rootText(k, 3);
            EXPECT_EQ(problem::lineText(worked.lines[worked.answerLine + 2]),
                std::to_string(k) + " : " + std::to_string(2 * k) + " : " + longLeg);
        } else {
            // Any other triangle ends with its answer.
            EXPECT_EQ(worked.lines.size(), worked.answerLine + 1);
        }
    }
}

} // namespace

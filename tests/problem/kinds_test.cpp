/*
 * Goes through every problem of every kind in the list and checks numbers, working and words
 * against rules computed here, apart from the code under test. problemWhere and problemWith pick a
 * problem by its values; chainFaults reads a working back as arithmetic, expectedAnswerSquare
 * recomputes the answer, and rangeFaults holds the limits of the given values. The EveryKind suite
 * applies these to whole kinds, while tables of chosen problems pin the exact wording. Separate
 * tests compare the first three kinds with the triangle generator, and the last ones cover the
 * converse, whose answer is a choice and not a length.
 */
#include "problem/kinds.h"

#include "problem/choice.h"

#include "problem/kinds/modules.h"
#include "problem/showing.h"
#include "problem/utf8.h"
#include "problem/working.h"

#include "support/scriptedrandom.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using problem::Exact;
using problem::Kind;
using problem::KindLine;
using problem::KindProblem;
using problem::KindTerm;
using problem::Term;
using testing_support::ScriptedRandom;

namespace problem {
// Stands in namespace problem because googletest looks for it beside Kind; in the unnamed
// namespace below it would not be found.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
} // namespace problem

namespace {

namespace m = problem::modules;

// Gives the list's own entry, whose address KindList compares. findKind returns null for an
// unknown name, so a misspelt one throws here and fails the test instead of being dereferenced.
const Kind& kindNamed(std::string_view name)
{
    const Kind* kind = problem::findKind(name);
    if (!kind)
        throw std::invalid_argument("no kind of that name");
    return *kind;
}

// Counts characters and not bytes: the limits on headings and names are in characters, and a kana
// or kanji takes three bytes in UTF-8.
std::size_t codePoints(std::string_view text)
{
    std::size_t count = 0;
    // nextCodePoint moves at forward itself, so the loop header has only the count to raise.
    for (std::size_t at = 0; at < text.size(); ++count)
        problem::nextCodePoint(text, at);
    return count;
}

// The first problem of the kind that the test picks; the test fails where there is none.
std::optional<KindProblem> problemWhere(
    const Kind& kind, const std::function<bool(const KindProblem&)>& test)
{
    // The first match is taken in the kind's own order, so a test that fits several problems gets
    // the earliest.
    for (const KindProblem& p : problem::everyProblem(kind)) {
        if (test(p))
            return p;
    }
    // Finding nothing is a normal result here, since KindRange asks for problems that must not
    // exist; callers that need one assert it.
    return std::nullopt;
}

// Stands for a value the test leaves open (the equilateral triangle's other one).
constexpr int anyValue = std::numeric_limits<int>::min();

// The problem of the kind whose given values are these whole numbers, nothing standing for the
// one asked.
std::optional<KindProblem> problemWith(
    std::string_view kind, std::vector<std::optional<int>> wholeValues)
{
    return problemWhere(kindNamed(kind), [&](const KindProblem& p) {
        // The length of the list takes part in the choice: the cone has three values when its
        // height is asked and four when its volume is.
        if (p.values.size() != wholeValues.size())
            return false;
        for (std::size_t i = 0; i < p.values.size(); ++i) {
            // Has to come before the test for the asked value: an open place is skipped whatever
            // stands there, while any other filled place must match a given number.
            if (wholeValues[i] == anyValue)
                continue;
            const bool isAsked = i == p.asked;
            // The empty place must be exactly the asked one: { 5, nothing, 13 } finds the
            // rectangle whose width is asked, never one with the same sides and another question.
            if (isAsked != !wholeValues[i].has_value())
                return false;
            // The whole Exact is compared, so 5√2 does not pass for 5: its radicand is 2 and not
            // 1. Problems given by a root are looked up with problemWhere directly.
            if (!isAsked && p.values[i] != Exact { *wholeValues[i], 1 })
                return false;
        }
        return true;
    });
}

std::vector<std::string> writtenLines(const KindProblem& p)
{
    std::vector<std::string> lines;
    for (const KindLine& line : p.working.lines)
        lines.push_back(problem::lineText(line));
    return lines;
}

// ---- The working's arithmetic, read back from its terms --------------------------------------

// The value of every named segment, taken from the clauses that end "<segment> ＝ … ＝ <value>".
using Names = std::map<std::string, double, std::less<>>;

// The form is checked as well as the text, since the inner term describes the whole of a KindTerm
// only when the form is Plain.
bool isSign(const KindTerm& t, std::string_view text)
{
    return t.form == KindTerm::Form::Plain && t.term.kind == Term::Kind::Sign
        && t.term.text == text;
}

bool isWord(const KindTerm& t)
{
    return t.form == KindTerm::Form::Plain && t.term.kind == Term::Kind::Word;
}

// The number a term stands for, or nothing for a sign, a word or a segment that has no value yet.
// The first switch handles the forms that carry their own numbers; a plain term falls through to
// the second, which goes by its inner kind.
std::optional<double> valueOf(const KindTerm& t, const Names& names)
{
    // The square applies to the finished value, sign included, as the brackets in the text say:
    // (−3)² is 9.
    const auto squaredIf = [](double v, bool squared) { return squared ? v * v : v; };
    switch (t.form) {
    case KindTerm::Form::Difference:
        // (1 − (−3))² has first 1 and second −3, so it gives 4 squared, 16.
        return squaredIf(t.first - t.second, t.squared);
    case KindTerm::Form::Fraction:
        // Without the cast the division would be in whole numbers and 1/3 would come out as 0.
        return static_cast<double>(t.first) / t.second;
    case KindTerm::Form::Decimal:
        // second is the number of places after the point: 12 with one place is 1.2, and 169 with
        // two is 1.69.
        return squaredIf(t.first / std::pow(10.0, t.second), t.squared);
    case KindTerm::Form::RootOfSquares:
        // second counts equal squares under one root: √(3² ＋ 3² ＋ 3²) has first 3 and second 3, so
        // √(3 × 9) = √27.
        return std::sqrt(static_cast<double>(t.second) * t.first * t.first);
    // Evaluates a plain copy of the same term and multiplies by π, so that 18√2π goes through the
    // Root case below. The copy is Plain, so the call goes no deeper than once.
    case KindTerm::Form::Pi: {
        KindTerm plain = t;
        plain.form = KindTerm::Form::Plain;
        const std::optional<double> v = valueOf(plain, names);
        return v ? std::optional<double>(*v * std::numbers::pi) : std::nullopt;
    }
    case KindTerm::Form::Plain:
        break;
    }
    switch (t.term.kind) {
    case Term::Kind::Number:
        return squaredIf(t.term.coefficient, t.term.squared);
    case Term::Kind::Root:
        // With the square this gives (2√2)² = 8 up to rounding, which is why the check of the
        // chain allows a tolerance.
        return squaredIf(t.term.coefficient * std::sqrt(t.term.radicand), t.term.squared);
    case Term::Kind::Unknown: {
        // Names compares with std::less<>, so the text is looked up as it is, without a
        // std::string made for each search.
        const auto found = names.find(t.term.text);
        // A segment that the working never gives a value makes its side impossible to evaluate,
        // and chainFaults reports that.
        if (found == names.end())
            return std::nullopt;
        return squaredIf(found->second, t.term.squared);
    }
    case Term::Kind::Sign:
    case Term::Kind::Word:
        break;
    }
    return std::nullopt;
}

// Products and quotients first, then sums and differences, left to right.
std::optional<double> evaluate(const std::vector<KindTerm>& terms, const Names& names)
{
    // An empty side has no value rather than 0, so an ＝ with nothing beside it is found as a
    // fault.
    if (terms.empty())
        return std::nullopt;
    // sum holds the products already closed and product the one still being built. In 169 − 9 −
    // 144 the sum goes 169, then 160, and the last product is taken off at the end, giving 16.
    double sum = 0, product = 0;
    int sumSign = 1;
    // Values and operators must alternate; this flag says which is due, so two values side by side
    // or two operators in a row end without a result.
    bool expectValue = true;
    std::string_view pending; // the product's operator before the next value
    for (const KindTerm& t : terms) {
        if (expectValue) {
            const std::optional<double> v = valueOf(t, names);
            if (!v)
                return std::nullopt;
            // An empty operator means a new product begins: at the first value and after each plus
            // or minus.
            product = pending.empty()           ? *v
                : pending == problem::timesSign ? product * *v
                                                : product / *v;
            expectValue = false;
            continue;
        }
        if (isSign(t, problem::timesSign) || isSign(t, problem::dividedSign)) {
            pending = t.term.text;
        } else if (isSign(t, problem::plusSign) || isSign(t, problem::minusSign)) {
            // A plus or minus closes the product before it. That product is added with the sign
            // that stood in front of it, so sumSign must be used here before the next line
            // replaces it.
            sum += sumSign * product;
            sumSign = isSign(t, problem::plusSign) ? 1 : -1;
            pending = {};
        } else {
            // Reached by a second value in a row and by signs that are no arithmetic, such as the
            // ratio sign.
            return std::nullopt;
        }
        expectValue = true;
    }
    // The side stopped after an operator, with no value to apply it to.
    if (expectValue)
        return std::nullopt;
    // No operator follows the last product, so it is still open and is added here.
    return sum + sumSign * product;
}

// A stretch of a line without words. Its sides must all be equal, or, with greater set, the first
// must exceed the second.
struct Clause {
    std::vector<std::vector<KindTerm>> sides; // split at ＝
    bool greater = false; // "x ＞ 0": two sides, the first the greater
};

// A line's clauses, split at its words (より, と, だから, …). A line that starts with ＝ goes on
// from the last side of the line before.
std::vector<Clause> clausesOf(const KindLine& line, const std::vector<KindTerm>& carried)
{
    std::vector<Clause> clauses;
    std::vector<KindTerm> side;
    Clause clause;
    bool first = true;
    // Stores the side even when it is empty, so that a line breaking off after ＝ leaves a side
    // that evaluate refuses.
    const auto endSide = [&] {
        clause.sides.push_back(side);
        side.clear();
    };
    // A word may follow another word or open the line; then nothing has been gathered and no
    // clause is made. Otherwise the side still open is closed first, as no sign has done so.
    const auto endClause = [&] {
        if (!side.empty() || !clause.sides.empty())
            endSide();
        if (!clause.sides.empty())
            clauses.push_back(clause);
        clause = {};
    };
    for (const KindTerm& t : line.terms) {
        // The carried side becomes the first one. After "AC² ＝ 5² ＋ 12²", the line "＝ 25 ＋ 144 ＝
        // 169" has the sides 5² ＋ 12², 25 ＋ 144 and 169, so the step between the lines is checked
        // too.
        if (first && isSign(t, problem::equalsSign)) {
            clause.sides.push_back(carried);
        } else if (isSign(t, problem::equalsSign)) {
            endSide();
        } else if (isSign(t, problem::greaterSign)) {
            clause.greater = true;
            endSide();
        } else if (isWord(t)) {
            // "AC ＞ 0 と 50 ＝ 5² × 2 より AC ＝ 5√2" falls into three clauses here: AC ＞ 0, 50 ＝ 5² ×
            // 2 and AC ＝ 5√2.
            endClause();
        } else {
            side.push_back(t);
        }
        first = false;
    }
    // Usually no word follows the last clause, so the end of the line has to close it.
    endClause();
    return clauses;
}

// Accepts a squared segment as well; the caller takes the root of its value.
bool isLoneSegment(const std::vector<KindTerm>& side)
{
    return side.size() == 1 && side[0].form == KindTerm::Form::Plain
        && side[0].term.kind == Term::Kind::Unknown;
}

// Checks every clause of the working: each side of an equation equal to the one before it, each
// "> 0" true. Returns what was wrong, empty when all holds.
std::string chainFaults(const KindProblem& p)
{
    Names names;
    // The segments take their values where the working says so, in a first pass; an unknown
    // name left unread makes the clause fail below.
    std::vector<KindTerm> carried;
    // Names are gathered before anything is checked because a working uses them early: "AB² ＋ AB²
    // ＝ 8²" stands above the line that gives AB. The second pass also reads a clause whose last
    // side names a segment valued further down.
    for (int pass = 0; pass < 2; ++pass) {
        carried.clear();
        for (const KindLine& line : p.working.lines) {
            const std::vector<Clause> clauses = clausesOf(line, carried);
            for (const Clause& c : clauses) {
                // "AC ＝ … ＝ 13" names AC, and so does "AC² ＝ … ＝ 169".
                if (!c.greater && c.sides.size() >= 2 && isLoneSegment(c.sides.front())) {
                    // The last clause on a segment decides its value. Were the final line to say
                    // AC ＝ 14, the line AC² ＝ … ＝ 169 would be compared with 196 below and fail.
                    const Term& segment = c.sides.front()[0].term;
                    if (const std::optional<double> v = evaluate(c.sides.back(), names))
                        names[std::string(segment.text)] = segment.squared ? std::sqrt(*v) : *v;
                }
            }
            // A line of words alone has no clause and leaves the carried side as it was.
            if (!clauses.empty())
                carried = clauses.back().sides.back();
        }
    }
    std::string faults;
    // Must be emptied again, or a first line starting with ＝ would go on from the last line of the
    // gathering pass. With nothing carried, such a line is a fault.
    carried.clear();
    std::vector<double> lastRatio;
    for (const KindLine& line : p.working.lines) {
        const std::vector<Clause> clauses = clausesOf(line, carried);
        for (const Clause& c : clauses) {
            // A ratio "1 : 2 : √3" keeps the proportions of the one before it.
            if (c.sides.size() == 1
                && std::any_of(c.sides[0].begin(), c.sides[0].end(),
                    [](const KindTerm& t) { return isSign(t, problem::ratioSign); })) {
                std::vector<double> ratio;
                // A term without a value becomes NaN, to be caught by the comparison below.
                for (const KindTerm& t : c.sides[0]) {
                    if (!isSign(t, problem::ratioSign))
                        ratio.push_back(valueOf(t, names).value_or(NAN));
                }
                if (!lastRatio.empty()) {
                    for (std::size_t i = 0; i < ratio.size(); ++i) {
                        // Cross products avoid dividing: 5 : 10 : 5√3 after 1 : 2 : √3 gives 10 ×
                        // 1 − 2 × 5 = 0. The size is compared first, so lastRatio is never read
                        // past its end, and the test is written as "not below" so that NaN counts
                        // as a fault.
                        if (ratio.size() != lastRatio.size()
                            || !(
                                std::abs(ratio[i] * lastRatio[0] - lastRatio[i] * ratio[0]) < 1e-9))
                            faults += "ratio out of proportion in 「" + problem::lineText(line)
                                + "」; ";
                    }
                }
                lastRatio = ratio;
                // A ratio must not reach evaluate, which knows no ratio sign and would report it
                // as a side without a value.
                continue;
            }
            // Each side is compared with its neighbour on the left. A clause of one side has
            // nothing to compare and only needs a value.
            std::optional<double> before;
            for (const std::vector<KindTerm>& side : c.sides) {
                const std::optional<double> v = evaluate(side, names);
                // The rest of this clause has nothing to be compared with, so it is left; the
                // clauses after it are still checked.
                if (!v) {
                    faults += "cannot evaluate a side in 「" + problem::lineText(line) + "」; ";
                    break;
                }
                if (before && c.greater && !(*before > *v))
                    faults += "not greater in 「" + problem::lineText(line) + "」; ";
                // The tolerance grows with the value and is at least 1e-9, since squares of roots
                // such as (4√2)² do not come out exactly in doubles.
                if (before && !c.greater && std::abs(*before - *v) > 1e-9 * std::max(1.0, *v))
                    faults += "unequal sides in 「" + problem::lineText(line) + "」; ";
                before = v;
            }
        }
        // The same rule as in the gathering pass, so that both passes split a line alike.
        if (!clauses.empty())
            carried = clauses.back().sides.back();
    }
    return faults;
}

// ---- What each kind must give, computed from the given numbers alone ------------------------

// The square of the answer, from the given values (all whole numbers but a hypotenuse or
// diagonal given as k√2, and the seed's long leg k√3).
long long expectedAnswerSquare(const KindProblem& p)
{
    // Works in squares to stay in whole numbers: a given 5√2 enters as 50, with no rounding.
    const auto sq
        = [&](std::size_t place) { return static_cast<long long>(p.values[place].square()); };
    const std::string_view kind = p.kind;
    if (kind == "hypotenuse" || kind == "leg" || kind == "special") {
        using namespace m::triangle;
        // The theorem read either way: the two legs' squares added for the hypotenuse, or the
        // given leg's square taken from the hypotenuse's. The names index values and belong to one
        // kind: Height is place 0 in a rectangle and place 2 in a cuboid, so each branch opens its
        // own namespace.
        return p.asked == Hypotenuse ? sq(LegA) + sq(LegB)
                                     : sq(Hypotenuse) - sq(p.asked == LegA ? LegB : LegA);
    }
    if (kind == "isosceles-right" || kind == "square") {
        // index 0 the side, 1 the hypotenuse or diagonal
        return p.asked == 1 ? 2 * sq(0) : sq(1) / 2;
    }
    if (kind == "rectangle") {
        using namespace m::rectangle;
        if (p.asked == Diagonal)
            return sq(Height) + sq(Width);
        return sq(Diagonal) - sq(p.asked == Height ? Width : Height);
    }
    if (kind == "equilateral") {
        using namespace m::equilateral;
        const long long s = p.values[SideLength].coefficient;
        // The height squared is 3s²/4 and the area squared 3s⁴/16. Sides are even, so both divide
        // exactly: 6 gives 27, or 3√3, and 243, or 9√3.
        return p.asked == Height ? 3 * s * s / 4 : 3 * s * s * s * s / 16;
    }
    if (kind == "isosceles") {
        using namespace m::isosceles;
        // The height meets the base in its middle. Bases are even, so the half is whole: sides of
        // 5 on a base of 6 give 25 − 9 = 16.
        const long long half = p.values[Base].coefficient / 2;
        return sq(EqualSide) - half * half;
    }
    if (kind == "distance") {
        using namespace m::distance;
        // The signs of the differences vanish in the squares, so the order of A and B does not
        // matter: (1, 2) and (−3, 5) give 16 + 9 = 25.
        const long long dx = p.values[AX].coefficient - p.values[BX].coefficient;
        const long long dy = p.values[AY].coefficient - p.values[BY].coefficient;
        return dx * dx + dy * dy;
    }
    if (kind == "chord") {
        using namespace m::chord;
        // Half the chord is a leg beside the distance, so the whole chord's square is four times
        // the difference: radius 5 and distance 3 give 4 × 16 = 64.
        if (p.asked == Chord)
            return 4 * (sq(Radius) - sq(Distance));
        const long long half = p.values[Chord].coefficient / 2;
        return half * half + sq(Distance);
    }
    if (kind == "tangent") {
        using namespace m::tangent;
        // The radius meets the tangent at a right angle, which makes the distance to the point the
        // hypotenuse: 169 − 25 = 144.
        return sq(Distance) - sq(Radius);
    }
    if (kind == "cuboid") {
        using namespace m::cuboid;
        if (p.asked == Diagonal)
            return sq(Depth) + sq(Width) + sq(Height);
        // Starts from the diagonal's square and takes off the two given edges. The asked edge must
        // count as 0, since its place holds the answer: 169 − 9 − 144 = 16.
        long long square = sq(Diagonal);
        for (const std::size_t edge : { Depth, Width, Height })
            square -= edge == p.asked ? 0 : sq(edge);
        return square;
    }
    if (kind == "cube") {
        using namespace m::cube;
        // The diagonal's square is three times the edge's: an edge of 3 gives 27, and a diagonal
        // of 6 gives back 12.
        return p.asked == Diagonal ? 3 * sq(Edge) : sq(Diagonal) / 3;
    }
    if (kind == "cone") {
        using namespace m::cone;
        // Radius 3 and slant 5 give 16 for the height. The volume's square is then 9 × 9 × 16 / 9
        // = 144, that of 12.
        const long long heightSquare = sq(Slant) - sq(Radius);
        if (p.asked == Height)
            return heightSquare;
        // (1/3 r² h)², π left out: r⁴ h² / 9.
        return sq(Radius) * sq(Radius) * heightSquare / 9;
    }
    if (kind == "pyramid") {
        using namespace m::pyramid;
        // Half the base's diagonal is the other leg, and its square is half the base edge's
        // square: edges 6 on a base of 4 give 36 − 8 = 28.
        return sq(Edge) - sq(BaseEdge) / 2;
    }
    // A kind added to the list without a formula here stops the test instead of passing unchecked.
    // The converse has none either; its problems are skipped before this is called.
    throw std::invalid_argument("a kind this test does not know");
}

bool isSquareFree(int r)
{
    // Trying f up to the root of r is enough, because f² must divide r. 12 fails at 2, while 1
    // never enters the loop and passes.
    for (int f = 2; f * f <= r; ++f) {
        if (r % (f * f) == 0)
            return false;
    }
    return true;
}

// The given values each kind keeps to, and the figures it never makes.
std::string rangeFaults(const KindProblem& p)
{
    // Bounds are inclusive. A root fails by its radicand, however small its coefficient.
    const auto whole = [&](std::size_t place, int low, int high) {
        const Exact e = p.values[place];
        return e.radicand == 1 && e.coefficient >= low && e.coefficient <= high;
    };
    const std::string_view kind = p.kind;
    // Stays true for a kind with no branch below, such as the three triangle kinds of the seed;
    // their given values are not limited here.
    bool fits = true;
    if (kind == "isosceles-right" || kind == "square") {
        const Exact given = p.values[p.asked == 1 ? 0 : 1];
        // A given hypotenuse is either k√2, which makes the side k, or an even whole number: 8
        // gives 4√2, while an odd 7 would give 3.5√2.
        fits = p.asked == 1
            ? whole(0, 1, 15)
            : (given.radicand == 2 && given.coefficient >= 1 && given.coefficient <= 15)
                || (whole(1, 2, 20) && given.coefficient % 2 == 0);
    } else if (kind == "rectangle") {
        using namespace m::rectangle;
        // Equal sides would be a square, which is a kind of its own.
        fits = p.values[Height] != p.values[Width]
            && (p.asked == Diagonal
                    ? whole(Height, 1, 15) && whole(Width, 1, 15)
                    : whole(p.asked == Height ? Width : Height, 1, 15) && whole(Diagonal, 2, 20));
    } else if (kind == "equilateral") {
        fits = whole(m::equilateral::SideLength, 2, 20) && p.values[0].coefficient % 2 == 0;
    } else if (kind == "isosceles") {
        using namespace m::isosceles;
        // The base stays below twice the equal side; at 5 and 10 the triangle would lie flat with
        // a height of 0.
        fits = whole(EqualSide, 2, 15) && p.values[Base].coefficient % 2 == 0
            && whole(Base, 2, 2 * p.values[EqualSide].coefficient - 1);
    } else if (kind == "distance") {
        using namespace m::distance;
        // Both coordinates must differ, or the segment would be parallel to an axis and need no
        // theorem.
        fits = whole(AX, -6, 6) && whole(AY, -6, 6) && whole(BX, -6, 6) && whole(BY, -6, 6)
            && p.values[AX] != p.values[BX] && p.values[AY] != p.values[BY];
    } else if (kind == "chord") {
        using namespace m::chord;
        // The distance stays below the radius, or the line would not cut the circle in two points.
        // When the radius is asked the chord is even, so that its half is whole.
        fits = p.asked == Chord
            ? whole(Radius, 2, 15) && whole(Distance, 1, p.values[Radius].coefficient - 1)
            : whole(Chord, 2, 24) && p.values[Chord].coefficient % 2 == 0 && whole(Distance, 1, 12);
    } else if (kind == "tangent") {
        using namespace m::tangent;
        // The point must lie outside the circle for a tangent of some length to exist.
        fits = whole(Radius, 2, 15) && whole(Distance, p.values[Radius].coefficient + 1, 20);
    } else if (kind == "cuboid") {
        using namespace m::cuboid;
        // Three equal edges would be a cube, which has its own kind; two equal ones are allowed.
        fits = !(p.values[Depth] == p.values[Width] && p.values[Width] == p.values[Height]);
        // The asked edge may be a root, so its square is held to 12² instead of asking for a whole
        // number.
        for (const std::size_t edge : { Depth, Width, Height })
            fits = fits && (edge == p.asked ? p.values[edge].square() <= 144 : whole(edge, 1, 12));
        fits = fits && (p.asked == Diagonal || whole(Diagonal, 2, 20));
    } else if (kind == "cube") {
        using namespace m::cube;
        const Exact d = p.values[Diagonal];
        // A given diagonal is k√3, which makes the edge k, or a multiple of 3: 6 gives 2√3.
        fits = p.asked == Diagonal ? whole(Edge, 1, 12)
                                   : (d.radicand == 3 && d.coefficient >= 1 && d.coefficient <= 12)
                || (whole(Diagonal, 3, 20) && d.coefficient % 3 == 0);
    } else if (kind == "cone") {
        using namespace m::cone;
        // The slant must exceed the radius for the height to be above 0. The order of the last two
        // conditions matters too: when the height is asked there is no fourth value, so Volume is
        // read only for the other question.
        fits = whole(Radius, 1, 12) && whole(Slant, p.values[Radius].coefficient + 1, 20)
            && p.values.size() == (p.asked == Volume ? 4u : 3u)
            && (p.asked == Height || p.values[Volume].timesPi);
    } else if (kind == "pyramid") {
        using namespace m::pyramid;
        // The height's square is the edge's square less a²/2. Doubling both sides keeps the test
        // in whole numbers: edge 6 on base 4 compares 72 with 16.
        const int a = p.values[BaseEdge].coefficient;
        fits = whole(BaseEdge, 2, 12) && a % 2 == 0 && whole(Edge, 1, 15)
            && 2 * p.values[Edge].square() > a * a;
    } else if (kind == "converse") {
        // Whole numbers up to 33, roots of squares up to 23, decimals up to 5.3, all positive.
        for (const Exact& e : p.values) {
            // A decimal with a coefficient divisible by 10 is refused, since 20 tenths is the
            // whole number 2 and must be written so.
            const bool root = e.radicand > 1 && !e.tenths && e.square() <= 23;
            const bool decimal
                = e.tenths && e.radicand == 1 && e.coefficient % 10 != 0 && e.coefficient <= 53;
            fits = fits && e.coefficient >= 1 && !e.timesPi
                && (root || decimal || (e.isWhole() && e.coefficient <= 33));
        }
    }
    return fits ? std::string() : "given values out of the kind's range; ";
}

// The parameter is a copy of the list's entry, so these tests go by names and never by address;
// KindList checks the addresses.
class EveryKind : public testing::TestWithParam<Kind> { };

INSTANTIATE_TEST_SUITE_P(List, EveryKind,
    testing::ValuesIn(problem::kinds().begin(), problem::kinds().end()),
    [](const testing::TestParamInfo<Kind>& info) {
        // googletest refuses a hyphen in a test name, so isosceles-right runs as isoscelesright.
        std::string name(info.param.name);
        std::erase(name, '-');
        return name;
    });

TEST_P(EveryKind, AnswersFromTheGivenNumbersInSimplestForm)
{
    for (const KindProblem& p : problem::everyProblem(GetParam())) {
        SCOPED_TRACE(p.statement);
        EXPECT_EQ(rangeFaults(p), "");
        // The range check stands above this line so that the converse's lengths are held to their
        // limits as well.
        if (p.choice)
            continue; // ConverseKind: the answer is a choice
        const Exact answer = p.answer();
        // Asserted before the square-free test, which would let a radicand of 0 pass.
        ASSERT_GE(answer.coefficient, 1);
        ASSERT_GE(answer.radicand, 1);
        // Both sides are whole numbers, so this is exact where comparing lengths would need a
        // tolerance.
        EXPECT_EQ(static_cast<long long>(answer.square()), expectedAnswerSquare(p));
        EXPECT_TRUE(isSquareFree(answer.radicand));
        if (answer.radicand > 1) {
            EXPECT_TRUE(problem::isAdmitted({ answer.coefficient, answer.radicand }));
        }
        EXPECT_FALSE(answer.tenths);
    }
}

// Uses chainFaults for the steps and then looks at the end of the answer line separately, since a
// chain can be true throughout and still stop short of the simplest form.
TEST_P(EveryKind, WorkingChainsFromTheGivenNumbersToTheAnswer)
{
    for (const KindProblem& p : problem::everyProblem(GetParam())) {
        SCOPED_TRACE(p.statement);
        ASSERT_FALSE(p.working.lines.empty());
        EXPECT_EQ(chainFaults(p), "");
        // The answer line ends in the answer, as the answer writes it.
        ASSERT_LT(p.working.answerLine, p.working.lines.size());
        const KindLine& answerLine = p.working.lines[p.working.answerLine];
        ASSERT_FALSE(answerLine.terms.empty());
        // back() needs a term to be there, which the assertion above makes certain; the index
        // itself is asserted before that.
        const KindTerm& last = answerLine.terms.back();
        if (p.choice) {
            // The term is wrapped in a line of its own so that lineText can write it and the
            // result be compared as text.
            EXPECT_EQ(problem::lineText(KindLine { { last } }),
                p.choice->right ? problem::rightChoiceWords : problem::notRightChoiceWords);
            continue;
        }
        EXPECT_EQ(problem::lineText(KindLine { { last } }), problem::exactText(p.answer()));
    }
}

TEST_P(EveryKind, ProblemsAreAllDifferentAndMadeAgainFromTheirPlace)
{
    const Kind& kind = GetParam();
    const std::vector<KindProblem> all = problem::everyProblem(kind);
    ASSERT_FALSE(all.empty());
    // The key is the form with pairs of numbers: the triangle's kinds where there is one, the
    // place asked, then each value.
    std::set<std::pair<int, std::vector<std::pair<int, int>>>> seen;
    for (const KindProblem& p : all) {
        // The seed's triangles on the same sides stand in different layouts.
        std::vector<std::pair<int, int>> values;
        if (p.triangle)
            values.push_back({ p.triangle->problemKind, p.triangle->specialKind });
        values.push_back({ static_cast<int>(p.asked), 0 });
        // The two flags are folded into the radicand so that equal coefficients stay apart: 12
        // becomes (12, 1), 1.2 becomes (12, −1) and 12π becomes (12, 1000).
        for (const Exact& e : p.values)
            values.push_back(
                { e.coefficient, e.radicand * (e.tenths ? -1 : 1) * (e.timesPi ? 1000 : 1) });
        EXPECT_TRUE(seen.insert({ p.form, values }).second) << p.statement;
        EXPECT_EQ(p.kind, kind.name);
        // The form and index alone must give the problem back, since they are all that make
        // receives.
        const KindProblem again = kind.make(p.form, p.index);
        EXPECT_TRUE(problem::sameProblem(p, again)) << p.statement;
        // The opposite check: sameProblem must tell different problems apart. The first is
        // compared with the last and the others with the first; in a kind with one problem that is
        // the problem itself, and the answer must be yes.
        EXPECT_TRUE(problem::sameProblem(p, all[&p == &all.front() ? all.size() - 1 : 0])
            == (all.size() == 1))
            << p.statement;
    }
}

TEST_P(EveryKind, TextsNameTheProblemAndItsHeadingIsShort)
{
    const Kind& kind = GetParam();
    for (const KindProblem& p : problem::everyProblem(kind)) {
        EXPECT_LE(codePoints(p.heading), 12u) << p.heading;
        // The triangle kinds carry no heading and the rest must have one, so the comparison fails
        // either way round.
        EXPECT_EQ(p.heading.empty(), kind.group == problem::KindGroup::RightTriangle);
        // A choice names no χ: its lengths are all given.
        EXPECT_EQ(p.statement.find("χ") != std::string::npos, !kind.asksChoice) << p.statement;
        EXPECT_EQ(p.spoken.find("χ") != std::string::npos, !kind.asksChoice) << p.spoken;
        EXPECT_EQ(p.choice.has_value(), kind.asksChoice);
        // Nothing in words is left as a sign a screen reader spells out.
        EXPECT_EQ(p.spoken.find("√"), std::string::npos) << p.spoken;
        // This is the ASCII hyphen. The true minus sign may stay in the spoken problem, as in
        // B(−3, 5), but not in the spoken working, which is tested for it below.
        EXPECT_EQ(p.spoken.find('-'), std::string::npos) << p.spoken;
        for (const KindLine& line : p.working.lines) {
            const std::string spoken = problem::spokenLine(line);
            EXPECT_EQ(spoken.find("√"), std::string::npos) << spoken;
            EXPECT_EQ(spoken.find("÷"), std::string::npos) << spoken;
            EXPECT_EQ(spoken.find("−"), std::string::npos) << spoken;
        }
    }
}

// A kind without a draw of its own takes two: its question, then one of that question's problems.
TEST(KindDraw, TakesEveryQuestionAndTheExtremesOfEach)
{
    for (const Kind& kind : problem::kinds()) {
        // Such a kind takes its numbers in its own way, so the script of two draws below would not
        // fit it.
        if (kind.draw)
            continue; // the seed's: SeedKinds.DrawAsTheGenerator
        for (int form = 0; form < kind.formCount; ++form) {
            const int count = static_cast<int>(kind.caseCount(form));
            // The first and last index show an error by one at either end. With a single case both
            // are 0 and the same draw runs twice.
            for (const int index : { 0, count - 1 }) {
                // Forms and indices count from 0 but drawing counts from 1, hence the + 1 on both.
                // The question must be drawn first, because the number of cases depends on it.
                ScriptedRandom random { { ScriptedRandom::drawing(form + 1, kind.formCount),
                    ScriptedRandom::drawing(index + 1, count) } };
                const KindProblem p = problem::drawProblem(kind, random);
                // Nothing may be left of the script, or the kind took fewer draws than two.
                EXPECT_EQ(random.left(), 0u) << kind.name;
                EXPECT_EQ(p.form, form) << kind.name;
                EXPECT_EQ(p.index, static_cast<std::size_t>(index)) << kind.name;
            }
        }
    }
}

TEST(KindList, NamesAndCodePlacesAreUniqueAndTheSeedsComeFirst)
{
    // insert reports a repeat through its second member, so each name and place is checked as it
    // goes in.
    std::set<std::string_view> names, japanese;
    std::set<int> places;
    for (const Kind& kind : problem::kinds()) {
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
        EXPECT_TRUE(japanese.insert(kind.japaneseName).second) << kind.name;
        EXPECT_TRUE(places.insert(kind.codePlace).second) << kind.name;
        // Compares addresses: the search must return the list's own entry and not an equal copy.
        EXPECT_EQ(problem::findKind(kind.name), &kind);
        EXPECT_LE(codePoints(kind.japaneseName), 12u) << kind.name;
    }
    // A search that finds nothing gives null; neither "all" nor the empty name may belong to a
    // kind.
    EXPECT_EQ(problem::findKind("all"), nullptr);
    EXPECT_EQ(problem::findKind(""), nullptr);
    std::vector<std::string_view> seeds;
    for (const Kind* kind : problem::defaultKinds())
        seeds.push_back(kind->name);
    EXPECT_EQ(seeds, (std::vector<std::string_view> { "hypotenuse", "leg", "special" }));
    // The seed's kinds must hold the list's first entries with code places 0, 1 and 2, and share
    // their Japanese names with kindNames at the same index.
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_EQ(problem::kinds()[i].codePlace, static_cast<int>(i));
        EXPECT_EQ(problem::kinds()[i].japaneseName, problem::kindNames[i]);
    }
    std::vector<std::string_view> applied;
    // The expected lists pin the order within a group as well as its members, so moving an entry
    // in the list fails here.
    for (const Kind* kind : problem::kindsOf(problem::KindGroup::Application))
        applied.push_back(kind->name);
    EXPECT_EQ(applied,
        (std::vector<std::string_view> { "isosceles-right", "rectangle", "square", "equilateral",
            "isosceles", "distance", "chord", "tangent" }));
    std::vector<std::string_view> solids, converse;
    for (const Kind* kind : problem::kindsOf(problem::KindGroup::Solid))
        solids.push_back(kind->name);
    for (const Kind* kind : problem::kindsOf(problem::KindGroup::Converse))
        converse.push_back(kind->name);
    EXPECT_EQ(solids, (std::vector<std::string_view> { "cuboid", "cube", "cone", "pyramid" }));
    EXPECT_EQ(converse, (std::vector<std::string_view> { "converse" }));
    EXPECT_EQ(problem::groupName(problem::KindGroup::RightTriangle), "直角三角形");
    EXPECT_EQ(problem::groupName(problem::KindGroup::Application), "三平方の定理の利用");
    EXPECT_EQ(problem::groupName(problem::KindGroup::Solid), "空間図形");
    EXPECT_EQ(problem::groupName(problem::KindGroup::Converse), "三平方の定理の逆");
    // Only the converse asks a choice.
    for (const Kind& kind : problem::kinds())
        EXPECT_EQ(kind.asksChoice, kind.name == "converse") << kind.name;
}

// ---- The seed's triangles -------------------------------------------------------------------

TEST(SeedKinds, DrawAsTheGenerator)
{
    for (const Kind* kind : problem::defaultKinds()) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // Two sources from one seed give the same numbers. One goes through the kind and the
            // other through the generator directly, so they can be compared draw by draw.
            problem::ClockSeededRandom a(seed), b(seed);
            const KindProblem p = problem::drawProblem(*kind, a);
            ASSERT_TRUE(p.triangle.has_value());
            // Its place names it, as for every kind.
            EXPECT_TRUE(problem::sameProblem(p, kind->make(p.form, p.index))) << p.statement;
            // Accepts only a problem like the one the kind drew. If the kind took the generator's
            // first fitting problem, b stops at the very draw where a did.
            const std::function<bool(const problem::Problem&)> same
                = [&](const problem::Problem& q) {
                      return problem::answerText(q) == problem::answerText(*p.triangle)
                          && q.problemKind == p.triangle->problemKind
                          && q.specialKind == p.triangle->specialKind;
                  };
            const problem::Problem q = problem::nextAdmitted(b, same);
            // The leg is no part of the test above, so it is compared here.
            EXPECT_EQ(q.legA, p.triangle->legA);
            // The same number of draws taken: the two sources stand at the same place.
            EXPECT_EQ(a.next(), b.next()) << kind->name << " seed " << seed;
        }
    }
}

TEST(SeedKinds, TogetherHoldEveryProblemOfTheGeneratorOnce)
{
    std::size_t generic = 0, special = 0;
    // The conditional picks which of the two counters to raise, so the whole expected numbers come
    // from the generator and not from constants.
    for (const problem::Problem& p : testing_support::everyProblem())
        (p.isSpecial() ? special : generic) += 1;
    EXPECT_EQ(
        problem::problemCount(kindNamed("hypotenuse")) + problem::problemCount(kindNamed("leg")),
        generic);
    EXPECT_EQ(problem::problemCount(kindNamed("special")), special);
    for (const Kind* kind : problem::defaultKinds()) {
        for (const KindProblem& p : problem::everyProblem(*kind)) {
            ASSERT_TRUE(p.triangle.has_value());
            // The working and the words are the generator's, unchanged.
            const problem::Working worked = problem::working(*p.triangle);
            // Asserted before the loop, which uses one index for both workings.
            ASSERT_EQ(worked.lines.size(), p.working.lines.size());
            // asWorkingLine gives nothing for a line the seed's type cannot hold, such as one with
            // a fraction. An empty result equals no line, so that would fail here too.
            for (std::size_t i = 0; i < worked.lines.size(); ++i)
                EXPECT_EQ(problem::asWorkingLine(p.working.lines[i]), worked.lines[i]);
            EXPECT_EQ(p.working.answerLine, worked.answerLine);
            EXPECT_EQ(p.spoken, problem::spokenProblem(*p.triangle));
            EXPECT_EQ(p.answerText(), problem::answerText(*p.triangle));
        }
    }
}

TEST(SeedKinds, EachProblemOfTheGeneratorIsNamedTheKindThatHoldsIt)
{
    for (const Kind* kind : problem::defaultKinds()) {
        for (const KindProblem& p : problem::everyProblem(*kind)) {
            // Asserted because the next line dereferences the triangle.
            ASSERT_TRUE(p.triangle.has_value());
            // The list's own entry, so that a front end finds it among the kinds it holds.
            ASSERT_EQ(&problem::triangleKindOf(*p.triangle), kind) << p.statement;
        }
    }
    // A default problem decodes as none, so no kind holds it, and the function returns a reference
    // and has no empty result to give.
    EXPECT_THROW(problem::triangleKindOf(problem::Problem {}), std::invalid_argument);
}

// ---- The words and the working, as written ---------------------------------------------------

struct SpokenCase {
    // Free text that is only printed. No name function is passed for these rows, so the tests are
    // numbered and this may hold spaces and commas.
    const char* what;
    std::string_view kind;
    std::vector<std::optional<int>> given; // nothing for the value asked
    std::string spoken;
};
void PrintTo(const SpokenCase& c, std::ostream* out) { *out << c.what; }

class SpokenForm : public testing::TestWithParam<SpokenCase> { };

// Looks the problem up by its numbers instead of its index, so the rows stay true when a kind's
// order changes.
TEST_P(SpokenForm, ReadsAsWritten)
{
    const std::optional<KindProblem> p = problemWith(GetParam().kind, GetParam().given);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->spoken, GetParam().spoken);
}

// Lets a row read like the problem: { 5, 12, asked } is a rectangle with its diagonal sought. It
// converts to an empty optional, which problemWith takes as the asked place.
constexpr std::nullopt_t asked = std::nullopt;

// The list of values also selects the question. A cone's volume has its height left open in third
// place, and an equilateral triangle's height has the area left open.
INSTANTIATE_TEST_SUITE_P(Examples, SpokenForm,
    testing::Values(SpokenCase { "isosceles right, side given", "isosceles-right", { 5, asked },
                        "直角二等辺三角形。等しい辺は 5、斜辺は χ。" },
        SpokenCase { "isosceles right, hypotenuse given", "isosceles-right", { asked, 8 },
            "直角二等辺三角形。等しい辺は χ、斜辺は 8。" },
        SpokenCase { "rectangle, diagonal asked", "rectangle", { 5, 12, asked },
            "長方形。縦 5、横 12、対角線は χ。" },
        SpokenCase { "rectangle, height asked", "rectangle", { asked, 12, 13 },
            "長方形。縦 χ、横 12、対角線は 13。" },
        SpokenCase {
            "square, diagonal asked", "square", { 4, asked }, "正方形。1 辺 4、対角線は χ。" },
        SpokenCase { "square, side asked", "square", { asked, 8 }, "正方形。1 辺 χ、対角線は 8。" },
        SpokenCase { "equilateral height", "equilateral", { 6, asked, anyValue },
            "正三角形。1 辺 6、高さは χ。" },
        SpokenCase { "isosceles height", "isosceles", { 5, 6, asked },
            "二等辺三角形。等しい辺は 5、底辺は 6、高さは χ。" },
        SpokenCase { "distance", "distance", { 1, 2, -3, 5, asked },
            "座標平面上の 2 点 A(1, 2)、B(−3, 5)。AB の長さは χ。" },
        SpokenCase { "chord asked", "chord", { 5, 3, asked },
            "円。半径 5、中心から弦までの距離 3、弦の長さは χ。" },
        SpokenCase { "radius asked", "chord", { asked, 3, 8 },
            "円。半径 χ、中心から弦までの距離 3、弦の長さは 8。" },
        SpokenCase { "tangent", "tangent", { 5, 13, asked },
            "円。半径 5、中心から点 A までの距離 13、A から引いた接線の長さは χ。" },
        SpokenCase { "cuboid's diagonal", "cuboid", { 3, 4, 12, asked },
            "直方体。縦 3、横 4、高さ 12、対角線は χ。" },
        SpokenCase { "cuboid's height", "cuboid", { 3, 4, asked, 13 },
            "直方体。縦 3、横 4、高さ χ、対角線は 13。" },
        SpokenCase { "cube's diagonal", "cube", { 3, asked }, "立方体。1 辺 3、対角線は χ。" },
        SpokenCase { "cube's edge", "cube", { asked, 6 }, "立方体。1 辺 χ、対角線は 6。" },
        SpokenCase {
            "cone's height", "cone", { 3, 5, asked }, "円錐。底面の半径 3、母線 5、高さは χ。" },
        SpokenCase { "cone's volume", "cone", { 3, 5, anyValue, asked },
            "円錐。底面の半径 3、母線 5、体積は χ。" },
        SpokenCase { "pyramid", "pyramid", { 4, 6, asked },
            "正四角錐。底面の 1 辺 4、ほかの辺 6、高さは χ。" }));

// A plain test beside the parameterised suite of the same name; the rows above run under the
// prefix Examples, so the two do not clash.
TEST(SpokenForm, ReadsARootAndTheAreaAsWritten)
{
    const std::optional<KindProblem> root
        = problemWhere(kindNamed("isosceles-right"), [](const KindProblem& p) {
              // The hypotenuse is 5√2, which problemWith cannot express because it matches whole
              // numbers only.
              return p.values[1] == Exact { 5, 2 } && p.asked == 0;
          });
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->spoken, "直角二等辺三角形。等しい辺は χ、斜辺は 5ルート2。");
    const std::optional<KindProblem> area
        = problemWhere(kindNamed("equilateral"), [](const KindProblem& p) {
              // Place 2 is the area; the side of 6 alone would also fit the question about the
              // height.
              return p.values[0] == Exact { 6, 1 } && p.asked == 2;
          });
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->spoken, "正三角形。1 辺 6、面積は χ。");
}

struct WrittenCase {
    const char* what;
    std::string_view kind;
    std::vector<std::optional<int>> given;
    // The whole working in order, so a line too many or too few fails as well as a wrong one.
    std::vector<std::string> lines;
};
void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.what; }

class KindWorkingText : public testing::TestWithParam<WrittenCase> { };

TEST_P(KindWorkingText, IsWrittenAsOnTheBoard)
{
    const std::optional<KindProblem> p = problemWith(GetParam().kind, GetParam().given);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(writtenLines(*p), GetParam().lines);
}

// A square that comes out whole goes straight to its root: 169 gives 13. Any other with a square
// factor shows that factor first: 50 ＝ 5² × 2, then 5√2. In the cube of edge 1 the root √3 has
// nothing to take out, so no further step is written.
INSTANTIATE_TEST_SUITE_P(Examples, KindWorkingText,
    testing::Values(WrittenCase { "rectangle's diagonal", "rectangle", { 5, 12, asked },
                        { "AC² ＝ 5² ＋ 12²", "＝ 25 ＋ 144 ＝ 169", "AC ＞ 0 より AC ＝ 13" } },
        WrittenCase { "rectangle's width", "rectangle", { 5, asked, 13 },
            { "BC² ＋ 5² ＝ 13²", "BC² ＝ 169 − 25 ＝ 144", "BC ＞ 0 より BC ＝ 12" } },
        WrittenCase { "isosceles right hypotenuse", "isosceles-right", { 5, asked },
            { "AC² ＝ 5² ＋ 5²", "＝ 25 ＋ 25 ＝ 50", "AC ＞ 0 と 50 ＝ 5² × 2 より AC ＝ 5√2" } },
        WrittenCase { "square's side", "square", { asked, 8 },
            { "AB² ＋ AB² ＝ 8²", "AB² ＝ 64 ÷ 2 ＝ 32",
                "AB ＞ 0 と 32 ＝ 4² × 2 より AB ＝ 4√2" } },
        WrittenCase { "distance", "distance", { 1, 2, -3, 5, asked },
            { "AB² ＝ (1 − (−3))² ＋ (2 − 5)²", "＝ 4² ＋ (−3)²", "＝ 16 ＋ 9 ＝ 25",
                "AB ＞ 0 より AB ＝ 5" } },
        WrittenCase { "isosceles height", "isosceles", { 5, 6, asked },
            { "BH ＝ 6 ÷ 2 ＝ 3", "AH² ＋ 3² ＝ 5²", "AH² ＝ 25 − 9 ＝ 16",
                "AH ＞ 0 より AH ＝ 4" } },
        WrittenCase { "chord", "chord", { 5, 3, asked },
            { "AH² ＋ 3² ＝ 5²", "AH² ＝ 25 − 9 ＝ 16", "AH ＞ 0 より AH ＝ 4",
                "AB ＝ 2 × AH ＝ 2 × 4 ＝ 8" } },
        WrittenCase { "radius", "chord", { asked, 3, 8 },
            { "AH ＝ 8 ÷ 2 ＝ 4", "OA² ＝ 4² ＋ 3²", "＝ 16 ＋ 9 ＝ 25", "OA ＞ 0 より OA ＝ 5" } },
        WrittenCase { "tangent", "tangent", { 5, 13, asked },
            { "AP² ＋ 5² ＝ 13²", "AP² ＝ 169 − 25 ＝ 144", "AP ＞ 0 より AP ＝ 12" } },
        WrittenCase { "cuboid's diagonal in two steps", "cuboid", { 3, 4, 12, asked },
            { "AC² ＝ 3² ＋ 4² ＝ 25", "AG² ＝ AC² ＋ 12² ＝ 25 ＋ 144 ＝ 169",
                "AG ＞ 0 より AG ＝ 13" } },
        WrittenCase { "cuboid's width", "cuboid", { 3, asked, 12, 13 },
            { "3² ＋ BC² ＋ 12² ＝ 13²", "BC² ＝ 169 − 9 − 144 ＝ 16", "BC ＞ 0 より BC ＝ 4" } },
        WrittenCase { "cube's diagonal by the formula", "cube", { 3, asked },
            { "AG ＝ √(3² ＋ 3² ＋ 3²)", "＝ √27 ＝ 3√3" } },
        WrittenCase { "cube's diagonal of an edge 1", "cube", { 1, asked },
            { "AG ＝ √(1² ＋ 1² ＋ 1²)", "＝ √3" } },
        WrittenCase { "cube's edge", "cube", { asked, 6 },
            { "AB² ＋ AB² ＋ AB² ＝ 6²", "AB² ＝ 36 ÷ 3 ＝ 12",
                "AB ＞ 0 と 12 ＝ 2² × 3 より AB ＝ 2√3" } },
        WrittenCase { "cone's height", "cone", { 3, 5, asked },
            { "OH² ＋ 3² ＝ 5²", "OH² ＝ 25 − 9 ＝ 16", "OH ＞ 0 より OH ＝ 4" } },
        WrittenCase { "cone's volume", "cone", { 3, 5, anyValue, asked },
            { "OH² ＋ 3² ＝ 5²", "OH² ＝ 25 − 9 ＝ 16", "OH ＞ 0 より OH ＝ 4",
                "体積は 1/3 × π × 3² × 4 ＝ 12π" } },
        WrittenCase { "pyramid", "pyramid", { 4, 6, asked },
            { "AC² ＝ 4² ＋ 4² ＝ 32", "AC ＞ 0 と 32 ＝ 4² × 2 より AC ＝ 4√2",
                "AH ＝ 4√2 ÷ 2 ＝ 2√2", "OH² ＋ (2√2)² ＝ 6²", "OH² ＝ 36 − 8 ＝ 28",
                "OH ＞ 0 と 28 ＝ 2² × 7 より OH ＝ 2√7" } }));

// The height is worked out first as in the question about the height, and the area line then uses
// it: 1/2 × 6 × 3√3 ＝ 9√3.
TEST(KindWorkingText, TheEquilateralAreaTakesHalfAsAFraction)
{
    const std::optional<KindProblem> p
        = problemWhere(kindNamed("equilateral"), [](const KindProblem& q) {
              return q.values[0] == Exact { 6, 1 } && q.asked == 2;
          });
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(writtenLines(*p),
        (std::vector<std::string> { "BH ＝ 6 ÷ 2 ＝ 3", "AH² ＋ 3² ＝ 6²", "AH² ＝ 36 − 9 ＝ 27",
            "AH ＞ 0 と 27 ＝ 3² × 3 より AH ＝ 3√3",
            "高さが 3√3 だから 面積は 1/2 × 6 × 3√3 ＝ 9√3" }));
    const KindLine& area = p->working.lines.back();
    // The fraction must be one term of its own, with 1 above and 2 below, and not three terms that
    // merely look alike in the text.
    const auto half = std::find_if(area.terms.begin(), area.terms.end(),
        [](const KindTerm& t) { return t.form == KindTerm::Form::Fraction; });
    ASSERT_NE(half, area.terms.end());
    EXPECT_EQ(half->first, 1);
    EXPECT_EQ(half->second, 2);
    // The seed's line type has no fraction, so the conversion must give nothing rather than drop
    // the term.
    EXPECT_FALSE(problem::asWorkingLine(area).has_value());
    // Japanese reads the denominator first, so 1/2 is spoken as "2 ぶんの 1", against the order in
    // which it is written.
    EXPECT_EQ(problem::spokenLine(area),
        "高さが 3 ルート 3 だから 面積は 2 ぶんの 1 かける 6 かける 3 ルート 3 イコール 9 ルート "
        "3");
}

// The minus sign has two readings that must not be mixed up: ひく between two numbers and マイナス
// before a negative one. "1 − (−3)" holds both.
TEST(KindWorkingText, ReadsADifferenceAndANegativeNumberAloud)
{
    const std::optional<KindProblem> p = problemWith("distance", { 1, 2, -3, 5, asked });
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(problem::spokenLine(p->working.lines[0]),
        "AB の 2 乗 イコール かっこ 1 ひく マイナス 3 かっこ の 2 乗 たす かっこ 2 ひく 5 かっこ "
        "の 2 乗");
    EXPECT_EQ(
        problem::spokenLine(p->working.lines[1]), "イコール 4 の 2 乗 たす マイナス 3 の 2 乗");
}

// The chain check itself finds a wrong step: the same working with one number changed fails.
TEST(KindWorkingText, ChainCheckFindsAWrongStep)
{
    std::optional<KindProblem> p = problemWith("rectangle", { 5, 12, asked });
    ASSERT_TRUE(p.has_value());
    // The untouched working must pass first, or the failure after the change would prove nothing.
    ASSERT_EQ(chainFaults(*p), "");
    // Counting the leading ＝ as term 0, term 3 is 144. With 145 the side comes to 170, which
    // matches neither of its neighbours.
    p->working.lines[1].terms[3].term.coefficient = 145; // "＝ 25 ＋ 145 ＝ 169"
    EXPECT_NE(chainFaults(*p), "");
    std::optional<KindProblem> q = problemWith("distance", { 1, 2, -3, 5, asked });
    ASSERT_TRUE(q.has_value());
    // Term 2 is the first bracket, after AB² and ＝. The right side becomes 4 + 9 = 13 while AB² is
    // still 25.
    q->working.lines[0].terms[2].second = 3; // "(1 − 3)²"
    EXPECT_NE(chainFaults(*q), "");
}

struct RangeCase {
    const char* what;
    std::string_view kind;
    std::vector<std::optional<int>> given;
    // Whether the kind holds such a problem. A false row passes when the search through the whole
    // kind finds none.
    bool made;
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.what; }

class KindRange : public testing::TestWithParam<RangeCase> { };

TEST_P(KindRange, MakesWhatItShouldAndNothingElse)
{
    EXPECT_EQ(problemWith(GetParam().kind, GetParam().given).has_value(), GetParam().made);
}

// A limit can come from the answer as well as from the given numbers. Sides 15 and 14 are each
// within range, but 225 + 196 = 421 leaves √421, and no such rectangle is made. Likewise the
// points 12 and 11 apart leave √265 and are refused, while 12 and 12 give 12√2 and are kept.
INSTANTIATE_TEST_SUITE_P(Edges, KindRange,
    testing::Values(
        RangeCase { "rectangle's longest sides", "rectangle", { 15, 14, asked }, false },
        RangeCase { "rectangle 1 by 2", "rectangle", { 1, 2, asked }, true },
        RangeCase { "no rectangle is a square", "rectangle", { 7, 7, asked }, false },
        RangeCase { "rectangle beyond 15", "rectangle", { 16, 1, asked }, false },
        RangeCase { "isosceles right side 15", "isosceles-right", { 15, asked }, true },
        RangeCase { "isosceles right side 16", "isosceles-right", { 16, asked }, false },
        RangeCase { "odd hypotenuse", "isosceles-right", { asked, 7 }, false },
        RangeCase { "hypotenuse 20", "isosceles-right", { asked, 20 }, true },
        RangeCase { "equilateral side 20", "equilateral", { 20, asked, anyValue }, true },
        RangeCase { "equilateral odd side", "equilateral", { 5, asked, anyValue }, false },
        RangeCase { "isosceles base at twice the side", "isosceles", { 5, 10, asked }, false },
        RangeCase { "isosceles odd base", "isosceles", { 5, 5, asked }, false },
        RangeCase { "distance corner to corner", "distance", { -6, -6, 6, 6, asked }, true },
        RangeCase { "distance under too large a root", "distance", { -6, -6, 6, 5, asked }, false },
        RangeCase { "distance on one line", "distance", { 1, 2, 1, 5, asked }, false },
        RangeCase { "distance past the plane", "distance", { 7, 2, 1, 5, asked }, false },
        RangeCase { "chord at the radius", "chord", { 5, 5, asked }, false },
        RangeCase { "chord of an odd length", "chord", { asked, 3, 7 }, false },
        RangeCase { "tangent from on the circle", "tangent", { 5, 5, asked }, false },
        RangeCase { "tangent from far away", "tangent", { 2, 7, asked }, false }));

// ---- Values in π and in tenths -----------------------------------------------------------------

struct ExactCase {
    // The braces in the rows give coefficient, radicand, tenths and timesPi in that order: { 12,
    // 1, true, false } is 1.2 and { 12, 1, false, true } is 12π.
    Exact value;
    std::string written, spoken;
};

// A coefficient of 1 is left out before a root or π, but 1π must not vanish altogether: it is
// written as π alone.
TEST(ExactText, WritesAVolumeWithPiLastAndADecimalWithItsPoint)
{
    const std::vector<ExactCase> cases {
        { { 12, 1, false, true }, "12π", "12パイ" },
        { { 8, 2, false, true }, "8√2π", "8ルート2パイ" },
        { { 1, 7, false, true }, "√7π", "ルート7パイ" },
        { { 1, 1, false, true }, "π", "パイ" },
        { { 12, 1, true, false }, "1.2", "1.2" },
        { { 5, 1, true, false }, "0.5", "0.5" },
        { { 13, 1, true, false }, "1.3", "1.3" },
    };
    for (const ExactCase& c : cases) {
        EXPECT_EQ(problem::exactText(c.value), c.written);
        EXPECT_EQ(problem::spokenExact(c.value), c.spoken);
        // A coefficient of 12 with radicand 1 looks whole; either flag must be enough to say that
        // it is not.
        EXPECT_FALSE(c.value.isWhole()) << c.written;
    }
    EXPECT_DOUBLE_EQ((Exact { 12, 1, true, false }.value()), 1.2);
    EXPECT_DOUBLE_EQ((Exact { 12, 1, false, true }.value()), 12 * std::numbers::pi);
}

TEST(KindWorkingText, TheConesVolumeTakesAThirdAsAFractionAndReadsPiAloud)
{
    // Radius 3 and slant 9 give a height of √72 = 6√2, so the volume 1/3 × 9 × 6√2 holds a root
    // and π in one value, 18√2π.
    const std::optional<KindProblem> p = problemWhere(kindNamed("cone"), [](const KindProblem& q) {
        return q.asked == m::cone::Volume && q.values[0] == Exact { 3, 1 }
        && q.values[1] == Exact { 9, 1 };
    });
    ASSERT_TRUE(p.has_value());
    const KindLine& volume = p->working.lines.back();
    EXPECT_EQ(problem::lineText(volume), "体積は 1/3 × π × 3² × 6√2 ＝ 18√2π");
    const auto third = std::find_if(volume.terms.begin(), volume.terms.end(),
        [](const KindTerm& t) { return t.form == KindTerm::Form::Fraction; });
    // Asserted because the next lines dereference the iterator.
    ASSERT_NE(third, volume.terms.end());
    EXPECT_EQ(third->first, 1);
    EXPECT_EQ(third->second, 3);
    EXPECT_EQ(p->answerText(), "χ=18√2π");
    EXPECT_EQ(problem::spokenLine(volume),
        "体積は 3 ぶんの 1 かける パイ かける 3 の 2 乗 かける 6 ルート 2 イコール 18 ルート 2 "
        "パイ");
    // The sum under the root is one term, and its brackets have to be spoken, or the listener
    // could take the root to end after the first 3.
    EXPECT_EQ(problem::spokenLine(problemWith("cube", { 3, asked })->working.lines[0]),
        "AG イコール ルート かっこ 3 の 2 乗 たす 3 の 2 乗 たす 3 の 2 乗 かっこ");
}

// Only volumes that leave no fraction: r² h over 3 a whole multiple of a root.
TEST(KindRange, TheConesVolumesLeaveNoFraction)
{
    std::size_t volumes = 0;
    for (const KindProblem& p : problem::everyProblem(kindNamed("cone"))) {
        using namespace m::cone;
        if (p.asked != Volume)
            continue;
        ++volumes;
        const Exact h = p.values[Height];
        // Radius 3 and height 4 give 36, a multiple of 3, for 12π. Radius 1 and slant 2 give a
        // height of √3 and 1 × 1 = 1, which would leave a third.
        EXPECT_EQ((p.values[Radius].square() * h.coefficient) % 3, 0) << p.statement;
        // r²/3 is rational, so it changes the coefficient and leaves the root of the height as it
        // is.
        EXPECT_EQ(p.values[Volume].radicand, h.radicand) << p.statement;
    }
    // The loop skips the heights, so without this the test would also pass on a cone that had no
    // volumes at all.
    EXPECT_GT(volumes, 0u);
    EXPECT_FALSE(problemWith("cone", { 1, 2, anyValue, asked }).has_value()); // √3/3 π
    EXPECT_TRUE(problemWith("cone", { 3, 5, anyValue, asked }).has_value());
}

// ---- The converse -----------------------------------------------------------------------------

// A length's square in hundredths, from its value alone.
long long hundredthsOf(const Exact& e)
{
    // A value in tenths squares straight to hundredths: 1.2 gives 12² = 144. Others are multiplied
    // by 100, so 2 gives 400 and √3 gives 300, and all lengths compare exactly as whole numbers.
    const long long square = static_cast<long long>(e.coefficient) * e.coefficient * e.radicand;
    return e.tenths ? square : square * 100;
}

TEST(ConverseKind, EveryRightOneIsRightAndEveryOtherIsNotInWholeNumbers)
{
    std::array<std::size_t, 2> counted {};
    for (const KindProblem& p : problem::everyProblem(kindNamed("converse"))) {
        SCOPED_TRACE(p.statement);
        ASSERT_EQ(p.values.size(), 3u);
        ASSERT_TRUE(p.choice.has_value());
        std::array<long long, 3> sq {};
        for (std::size_t i = 0; i < 3; ++i)
            sq[i] = hundredthsOf(p.values[i]);
        // Found by the squares and not taken from the problem, since the longest side may stand in
        // any of the three places.
        const auto longest
            = static_cast<std::size_t>(std::max_element(sq.begin(), sq.end()) - sq.begin());
        // The other two places are reached by stepping round: with the longest at 2 they are 0 and
        // 1, with the longest at 0 they are 1 and 2.
        const long long a = sq[(longest + 1) % 3], b = sq[(longest + 2) % 3], c = sq[longest];
        const bool right = a + b == c;
        EXPECT_EQ(p.choice->right, right);
        // The hypotenuse is a place among the values as written, and it must be absent when the
        // triangle is not right.
        EXPECT_EQ(p.choice->hypotenuse, right ? std::optional(longest) : std::nullopt);
        // Compares lengths and not places: what is asked must be as long as the longest side.
        EXPECT_EQ(sq[p.asked], c);
        // Still a triangle: 16 × its area squared (Heron, in the squares) is above 0.
        EXPECT_GT(2 * (a * b + b * c + c * a) - (a * a + b * b + c * c), 0);
        // The sets: even ones right, odd ones not; whole numbers, then roots, then decimals.
        EXPECT_EQ(p.form % 2 == 0, right);
        const bool anyRoot = std::any_of(
            p.values.begin(), p.values.end(), [](const Exact& e) { return e.radicand > 1; });
        const bool anyDecimal = std::any_of(
            p.values.begin(), p.values.end(), [](const Exact& e) { return e.tenths; });
        // Dividing by 2 pairs a right set with the one that is not: forms 2 and 3 have roots, 4
        // and 5 decimals, and 0 and 1 neither.
        EXPECT_EQ(anyRoot, p.form / 2 == 1);
        EXPECT_EQ(anyDecimal, p.form / 2 == 2);
        ++counted[right ? 0 : 1];
    }
    // Both answers must occur, or the checks for one of them would never have run.
    EXPECT_GT(counted[0], 0u);
    EXPECT_GT(counted[1], 0u);
}

// A triangle that is not right is a right one with one length moved: a whole number by 1 to 3, a
// root's square by 1 to 3, a decimal by 0.1 to 0.3.
TEST(ConverseKind, EveryOtherIsARightOneWithOneLengthMovedALittle)
{
    const std::vector<KindProblem> all = problem::everyProblem(kindNamed("converse"));
    // Gathered first so that each of the others can be compared with all the right ones, whatever
    // their order in the kind.
    std::vector<std::array<Exact, 3>> rights;
    for (const KindProblem& p : all) {
        if (p.choice->right)
            rights.push_back({ p.values[0], p.values[1], p.values[2] });
    }
    // The lower bounds matter as much as the upper ones: a length that has not moved must not
    // count. A step in a decimal is measured in tenths, so 1.3 to 1.4 is 1, and a whole number
    // beside it is multiplied by 10 first.
    const auto movedALittle = [](const Exact& from, const Exact& to) {
        const long long f = hundredthsOf(from), t = hundredthsOf(to);
        if (from.tenths || to.tenths) {
            const int tenthsFrom = from.tenths ? from.coefficient : from.coefficient * 10;
            const int tenthsTo = to.tenths ? to.coefficient : to.coefficient * 10;
            return std::abs(tenthsFrom - tenthsTo) >= 1 && std::abs(tenthsFrom - tenthsTo) <= 3
                && from.radicand == 1 && to.radicand == 1;
        }
        if (from.isWhole() && to.isWhole())
            return std::abs(from.coefficient - to.coefficient) >= 1
                && std::abs(from.coefficient - to.coefficient) <= 3;
        // Reached when at least one length is a root. The squares are in hundredths, so 1 to 3
        // becomes 100 to 300: √3 to √5 moves by 200.
        return std::abs(f - t) >= 100 && std::abs(f - t) <= 300;
    };
    for (const KindProblem& p : all) {
        if (p.choice->right)
            continue;
        bool found = false;
        for (const std::array<Exact, 3>& r : rights) {
            // Takes one length out of the right triangle and one out of this one; the two left
            // over must agree. 5, 12, 14 without 14 equals 5, 12, 13 without 13, and 13 to 14 is a
            // step of 1.
            for (std::size_t moved = 0; moved < 3 && !found; ++moved) {
                // The same lengths but one, in some order.
                std::vector<Exact> rest(r.begin(), r.end());
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(moved));
                std::vector<Exact> mine(p.values.begin(), p.values.end());
                for (std::size_t k = 0; k < 3 && !found; ++k) {
                    std::vector<Exact> others = mine;
                    others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
                    const auto byKey = [](const Exact& x, const Exact& y) {
                        return hundredthsOf(x) < hundredthsOf(y);
                    };
                    // Both pairs are sorted because the lengths may be written in another order in
                    // the two problems.
                    std::sort(others.begin(), others.end(), byKey);
                    std::sort(rest.begin(), rest.end(), byKey);
                    found = others == rest && movedALittle(r[moved], mine[k]);
                }
            }
            if (found)
                break;
        }
        EXPECT_TRUE(found) << p.statement;
    }
}

TEST(ConverseKind, HoldsTheTextbooksTriangles)
{
    struct Example {
        // Compared with exactText, so these must be spelt as the program writes them, and in the
        // same order as the problem's values.
        std::vector<std::string> lengths; // as written, in order
        bool right;
    };
    const std::vector<Example> examples {
        { { "5", "12", "13" }, true },
        { { "0.5", "1.2", "1.3" }, true },
        { { "1.5", "2", "2.5" }, true },
        { { "1", "√3", "2" }, true },
        { { "√2", "√3", "√5" }, true },
        { { "13", "5", "12" }, true }, // the longest first
        { { "2", "3", "4" }, false },
        { { "5", "12", "14" }, false },
        { { "0.5", "1.2", "1.4" }, false },
    };
    for (const Example& e : examples) {
        const std::optional<KindProblem> p
            = problemWhere(kindNamed("converse"), [&](const KindProblem& q) {
                  for (std::size_t i = 0; i < 3; ++i) {
                      if (problem::exactText(q.values[i]) != e.lengths[i])
                          return false;
                  }
                  return true;
              });
        ASSERT_TRUE(p.has_value()) << e.lengths[0] << " " << e.lengths[1] << " " << e.lengths[2];
        EXPECT_EQ(p->choice->right, e.right) << p->statement;
    }
}

// Pins the full texts for one triangle each of whole numbers, decimals and roots, and for one that
// is not right.
TEST(ConverseKind, WorksAndReadsAsTheBookWritesIt)
{
    // Finds a problem by its full statement, since the order of the lengths is part of what is
    // tested here.
    const auto find = [](std::string_view statement) {
        return problemWhere(
            kindNamed("converse"), [&](const KindProblem& q) { return q.statement == statement; });
    };
    const std::optional<KindProblem> right
        = find("3 辺の長さが 5、12、13 の三角形は直角三角形であるか、答えなさい。");
    ASSERT_TRUE(right.has_value());
    // The longest side's square comes first and the sum of the other two second, in whatever order
    // the lengths were given.
    EXPECT_EQ(writtenLines(*right),
        (std::vector<std::string> { "13² ＝ 169、5² ＋ 12² ＝ 169 より 直角三角形である" }));
    EXPECT_EQ(right->spoken, "3 辺の長さが 5、12、13 の三角形。");
    EXPECT_EQ(right->answerText(), "直角三角形である（斜辺は 13）");
    EXPECT_EQ(right->keyText(), "○ 13");
    EXPECT_EQ(problem::spokenLine(right->working.lines[0]),
        "13 の 2 乗 イコール 169、5 の 2 乗 たす 12 の 2 乗 イコール 169 より 直角三角形である");

    const std::optional<KindProblem> decimal
        = find("3 辺の長さが 1.3、0.5、1.2 の三角形は直角三角形であるか、答えなさい。");
    ASSERT_TRUE(decimal.has_value());
    EXPECT_EQ(writtenLines(*decimal),
        (std::vector<std::string> { "1.3² ＝ 1.69、0.5² ＋ 1.2² ＝ 1.69 より 直角三角形である" }));
    EXPECT_EQ(decimal->answerText(), "直角三角形である（斜辺は 1.3）");
    // 1.3 is written first, so the hypotenuse is place 0; had it been assumed to stand last, this
    // would be 2.
    EXPECT_EQ(decimal->choice->hypotenuse, std::optional<std::size_t>(0));

    const std::optional<KindProblem> root
        = find("3 辺の長さが 1、2、√3 の三角形は直角三角形であるか、答えなさい。");
    ASSERT_TRUE(root.has_value());
    // A root is bracketed before it is squared, while a whole number or a decimal is not.
    EXPECT_EQ(writtenLines(*root),
        (std::vector<std::string> { "2² ＝ 4、1² ＋ (√3)² ＝ 4 より 直角三角形である" }));
    EXPECT_EQ(root->spoken, "3 辺の長さが 1、2、ルート3 の三角形。");

    // The underscore is needed because not is an operator's name in C++.
    const std::optional<KindProblem> not_
        = find("3 辺の長さが 0.5、1.2、1.4 の三角形は直角三角形であるか、答えなさい。");
    ASSERT_TRUE(not_.has_value());
    EXPECT_EQ(writtenLines(*not_),
        (std::vector<std::string> {
            "1.4² ＝ 1.96、0.5² ＋ 1.2² ＝ 1.69 より 直角三角形ではない" }));
    EXPECT_EQ(not_->answerText(), "直角三角形ではない");
    EXPECT_EQ(not_->keyText(), "×");
}

struct ChoiceCase {
    const char* what;
    bool right; // the problem's triangle
    // The chosen answer is a yes or no followed by the place of the hypotenuse, counted from 0.
    problem::Choice chosen;
    problem::Verdict verdict;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.what; }

class MarkChoice : public testing::TestWithParam<ChoiceCase> { };

// 5、12、13 with its hypotenuse third; 5、12、14 not right.
TEST_P(MarkChoice, MarksTheChoiceAndTheHypotenuse)
{
    const ChoiceCase& c = GetParam();
    // The two statements differ in the third length alone, so right selects which triangle the row
    // is marked against.
    const std::string statement = std::string("3 辺の長さが 5、12、") + (c.right ? "13" : "14")
        + " の三角形は直角三角形であるか、答えなさい。";
    const std::optional<KindProblem> p = problemWhere(
        kindNamed("converse"), [&](const KindProblem& q) { return q.statement == statement; });
    ASSERT_TRUE(p.has_value());
    const problem::Verdict verdict = problem::markChoice(*p, c.chosen);
    EXPECT_EQ(verdict, c.verdict);
    // The words are pinned for these two verdicts; a row that expects Empty checks the verdict
    // alone.
    if (verdict == problem::Verdict::Right)
        EXPECT_EQ(problem::verdictWords(verdict), "正解");
    if (verdict == problem::Verdict::Wrong)
        EXPECT_EQ(problem::verdictWords(verdict), "ちがいます");
}

// Place 2 is the 13 and place 1 the 12. A yes on the right triangle is not complete without a
// side, and a place that does not exist counts as none, so both give Empty. On the other triangle
// a yes is Wrong, whichever side goes with it.
INSTANTIATE_TEST_SUITE_P(Choices, MarkChoice,
    testing::Values(
        ChoiceCase { "right, its hypotenuse", true, { true, 2 }, problem::Verdict::Right },
        ChoiceCase { "right, another side", true, { true, 1 }, problem::Verdict::Wrong },
        ChoiceCase { "right, said not", true, { false, std::nullopt }, problem::Verdict::Wrong },
        ChoiceCase { "right, no side yet", true, { true, std::nullopt }, problem::Verdict::Empty },
        ChoiceCase { "right, no such side", true, { true, 3 }, problem::Verdict::Empty },
        ChoiceCase { "not, said not", false, { false, std::nullopt }, problem::Verdict::Right },
        ChoiceCase { "not, said right", false, { true, 2 }, problem::Verdict::Wrong }));

// A rectangle has a length for its answer, so yes and no must both be Wrong, even though place 2
// is a value it really has.
TEST(MarkChoice, AProblemThatAsksNoChoiceTakesNone)
{
    const std::optional<KindProblem> p = problemWith("rectangle", { 5, 12, asked });
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(problem::markChoice(*p, { true, 2 }), problem::Verdict::Wrong);
    EXPECT_EQ(problem::markChoice(*p, { false, std::nullopt }), problem::Verdict::Wrong);
}

} // namespace

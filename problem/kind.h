#pragma once

#include "problem/problem.h"
#include "problem/working.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A kind of problem: what it gives, what it asks and how it is drawn, worked and read aloud.
// The seed's right triangles are kinds too, and so are the figures the theorem is used on
// (diagonals, heights, distances, chords, tangents). Each kind is one module in problem/kinds/;
// problem/kinds.h lists them once for every front end.
namespace problem {

// A length, an area, a volume or a coordinate as an answer writes it: c√r, a whole number where
// r is 1. Only a whole number (a coordinate) is ever negative. Two more forms: a length with one
// decimal place (the converse's 1.2: `tenths`, c counting tenths, r 1) and a volume in π
// (`timesPi`: 12π, 8√2π, π written last).
struct Exact {
    int coefficient = 0;
    int radicand = 1;
    bool tenths = false;
    bool timesPi = false;

    double value() const;
    // Its square, exact: c² r (a coordinate's square for a whole number), in hundredths where
    // the value counts tenths, π² left out.
    int square() const { return coefficient * coefficient * radicand; }
    bool isWhole() const { return radicand == 1 && !tenths && !timesPi; }
    bool operator==(const Exact&) const = default;
};
// √s in simplest form.
Exact rootOf(int s);

// "13", "5√2", "√3", "−3" (U+2212), "1.2", "12π", "8√2π".
std::string exactText(Exact value);
// As the spoken form reads it: "5ルート2", "−3", "1.2", "12パイ".
std::string spokenExact(Exact value);

// The value asked, in every figure, statement and spoken form.
inline constexpr std::string_view unknownMarker = "χ";

// The sign of a division, which the kinds' working writes beside working.h's: "64 ÷ 2".
inline constexpr std::string_view dividedSign = "÷";
// π, written after what it multiplies, and how a screen reader says it.
inline constexpr std::string_view piSign = "π";
inline constexpr std::string_view spokenPi = "パイ";
// The comma between two clauses of one line, written with no blank either side:
// "13² ＝ 169、5² ＋ 12² ＝ 169".
inline constexpr std::string_view listComma = "、";

// A term of a kind's working: one of Term's, a difference of two whole numbers in brackets, a
// fraction, which the front ends set stacked, a multiple of π, a decimal, or the root of a sum of
// equal squares. A Term's Number may be negative here: it is then written "−3", and "(−3)²" when
// squared. A Term's Root may stand as it is before the working simplifies it ("√27 ＝ 3√3").
struct KindTerm {
    enum class Form {
        Plain, // term
        Difference, // (first − second), the second in brackets when negative: (1 − (−3))²
        Fraction, // first over second: 1/2, 1/3
        Pi, // term times π, π written last: π (term 1), 12π, 8√2π
        Decimal, // first with `second` decimal places: 1.3 (13, 1), 1.69 (169, 2); 1.3² squared
        RootOfSquares, // √(first² ＋ first² ＋ …), `second` squares under the root
    };
    Form form = Form::Plain;
    Term term;
    int first = 0, second = 1;
    bool squared = false; // a Difference or a Decimal; a Plain or Pi term says so in its Term

    bool operator==(const KindTerm&) const = default;
};

struct KindLine {
    std::vector<KindTerm> terms;
    bool operator==(const KindLine&) const = default;
};

struct KindWorking {
    std::vector<KindLine> lines;
    // The line that ends in the answer: "AC ＝ 13", "… ＝ 9√3".
    std::size_t answerLine = 0;
};

// A line as written, its terms a blank apart: "AB² ＝ (1 − (−3))² ＋ (2 − 5)²".
std::string lineText(const KindLine& line);
// A line as read aloud, as spokenLine() reads a Term's.
std::string spokenLine(const KindLine& line);
// The line as the working of the seed's triangles holds it, where every term is one of Term's and
// no Number is negative; nothing otherwise.
std::optional<WorkingLine> asWorkingLine(const KindLine& line);

// The answer of a kind that asks a choice rather than a value (三平方の定理の逆): whether the three
// lengths make a right triangle and, where they do, which of them is its hypotenuse (its place in
// the problem's values). A pupil's choice is held the same way, the hypotenuse not yet chosen.
struct Choice {
    bool right = false;
    std::optional<std::size_t> hypotenuse;
    bool operator==(const Choice&) const = default;
};

// The two answers of a choice, as the buttons and the key write them.
inline constexpr std::string_view rightChoiceWords = "直角三角形である";
inline constexpr std::string_view notRightChoiceWords = "直角三角形ではない";

// One problem of any kind, as every front end shows it.
struct KindProblem {
    std::string_view kind; // the kind's name in the list (problem/kinds.h)
    int form = 0; // which of the kind's questions, from 0
    std::size_t index = 0; // its place among the problems of that question (Kind::cases)
    // What the problem is about, in the kind's own order (its module names the places): the given
    // values and the asked one.
    std::vector<Exact> values;
    // The place of χ in values; for a choice, the longest of the lengths (the hypotenuse where
    // the triangle is right).
    std::size_t asked = 0;
    KindWorking working;
    std::string spoken; // the figure in words, for a screen reader and the practice
    std::string statement; // the problem in one line, with χ for the value asked
    std::string_view heading; // at most 12 characters; empty for the seed's right triangles
    // The seed's right triangles keep the generator's problem, which their figure is drawn from.
    std::optional<Problem> triangle;
    // The answer of a kind that asks a choice; nothing where the answer is a value.
    std::optional<Choice> choice;

    Exact answer() const { return values.at(asked); }
    // "χ=5√2", as answerText() writes the seed's; for a choice 「直角三角形である（斜辺は 13）」 or
    // 「直角三角形ではない」.
    std::string answerText() const;
    // The answer as a table of answers writes it: "5√2", "12π"; for a choice 「○ 13」 or 「×」.
    std::string keyText() const;
};

// Whether two problems are the same one: the same kind, question and values (and for the seed's
// triangles the same layout).
bool sameProblem(const KindProblem& a, const KindProblem& b);

// The groups a teacher chooses from.
enum class KindGroup { RightTriangle, Application, Solid, Converse };
// 「直角三角形」, 「三平方の定理の利用」, 「空間図形」, 「三平方の定理の逆」
std::string_view groupName(KindGroup group);

// A kind as the list holds it. Its problems are those of its questions (forms), each question's
// a fixed list (cases), so that a problem is named by (form, index) wherever it has to be written
// down (a check code) and made again.
struct Kind {
    std::string_view name; // on the command line: "isosceles-right"
    std::string_view japaneseName; // 「直角二等辺三角形」
    KindGroup group;
    int codePlace; // its number in a check code: never changed, never reused
    int formCount;
    // How many problems one question has.
    std::size_t (*caseCount)(int form);
    // The problem at an index below caseCount(form).
    KindProblem (*make)(int form, std::size_t index);
    // The kind's own draw, where it has one (the seed's triangles, from the generator); left
    // empty, a kind draws its question, then one of its problems, each evenly.
    KindProblem (*draw)(RandomSource& random) = nullptr;
    // Whether its problems ask a choice (KindProblem::choice) rather than a value. Such a kind
    // has no figure: its statement says it all.
    bool asksChoice = false;
};

} // namespace problem

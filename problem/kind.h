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

// A length, an area or a coordinate as an answer writes it: c√r, a whole number where r is 1.
// Only a whole number (a coordinate) is ever negative.
struct Exact {
    int coefficient = 0;
    int radicand = 1;

    double value() const;
    // Its square, exact: c² r (a coordinate's square for a whole number).
    int square() const { return coefficient * coefficient * radicand; }
    bool isWhole() const { return radicand == 1; }
    bool operator==(const Exact&) const = default;
};
// √s in simplest form.
Exact rootOf(int s);

// "13", "5√2", "√3", "−3" (U+2212).
std::string exactText(Exact value);
// As the spoken form reads it: "5ルート2", "−3".
std::string spokenExact(Exact value);

// The value asked, in every figure, statement and spoken form.
inline constexpr std::string_view unknownMarker = "χ";

// The sign of a division, which the kinds' working writes beside working.h's: "64 ÷ 2".
inline constexpr std::string_view dividedSign = "÷";

// A term of a kind's working: one of Term's, a difference of two whole numbers in brackets, or a
// fraction, which the front ends set stacked. A Term's Number may be negative here: it is then
// written "−3", and "(−3)²" when squared.
struct KindTerm {
    enum class Form {
        Plain, // term
        Difference, // (first − second), the second in brackets when negative: (1 − (−3))²
        Fraction, // first over second: 1/2
    };
    Form form = Form::Plain;
    Term term;
    int first = 0, second = 1;
    bool squared = false; // a Difference only; a Plain term says so in its own Term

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

// One problem of any kind, as every front end shows it.
struct KindProblem {
    std::string_view kind; // the kind's name in the list (problem/kinds.h)
    int form = 0; // which of the kind's questions, from 0
    std::size_t index = 0; // its place among the problems of that question (Kind::cases)
    // What the problem is about, in the kind's own order (its module names the places): the given
    // values and the asked one.
    std::vector<Exact> values;
    std::size_t asked = 0; // the place of χ in values
    KindWorking working;
    std::string spoken; // the figure in words, for a screen reader and the practice
    std::string statement; // the problem in one line, with χ for the value asked
    std::string_view heading; // at most 12 characters; empty for the seed's right triangles
    // The seed's right triangles keep the generator's problem, which their figure is drawn from.
    std::optional<Problem> triangle;

    Exact answer() const { return values.at(asked); }
    // "χ=5√2", as answerText() writes the seed's.
    std::string answerText() const;
};

// Whether two problems are the same one: the same kind, question and values (and for the seed's
// triangles the same layout).
bool sameProblem(const KindProblem& a, const KindProblem& b);

// The two groups a teacher chooses from.
enum class KindGroup { RightTriangle, Application };
std::string_view groupName(KindGroup group); // 「直角三角形」, 「三平方の定理の利用」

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
};

} // namespace problem

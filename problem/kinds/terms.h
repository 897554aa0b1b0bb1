#pragma once

#include "problem/kind.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the kinds' modules write their working: the terms, and the lines every kind shares.
namespace problem::modules {

inline constexpr std::string_view since = "より";
inline constexpr std::string_view also = "と";

inline KindTerm plain(Term term) { return { KindTerm::Form::Plain, term, 0, 1, false }; }
inline KindTerm named(std::string_view segment, bool squared = false)
{
    return plain({ Term::Kind::Unknown, 0, 1, squared, segment });
}
inline KindTerm number(int value, bool squared = false)
{
    return plain({ Term::Kind::Number, value, 1, squared, {} });
}
// c√r, a plain number when nothing stays under the root.
inline KindTerm exact(Exact value, bool squared = false)
{
    if (value.radicand == 1)
        return number(value.coefficient, squared);
    return plain({ Term::Kind::Root, value.coefficient, value.radicand, squared, {} });
}
inline KindTerm sign(std::string_view text)
{
    return plain({ Term::Kind::Sign, 0, 1, false, text });
}
inline KindTerm word(std::string_view text)
{
    return plain({ Term::Kind::Word, 0, 1, false, text });
}
inline KindTerm difference(int first, int second, bool squared)
{
    return { KindTerm::Form::Difference, {}, first, second, squared };
}
inline KindTerm fraction(int numerator, int denominator)
{
    return { KindTerm::Form::Fraction, {}, numerator, denominator, false };
}
// The value times π: "π" for 1, "12π", "8√2π".
inline KindTerm timesPi(Exact value)
{
    value.timesPi = false;
    KindTerm t = exact(value);
    t.form = KindTerm::Form::Pi;
    return t;
}
// A decimal of `places` places, "1.3", "1.69".
inline KindTerm decimal(int digits, int places, bool squared = false)
{
    return { KindTerm::Form::Decimal, {}, digits, places, squared };
}
// "√(3² ＋ 3² ＋ 3²)": the root of `count` squares of the value.
inline KindTerm rootOfSquares(int value, int count)
{
    return { KindTerm::Form::RootOfSquares, {}, value, count, false };
}

// Whether a length c√r is fit for a drill, as isAdmitted() judges a hypotenuse.
inline bool admitted(Exact e) { return isAdmitted({ e.coefficient, e.radicand }); }

// "<segment> ＞ 0 より <segment> ＝ c√r", with "と s ＝ c² × r" where the root is simplified.
KindLine positiveRoot(std::string_view segment, int square);
// The right triangle worked out for its hypotenuse: "AC² ＝ 5² ＋ 12²", "＝ 25 ＋ 144 ＝ 169",
// then positiveRoot.
std::vector<KindLine> hypotenuseLines(std::string_view segment, Exact legA, Exact legB);
// For a leg beside a known one under the hypotenuse: "AH² ＋ 3² ＝ 5²", "AH² ＝ 25 − 9 ＝ 16",
// then positiveRoot.
std::vector<KindLine> legLines(std::string_view segment, Exact otherLeg, Exact hypotenuse);
// The equal legs under a known hypotenuse: "AB² ＋ AB² ＝ 8²", "AB² ＝ 64 ÷ 2 ＝ 32", then
// positiveRoot.
std::vector<KindLine> equalLegLines(std::string_view segment, Exact hypotenuse);
// "BH ＝ 6 ÷ 2 ＝ 3": half of an even length.
KindLine halfLine(std::string_view segment, int whole);
// "AH ＝ 4√2 ÷ 2 ＝ 2√2": half of a length whose coefficient is even.
KindLine halfLine(std::string_view segment, Exact whole);

// The height of a triangle over its base between two equal sides, through half the base:
// "BH ＝ 6 ÷ 2 ＝ 3", then legLines for the height: "AH² ＋ 3² ＝ 5²", ….
std::vector<KindLine> heightLines(
    std::string_view halfSegment, std::string_view heightSegment, int base, int side);
// The lines, then the others after them.
std::vector<KindLine> followedBy(std::vector<KindLine> lines, std::vector<KindLine> more);

// A kind's working from its lines: the answer on the last.
KindWorking workingOf(std::vector<KindLine> lines);

// A problem of the kind, under its name: its kind, heading, question and index.
KindProblem problemOf(const Kind& kind, int form, std::size_t index);

// "χ" for the asked value, else its spoken form.
std::string spokenValue(const KindProblem& p, std::size_t place);
// "χ" for the asked value, else its text.
std::string writtenValue(const KindProblem& p, std::size_t place);

} // namespace problem::modules

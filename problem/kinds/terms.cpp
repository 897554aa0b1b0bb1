/*
 * Builds the working and the common fields that the kinds' modules put into their problems. The
 * line builders compute on whole squares and, for a right triangle, end in positiveRoot(), which
 * takes the root and states the answer. workingOf() then marks the last line as the answer, so
 * lines added with followedBy() must leave the answer at the end.
 */
#include "problem/kinds/terms.h"

namespace problem::modules {

KindLine positiveRoot(std::string_view segment, int square)
{
    const Exact root = rootOf(square);
    KindLine line { { named(segment), sign(greaterSign), number(0) } };
    // The extra step appears only when a factor came out and a root remains: 32 shows 4² × 2
    // before 4√2, while 169 goes straight to 13 and 37 to √37.
    if (root.coefficient > 1 && root.radicand > 1) {
        line.terms.insert(line.terms.end(),
            { word(also), number(square), sign(equalsSign), number(root.coefficient, true),
                sign(timesSign), number(root.radicand) });
    }
    line.terms.insert(
        line.terms.end(), { word(since), named(segment), sign(equalsSign), exact(root) });
    return line;
}

std::vector<KindLine> hypotenuseLines(std::string_view segment, Exact legA, Exact legB)
{
    const int square = legA.square() + legB.square();
    return {
        { { named(segment, true), sign(equalsSign), exact(legA, true), sign(plusSign),
            exact(legB, true) } },
        { { sign(equalsSign), number(legA.square()), sign(plusSign), number(legB.square()),
            sign(equalsSign), number(square) } },
        positiveRoot(segment, square),
    };
}

std::vector<KindLine> legLines(std::string_view segment, Exact otherLeg, Exact hypotenuse)
{
    // The hypotenuse must be the longer one, or no positive square is left for the root.
    const int square = hypotenuse.square() - otherLeg.square();
    return {
        { { named(segment, true), sign(plusSign), exact(otherLeg, true), sign(equalsSign),
            exact(hypotenuse, true) } },
        { { named(segment, true), sign(equalsSign), number(hypotenuse.square()), sign(minusSign),
            number(otherLeg.square()), sign(equalsSign), number(square) } },
        positiveRoot(segment, square),
    };
}

std::vector<KindLine> equalLegLines(std::string_view segment, Exact hypotenuse)
{
    constexpr int legs = 2;
    // The hypotenuse's square must be even, as this is whole division: 8 gives 64 and 32, and 3√2
    // gives 18 and 9.
    const int square = hypotenuse.square() / legs;
    return {
        { { named(segment, true), sign(plusSign), named(segment, true), sign(equalsSign),
            exact(hypotenuse, true) } },
        { { named(segment, true), sign(equalsSign), number(hypotenuse.square()), sign(dividedSign),
            number(legs), sign(equalsSign), number(square) } },
        positiveRoot(segment, square),
    };
}

KindLine halfLine(std::string_view segment, int whole)
{
    constexpr int halves = 2;
    return { { named(segment), sign(equalsSign), number(whole), sign(dividedSign), number(halves),
        sign(equalsSign), number(whole / halves) } };
}

KindLine halfLine(std::string_view segment, Exact whole)
{
    constexpr int halves = 2;
    // Only the coefficient is halved, the radicand staying as it is; an odd coefficient would lose
    // its remainder.
    return { { named(segment), sign(equalsSign), exact(whole), sign(dividedSign), number(halves),
        sign(equalsSign), exact({ whole.coefficient / halves, whole.radicand }) } };
}

std::vector<KindLine> heightLines(
    std::string_view halfSegment, std::string_view heightSegment, int base, int side)
{
    constexpr int halves = 2;
    // The base must be even, since its half is used as a whole leg: base 6 and side 5 give 3, then
    // 25 − 9 = 16 and the height 4.
    return followedBy({ halfLine(halfSegment, base) },
        legLines(heightSegment, { base / halves, 1 }, { side, 1 }));
}

std::vector<KindLine> followedBy(std::vector<KindLine> lines, std::vector<KindLine> more)
{
    for (KindLine& line : more)
        lines.push_back(std::move(line));
    return lines;
}

KindWorking workingOf(std::vector<KindLine> lines)
{
    KindWorking worked { std::move(lines), 0 };
    // Without the test for no lines, size() - 1 would wrap round to a huge index.
    worked.answerLine = worked.lines.empty() ? 0 : worked.lines.size() - 1;
    return worked;
}

KindProblem problemOf(const Kind& kind, int form, std::size_t index)
{
    // Values, asked place, working and sentences are left for the caller to fill in.
    KindProblem p;
    p.kind = kind.name;
    p.heading = kind.japaneseName;
    p.form = form;
    p.index = index;
    return p;
}

std::string spokenValue(const KindProblem& p, std::size_t place)
{
    // The asked place is tested first, so p.asked must be set before this is called; any other
    // place must exist in p.values, or at() throws.
    return place == p.asked ? std::string(unknownMarker) : spokenExact(p.values.at(place));
}

std::string writtenValue(const KindProblem& p, std::size_t place)
{
    return place == p.asked ? std::string(unknownMarker) : exactText(p.values.at(place));
}

} // namespace problem::modules

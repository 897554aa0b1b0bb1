// 円の弦: the chord AB from the radius and its distance OH from the centre, or the radius from the
// chord and that distance.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace chord;

    // These limits and the loops below fix each case's index. Changing them renumbers the problems
    // that a (form, index) pair already names.
    constexpr int radiusLimit = 15; // a radius given: 2 to 15
    constexpr int chordLimit = 24; // a chord given: even, 2 to 24, so that AH is whole
    constexpr int distanceLimit = 12; // beside a chord, the distance from the centre: 1 to 12
    constexpr int halves = 2;
    // formCount comes last so that it equals the number of forms; it sizes the table and bounds
    // caseCount.
    enum Form { ChordAsked, RadiusAsked, formCount };

    // Each case holds radius, distance and chord in that order for both forms, so make can copy it
    // straight into values. The table is built once, on the first call.
    const std::vector<std::array<Exact, 3>>& cases(int form)
    {
        static const std::array<std::vector<std::array<Exact, 3>>, formCount> all = [] {
            std::array<std::vector<std::array<Exact, 3>>, formCount> out;
            for (int r = 2; r <= radiusLimit; ++r) {
                // A distance below the radius keeps r² − d² positive, so the chord has a length.
                for (int d = 1; d < r; ++d) {
                    const Exact half = rootOf(r * r - d * d);
                    // Doubling touches only the coefficient: radius 5 and distance 1 give a half
                    // of √24 = 2√6 and a chord of 4√6.
                    const Exact whole { halves * half.coefficient, half.radicand };
                    if (admitted(whole))
                        out[ChordAsked].push_back({ Exact { r, 1 }, Exact { d, 1 }, whole });
                }
            }
            for (int c = 2; c <= chordLimit; c += halves) {
                for (int d = 1; d <= distanceLimit; ++d) {
                    const int half = c / halves;
                    // Half the chord and the distance are the legs: chord 8 and distance 3 give
                    // √(16 + 9) = 5.
                    const Exact radius = rootOf(half * half + d * d);
                    if (admitted(radius))
                        out[RadiusAsked].push_back({ radius, Exact { d, 1 }, Exact { c, 1 } });
                }
            }
            return out;
        }();
        return all.at(static_cast<std::size_t>(form));
    }

    std::size_t caseCount(int form)
    {
        // An unknown form counts as having no cases; cases() itself would throw from at().
        return form >= 0 && form < formCount ? cases(form).size() : 0;
    }

    KindProblem make(int form, std::size_t index)
    {
        const std::array<Exact, 3>& c = cases(form).at(index);
        KindProblem p = problemOf(chordKind(), form, index);
        p.values.assign(c.begin(), c.end());
        std::vector<KindLine> lines;
        if (form == ChordAsked) {
            p.asked = Chord;
            lines = legLines("AH", c[Distance], c[Radius]);
            // The case keeps only the whole chord, so AH is worked out again from the squares: 25
            // − 1 gives 2√6, and the line ends 2 × 2√6 ＝ 4√6.
            const Exact half = rootOf(c[Radius].square() - c[Distance].square());
            lines.push_back({ { named("AB"), sign(equalsSign), number(halves), sign(timesSign),
                named("AH"), sign(equalsSign), number(halves), sign(timesSign), exact(half),
                sign(equalsSign), exact(c[Chord]) } });
            p.statement = "半径 " + exactText(c[Radius]) + " の円で、中心からの距離が "
                + exactText(c[Distance]) + " の弦の長さ χ を求めなさい。";
        } else {
            p.asked = Radius;
            // Exact, because the chords given here are even whole numbers: 24 gives 12.
            const int half = c[Chord].coefficient / halves;
            lines = followedBy({ halfLine("AH", c[Chord].coefficient) },
                hypotenuseLines("OA", { half, 1 }, c[Distance]));
            p.statement = "長さ " + exactText(c[Chord]) + " の弦と中心との距離が "
                + exactText(c[Distance]) + " の円で、半径 χ を求めなさい。";
        }
        p.working = workingOf(std::move(lines));
        p.spoken = "円。半径 " + spokenValue(p, Radius) + "、中心から弦までの距離 "
            + spokenValue(p, Distance) + "、弦の長さは " + spokenValue(p, Chord) + "。";
        return p;
    }

    constexpr int codePlace = 9;

} // namespace

const Kind& chordKind()
{
    // No draw function is given, so drawProblem picks evenly between the two questions.
    static const Kind kind { "chord", "円の弦", KindGroup::Application, codePlace, formCount,
        caseCount, make };
    return kind;
}

} // namespace problem::modules

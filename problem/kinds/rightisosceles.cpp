/*
 * Lists the right isosceles problems for each question once, then builds any of them from its form
 * and index. Each entry is an equal side and a hypotenuse that already agree, so make() copies
 * them and only chooses which is asked and which working fits. The kind that calls it adds the
 * sentences.
 */
#include "problem/kinds/rightisosceles.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules::rightisosceles {

namespace {

    constexpr int legLimit = 15; // an equal side given: 1 to 15
    constexpr int rootHypotenuseLimit = 15; // a hypotenuse k√2 given: k from 1 to 15
    constexpr int evenHypotenuseLimit = 20; // an even hypotenuse given: 2 to 20
    constexpr int rootTwo = 2;

    // A problem is its equal side and hypotenuse.
    const std::vector<std::array<Exact, 2>>& cases(int form)
    {
        static const std::array<std::vector<std::array<Exact, 2>>, formCount> all = [] {
            std::array<std::vector<std::array<Exact, 2>>, formCount> out;
            for (int a = 1; a <= legLimit; ++a)
                out[HypotenuseAsked].push_back({ Exact { a, 1 }, Exact { a, rootTwo } });
            for (int k = 1; k <= rootHypotenuseLimit; ++k)
                out[LegAsked].push_back({ Exact { k, 1 }, Exact { k, rootTwo } });
            // Only even hypotenuses are taken, so that half is whole: 6 gives the side 3√2, whose
            // square 18 is half of 36. These follow the k√2 entries, so their indices start after
            // rootHypotenuseLimit of them.
            for (int h = 2; h <= evenHypotenuseLimit; h += 2)
                out[LegAsked].push_back({ Exact { h / 2, rootTwo }, Exact { h, 1 } });
            return out;
        }();
        return all.at(static_cast<std::size_t>(form));
    }

} // namespace

std::size_t caseCount(int form) { return form >= 0 && form < formCount ? cases(form).size() : 0; }

KindProblem make(const Kind& kind, int form, std::size_t index)
{
    // An index past the list, or a form outside the enum, throws here before anything is built.
    const std::array<Exact, 2>& c = cases(form).at(index);
    KindProblem p = problemOf(kind, form, index);
    p.values = { c[Leg], c[Hypotenuse] };
    if (form == HypotenuseAsked) {
        p.asked = Hypotenuse;
        p.working = workingOf(hypotenuseLines("AC", c[Leg], c[Leg]));
    } else {
        p.asked = Leg;
        p.working = workingOf(equalLegLines("AB", c[Hypotenuse]));
    }
    return p;
}

} // namespace problem::modules::rightisosceles

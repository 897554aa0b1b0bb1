// 円の接線: the tangent AP from a point A outside the circle, from the radius and OA.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace tangent;

    constexpr int radiusLimit = 15; // the radius: 2 to 15
    constexpr int distanceLimit = 20; // OA: past the radius, up to 20
    // and at most three radii, so that the circle stays large enough to read beside A
    constexpr int radiiToPoint = 3;

    const std::vector<std::array<Exact, 3>>& cases()
    {
        static const std::vector<std::array<Exact, 3>> all = [] {
            std::vector<std::array<Exact, 3>> out;
            for (int r = 2; r <= radiusLimit; ++r) {
                for (int d = r + 1; d <= std::min(distanceLimit, radiiToPoint * r); ++d) {
                    const RootForm length = reduceRoot(d * d - r * r);
                    if (isAdmitted(length))
                        out.push_back({ Exact { r, 1 }, Exact { d, 1 },
                            Exact { length.coefficient, length.radicand } });
                }
            }
            return out;
        }();
        return all;
    }

    std::size_t caseCount(int form) { return form == 0 ? cases().size() : 0; }

    KindProblem make(int form, std::size_t index)
    {
        if (form != 0)
            throw std::out_of_range("the tangent has one question");
        const std::array<Exact, 3>& c = cases().at(index);
        KindProblem p = problemOf(tangentKind(), form, index);
        p.values.assign(c.begin(), c.end());
        p.asked = Tangent;
        p.working = workingOf(legLines("AP", c[Radius], c[Distance]));
        p.statement = "半径 " + exactText(c[Radius]) + " の円で、中心からの距離が "
            + exactText(c[Distance]) + " の点 A から引いた接線の長さ χ を求めなさい。";
        p.spoken = "円。半径 " + spokenValue(p, Radius) + "、中心から点 A までの距離 "
            + spokenValue(p, Distance) + "、A から引いた接線の長さは χ。";
        return p;
    }

    constexpr int codePlace = 10;

} // namespace

const Kind& tangentKind()
{
    static const Kind kind { "tangent", "円の接線", KindGroup::Application, codePlace, 1, caseCount,
        make };
    return kind;
}

} // namespace problem::modules

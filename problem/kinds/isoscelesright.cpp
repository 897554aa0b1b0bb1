// 直角二等辺三角形: the hypotenuse from an equal side, or an equal side from the hypotenuse.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace isoscelesright;

    constexpr int sideLimit = 15; // an equal side given: 1 to 15
    constexpr int rootHypotenuseLimit = 15; // a hypotenuse k√2 given: k from 1 to 15
    constexpr int evenHypotenuseLimit = 20; // an even hypotenuse given: 2 to 20
    constexpr int rootTwo = 2;
    enum Form { HypotenuseAsked, SideAsked, formCount };

    // A problem is its equal side and hypotenuse.
    const std::vector<std::array<Exact, 2>>& cases(int form)
    {
        static const std::array<std::vector<std::array<Exact, 2>>, formCount> all = [] {
            std::array<std::vector<std::array<Exact, 2>>, formCount> out;
            for (int a = 1; a <= sideLimit; ++a)
                out[HypotenuseAsked].push_back({ Exact { a, 1 }, Exact { a, rootTwo } });
            for (int k = 1; k <= rootHypotenuseLimit; ++k)
                out[SideAsked].push_back({ Exact { k, 1 }, Exact { k, rootTwo } });
            for (int h = 2; h <= evenHypotenuseLimit; h += 2)
                out[SideAsked].push_back({ Exact { h / 2, rootTwo }, Exact { h, 1 } });
            return out;
        }();
        return all.at(static_cast<std::size_t>(form));
    }

    std::size_t caseCount(int form)
    {
        return form >= 0 && form < formCount ? cases(form).size() : 0;
    }

    KindProblem make(int form, std::size_t index)
    {
        const std::array<Exact, 2>& c = cases(form).at(index);
        KindProblem p;
        p.kind = isoscelesRightKind().name;
        p.heading = isoscelesRightKind().japaneseName;
        p.form = form;
        p.index = index;
        p.values = { c[EqualSide], c[Hypotenuse] };
        if (form == HypotenuseAsked) {
            p.asked = Hypotenuse;
            p.working = workingOf(hypotenuseLines("AC", c[EqualSide], c[EqualSide]));
            p.statement = "等しい辺が " + writtenValue(p, EqualSide)
                + " の直角二等辺三角形で、斜辺の長さ χ を求めなさい。";
        } else {
            p.asked = EqualSide;
            p.working = workingOf(equalLegLines("AB", c[Hypotenuse]));
            p.statement = "斜辺が " + writtenValue(p, Hypotenuse)
                + " の直角二等辺三角形で、等しい辺の長さ χ を求めなさい。";
        }
        p.spoken = "直角二等辺三角形。等しい辺は " + spokenValue(p, EqualSide) + "、斜辺は "
            + spokenValue(p, Hypotenuse) + "。";
        return p;
    }

    constexpr int codePlace = 3;

} // namespace

const Kind& isoscelesRightKind()
{
    static const Kind kind { "isosceles-right", "直角二等辺三角形", KindGroup::Application,
        codePlace, formCount, caseCount, make };
    return kind;
}

} // namespace problem::modules

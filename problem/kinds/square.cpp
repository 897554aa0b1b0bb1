// 正方形の対角線: the diagonal from the side, or the side from the diagonal.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace square;

    constexpr int sideLimit = 15; // a side given: 1 to 15
    constexpr int rootDiagonalLimit = 15; // a diagonal k√2 given: k from 1 to 15
    constexpr int evenDiagonalLimit = 20; // an even diagonal given: 2 to 20
    constexpr int rootTwo = 2;
    enum Form { DiagonalAsked, SideAsked, formCount };

    // A problem is its side and diagonal.
    const std::vector<std::array<Exact, 2>>& cases(int form)
    {
        static const std::array<std::vector<std::array<Exact, 2>>, formCount> all = [] {
            std::array<std::vector<std::array<Exact, 2>>, formCount> out;
            for (int a = 1; a <= sideLimit; ++a)
                out[DiagonalAsked].push_back({ Exact { a, 1 }, Exact { a, rootTwo } });
            for (int k = 1; k <= rootDiagonalLimit; ++k)
                out[SideAsked].push_back({ Exact { k, 1 }, Exact { k, rootTwo } });
            for (int d = 2; d <= evenDiagonalLimit; d += 2)
                out[SideAsked].push_back({ Exact { d / 2, rootTwo }, Exact { d, 1 } });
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
        p.kind = squareKind().name;
        p.heading = squareKind().japaneseName;
        p.form = form;
        p.index = index;
        p.values = { c[SideLength], c[Diagonal] };
        if (form == DiagonalAsked) {
            p.asked = Diagonal;
            p.working = workingOf(hypotenuseLines("AC", c[SideLength], c[SideLength]));
            p.statement = "1 辺 " + writtenValue(p, SideLength)
                + " の正方形で、対角線の長さ χ を求めなさい。";
        } else {
            p.asked = SideLength;
            p.working = workingOf(equalLegLines("AB", c[Diagonal]));
            p.statement = "対角線 " + writtenValue(p, Diagonal)
                + " の正方形で、1 辺の長さ χ を求めなさい。";
        }
        p.spoken = "正方形。1 辺 " + spokenValue(p, SideLength) + "、対角線は "
            + spokenValue(p, Diagonal) + "。";
        return p;
    }

    constexpr int codePlace = 5;

} // namespace

const Kind& squareKind()
{
    static const Kind kind { "square", "正方形の対角線", KindGroup::Application, codePlace,
        formCount, caseCount, make };
    return kind;
}

} // namespace problem::modules

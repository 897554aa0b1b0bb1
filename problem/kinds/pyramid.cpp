// 正四角錐の高さ: the height OH from the base's edge AB and the other edges OA, over the base's
// diagonal AC and its half AH.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace pyramid;

    constexpr int baseLimit = 12; // the base's edge: even, 2 to 12, so that AH is c√2
    constexpr int edgeLimit = 15; // the other edges: whole, up to 15
    constexpr int halves = 2;

    const std::vector<std::array<Exact, 3>>& cases()
    {
        static const std::vector<std::array<Exact, 3>> all = [] {
            std::vector<std::array<Exact, 3>> out;
            for (int a = halves; a <= baseLimit; a += halves) {
                // AH² = a² / 2: the apex stands above the base where the edge's square passes it.
                const int halfDiagonal = a * a / halves;
                for (int b = 1; b <= edgeLimit; ++b) {
                    if (b * b <= halfDiagonal)
                        continue;
                    const Exact h = rootOf(b * b - halfDiagonal);
                    if (admitted(h))
                        out.push_back({ Exact { a, 1 }, Exact { b, 1 }, h });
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
            throw std::out_of_range("the pyramid has one question");
        const std::array<Exact, 3>& c = cases().at(index);
        KindProblem p = problemOf(pyramidKind(), form, index);
        p.values.assign(c.begin(), c.end());
        p.asked = Height;
        const int a = c[BaseEdge].coefficient;
        const int diagonalSquare = halves * a * a;
        const Exact diagonal = rootOf(diagonalSquare);
        const Exact half { diagonal.coefficient / halves, diagonal.radicand };
        p.working = workingOf(followedBy(
            {
                { { named("AC", true), sign(equalsSign), number(a, true), sign(plusSign),
                    number(a, true), sign(equalsSign), number(diagonalSquare) } },
                positiveRoot("AC", diagonalSquare),
                halfLine("AH", diagonal),
            },
            legLines("OH", half, c[Edge])));
        p.statement = "底面の 1 辺 " + exactText(c[BaseEdge]) + "、ほかの辺 " + exactText(c[Edge])
            + " の正四角錐で、高さ χ を求めなさい。";
        p.spoken = "正四角錐。底面の 1 辺 " + spokenValue(p, BaseEdge) + "、ほかの辺 "
            + spokenValue(p, Edge) + "、高さは " + spokenValue(p, Height) + "。";
        return p;
    }

    constexpr int codePlace = 14;

} // namespace

const Kind& pyramidKind()
{
    static const Kind kind { "pyramid", "正四角錐の高さ", KindGroup::Solid, codePlace, 1, caseCount,
        make };
    return kind;
}

} // namespace problem::modules

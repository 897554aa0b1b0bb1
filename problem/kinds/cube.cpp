// 立方体の対角線: the diagonal AG from the edge by the formula √(a² ＋ b² ＋ c²), or the edge from
// the diagonal.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace cube;

    constexpr int edgeLimit = 12; // an edge given: 1 to 12
    constexpr int edges = 3; // the diagonal over three edges
    constexpr int diagonalRadicand = 3; // the diagonal of an edge a is a√3
    enum Form { DiagonalAsked, EdgeAsked, formCount };

    // Edge and diagonal: every whole edge, and for the edge asked the diagonals a√3 and the
    // whole ones (3k, of the edge k√3) up to the longest edge's.
    const std::vector<std::array<Exact, 2>>& cases(int form)
    {
        static const std::array<std::vector<std::array<Exact, 2>>, formCount> all = [] {
            std::array<std::vector<std::array<Exact, 2>>, formCount> out;
            for (int a = 1; a <= edgeLimit; ++a)
                out[DiagonalAsked].push_back({ Exact { a, 1 }, rootOf(edges * a * a) });
            for (int a = 1; a <= edgeLimit; ++a)
                out[EdgeAsked].push_back({ Exact { a, 1 }, rootOf(edges * a * a) });
            for (int d = diagonalRadicand; d * d <= edges * edgeLimit * edgeLimit;
                 d += diagonalRadicand) {
                const Exact edge = rootOf(d * d / edges);
                if (admitted(edge))
                    out[EdgeAsked].push_back({ edge, Exact { d, 1 } });
            }
            return out;
        }();
        return all.at(static_cast<std::size_t>(form));
    }

    std::size_t caseCount(int form)
    {
        return form >= 0 && form < formCount ? cases(form).size() : 0;
    }

    // "AG ＝ √(3² ＋ 3² ＋ 3²)", "＝ √27 ＝ 3√3" (for an edge of 1 "＝ √3").
    std::vector<KindLine> diagonalLines(int edge, Exact diagonal)
    {
        KindLine simplified { { sign(equalsSign) } };
        if (edge > 1)
            simplified.terms.insert(simplified.terms.end(),
                { plain({ Term::Kind::Root, 1, diagonal.square(), false, {} }), sign(equalsSign) });
        simplified.terms.push_back(exact(diagonal));
        return { { { named("AG"), sign(equalsSign), rootOfSquares(edge, edges) } }, simplified };
    }

    // "AB² ＋ AB² ＋ AB² ＝ 6²", "AB² ＝ 36 ÷ 3 ＝ 12", then the positive root.
    std::vector<KindLine> edgeLines(Exact diagonal)
    {
        const int square = diagonal.square() / edges;
        KindLine sum;
        for (int i = 0; i < edges; ++i) {
            if (i > 0)
                sum.terms.push_back(sign(plusSign));
            sum.terms.push_back(named("AB", true));
        }
        sum.terms.insert(sum.terms.end(), { sign(equalsSign), exact(diagonal, true) });
        return {
            sum,
            { { named("AB", true), sign(equalsSign), number(diagonal.square()), sign(dividedSign),
                number(edges), sign(equalsSign), number(square) } },
            positiveRoot("AB", square),
        };
    }

    KindProblem make(int form, std::size_t index)
    {
        const std::array<Exact, 2>& c = cases(form).at(index);
        KindProblem p = problemOf(cubeKind(), form, index);
        p.values.assign(c.begin(), c.end());
        if (form == DiagonalAsked) {
            p.asked = Diagonal;
            p.working = workingOf(diagonalLines(c[Edge].coefficient, c[Diagonal]));
            p.statement
                = "1 辺 " + exactText(c[Edge]) + " の立方体で、対角線の長さ χ を求めなさい。";
        } else {
            p.asked = Edge;
            p.working = workingOf(edgeLines(c[Diagonal]));
            p.statement
                = "対角線 " + exactText(c[Diagonal]) + " の立方体で、1 辺の長さ χ を求めなさい。";
        }
        p.spoken = "立方体。1 辺 " + spokenValue(p, Edge) + "、対角線は " + spokenValue(p, Diagonal)
            + "。";
        return p;
    }

    constexpr int codePlace = 12;

} // namespace

const Kind& cubeKind()
{
    static const Kind kind { "cube", "立方体の対角線", KindGroup::Solid, codePlace, formCount,
        caseCount, make };
    return kind;
}

} // namespace problem::modules

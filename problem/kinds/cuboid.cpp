// 直方体の対角線: the diagonal AG from the three edges, in two steps (the diagonal AC of the top
// face, then AG over it), or an edge from the diagonal and the other two.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <string>
#include <vector>

namespace problem::modules {

namespace {

    using namespace cuboid;

    // The limit holds for an asked edge too: the loop over diagonals stops where that edge would
    // pass 12.
    constexpr int edgeLimit = 12; // every edge 1 to 12, never all three equal (a cube)
    enum Form { DiagonalAsked, EdgeAsked, formCount };

    // The segment of each value in the figure, and what a statement calls it.
    constexpr std::array<std::string_view, 4> segments { "AB", "BC", "CG", "AG" };
    // Indexed by Value, so the names must stay in the order Depth, Width, Height; there is no
    // entry for Diagonal.
    constexpr std::array<std::string_view, 3> edgeNames { "縦", "横", "高さ" };
    constexpr std::array<Value, 3> edges { Depth, Width, Height };

    // One problem's numbers: the values stand in the order of Value, and asked is the place in
    // them of the one to be found.
    struct Case {
        std::array<Exact, 4> values;
        std::size_t asked;
    };

    const std::vector<Case>& cases(int form)
    {
        // Built once, on the first call, and never changed after, so references into it stay
        // valid. The order of the loops fixes which problem an index means: a new limit, filter or
        // loop order moves the indices.
        static const std::array<std::vector<Case>, formCount> all = [] {
            std::array<std::vector<Case>, formCount> out;
            for (int a = 1; a <= edgeLimit; ++a) {
                for (int b = 1; b <= edgeLimit; ++b) {
                    for (int c = 1; c <= edgeLimit; ++c) {
                        const Exact diagonal = rootOf(a * a + b * b + c * c);
                        // Only three equal edges are left out: 3, 3, 4 stays. The same edges in
                        // another order, such as 1, 2, 3 and 3, 2, 1, make separate cases.
                        if ((a != b || b != c) && admitted(diagonal))
                            out[DiagonalAsked].push_back(
                                { { Exact { a, 1 }, Exact { b, 1 }, Exact { c, 1 }, diagonal },
                                    Diagonal });
                    }
                }
            }
            // Each edge asked in turn, beside every pair of whole edges and a whole diagonal.
            for (const Value asked : edges) {
                for (int a = 1; a <= edgeLimit; ++a) {
                    for (int b = 1; b <= edgeLimit; ++b) {
                        const int given = a * a + b * b;
                        // The bound keeps the asked edge's square at 144 or less. For a = 3 and b
                        // = 4, given is 25 and d runs up to 13, where the asked edge is √(169 −
                        // 25) = 12.
                        for (int d = 2; d * d <= given + edgeLimit * edgeLimit; ++d) {
                            const int square = d * d - given;
                            // A diagonal no longer than the one over the two given edges leaves no
                            // third edge. For 3 and 4 this drops d = 2 to 5, so rootOf gets only
                            // positive numbers.
                            if (square < 1)
                                continue;
                            const Exact third = rootOf(square);
                            // The asked edge need not be whole: for 1, 1 and the diagonal 2 it is
                            // √2. It has to pass admitted to become a case.
                            if (!admitted(third) || (third == Exact { a, 1 } && a == b))
                                continue;
                            Case c { {}, asked };
                            std::size_t next = 0;
                            for (const Value edge : edges) {
                                // next counts the given edges already placed, so a goes to the
                                // first edge that isn't asked and b to the second. With Width
                                // asked, a is the Depth and b the Height; with Depth asked, next
                                // is still 0 at Width, which takes a.
                                const int whole = next == 0 ? a : b;
                                if (edge == asked) {
                                    c.values[edge] = third;
                                } else {
                                    c.values[edge] = Exact { whole, 1 };
                                    ++next;
                                }
                            }
                            c.values[Diagonal] = Exact { d, 1 };
                            out[EdgeAsked].push_back(c);
                        }
                    }
                }
            }
            return out;
        }();
        // An unknown form throws std::out_of_range here; a negative one turns into a huge index
        // through the cast and throws as well.
        return all.at(static_cast<std::size_t>(form));
    }

    std::size_t caseCount(int form)
    {
        // The form is tested before cases is called, as cases would throw for an unknown one; here
        // it just has no problems.
        return form >= 0 && form < formCount ? cases(form).size() : 0;
    }

    // For the edges 1, 2, 2: AC² ＝ 1² ＋ 2² ＝ 5, then AG² ＝ 5 ＋ 4 ＝ 9, then the positive root of 9.
    std::vector<KindLine> diagonalLines(const std::array<Exact, 4>& v)
    {
        // AC is carried on as its square and its root is never taken, so it doesn't matter whether
        // AC itself comes out whole.
        const int floor = v[Depth].square() + v[Width].square();
        const int square = floor + v[Height].square();
        return {
            { { named("AC", true), sign(equalsSign), exact(v[Depth], true), sign(plusSign),
                exact(v[Width], true), sign(equalsSign), number(floor) } },
            { { named(segments[Diagonal], true), sign(equalsSign), named("AC", true),
                sign(plusSign), exact(v[Height], true), sign(equalsSign), number(floor),
                sign(plusSign), number(v[Height].square()), sign(equalsSign), number(square) } },
            positiveRoot(segments[Diagonal], square),
        };
    }

    // "3² ＋ 4² ＋ CG² ＝ 13²", "CG² ＝ 169 − 9 − 16 ＝ 144", then the positive root.
    std::vector<KindLine> edgeLines(const std::array<Exact, 4>& v, std::size_t asked)
    {
        // Both lines grow in one pass over the edges: sum keeps the asked edge in its own place
        // among the three, while rest starts from the diagonal's square and takes the two given
        // squares away.
        KindLine sum, rest;
        const std::string_view segment = segments[asked];
        rest.terms = { named(segment, true), sign(equalsSign), number(v[Diagonal].square()) };
        int square = v[Diagonal].square();
        for (const Value edge : edges) {
            // This comes before the test for the asked edge, because that edge is a term of the
            // sum too and needs its plus sign when it isn't the first.
            if (!sum.terms.empty())
                sum.terms.push_back(sign(plusSign));
            if (edge == asked) {
                sum.terms.push_back(named(segment, true));
                // Skips the subtraction: the asked edge's square is what must remain in square at
                // the end.
                continue;
            }
            sum.terms.push_back(exact(v[edge], true));
            rest.terms.insert(rest.terms.end(), { sign(minusSign), number(v[edge].square()) });
            square -= v[edge].square();
        }
        sum.terms.insert(sum.terms.end(), { sign(equalsSign), exact(v[Diagonal], true) });
        rest.terms.insert(rest.terms.end(), { sign(equalsSign), number(square) });
        return { sum, rest, positiveRoot(segment, square) };
    }

    KindProblem make(int form, std::size_t index)
    {
        // An index past the last case throws std::out_of_range, before any problem is built.
        const Case& c = cases(form).at(index);
        KindProblem p = problemOf(cuboidKind(), form, index);
        p.values.assign(c.values.begin(), c.values.end());
        p.asked = c.asked;
        // Reads p by reference, so p.values has to be filled before the first call.
        const auto value = [&](std::size_t place) { return writtenValue(p, place); };
        if (c.asked == Diagonal) {
            p.working = workingOf(diagonalLines(c.values));
            p.statement = "縦 " + value(Depth) + "、横 " + value(Width) + "、高さ " + value(Height)
                + " の直方体で、対角線の長さ χ を求めなさい。";
        } else {
            p.working = workingOf(edgeLines(c.values, c.asked));
            std::string given;
            // The given edges are named in the fixed order 縦, 横, 高さ with the asked one left out.
            // asked is below Diagonal in this branch, so it is a valid place in edgeNames.
            for (const Value edge : edges) {
                if (edge != c.asked)
                    given += std::string(edgeNames[edge]) + " " + value(edge) + "、";
            }
            // 高さ already names a length, so only 縦 and 横 are followed by の長さ.
            p.statement = given + "対角線 " + value(Diagonal) + " の直方体で、"
                + std::string(edgeNames[c.asked]) + (c.asked == Height ? "" : "の長さ")
                + " χ を求めなさい。";
        }
        p.spoken = "直方体。縦 " + spokenValue(p, Depth) + "、横 " + spokenValue(p, Width)
            + "、高さ " + spokenValue(p, Height) + "、対角線は " + spokenValue(p, Diagonal) + "。";
        return p;
    }

    constexpr int codePlace = 11;

} // namespace

const Kind& cuboidKind()
{
    // One object serves the whole program; make reaches it again through cuboidKind() to tie each
    // problem to its kind.
    static const Kind kind { "cuboid", "直方体の対角線", KindGroup::Solid, codePlace, formCount,
        caseCount, make };
    return kind;
}

} // namespace problem::modules

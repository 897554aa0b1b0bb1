// 2 点間の距離: the distance AB between two points of the coordinate plane.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace distance;

    constexpr int coordinateLimit = 6; // every coordinate from −6 to 6

    // A and B, never on one horizontal or vertical line, in the order x of A, y of A, x, y of B.
    const std::vector<std::array<int, 4>>& cases()
    {
        // Points are taken in order: A and B swapped is a case of its own. The list is built on
        // the first call, and its loop order settles what each index means.
        static const std::vector<std::array<int, 4>> all = [] {
            std::vector<std::array<int, 4>> out;
            constexpr int low = -coordinateLimit, high = coordinateLimit;
            for (int ax = low; ax <= high; ++ax)
                for (int ay = low; ay <= high; ++ay)
                    for (int bx = low; bx <= high; ++bx)
                        for (int by = low; by <= high; ++by) {
                            const int dx = ax - bx, dy = ay - by;
                            // Both differences must be nonzero, which rules out equal points as
                            // well as level and upright segments. For (0, 0) and (3, 4) the square
                            // tested is 9 + 16 = 25.
                            if (dx != 0 && dy != 0 && isAdmitted(reduceRoot(dx * dx + dy * dy)))
                                out.push_back({ ax, ay, bx, by });
                        }
            return out;
        }();
        return all;
    }

    // The single question is form 0; any other form counts no cases.
    std::size_t caseCount(int form) { return form == 0 ? cases().size() : 0; }

    std::string point(std::string_view name, int x, int y)
    {
        return std::string(name) + "(" + exactText({ x, 1 }) + ", " + exactText({ y, 1 }) + ")";
    }

    KindProblem make(int form, std::size_t index)
    {
        // cases takes no form, so a wrong one would go unnoticed in the lookup below and has to be
        // stopped here.
        if (form != 0)
            throw std::out_of_range("the distance has one question");
        const auto [ax, ay, bx, by] = cases().at(index);
        // Taken as A minus B, the same order as in the first line of the working, so that the
        // signs agree from line to line. For A(1, 2) and B(4, −2) they are −3 and 4, and the
        // square is 9 + 16 = 25.
        const int dx = ax - bx, dy = ay - by;
        const int square = dx * dx + dy * dy;
        KindProblem p = problemOf(distanceKind(), form, index);
        // The order must follow distance::Value: the four coordinates, then the length.
        p.values = { Exact { ax, 1 }, Exact { ay, 1 }, Exact { bx, 1 }, Exact { by, 1 },
            rootOf(square) };
        p.asked = Length;
        p.working = workingOf({
            { { named("AB", true), sign(equalsSign), difference(ax, bx, true), sign(plusSign),
                difference(ay, by, true) } },
            { { sign(equalsSign), number(dx, true), sign(plusSign), number(dy, true) } },
            { { sign(equalsSign), number(dx * dx), sign(plusSign), number(dy * dy),
                sign(equalsSign), number(square) } },
            positiveRoot("AB", square),
        });
        const std::string points = point("A", ax, ay) + "、" + point("B", bx, by);
        p.statement = "2 点 " + points + " の間の距離 χ を求めなさい。";
        // The spoken text gives the points but leaves the length as χ, so it doesn't tell the
        // answer.
        p.spoken = "座標平面上の 2 点 " + points + "。AB の長さは χ。";
        return p;
    }

    constexpr int codePlace = 8;

} // namespace

const Kind& distanceKind()
{
    static const Kind kind { "distance", "2 点間の距離", KindGroup::Application, codePlace, 1,
        caseCount, make };
    return kind;
}

} // namespace problem::modules

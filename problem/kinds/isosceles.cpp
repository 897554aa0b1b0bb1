// 二等辺三角形の高さ: the height AH from the equal sides and the base.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace isosceles;

    constexpr int sideLimit = 15; // the equal sides: 2 to 15; the base even, under twice them

    // Only the given lengths are stored; make works out the height again from them.
    struct Case {
        int side, base;
    };

    const std::vector<Case>& cases()
    {
        static const std::vector<Case> all = [] {
            std::vector<Case> out;
            for (int a = 2; a <= sideLimit; ++a) {
                // The base stays under twice the side, or the two sides couldn't meet above it; so
                // the height's square is at least 1. Steps of 2 keep half the base whole.
                for (int b = 2; b < 2 * a; b += 2) {
                    // H halves the base, so the height is the other leg beside half of it: for the
                    // sides 5 and the base 6, 25 − 9 = 16, a height of 4.
                    const RootForm height = reduceRoot(a * a - (b / 2) * (b / 2));
                    if (isAdmitted(height))
                        out.push_back({ a, b });
                }
            }
            return out;
        }();
        return all;
    }

    std::size_t caseCount(int form) { return form == 0 ? cases().size() : 0; }

    KindProblem make(int form, std::size_t index)
    {
        // The lookup below doesn't depend on the form, so a wrong one must be refused first.
        if (form != 0)
            throw std::out_of_range("the isosceles triangle has one question");
        const Case& c = cases().at(index);
        const int half = c.base / 2;
        KindProblem p = problemOf(isoscelesKind(), form, index);
        // The same difference of squares that cases tested, so the height is one that was
        // admitted. The order follows isosceles::Value.
        p.values
            = { Exact { c.side, 1 }, Exact { c.base, 1 }, rootOf(c.side * c.side - half * half) };
        p.asked = Height;
        // The base comes first, then the slanted side; swapping them would halve the wrong length.
        p.working = workingOf(heightLines("BH", "AH", c.base, c.side));
        p.statement = "等しい辺が " + exactText(p.values[EqualSide]) + "、底辺が "
            + exactText(p.values[Base]) + " の二等辺三角形で、高さ χ を求めなさい。";
        p.spoken = "二等辺三角形。等しい辺は " + spokenValue(p, EqualSide) + "、底辺は "
            + spokenValue(p, Base) + "、高さは χ。";
        return p;
    }

    constexpr int codePlace = 7;

} // namespace

const Kind& isoscelesKind()
{
    static const Kind kind { "isosceles", "二等辺三角形の高さ", KindGroup::Application, codePlace,
        1, caseCount, make };
    return kind;
}

} // namespace problem::modules

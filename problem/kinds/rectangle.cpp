// 長方形の対角線: the diagonal from the two sides, or a side from the diagonal and the other side.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace rectangle;

    // Both limits decide how many problems there are and which index each has, so changing one
    // renumbers the problems after it.
    constexpr int sideLimit = 15; // both sides 1 to 15, never equal
    constexpr int diagonalLimit = 20; // a whole diagonal given, up to 20
    enum Form { DiagonalAsked, SideAsked, formCount };

    // The values stand at the places Height, Width and Diagonal; asked is the place shown as χ,
    // though its value is stored as well.
    struct Case {
        std::array<Exact, 3> values;
        std::size_t asked;
    };

    // The lists are built once, on the first call, and an index is just a position in the order
    // the loops push. A form outside the enum makes at() throw.
    const std::vector<Case>& cases(int form)
    {
        static const std::array<std::vector<Case>, formCount> all = [] {
            std::array<std::vector<Case>, formCount> out;
            for (int a = 1; a <= sideLimit; ++a) {
                for (int b = 1; b <= sideLimit; ++b) {
                    const Exact diagonal = rootOf(a * a + b * b);
                    // Equal sides are left out, but 3 by 4 and 4 by 3 both stay, as two problems.
                    if (a != b && admitted(diagonal))
                        out[DiagonalAsked].push_back(
                            { { Exact { a, 1 }, Exact { b, 1 }, diagonal }, Diagonal });
                }
            }
            // The height asked, then the width, each beside every whole side and diagonal.
            for (const std::size_t asked : { Height, Width }) {
                for (int s = 1; s <= sideLimit; ++s) {
                    // Starting past s keeps the square under the root positive.
                    for (int d = s + 1; d <= diagonalLimit; ++d) {
                        const int square = d * d - s * s;
                        const Exact other = rootOf(square);
                        // The side found obeys the same limit as a given one: s = 12 and d = 20
                        // leave 256, over 225, and are passed over, while s = 3 and d = 5 leave 16
                        // and give 4.
                        if (square > sideLimit * sideLimit || !admitted(other)
                            || other == Exact { s, 1 })
                            continue;
                        // The known side goes into both side places, then the asked one is
                        // overwritten, so one initialiser serves both passes.
                        Case c { { Exact { s, 1 }, Exact { s, 1 }, Exact { d, 1 } }, asked };
                        c.values[asked] = other;
                        out[SideAsked].push_back(c);
                    }
                }
            }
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
        const Case& c = cases(form).at(index);
        KindProblem p = problemOf(rectangleKind(), form, index);
        p.values.assign(c.values.begin(), c.values.end());
        p.asked = c.asked;
        // It reads p when called, so p.values and p.asked must be set before any sentence is put
        // together.
        const auto value = [&](std::size_t place) { return writtenValue(p, place); };
        if (c.asked == Diagonal) {
            p.working = workingOf(hypotenuseLines("AC", c.values[Height], c.values[Width]));
            p.statement = "縦 " + value(Height) + "、横 " + value(Width)
                + " の長方形で、対角線の長さ χ を求めなさい。";
        } else if (c.asked == Height) {
            p.working = workingOf(legLines("AB", c.values[Width], c.values[Diagonal]));
            p.statement = "横 " + value(Width) + "、対角線 " + value(Diagonal)
                + " の長方形で、縦の長さ χ を求めなさい。";
        } else {
            p.working = workingOf(legLines("BC", c.values[Height], c.values[Diagonal]));
            p.statement = "縦 " + value(Height) + "、対角線 " + value(Diagonal)
                + " の長方形で、横の長さ χ を求めなさい。";
        }
        // The asked place comes out as χ, so one sentence serves all three questions.
        p.spoken = "長方形。縦 " + spokenValue(p, Height) + "、横 " + spokenValue(p, Width)
            + "、対角線は " + spokenValue(p, Diagonal) + "。";
        return p;
    }

    constexpr int codePlace = 4;

} // namespace

const Kind& rectangleKind()
{
    static const Kind kind { "rectangle", "長方形の対角線", KindGroup::Application, codePlace,
        formCount, caseCount, make };
    return kind;
}

} // namespace problem::modules

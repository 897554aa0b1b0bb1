// 正三角形の高さと面積: from the side, the height AH, or the area through it.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace equilateral;

    // Even, so that half the side is whole and the height is a whole number times √3.
    constexpr int sideLimit = 20; // an even side: 2 to 20
    constexpr int rootThree = 3;
    enum Form { HeightAsked, AreaAsked, formCount };
    // Indexed by Form, so the order must match HeightAsked, AreaAsked.
    constexpr std::array<std::string_view, formCount> headings { "正三角形の高さ",
        "正三角形の面積" };

    constexpr std::string_view heightIs = "高さが";
    constexpr std::string_view therefore = "だから";
    constexpr std::string_view areaIs = "面積は";

    std::size_t caseCount(int form)
    {
        // One case for each even side, ten for either form.
        return form >= 0 && form < formCount ? static_cast<std::size_t>(sideLimit / 2) : 0;
    }

    KindProblem make(int form, std::size_t index)
    {
        // An unknown form is caught here too, since caseCount gives 0 for it and no index is below
        // that.
        if (index >= caseCount(form))
            throw std::out_of_range("no such equilateral triangle");
        // The cases are computed from the index, not listed: index 0 is the side 2, index 4 the
        // side 10, index 9 the side 20.
        const int half = static_cast<int>(index) + 1;
        const int side = 2 * half;
        // With half the side h, the height's square is (2h)² − h² = 3h², and the area is h times
        // the height. For the side 10 that is 5√3 and 25√3.
        const Exact height { half, rootThree }, area { half * half, rootThree };
        KindProblem p = problemOf(equilateralKind(), form, index);
        p.heading = headings[static_cast<std::size_t>(form)];
        p.values = { Exact { side, 1 }, height, area };
        // The base and the slanted side are the same length here, so side is passed for both.
        std::vector<KindLine> lines = heightLines("BH", "AH", side, side);
        const std::string given = "1 辺 " + exactText(p.values[SideLength]);
        if (form == HeightAsked) {
            p.asked = Height;
            p.statement = given + " の正三角形で、高さ χ を求めなさい。";
        } else {
            p.asked = Area;
            constexpr int halves = 2;
            // The area's line follows the working for the height and uses its result: for the side
            // 10, 1/2 × 10 × 5√3 ＝ 25√3.
            lines.push_back({ { word(heightIs), exact(height), word(therefore), word(areaIs),
                fraction(1, halves), sign(timesSign), number(side), sign(timesSign), exact(height),
                sign(equalsSign), exact(area) } });
            p.statement = given + " の正三角形で、面積 χ を求めなさい。";
        }
        p.working = workingOf(std::move(lines));
        p.spoken = "正三角形。" + given + "、" + (form == HeightAsked ? "高さ" : "面積") + "は χ。";
        return p;
    }

    constexpr int codePlace = 6;

} // namespace

const Kind& equilateralKind()
{
    static const Kind kind { "equilateral", "正三角形の高さと面積", KindGroup::Application,
        codePlace, formCount, caseCount, make };
    return kind;
}

} // namespace problem::modules

// 円錐の高さと体積: the height OH from the base's radius AH and the slant height OA, or the volume
// 1/3 × π × r² × h from them, in π.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <array>
#include <vector>

namespace problem::modules {

namespace {

    using namespace cone;

    constexpr int radiusLimit = 12; // the radius: 1 to 12
    constexpr int slantLimit = 20; // the slant height: longer than the radius, up to 20
    constexpr int third = 3; // a cone's volume is a third of its cylinder's
    enum Form { HeightAsked, VolumeAsked, formCount };

    // Radius, slant height, height and, where the volume is asked, the volume: only those
    // whose volume is c√r π with no fraction left.
    const std::vector<std::vector<Exact>>& cases(int form)
    {
        static const std::array<std::vector<std::vector<Exact>>, formCount> all = [] {
            std::array<std::vector<std::vector<Exact>>, formCount> out;
            for (int r = 1; r <= radiusLimit; ++r) {
                for (int l = r + 1; l <= slantLimit; ++l) {
                    const Exact h = rootOf(l * l - r * r);
                    if (!admitted(h))
                        continue;
                    out[HeightAsked].push_back({ Exact { r, 1 }, Exact { l, 1 }, h });
                    const int volume = r * r * h.coefficient;
                    if (volume % third == 0 && admitted({ volume / third, h.radicand }))
                        out[VolumeAsked].push_back({ Exact { r, 1 }, Exact { l, 1 }, h,
                            Exact { volume / third, h.radicand, false, true } });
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
        const std::vector<Exact>& c = cases(form).at(index);
        KindProblem p = problemOf(coneKind(), form, index);
        p.values = c;
        p.asked = form == HeightAsked ? Height : Volume;
        std::vector<KindLine> lines = legLines("OH", c[Radius], c[Slant]);
        const std::string given = "底面の半径 " + exactText(c[Radius]) + "、母線 "
            + exactText(c[Slant]) + " の円錐で、";
        if (form == HeightAsked) {
            p.statement = given + "高さ χ を求めなさい。";
        } else {
            // "体積は 1/3 × π × 3² × 4 ＝ 12π"
            lines.push_back({ { word("体積は"), fraction(1, third), sign(timesSign),
                timesPi({ 1, 1 }), sign(timesSign), exact(c[Radius], true), sign(timesSign),
                exact(c[Height]), sign(equalsSign), timesPi(c[Volume]) } });
            p.statement = given + "体積 χ を求めなさい。";
        }
        p.working = workingOf(std::move(lines));
        p.spoken = "円錐。底面の半径 " + spokenValue(p, Radius) + "、母線 " + spokenValue(p, Slant)
            + (form == HeightAsked ? "、高さは " : "、体積は ") + std::string(unknownMarker) + "。";
        return p;
    }

    constexpr int codePlace = 13;

} // namespace

const Kind& coneKind()
{
    static const Kind kind { "cone", "円錐の高さと体積", KindGroup::Solid, codePlace, formCount,
        caseCount, make };
    return kind;
}

} // namespace problem::modules

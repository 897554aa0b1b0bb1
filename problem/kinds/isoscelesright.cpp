// 直角二等辺三角形: the hypotenuse from an equal side, or an equal side from the hypotenuse.
#include "problem/kinds/modules.h"

#include "problem/kinds/rightisosceles.h"
#include "problem/kinds/terms.h"

#include <cstddef>

namespace problem::modules {

namespace {

    using namespace isoscelesright;
    // The kind's places are the triangle's.
    static_assert(std::size_t { EqualSide } == rightisosceles::Leg
        && std::size_t { Hypotenuse } == rightisosceles::Hypotenuse);

    // The shared triangle code picks the case and fills in the problem; only the two texts are
    // written here. It can read the values by this kind's own names because the assertion above
    // ties their places to the triangle's.
    KindProblem make(int form, std::size_t index)
    {
        KindProblem p = rightisosceles::make(isoscelesRightKind(), form, index);
        // Every form but HypotenuseAsked takes the second wording, which asks for the equal side.
        if (form == rightisosceles::HypotenuseAsked)
            p.statement = "等しい辺が " + writtenValue(p, EqualSide)
                + " の直角二等辺三角形で、斜辺の長さ χ を求めなさい。";
        else
            p.statement = "斜辺が " + writtenValue(p, Hypotenuse)
                + " の直角二等辺三角形で、等しい辺の長さ χ を求めなさい。";
        p.spoken = "直角二等辺三角形。等しい辺は " + spokenValue(p, EqualSide) + "、斜辺は "
            + spokenValue(p, Hypotenuse) + "。";
        return p;
    }

    constexpr int codePlace = 3;

} // namespace

const Kind& isoscelesRightKind()
{
    // The number of forms and the case count come from the shared code that also builds the
    // problems, so the three stay in step.
    static const Kind kind { "isosceles-right", "直角二等辺三角形", KindGroup::Application,
        codePlace, rightisosceles::formCount, rightisosceles::caseCount, make };
    return kind;
}

} // namespace problem::modules

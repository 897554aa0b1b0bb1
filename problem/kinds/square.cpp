// 正方形の対角線: the diagonal from the side, or the side from the diagonal.
#include "problem/kinds/modules.h"

#include "problem/kinds/rightisosceles.h"
#include "problem/kinds/terms.h"

#include <cstddef>

namespace problem::modules {

namespace {

    using namespace square;
    // The kind's places are the triangle's.
    static_assert(std::size_t { SideLength } == rightisosceles::Leg
        && std::size_t { Diagonal } == rightisosceles::Hypotenuse);

    KindProblem make(int form, std::size_t index)
    {
        // The triangle's module supplies the values, the asked place and the working; only the
        // sentences are written here. They need p.asked, so this call comes first.
        KindProblem p = rightisosceles::make(squareKind(), form, index);
        if (form == rightisosceles::HypotenuseAsked)
            p.statement = "1 辺 " + writtenValue(p, SideLength)
                + " の正方形で、対角線の長さ χ を求めなさい。";
        else
            p.statement = "対角線 " + writtenValue(p, Diagonal)
                + " の正方形で、1 辺の長さ χ を求めなさい。";
        // Whichever value is asked is spoken as χ, so both forms share this sentence.
        p.spoken = "正方形。1 辺 " + spokenValue(p, SideLength) + "、対角線は "
            + spokenValue(p, Diagonal) + "。";
        return p;
    }

    constexpr int codePlace = 5;

} // namespace

const Kind& squareKind()
{
    // The questions and their count come straight from the triangle's module, so a change to its
    // lists also renumbers the squares.
    static const Kind kind { "square", "正方形の対角線", KindGroup::Application, codePlace,
        rightisosceles::formCount, rightisosceles::caseCount, make };
    return kind;
}

} // namespace problem::modules

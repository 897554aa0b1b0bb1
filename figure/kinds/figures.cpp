/*
 * Picks the drawing function for a problem by matching the problem's kind name against a constant
 * table, and returns the list that function builds.
 */
#include "figure/kinds/figures.h"

#include "problem/kind.h"
#include "problem/kinds/modules.h"

#include <array>
#include <string_view>

namespace figure::kinds {

namespace {

    namespace m = problem::modules;

    // Both members are functions, so the table stays constexpr and a kind is fetched only during a
    // lookup. The array's count must equal its rows: a spare slot would hold null pointers, which
    // the search would call.
    struct Entry {
        const problem::Kind& (*kind)();
        DrawList (*figure)(const problem::KindProblem&);
    };
    // The converse has none: its statement says it all.
    constexpr std::array<Entry, 12> figures { {
        { m::isoscelesRightKind, isoscelesRightFigure },
        { m::rectangleKind, rectangleFigure },
        { m::squareKind, squareFigure },
        { m::equilateralKind, equilateralFigure },
        { m::isoscelesKind, isoscelesFigure },
        { m::distanceKind, distanceFigure },
        { m::chordKind, chordFigure },
        { m::tangentKind, tangentFigure },
        { m::cuboidKind, cuboidFigure },
        { m::cubeKind, cubeFigure },
        { m::coneKind, coneFigure },
        { m::pyramidKind, pyramidFigure },
    } };

} // namespace

DrawList figureOf(const problem::KindProblem& p)
{
    for (const Entry& entry : figures) {
        // The first match wins, so names must differ between rows.
        if (entry.kind().name == p.kind)
            return entry.figure(p);
    }
    return {}; // the seed's triangles (drawFigure()) and the converse
}

} // namespace figure::kinds

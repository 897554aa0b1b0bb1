#pragma once

#include "figure/drawlist.h"

// Each kind's figure as a list, its letters and labels where the kind puts them (placeTags()
// then keeps them clear). One function a kind; figureOf() finds the kind's by its name.
namespace figure::kinds {

DrawList figureOf(const problem::KindProblem& p);

DrawList isoscelesRightFigure(const problem::KindProblem& p);
DrawList rectangleFigure(const problem::KindProblem& p);
DrawList squareFigure(const problem::KindProblem& p);
DrawList equilateralFigure(const problem::KindProblem& p);
DrawList isoscelesFigure(const problem::KindProblem& p);
DrawList distanceFigure(const problem::KindProblem& p);
DrawList chordFigure(const problem::KindProblem& p);
DrawList tangentFigure(const problem::KindProblem& p);
DrawList cuboidFigure(const problem::KindProblem& p);
DrawList cubeFigure(const problem::KindProblem& p);
DrawList coneFigure(const problem::KindProblem& p);
DrawList pyramidFigure(const problem::KindProblem& p);

} // namespace figure::kinds

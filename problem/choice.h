#pragma once

#include "problem/kind.h"
#include "problem/marking.h"

// A pupil's choice marked against a problem that asks one (三平方の定理の逆): whether the triangle
// is right, and for a right one which of its three sides is the hypotenuse. The verdicts and their
// words are the typed answers' (marking.h).
namespace problem {

// Right where the choice is the problem's, its hypotenuse included; Wrong where it says right for
// a triangle that is not, not right for one that is, or names another side; Empty where it says
// right and names no side yet (the practice then asks which), or names a side that is none of the
// three. A problem that asks no choice marks every choice Wrong.
Verdict markChoice(const KindProblem& p, const Choice& chosen);

} // namespace problem

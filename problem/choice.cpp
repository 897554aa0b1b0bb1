/*
 * Marks a pupil's choice by elimination, so the order of the tests decides the verdict.
 */
#include "problem/choice.h"

namespace problem {

Verdict markChoice(const KindProblem& p, const Choice& chosen)
{
    if (!p.choice)
        return Verdict::Wrong;
    // Tested before the triangle itself, so a missing side gives Empty even where the triangle is
    // not right.
    if (chosen.right && (!chosen.hypotenuse || *chosen.hypotenuse >= p.values.size()))
        return Verdict::Empty;
    if (chosen.right != p.choice->right)
        return Verdict::Wrong;
    if (!chosen.right)
        return Verdict::Right;
    return chosen.hypotenuse == p.choice->hypotenuse ? Verdict::Right : Verdict::Wrong;
}

} // namespace problem

#pragma once

#include "problem/kind.h"

#include <cstddef>

// The right isosceles triangle ABC (the right angle at B, AB = BC), alone (直角二等辺三角形) or as
// the half of a square ABCD its diagonal AC cuts off (正方形の対角線): the hypotenuse AC from the
// equal side, or the equal side AB from the hypotenuse.
namespace problem::modules::rightisosceles {

enum Value : std::size_t { Leg, Hypotenuse };
enum Form { HypotenuseAsked, LegAsked, formCount };

std::size_t caseCount(int form);
// The problem at an index below caseCount(form), of that kind and under its name: its values,
// the one asked and the working; the kind writes its statement and spoken form.
KindProblem make(const Kind& kind, int form, std::size_t index);

} // namespace problem::modules::rightisosceles

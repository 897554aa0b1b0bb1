#pragma once

#include "problem/kind.h"

#include <span>
#include <string_view>
#include <vector>

// The one list of the kinds, in the order the front ends show them: the seed's right triangles,
// then the figures the theorem is used on, the solids, and the converse.
namespace problem {

std::span<const Kind> kinds();
// The kind of that name; nullptr for none.
const Kind* findKind(std::string_view name);
// The kind a problem is of; the problem must come from the list.
const Kind& kindOf(const KindProblem& p);

// Which of the seed's three kinds a problem of the generator is of (hypotenuse, leg or special);
// the problem must be one the generator gives.
const Kind& triangleKindOf(const Problem& p);

// The kinds a sheet or a showing takes when none are named: the seed's three.
std::vector<const Kind*> defaultKinds();
// Every kind of a group, in the list's order.
std::vector<const Kind*> kindsOf(KindGroup group);

// A problem of the kind: its own draw, or its question and then one of that question's problems,
// each evenly, from randomUpTo.
KindProblem drawProblem(const Kind& kind, RandomSource& random);
// Every problem the kind can make, question by question, each in its cases' order.
std::vector<KindProblem> everyProblem(const Kind& kind);
// How many problems the kind can make.
std::size_t problemCount(const Kind& kind);

// A problem of the generator as the seed's kind it is of (hypotenuse, leg or special), as that
// kind's draw makes it. The problem must be one the generator admits.
KindProblem triangleProblem(const Problem& p);

} // namespace problem

/*
 * Holds the kinds in one fixed list and answers lookups, draws and counts from it. The list is
 * built on first use from the modules' own Kind objects and does not change afterwards, so the
 * pointers, references and span handed out stay valid and a kind can be compared by address.
 * Problems are made through each kind's function pointers: a form is chosen first, then an index
 * below that form's caseCount.
 */
#include "problem/kinds.h"

#include "problem/kinds/modules.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace problem {

namespace {

    const std::vector<Kind>& list()
    {
        // The vector holds copies, so the address of modules::chordKind() is not that of the
        // list's chord entry. Go through findKind to get an entry whose address can be compared.
        static const std::vector<Kind> all {
            modules::hypotenuseKind(),
            modules::legKind(),
            modules::specialKind(),
            modules::isoscelesRightKind(),
            modules::rectangleKind(),
            modules::squareKind(),
            modules::equilateralKind(),
            modules::isoscelesKind(),
            modules::distanceKind(),
            modules::chordKind(),
            modules::tangentKind(),
            modules::cuboidKind(),
            modules::cubeKind(),
            modules::coneKind(),
            modules::pyramidKind(),
            modules::converseKind(),
        };
        return all;
    }

} // namespace

std::span<const Kind> kinds() { return list(); }

const Kind* findKind(std::string_view name)
{
    for (const Kind& kind : list()) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

const Kind& kindOf(const KindProblem& p)
{
    if (const Kind* kind = findKind(p.kind))
        return *kind;
    throw std::invalid_argument("a problem of no kind in the list");
}

const Kind& triangleKindOf(const Problem& p)
{
    const std::optional<Decoded> d = decode(p);
    if (!d)
        throw std::invalid_argument("a triangle the generator never gives");
    // The list's own entries, so that a kind compares by its address as the list's others do.
    const std::string_view name = d->isSpecial() ? modules::specialKind().name
        : d->unknown() == Side::Hypotenuse       ? modules::hypotenuseKind().name
                                                 : modules::legKind().name;
    return *findKind(name);
}

std::vector<const Kind*> defaultKinds() { return kindsOf(KindGroup::RightTriangle); }

std::vector<const Kind*> kindsOf(KindGroup group)
{
    std::vector<const Kind*> out;
    for (const Kind& kind : list()) {
        if (kind.group == group)
            out.push_back(&kind);
    }
    return out;
}

KindProblem drawProblem(const Kind& kind, RandomSource& random)
{
    if (kind.draw)
        return kind.draw(random);
    // The form is drawn before the case, so cases are not equally likely across forms: one of a
    // form with 10 cases comes up ten times as often as one of a form with 100. Each form needs at
    // least one case, or there is no index to make.
    const int form = randomUpTo(random, kind.formCount) - 1;
    const auto count = static_cast<int>(kind.caseCount(form));
    return kind.make(form, static_cast<std::size_t>(randomUpTo(random, count) - 1));
}

std::vector<KindProblem> everyProblem(const Kind& kind)
{
    std::vector<KindProblem> all;
    all.reserve(problemCount(kind));
    for (int form = 0; form < kind.formCount; ++form) {
        for (std::size_t i = 0; i < kind.caseCount(form); ++i)
            all.push_back(kind.make(form, i));
    }
    return all;
}

std::size_t problemCount(const Kind& kind)
{
    std::size_t count = 0;
    for (int form = 0; form < kind.formCount; ++form)
        count += kind.caseCount(form);
    return count;
}

} // namespace problem

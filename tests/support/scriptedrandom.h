#pragma once

#include "problem/problem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {

// Hands out a fixed list of numbers and fails the test run when asked for one more, so a test
// sees both which draws a routine takes and that it takes no others.
class ScriptedRandom : public problem::RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> numbers)
        : m_numbers(std::move(numbers))
    {
    }

    double next() override
    {
        if (m_taken >= m_numbers.size())
            throw std::out_of_range("scripted random source ran dry");
        return m_numbers[m_taken++];
    }

    std::size_t taken() const { return m_taken; }
    std::size_t left() const { return m_numbers.size() - m_taken; }

    // The number u for which randomUpTo(n) gives value.
    static double drawing(int value, int n) { return (value - 0.5) / n; }

private:
    std::vector<double> m_numbers;
    std::size_t m_taken = 0;
};

// The draws of one problem whose first attempt is admitted: legs, kind, and for kinds 13 to 15
// the unit length and the special kind.
inline std::vector<double> problemDraws(
    int legA, int legB, int problemKind, int unitLength = 1, int specialKind = 1)
{
    std::vector<double> draws { ScriptedRandom::drawing(legA, problem::legLimit),
        ScriptedRandom::drawing(legB, problem::legLimit),
        ScriptedRandom::drawing(problemKind, problem::kindCount) };
    if (problemKind >= problem::firstSpecialKind) {
        draws.push_back(ScriptedRandom::drawing(unitLength, problem::unitLengthLimit));
        draws.push_back(ScriptedRandom::drawing(specialKind, problem::specialKindCount));
    }
    return draws;
}

// Several lists of draws, one after another: the draws of several problems in a row.
inline std::vector<double> concat(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline problem::Problem scriptedProblem(
    int legA, int legB, int problemKind, int unitLength = 1, int specialKind = 1)
{
    ScriptedRandom random(problemDraws(legA, legB, problemKind, unitLength, specialKind));
    return problem::generateProblem(random);
}

// Every problem the generator can make: each admitted leg pair with each generic kind, and each
// unit length with each special kind (on one admitted pair, which the special triangle replaces),
// the 30-60-90 problem kinds taken in turn.
inline std::vector<problem::Problem> everyProblem()
{
    std::vector<problem::Problem> all;
    for (int a = 1; a <= problem::legLimit; ++a) {
        for (int b = 1; b <= problem::legLimit; ++b) {
            if (!problem::isAdmitted(problem::reduceRoot(a * a + b * b)))
                continue;
            for (int kind = 1; kind < problem::firstSpecialKind; ++kind)
                all.push_back(scriptedProblem(a, b, kind));
        }
    }
    for (int k = 1; k <= problem::unitLengthLimit; ++k) {
        int kind = problem::firstSpecialKind;
        for (int special = 1; special <= problem::specialKindCount; ++special) {
            all.push_back(scriptedProblem(3, 4, kind, k, special));
            kind = kind == problem::kindCount ? problem::firstSpecialKind : kind + 1;
        }
    }
    return all;
}

// The generator's problem with this layout and this side unknown: on legs a and b for a generic
// layout, on the unit length k (legs a and b drawn first) for a 30-60-90 one. Found by decoding
// every kind, so that a test names its case by what it shows, not by a kind's number.
inline problem::Problem problemWith(
    problem::Layout layout, problem::Side unknown, int a, int b, int unitLength = 1)
{
    for (int kind = 1; kind <= problem::kindCount; ++kind) {
        const int specials = kind >= problem::firstSpecialKind ? problem::specialKindCount : 1;
        for (int special = 1; special <= specials; ++special) {
            const problem::Problem p = scriptedProblem(a, b, kind, unitLength, special);
            const std::optional<problem::Decoded> d = problem::decode(p);
            if (d && d->layout() == layout && d->unknown() == unknown)
                return p;
        }
    }
    throw std::invalid_argument("no kind decodes as that layout and side");
}

// A fixed series of uniform numbers from a seed, so that a run of a test draws the same problems
// every time without scripting each draw.
class SteadyRandom : public problem::RandomSource {
public:
    explicit SteadyRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    double next() override
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t m_state;
};

} // namespace testing_support

#pragma once

#include "problem/problem.h"

#include <cstddef>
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
    std::vector<double> draws { ScriptedRandom::drawing(legA, 25),
        ScriptedRandom::drawing(legB, 25), ScriptedRandom::drawing(problemKind, 15) };
    if (problemKind >= problem::firstSpecialKind) {
        draws.push_back(ScriptedRandom::drawing(unitLength, 10));
        draws.push_back(ScriptedRandom::drawing(specialKind, 9));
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
// unit length with each special kind (on one admitted pair, which the special triangle replaces).
inline std::vector<problem::Problem> everyProblem()
{
    std::vector<problem::Problem> all;
    for (int a = 1; a <= 25; ++a) {
        for (int b = 1; b <= 25; ++b) {
            if (!problem::isAdmitted(problem::reduceRoot(a * a + b * b)))
                continue;
            for (int kind = 1; kind < problem::firstSpecialKind; ++kind)
                all.push_back(scriptedProblem(a, b, kind));
        }
    }
    for (int k = 1; k <= 10; ++k) {
        for (int special = 1; special <= 9; ++special)
            all.push_back(scriptedProblem(3, 4, 13 + (special - 1) % 3, k, special));
    }
    return all;
}

} // namespace testing_support

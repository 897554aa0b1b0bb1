#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace problem {

// A source of uniform random numbers u with 0 <= u < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// The program's own source: seeded once, from the system clock with sub-second resolution, so
// that two starts a moment apart give different series of problems.
class ClockSeededRandom : public RandomSource {
public:
    ClockSeededRandom();
    explicit ClockSeededRandom(std::uint64_t seed);

    double next() override;

private:
    std::mt19937_64 m_engine;
};

// The n of each draw: a generic leg is 1 to legLimit, problemKind 1 to kindCount, and a 30-60-90
// triangle's unitLength and specialKind 1 to unitLengthLimit and 1 to specialKindCount.
inline constexpr int legLimit = 25;
inline constexpr int kindCount = 15;
inline constexpr int unitLengthLimit = 10;
inline constexpr int specialKindCount = 9;

// A whole number from 1 to n, each equally likely: the integer part of u * n, plus 1.
int randomUpTo(RandomSource& random, int n);

// The generic hypotenuse sqrt(s) written as c√r, with c as large as possible.
struct RootForm {
    int coefficient = 1; // c
    int radicand = 1; // r; s = c * c * r
};
RootForm reduceRoot(int s);

// Whether a generic triangle with this hypotenuse is fit for a drill problem: the radicand
// stays small enough to be recognised, and smaller still when a coefficient stands before it.
bool isAdmitted(const RootForm& root);

// Which side of the triangle the problem asks for.
enum class Side { LegA, LegB, Hypotenuse };

struct Problem {
    double legA = 0, legB = 0; // final legs on display
    double hypotenuse = 0; // special problems only (2k)
    int rootCoefficient = 1; // generic hypotenuse c√r
    int rootRadicand = 1;
    int problemKind = 0; // 1..15
    int unitLength = 0; // special only (k), else 0
    int specialKind = 0; // special only (1..9), else 0
    bool isSpecial() const { return problemKind >= 13; }
};

constexpr int firstSpecialKind = 13;

// The kind that selects layout and unknown side: specialKind for a 30-60-90 triangle,
// problemKind otherwise.
int layoutSelector(const Problem& p);

// The unknown side named by a problemKind or specialKind: remainder 1 legA, 2 legB, 0 the
// hypotenuse.
Side unknownSide(int kind);

// Takes exactly the draws of one problem, in order: legA and legB of each attempt until one is
// admitted, then problemKind, then (30-60-90 triangles only) unitLength and specialKind.
Problem generateProblem(RandomSource& random);

std::string rootText(int rootCoefficient, int rootRadicand); // UTF-8, e.g. "5√2"
std::string answerText(const Problem& p); // UTF-8, e.g. "χ=5√2"

// The length of one side as the answer writes it: "12", "5√2", "4√3".
std::string sideText(const Problem& p, Side side);

// The problem in words, for a screen reader: "直角三角形。直角をはさむ辺は 3 と 4、斜辺は χ。",
// with a root read as "ルート" ("5ルート2").
std::string spokenProblem(const Problem& p);

} // namespace problem

#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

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

// The seven placements of the triangle: G1-G4 for generic problems, S1-S3 for 30-60-90 ones.
enum class Layout { G1, G2, G3, G4, S1, S2, S3 };

// Kinds from this one on draw a 30-60-90 triangle, with a unitLength and a specialKind of its own.
inline constexpr int firstSpecialKind = 13;

struct Problem {
    double legA = 0, legB = 0; // final legs on display
    double hypotenuse = 0; // special problems only (2k)
    int rootCoefficient = 1; // generic hypotenuse c√r
    int rootRadicand = 1;
    int problemKind = 0; // 1..15
    int unitLength = 0; // special only (k), else 0
    int specialKind = 0; // special only (1..9), else 0
    // Whether the generator draws a unitLength and specialKind after this kind; what the kinds
    // mean for the figure and the answer, readers take from decode().
    bool isSpecial() const { return problemKind >= firstSpecialKind; }
};

// What a problem's kinds mean, read in one place: where the triangle stands, which side is χ,
// and the lengths it is drawn from. Only decode() makes one, so a Decoded always holds one of
// the seven layouts and the lengths the generator gives: whole legs from 1 to legLimit with
// their hypotenuse's c√r reduced, or a 30-60-90 triangle's k√3, k and 2k for k from 1 to
// unitLengthLimit.
class Decoded {
public:
    Layout layout() const { return m_layout; }
    Side unknown() const { return m_unknown; }
    bool isSpecial() const { return m_layout >= Layout::S1; }
    double legA() const { return m_legA; }
    double legB() const { return m_legB; }
    int unitLength() const { return m_unitLength; } // k of a 30-60-90 triangle, else 0

private:
    Decoded(Layout layout, Side unknown, double legA, double legB, int unitLength)
        : m_layout(layout)
        , m_unknown(unknown)
        , m_legA(legA)
        , m_legB(legB)
        , m_unitLength(unitLength)
    {
    }
    friend std::optional<Decoded> decode(const Problem& p);

    Layout m_layout;
    Side m_unknown;
    double m_legA, m_legB;
    int m_unitLength;
};

// Nothing for a problem that is none: the default Problem{}, a kind outside 1..kindCount (or a
// specialKind outside 1..specialKindCount), lengths the generator never gives.
std::optional<Decoded> decode(const Problem& p);

// The long leg of a 30-60-90 triangle is k√3.
inline constexpr int longLegRadicand = 3;

// The sign of a root as every edition writes it, and how a screen reader should say it.
inline constexpr std::string_view rootSign = "√";
inline constexpr std::string_view spokenRoot = "ルート";

// Takes exactly the draws of one problem, in order: legA and legB of each attempt until one is
// admitted, then problemKind, then (30-60-90 triangles only) unitLength and specialKind.
Problem generateProblem(RandomSource& random);

std::string rootText(int rootCoefficient, int rootRadicand); // UTF-8, e.g. "5√2"
std::string answerText(const Problem& p); // UTF-8, e.g. "χ=5√2"; empty for no problem

// The length of one side as the answer writes it: "12", "5√2", "4√3"; empty for no problem.
std::string sideText(const Problem& p, Side side);

// The problem in words, for a screen reader: "直角三角形。直角をはさむ辺は 3 と 4、斜辺は χ。",
// with a root read as spokenRoot ("5ルート2"); empty for no problem.
std::string spokenProblem(const Problem& p);

} // namespace problem

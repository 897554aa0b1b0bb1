#include "problem/problem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string_view>

namespace problem {

namespace {

    // A bare radicand may reach 70; with a coefficient in front only 50, so that answers such
    // as 2√61 stay out of a drill for beginners.
    constexpr int radicandLimit = 70;
    constexpr int radicandLimitWithCoefficient = 50;

    constexpr std::string_view answerPrefix = "χ=";
    constexpr std::string_view unknownMarker = "χ";

    // What each kind asks: problemKind 1 to 12 for a generic triangle, specialKind 1 to 9 for
    // a 30-60-90 one, three kinds to a layout, in the order legA, legB, hypotenuse.
    struct Meaning {
        Layout layout;
        Side unknown;
    };
    // clang-format off
    constexpr std::array<Meaning, firstSpecialKind - 1> genericKinds { {
        { Layout::G1, Side::LegA }, { Layout::G1, Side::LegB }, { Layout::G1, Side::Hypotenuse },
        { Layout::G2, Side::LegA }, { Layout::G2, Side::LegB }, { Layout::G2, Side::Hypotenuse },
        { Layout::G3, Side::LegA }, { Layout::G3, Side::LegB }, { Layout::G3, Side::Hypotenuse },
        { Layout::G4, Side::LegA }, { Layout::G4, Side::LegB }, { Layout::G4, Side::Hypotenuse },
    } };
    constexpr std::array<Meaning, specialKindCount> specialKinds { {
        { Layout::S1, Side::LegA }, { Layout::S1, Side::LegB }, { Layout::S1, Side::Hypotenuse },
        { Layout::S2, Side::LegA }, { Layout::S2, Side::LegB }, { Layout::S2, Side::Hypotenuse },
        { Layout::S3, Side::LegA }, { Layout::S3, Side::LegB }, { Layout::S3, Side::Hypotenuse },
    } };
    // clang-format on

    // The meaning of a 1-based kind in its table; nothing outside it.
    template <std::size_t n>
    std::optional<Meaning> meaningOf(const std::array<Meaning, n>& table, int kind)
    {
        if (kind < 1 || kind > static_cast<int>(n))
            return std::nullopt;
        return table[static_cast<std::size_t>(kind - 1)];
    }

    // A generic leg as the generator draws it: a whole number from 1 to legLimit.
    bool isDrawnLeg(double length)
    {
        return length >= 1 && length <= legLimit && length == std::floor(length);
    }

    // The integer part of √s, then downwards to 2: the first i whose square divides s is c.
    constexpr RootForm searchRoot(int s)
    {
        int i = 0;
        while ((i + 1) * (i + 1) <= s)
            ++i;
        for (; i >= 2; --i) {
            if (s % (i * i) == 0)
                return { i, s / (i * i) };
        }
        return { 1, s };
    }

    // Every sum of two squared legs, reduced once at compile time: the generator rejects about
    // two attempts in three, so the search would otherwise dominate a problem's cost.
    constexpr int largestSum = 2 * legLimit * legLimit;
    constexpr auto reducedRoots = [] {
        std::array<RootForm, largestSum + 1> table {};
        for (int s = 0; s <= largestSum; ++s)
            table[static_cast<std::size_t>(s)] = searchRoot(s);
        return table;
    }();

    std::string digits(double wholeNumber) { return std::to_string(std::llround(wholeNumber)); }

    std::uint64_t clockSeed()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(steady) << 1);
    }

} // namespace

ClockSeededRandom::ClockSeededRandom()
    : ClockSeededRandom(clockSeed())
{
}

ClockSeededRandom::ClockSeededRandom(std::uint64_t seed)
    : m_engine(seed)
{
}

double ClockSeededRandom::next()
{
    // 53 random bits scaled by 2^-53: always below 1, unlike some uniform_real_distribution
    // implementations that can round up to 1.0.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

int randomUpTo(RandomSource& random, int n)
{
    const double u = random.next();
    // For u < 1 the product is below n already; the clamp keeps a faulty source from ever
    // producing a kind or a leg outside its range.
    const int value = static_cast<int>(u * n) + 1;
    return std::clamp(value, 1, n);
}

RootForm reduceRoot(int s)
{
    if (s >= 0 && s < static_cast<int>(reducedRoots.size()))
        return reducedRoots[static_cast<std::size_t>(s)];
    return searchRoot(s);
}

bool isAdmitted(const RootForm& root)
{
    if (root.radicand > radicandLimit)
        return false;
    return root.coefficient == 1 || root.radicand <= radicandLimitWithCoefficient;
}

std::optional<Decoded> decode(const Problem& p)
{
    if (p.problemKind < 1 || p.problemKind > kindCount)
        return std::nullopt;
    const bool special = p.isSpecial();
    const std::optional<Meaning> meaning
        = special ? meaningOf(specialKinds, p.specialKind) : meaningOf(genericKinds, p.problemKind);
    if (!meaning)
        return std::nullopt;
    // Only the lengths the generator gives: every reader then draws and works them exactly,
    // with no square or product past an int and no side of a figure too short to measure.
    if (special) {
        const int k = p.unitLength;
        if (k < 1 || k > unitLengthLimit || p.legA != std::sqrt(3.0) * k || p.legB != k
            || p.hypotenuse != 2.0 * k)
            return std::nullopt;
    } else {
        if (!isDrawnLeg(p.legA) || !isDrawnLeg(p.legB))
            return std::nullopt;
        const RootForm root = reduceRoot(static_cast<int>(p.legA * p.legA + p.legB * p.legB));
        if (p.rootCoefficient != root.coefficient || p.rootRadicand != root.radicand)
            return std::nullopt;
    }
    return Decoded(meaning->layout, meaning->unknown, p.legA, p.legB, special ? p.unitLength : 0);
}

Problem generateProblem(RandomSource& random)
{
    Problem p;
    for (;;) {
        const int a = randomUpTo(random, legLimit);
        const int b = randomUpTo(random, legLimit);
        const RootForm root = reduceRoot(a * a + b * b);
        if (isAdmitted(root)) {
            p.legA = a;
            p.legB = b;
            p.rootCoefficient = root.coefficient;
            p.rootRadicand = root.radicand;
            break;
        }
    }
    p.problemKind = randomUpTo(random, kindCount);
    if (p.isSpecial()) {
        const int k = randomUpTo(random, unitLengthLimit);
        p.unitLength = k;
        p.specialKind = randomUpTo(random, specialKindCount);
        p.legA = std::sqrt(3.0) * k;
        p.legB = k;
        p.hypotenuse = 2.0 * k;
    }
    return p;
}

std::string rootText(int rootCoefficient, int rootRadicand)
{
    if (rootRadicand == 1)
        return digits(rootCoefficient);
    std::string text = rootCoefficient == 1 ? std::string() : digits(rootCoefficient);
    return text.append(rootSign) + digits(rootRadicand);
}

std::string sideText(const Problem& p, Side side)
{
    const std::optional<Decoded> d = decode(p);
    if (!d)
        return {};
    switch (side) {
    case Side::LegA:
        return d->isSpecial() ? rootText(d->unitLength(), longLegRadicand) : digits(d->legA());
    case Side::LegB:
        return digits(d->legB());
    case Side::Hypotenuse:
        break;
    }
    return d->isSpecial() ? digits(p.hypotenuse) : rootText(p.rootCoefficient, p.rootRadicand);
}

std::string answerText(const Problem& p)
{
    const std::optional<Decoded> d = decode(p);
    return d ? std::string(answerPrefix) + sideText(p, d->unknown()) : std::string();
}

std::string spokenProblem(const Problem& p)
{
    const std::optional<Decoded> d = decode(p);
    if (!d)
        return {};
    const auto spoken = [&](Side side) {
        if (side == d->unknown())
            return std::string(unknownMarker);
        std::string text = sideText(p, side);
        const std::size_t at = text.find(rootSign);
        if (at != std::string::npos)
            text.replace(at, rootSign.size(), spokenRoot);
        return text;
    };
    return "直角三角形。直角をはさむ辺は " + spoken(Side::LegA) + " と " + spoken(Side::LegB)
        + "、斜辺は " + spoken(Side::Hypotenuse) + "。";
}

} // namespace problem

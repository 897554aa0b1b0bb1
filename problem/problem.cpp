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

    constexpr std::string_view rootSign = "√";
    constexpr std::string_view answerPrefix = "χ=";
    constexpr std::string_view unknownMarker = "χ";
    constexpr std::string_view spokenRoot = "ルート"; // how a screen reader should say "√"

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

int layoutSelector(const Problem& p) { return p.isSpecial() ? p.specialKind : p.problemKind; }

Side unknownSide(int kind)
{
    switch (kind % 3) {
    case 1:
        return Side::LegA;
    case 2:
        return Side::LegB;
    default:
        return Side::Hypotenuse;
    }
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
    switch (side) {
    case Side::LegA:
        return p.isSpecial() ? rootText(p.unitLength, 3) : digits(p.legA);
    case Side::LegB:
        return digits(p.legB);
    case Side::Hypotenuse:
        break;
    }
    return p.isSpecial() ? digits(p.hypotenuse) : rootText(p.rootCoefficient, p.rootRadicand);
}

std::string answerText(const Problem& p)
{
    return std::string(answerPrefix) + sideText(p, unknownSide(layoutSelector(p)));
}

std::string spokenProblem(const Problem& p)
{
    const Side unknown = unknownSide(layoutSelector(p));
    const auto spoken = [&](Side side) {
        if (side == unknown)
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

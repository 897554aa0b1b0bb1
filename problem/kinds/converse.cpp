// 三平方の定理の逆: three lengths, and whether they make a right triangle: the longest one's square
// against the sum of the other two's. Half the problems are right triangles (whole-number triples
// and their multiples, lengths with roots, decimals), half are not: one length of a right one
// moved a little, the three still a triangle. Everything is decided in whole numbers, every
// length's square counted in hundredths.
#include "problem/kinds/modules.h"

#include "problem/kinds/terms.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace problem::modules {

namespace {

    using namespace converse;

    constexpr int wholeLimit = 30; // whole-number triples up to a longest side of 30
    constexpr int rootSquareLimit = 20; // lengths with roots: every square up to 20
    constexpr int tenthsLimit = 50; // decimals: up to 5.0
    constexpr int largestMove = 3; // a length moved by 1 to 3 (tenths for a decimal)
    constexpr int hundredths = 100, tenthsPerUnit = 10;

    // The six sets, so that each is drawn as often: right and not, of each sort of length.
    enum Form { WholeRight, WholeNot, RootRight, RootNot, DecimalRight, DecimalNot, formCount };
    enum class Sort { Whole, Root, Decimal };

    // A length as it is written and its square in hundredths.
    struct Length {
        Exact value;
        long long square; // hundredths
        auto key() const { return std::tuple(square, value.coefficient, value.radicand); }
        bool operator<(const Length& other) const { return key() < other.key(); }
        bool operator==(const Length& other) const { return value == other.value; }
    };

    Length whole(int n) { return { { n, 1 }, static_cast<long long>(n) * n * hundredths }; }
    Length rootLength(int square)
    {
        return { rootOf(square), static_cast<long long>(square) * hundredths };
    }
    // A length of tenths; a whole number written as one.
    Length tenthsLength(int tenths)
    {
        if (tenths % tenthsPerUnit == 0)
            return whole(tenths / tenthsPerUnit);
        return { { tenths, 1, true, false }, static_cast<long long>(tenths) * tenths };
    }

    using Triple = std::array<Length, 3>;

    Triple sorted(Triple t)
    {
        std::sort(t.begin(), t.end());
        return t;
    }

    // In ascending order: the two shorter squares make the longest's.
    bool isRight(const Triple& t) { return t[0].square + t[1].square == t[2].square; }

    // In ascending order: the longest is shorter than the other two together, that is
    // (a + b)² > c², 2ab > c² − a² − b², squared again where the right side is not negative.
    bool isTriangle(const Triple& t)
    {
        const long long rest = t[2].square - t[0].square - t[1].square;
        return rest < 0 || 4 * t[0].square * t[1].square > rest * rest;
    }

    bool hasSort(const Triple& t, Sort sort)
    {
        return std::any_of(t.begin(), t.end(), [&](const Length& l) {
            return sort == Sort::Root ? l.value.radicand > 1 : l.value.tenths;
        });
    }

    bool admitted(const Triple& t)
    {
        return std::all_of(t.begin(), t.end(), [](const Length& l) {
            return l.value.coefficient > 0 && isAdmitted({ l.value.coefficient, l.value.radicand });
        });
    }

    std::vector<Triple> rightTriples(Sort sort)
    {
        std::vector<Triple> out;
        switch (sort) {
        case Sort::Whole:
            for (int c = 1; c <= wholeLimit; ++c)
                for (int b = 1; b < c; ++b)
                    for (int a = 1; a <= b; ++a)
                        if (a * a + b * b == c * c)
                            out.push_back({ whole(a), whole(b), whole(c) });
            break;
        case Sort::Root:
            for (int s = 2; s <= rootSquareLimit; ++s)
                for (int s1 = 1; s1 + s1 <= s; ++s1) {
                    const Triple t = sorted({ rootLength(s1), rootLength(s - s1), rootLength(s) });
                    if (hasSort(t, Sort::Root) && admitted(t))
                        out.push_back(t);
                }
            break;
        case Sort::Decimal:
            for (int c = 1; c <= tenthsLimit; ++c)
                for (int b = 1; b < c; ++b)
                    for (int a = 1; a <= b; ++a) {
                        const Triple t { tenthsLength(a), tenthsLength(b), tenthsLength(c) };
                        if (a * a + b * b == c * c && hasSort(t, Sort::Decimal))
                            out.push_back(t);
                    }
            break;
        }
        return out;
    }

    // Each right triple with one length moved: a whole number by 1 to 3, a root's square by 1 to
    // 3, a decimal by 0.1 to 0.3; kept where the three are still a triangle of the same sort and
    // not a right one.
    std::vector<Triple> nearMisses(Sort sort)
    {
        std::set<Triple> seen;
        std::vector<Triple> out;
        for (const Triple& right : rightTriples(sort)) {
            for (std::size_t i = 0; i < right.size(); ++i) {
                const Exact v = right[i].value;
                for (int move = -largestMove; move <= largestMove; ++move) {
                    if (move == 0)
                        continue;
                    Triple t = right;
                    if (v.tenths) {
                        t[i] = tenthsLength(v.coefficient + move);
                    } else if (v.radicand > 1) {
                        t[i] = rootLength(v.square() + move);
                    } else if (sort != Sort::Decimal) {
                        t[i] = whole(v.coefficient + move);
                    } else {
                        continue; // a decimal triple moves its decimals
                    }
                    if (t[i].square <= 0)
                        continue;
                    t = sorted(t);
                    if (!isRight(t) && isTriangle(t) && admitted(t)
                        && (sort == Sort::Whole || hasSort(t, sort)) && seen.insert(t).second)
                        out.push_back(t);
                }
            }
        }
        return out;
    }

    // The problems of a set: each triple in ascending order written with its longest last,
    // first and between the other two, so that the longest is found, not read off.
    std::vector<Triple> written(const std::vector<Triple>& triples)
    {
        std::vector<Triple> out;
        for (const Triple& t : triples) {
            const std::array<Triple, 3> orders {
                Triple { t[0], t[1], t[2] },
                Triple { t[2], t[0], t[1] },
                Triple { t[0], t[2], t[1] },
            };
            for (std::size_t k = 0; k < orders.size(); ++k) {
                if (std::find(
                        orders.begin(), orders.begin() + static_cast<std::ptrdiff_t>(k), orders[k])
                    == orders.begin() + static_cast<std::ptrdiff_t>(k))
                    out.push_back(orders[k]);
            }
        }
        return out;
    }

    const std::vector<Triple>& cases(int form)
    {
        static const std::array<std::vector<Triple>, formCount> all = [] {
            std::array<std::vector<Triple>, formCount> out;
            const std::array<Sort, 3> sorts { Sort::Whole, Sort::Root, Sort::Decimal };
            for (std::size_t s = 0; s < sorts.size(); ++s) {
                out[2 * s] = written(rightTriples(sorts[s]));
                out[2 * s + 1] = written(nearMisses(sorts[s]));
            }
            return out;
        }();
        return all.at(static_cast<std::size_t>(form));
    }

    std::size_t caseCount(int form)
    {
        return form >= 0 && form < formCount ? cases(form).size() : 0;
    }

    // The length as the working squares it: "13²", "(√3)²", "1.3²".
    KindTerm squaredTerm(const Length& l)
    {
        if (l.value.tenths)
            return decimal(l.value.coefficient, 1, true);
        return exact(l.value, true);
    }

    // A square in hundredths, as short as it is written: "169", "1.69", "6.5".
    KindTerm squareTerm(long long square)
    {
        const auto n = static_cast<int>(square);
        if (n % hundredths == 0)
            return number(n / hundredths);
        if (n % tenthsPerUnit == 0)
            return decimal(n / tenthsPerUnit, 1);
        return decimal(n, 2);
    }

    KindProblem make(int form, std::size_t index)
    {
        const Triple& t = cases(form).at(index);
        KindProblem p = problemOf(converseKind(), form, index);
        for (const Length& l : t)
            p.values.push_back(l.value);
        std::size_t longest = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (t[i].square > t[longest].square)
                longest = i;
        }
        p.asked = longest;
        std::vector<std::size_t> others;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (i != longest)
                others.push_back(i);
        }
        const Length &a = t[others[0]], &b = t[others[1]], &c = t[longest];
        const bool right = a.square + b.square == c.square;
        p.choice = Choice { right, right ? std::optional<std::size_t>(longest) : std::nullopt };
        // "13² ＝ 169、5² ＋ 12² ＝ 169 より 直角三角形である"
        p.working = workingOf({ { { squaredTerm(c), sign(equalsSign), squareTerm(c.square),
            word(listComma), squaredTerm(a), sign(plusSign), squaredTerm(b), sign(equalsSign),
            squareTerm(a.square + b.square), word(since),
            word(right ? rightChoiceWords : notRightChoiceWords) } } });
        std::string lengths, spokenLengths;
        for (const Length& l : t) {
            if (!lengths.empty()) {
                lengths += "、";
                spokenLengths += "、";
            }
            lengths += exactText(l.value);
            spokenLengths += spokenExact(l.value);
        }
        p.statement = "3 辺の長さが " + lengths + " の三角形は直角三角形であるか、答えなさい。";
        p.spoken = "3 辺の長さが " + spokenLengths + " の三角形。";
        return p;
    }

    constexpr int codePlace = 15;

} // namespace

const Kind& converseKind()
{
    static const Kind kind { "converse", "三平方の定理の逆", KindGroup::Converse, codePlace,
        formCount, caseCount, make, nullptr, true };
    return kind;
}

} // namespace problem::modules

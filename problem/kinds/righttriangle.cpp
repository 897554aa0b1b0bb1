// The seed's right triangles as kinds: their problems are the generator's, drawn as the window
// draws them, and the list only names them.
#include "problem/kinds/modules.h"

#include "problem/kinds.h"

#include "problem/kinds/terms.h"
#include "problem/showing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace problem::modules {

namespace {

    using namespace triangle;

    // The order matters: the values index the arrays in cases() and nameOf().
    enum class Asks { Hypotenuse, Leg, Special };

    // Hands the generator the draws of one problem.
    class Draws : public RandomSource {
    public:
        // The two lists run side by side: each value counts from 1 up to the limit at the same
        // position.
        explicit Draws(std::vector<int> values, std::vector<int> limits)
            : m_values(std::move(values))
            , m_limits(std::move(limits))
        {
        }
        // Gives the middle of the value's slice when 0 to 1 is cut into as many equal slices as
        // the limit: 3 of 10 gives 0.25. Scaling by 10, cutting to a whole number and adding 1
        // gives 3 back, and the middle keeps rounding from slipping into the next slice.
        double next() override
        {
            if (m_taken >= m_values.size())
                throw std::logic_error("the generator took more draws than one problem's");
            const double n = m_limits[m_taken];
            return (m_values[m_taken++] - 0.5) / n;
        }

    private:
        std::vector<int> m_values, m_limits;
        std::size_t m_taken = 0;
    };

    // Sorts a problem under one heading. A special triangle counts as Special whichever side is
    // unknown, so the three answers never overlap, and a problem that does not decode belongs to
    // none.
    bool asks(Asks which, const Problem& p)
    {
        const std::optional<Decoded> d = decode(p);
        if (!d)
            return false;
        switch (which) {
        case Asks::Hypotenuse:
            return !d->isSpecial() && d->unknown() == Side::Hypotenuse;
        case Asks::Leg:
            return !d->isSpecial() && d->unknown() != Side::Hypotenuse;
        case Asks::Special:
            break;
        }
        return d->isSpecial();
    }

    // One problem of the generator: the first pair of legs admitted, its kind and, for a
    // 30-60-90 triangle, its unit length and special kind.
    struct Case {
        // The last two stay 0 for a problem that is not special, and generated() does not read
        // them then.
        int legA, legB, problemKind, unitLength, specialKind;
    };

    // Replays a case through the real generator instead of filling in a Problem by hand, so a
    // listed problem is what the generator itself makes. The draws are handed over in this order:
    // legs, kind, then unit length and special kind.
    Problem generated(const Case& c)
    {
        std::vector<int> values { c.legA, c.legB, c.problemKind };
        std::vector<int> limits { legLimit, legLimit, kindCount };
        // Only special kinds get the two further draws; for the others a fourth draw would throw
        // in Draws::next().
        if (c.problemKind >= firstSpecialKind) {
            values.insert(values.end(), { c.unitLength, c.specialKind });
            limits.insert(limits.end(), { unitLengthLimit, specialKindCount });
        }
        Draws draws(std::move(values), std::move(limits));
        return generateProblem(draws);
    }

    // Lists the cases in a fixed order, which gives each problem its index.
    std::vector<Case> casesOf(Asks which)
    {
        std::vector<Case> out;
        if (which == Asks::Special) {
            for (int k = 1; k <= unitLengthLimit; ++k) {
                // The legs 3 and 4 only fill the first two draws, their hypotenuse being the whole
                // number 5; the unit length and special kind tell these cases apart.
                for (int s = 1; s <= specialKindCount; ++s)
                    out.push_back({ 3, 4, firstSpecialKind, k, s });
            }
            return out;
        }
        for (int a = 1; a <= legLimit; ++a) {
            for (int b = 1; b <= legLimit; ++b) {
                // Pairs whose hypotenuse is not admitted are dropped before the generator is run
                // for them.
                if (!isAdmitted(reduceRoot(a * a + b * b)))
                    continue;
                for (int kind = 1; kind < firstSpecialKind; ++kind) {
                    // The generator's own result, decoded, decides whether a kind asks for the
                    // hypotenuse or a leg, so this loop needs no table of kinds.
                    if (asks(which, generated({ a, b, kind, 0, 0 })))
                        out.push_back({ a, b, kind, 0, 0 });
                }
            }
        }
        return out;
    }

    const std::vector<Case>& cases(Asks which)
    {
        // The first call for any heading builds all three lists, in the order of Asks.
        static const std::array<std::vector<Case>, 3> all { casesOf(Asks::Hypotenuse),
            casesOf(Asks::Leg), casesOf(Asks::Special) };
        return all[static_cast<std::size_t>(which)];
    }

    std::string_view nameOf(Asks which)
    {
        static constexpr std::array<std::string_view, 3> names { "hypotenuse", "leg", "special" };
        return names[static_cast<std::size_t>(which)];
    }

    // Finds a problem's place in its list by a linear search. Zero is the first entry's index and
    // also the result when nothing matches.
    std::size_t indexOf(Asks which, const Problem& p)
    {
        const std::vector<Case>& all = cases(which);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Case& c = all[i];
            // Special problems are compared without their legs: the list holds 3 and 4 for all of
            // them, while a drawn one may carry another pair.
            const bool same = which == Asks::Special
                ? c.unitLength == p.unitLength && c.specialKind == p.specialKind
                : c.legA == p.legA && c.legB == p.legB && c.problemKind == p.problemKind;
            if (same)
                return i;
        }
        return 0;
    }

    // Reads p.asked and p.values, so fromTriangle() calls it only after setting both.
    std::string statementOf(const KindProblem& p)
    {
        const auto value = [&](std::size_t place) { return writtenValue(p, place); };
        if (p.asked == Hypotenuse)
            return "直角をはさむ辺が " + value(LegA) + " と " + value(LegB)
                + " の直角三角形で、斜辺の長さ χ を求めなさい。";
        const std::size_t known = p.asked == LegA ? LegB : LegA;
        return "斜辺が " + value(Hypotenuse) + "、直角をはさむ辺の 1 つが " + value(known)
            + " の直角三角形で、もう 1 つの辺の長さ χ を求めなさい。";
    }

    // Turns a generator's problem into the common form. The problem must decode, as the result is
    // used without a test; draw() and triangleProblem() make sure of it through asks().
    KindProblem fromTriangle(Asks which, const Problem& p, std::size_t index)
    {
        const Decoded d = *decode(p);
        KindProblem out;
        out.kind = nameOf(which);
        out.form = 0;
        out.index = index;
        const int k = d.unitLength();
        // A special triangle follows from its unit length: for 4 the sides are 4√3, 4 and 8, and
        // 48 + 16 = 64. Otherwise the legs are whole and the hypotenuse is the stored root.
        if (d.isSpecial())
            out.values = { { k, longLegRadicand }, { k, 1 }, { 2 * k, 1 } };
        else
            out.values = { { static_cast<int>(d.legA()), 1 }, { static_cast<int>(d.legB()), 1 },
                { p.rootCoefficient, p.rootRadicand } };
        out.asked = d.unknown() == Side::LegA ? LegA
            : d.unknown() == Side::LegB       ? LegB
                                              : Hypotenuse;
        const Working worked = working(p);
        for (const WorkingLine& line : worked.lines) {
            KindLine converted;
            for (const Term& term : line.terms)
                converted.terms.push_back(plain(term));
            out.working.lines.push_back(std::move(converted));
        }
        // The lines were converted one for one, so the answer's position still holds.
        out.working.answerLine = worked.answerLine;
        out.spoken = spokenProblem(p);
        out.statement = statementOf(out);
        out.triangle = p;
        return out;
    }

    template <Asks which> std::size_t caseCount(int form)
    {
        return form == 0 ? cases(which).size() : 0;
    }
    template <Asks which> KindProblem make(int form, std::size_t index)
    {
        if (form != 0)
            throw std::out_of_range("the seed's triangles have one question");
        return fromTriangle(which, generated(cases(which).at(index)), index);
    }
    // Draws until a problem fits the heading, then looks up its index, so that make() with this
    // index leads back to the same listed case.
    template <Asks which> KindProblem draw(RandomSource& random)
    {
        const Problem p = nextAdmitted(random, [](const Problem& q) { return asks(which, q); });
        return fromTriangle(which, p, indexOf(which, p));
    }

    constexpr int hypotenusePlace = 0, legPlace = 1, specialPlace = 2;

} // namespace

const Kind& hypotenuseKind()
{
    // The name must stay the same as in nameOf(), which fromTriangle() writes into each problem.
    // The 1 is the number of questions, matching the form == 0 tests.
    static const Kind kind { "hypotenuse", kindNames[0], KindGroup::RightTriangle, hypotenusePlace,
        1, caseCount<Asks::Hypotenuse>, make<Asks::Hypotenuse>, draw<Asks::Hypotenuse> };
    return kind;
}

const Kind& legKind()
{
    static const Kind kind { "leg", kindNames[1], KindGroup::RightTriangle, legPlace, 1,
        caseCount<Asks::Leg>, make<Asks::Leg>, draw<Asks::Leg> };
    return kind;
}

const Kind& specialKind()
{
    static const Kind kind { "special", kindNames[2], KindGroup::RightTriangle, specialPlace, 1,
        caseCount<Asks::Special>, make<Asks::Special>, draw<Asks::Special> };
    return kind;
}

} // namespace problem::modules

namespace problem {

// Finds the heading for a problem that already exists. The headings cover every problem that
// decodes, so only one that does not reaches the throw.
KindProblem triangleProblem(const Problem& p)
{
    using modules::Asks;
    for (const Asks which : { Asks::Hypotenuse, Asks::Leg, Asks::Special }) {
        if (modules::asks(which, p))
            return modules::fromTriangle(which, p, modules::indexOf(which, p));
    }
    throw std::invalid_argument("a problem the generator does not admit");
}

} // namespace problem

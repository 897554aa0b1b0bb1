#include "problem/working.h"

#include <optional>

namespace problem {

namespace {

    constexpr std::string_view since = "より";
    constexpr std::string_view sidesInRatio = "辺の比は";

    Term unknown(bool squared = false) { return { Term::Kind::Unknown, 0, 1, squared, "χ" }; }
    Term number(int value, bool squared = false)
    {
        return { Term::Kind::Number, value, 1, squared, {} };
    }
    // Term keeps a view, not a copy, so the text must outlive it; the callers here pass constants.
    Term sign(std::string_view text) { return { Term::Kind::Sign, 0, 1, false, text }; }
    Term word(std::string_view text) { return { Term::Kind::Word, 0, 1, false, text }; }

    // c√r as the answer writes it: a plain number when nothing stays under the root.
    Term root(int coefficient, int radicand, bool squared = false)
    {
        // Legs 3 and 4 give 5√1, which becomes the number 5, so no Root term made here has a
        // radicand of 1.
        if (radicand == 1)
            return number(coefficient, squared);
        return { Term::Kind::Root, coefficient, radicand, squared, {} };
    }

    // One known or unknown side: the term that names it and its square as a whole number.
    struct SideValue {
        Term term;
        // Kept beside the term so that sums stay in whole numbers: for 4√3 it is 48, with no root
        // ever evaluated.
        int square = 0;
    };

    // The sides as whole numbers and roots: a generic triangle's legs are whole, its hypotenuse
    // c√r; a 30-60-90 triangle's are k√3, k and 2k.
    SideValue sideValue(const Problem& p, const Decoded& shape, Side side)
    {
        const int k = shape.unitLength();
        switch (side) {
        case Side::LegA:
            // k√3 is not whole, so this leg is built from k; casting legA() to int would lose its
            // fraction.
            if (shape.isSpecial())
                return { root(k, longLegRadicand), longLegRadicand * k * k };
            return { number(static_cast<int>(shape.legA())),
                static_cast<int>(shape.legA() * shape.legA()) };
        case Side::LegB: {
            const int b = static_cast<int>(shape.legB());
            return { number(b), b * b };
        }
        case Side::Hypotenuse:
            break;
        }
        if (shape.isSpecial())
            return { number(2 * k), 4 * k * k };
        // Decoded carries no hypotenuse, so c and r come from the problem itself, after
        // isWorkable() has checked them against the legs.
        const int c = p.rootCoefficient, r = p.rootRadicand;
        return { root(c, r), c * c * r };
    }

    Term squaredTerm(Term term)
    {
        term.squared = true;
        return term;
    }

    // χ² is known to be square: χ ＞ 0 より χ ＝ …, a root to simplify first as it stands.
    WorkingLine positiveRoot(int square)
    {
        const RootForm form = reduceRoot(square);
        WorkingLine line { { unknown(), sign(greaterSign), number(0), word(since), unknown(),
            sign(equalsSign) } };
        if (form.coefficient > 1 && form.radicand > 1)
            line.terms.insert(line.terms.end(), { root(1, square), sign(equalsSign) });
        line.terms.push_back(root(form.coefficient, form.radicand));
        return line;
    }

    std::string digits(int value) { return std::to_string(value); }

    std::string spokenTerm(const Term& term)
    {
        std::string text;
        switch (term.kind) {
        case Term::Kind::Unknown:
            text = term.text;
            break;
        case Term::Kind::Number:
            text = digits(term.coefficient);
            break;
        case Term::Kind::Root:
            text = (term.coefficient == 1 ? std::string() : digits(term.coefficient) + " ")
                + std::string(spokenRoot) + " " + digits(term.radicand);
            // Written in brackets, and read with them: the square is of the whole root.
            if (term.squared)
                text = "かっこ " + text + " かっことじ";
            break;
        case Term::Kind::Sign:
            if (term.text == equalsSign)
                return "イコール";
            if (term.text == plusSign)
                return "たす";
            if (term.text == minusSign)
                return "ひく";
            if (term.text == timesSign)
                return "かける";
            if (term.text == greaterSign)
                return "大なり";
            if (term.text == ratioSign)
                return "たい";
            return std::string(term.text);
        case Term::Kind::Word:
            return std::string(term.text);
        }
        return term.squared ? text + " の 2 乗" : text;
    }

    std::string writtenTerm(const Term& term)
    {
        switch (term.kind) {
        case Term::Kind::Unknown:
            return std::string(term.text) + (term.squared ? std::string(squareMark) : "");
        case Term::Kind::Number:
            return digits(term.coefficient) + (term.squared ? std::string(squareMark) : "");
        case Term::Kind::Root: {
            const std::string written = rootText(term.coefficient, term.radicand);
            return term.squared ? "(" + written + ")" + std::string(squareMark) : written;
        }
        case Term::Kind::Sign:
        case Term::Kind::Word:
            break;
        }
        return std::string(term.text);
    }

    std::string joined(const WorkingLine& line, std::string (*form)(const Term&))
    {
        std::string text;
        for (const Term& term : line.terms) {
            if (!text.empty())
                text += ' ';
            text += form(term);
        }
        return text;
    }

    bool isWord(const Term& term, std::string_view text)
    {
        return term.kind == Term::Kind::Word && term.text == text;
    }

    // Read aloud as a teacher says it: "χ ＞ 0 より" is "χ は 0 より大きいから".
    std::string spoken(const WorkingLine& line)
    {
        std::string text;
        const std::vector<Term>& terms = line.terms;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            if (!text.empty())
                text += ' ';
            const Term& term = terms[i];
            if (term.kind == Term::Kind::Sign && term.text == greaterSign && i + 2 < terms.size()
                && isWord(terms[i + 2], since)) {
                text += "は " + spokenTerm(terms[i + 1]) + " より大きいから";
                i += 2;
                continue;
            }
            text += spokenTerm(term);
        }
        return text;
    }

} // namespace

Working working(const Problem& p)
{
    const std::optional<Decoded> shape = decode(p);
    // decode() holds the sides to the generator's whole numbers, so every square and sum below
    // is exact.
    if (!shape)
        return {};
    const Side asked = shape->unknown();
    Working worked;
    int square = 0;
    if (asked == Side::Hypotenuse) {
        const SideValue a = sideValue(p, *shape, Side::LegA), b = sideValue(p, *shape, Side::LegB);
        square = a.square + b.square;
        worked.lines.push_back({ { unknown(true), sign(equalsSign), squaredTerm(a.term),
            sign(plusSign), squaredTerm(b.term) } });
        worked.lines.push_back({ { sign(equalsSign), number(a.square), sign(plusSign),
            number(b.square), sign(equalsSign), number(square) } });
    } else {
        const SideValue leg = sideValue(p, *shape, asked == Side::LegA ? Side::LegB : Side::LegA);
        const SideValue h = sideValue(p, *shape, Side::Hypotenuse);
        square = h.square - leg.square;
        worked.lines.push_back({ { unknown(true), sign(plusSign), squaredTerm(leg.term),
            sign(equalsSign), squaredTerm(h.term) } });
        // Each step on a line of its own, as on the board: χ² alone, the squares as numbers,
        // their difference.
        worked.lines.push_back({ { unknown(true), sign(equalsSign), squaredTerm(h.term),
            sign(minusSign), squaredTerm(leg.term) } });
        worked.lines.push_back(
            { { sign(equalsSign), number(h.square), sign(minusSign), number(leg.square) } });
        worked.lines.push_back({ { sign(equalsSign), number(square) } });
    }
    worked.lines.push_back(positiveRoot(square));
    worked.answerLine = worked.lines.size() - 1;
    if (shape->isSpecial()) {
        const int k = shape->unitLength();
        // Short leg, hypotenuse, long leg, as the ratio is taught.
        worked.lines.push_back({ { word(sidesInRatio), number(1), sign(ratioSign), number(2),
            sign(ratioSign), root(1, longLegRadicand) } });
        // A unit of 1 makes this triangle's sides the ratio itself, written once.
        if (k != 1)
            worked.lines.push_back({ { number(k), sign(ratioSign), number(2 * k), sign(ratioSign),
                root(k, longLegRadicand) } });
    }
    return worked;
}

std::string lineText(const WorkingLine& line) { return joined(line, writtenTerm); }

std::string spokenLine(const WorkingLine& line) { return spoken(line); }

} // namespace problem

/*
 * Turns exact values, working lines and answers into the text shown and the text read aloud, and
 * tells whether two problems are the same. Written and spoken lines share one path: joined() walks
 * the terms, sets the blanks and calls writtenTerm or spokenTerm for each term but a comma. Those
 * two build the forms a Term cannot hold and hand the rest, as a line of one term, to the
 * WorkingLine overloads. Values take a separate path through exactText and spokenExact, and the
 * answer texts are built on exactText.
 */
#include "problem/kind.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace problem {

namespace {

    constexpr std::string_view answerPrefix = "χ=";
    constexpr std::string_view spokenMinus = "マイナス";
    constexpr std::string_view spokenBracket = "かっこ";
    // This and spokenOver carry their own blanks, so the callers put numbers straight against
    // them.
    constexpr std::string_view spokenSquared = " の 2 乗";
    constexpr std::string_view spokenOver = " ぶんの ";
    constexpr std::string_view spokenDivided = "わる";
    constexpr std::string_view spokenRootOf = "ルート かっこ";
    constexpr std::string_view openBracket = "(", closeBracket = ")";
    constexpr std::string_view hypotenuseOpen = "（斜辺は ", hypotenuseClose = "）";
    constexpr std::string_view rightKey = "○", notRightKey = "×";
    constexpr int decimalBase = 10;

    // A whole number of units of 10^-places with its decimal point: (169, 2) is "1.69".
    std::string decimalText(int value, int places)
    {
        std::string digits = std::to_string(std::abs(value));
        if (places <= 0)
            return digits;
        const auto point = static_cast<std::size_t>(places);
        // Pads with zeros until one digit is left before the point: (5, 2) goes from "5" to "005"
        // and then to "0.05".
        if (digits.size() <= point)
            digits.insert(0, point + 1 - digits.size(), '0');
        digits.insert(digits.size() - point, ".");
        return (value < 0 ? std::string(minusSign) : std::string()) + digits;
    }

    // A whole number with the minus sign the working writes: "−3".
    std::string signedText(int value)
    {
        if (value < 0)
            return std::string(minusSign) + std::to_string(-value);
        return std::to_string(value);
    }
    std::string spokenSigned(int value)
    {
        if (value < 0)
            return std::string(spokenMinus) + " " + std::to_string(-value);
        return std::to_string(value);
    }

    // The WorkingLine functions are not given negative Numbers: both term writers deal with them
    // first, and asWorkingLine refuses them.
    bool isNegativeNumber(const Term& term)
    {
        return term.kind == Term::Kind::Number && term.coefficient < 0;
    }

    // Plain leaves the switch for the code below it; each other form returns from its own case.
    std::string writtenTerm(const KindTerm& t)
    {
        switch (t.form) {
        case KindTerm::Form::Plain:
            break;
        case KindTerm::Form::Difference: {
            // Only the second number needs brackets, since it follows a minus sign: 1 and −3 give
            // "(1 − (−3))".
            const std::string second
                = t.second < 0 ? "(" + signedText(t.second) + ")" : signedText(t.second);
            return "(" + signedText(t.first) + " " + std::string(minusSign) + " " + second + ")"
                + (t.squared ? std::string(squareMark) : "");
        }
        case KindTerm::Form::Fraction:
            return std::to_string(t.first) + "/" + std::to_string(t.second);
        case KindTerm::Form::Pi: {
            // A factor of 1 is dropped, so that the term reads "π" and not "1π".
            const bool one = t.term.kind == Term::Kind::Number && t.term.coefficient == 1;
            return (one ? std::string() : lineText(WorkingLine { { t.term } }))
                + std::string(piSign);
        }
        case KindTerm::Form::Decimal:
            return decimalText(t.first, t.second) + (t.squared ? std::string(squareMark) : "");
        case KindTerm::Form::RootOfSquares: {
            std::string sum;
            // The same square is written `second` times: 3 and 2 give two 3² under one root. The
            // brackets show how far the root reaches.
            for (int i = 0; i < t.second; ++i) {
                if (i > 0)
                    sum += " " + std::string(plusSign) + " ";
                sum += signedText(t.first) + std::string(squareMark);
            }
            return std::string(rootSign) + std::string(openBracket) + sum
                + std::string(closeBracket);
        }
        }
        if (isNegativeNumber(t.term)) {
            const std::string text = signedText(t.term.coefficient);
            // The square mark is added outside the brackets here, so that it covers the minus sign
            // too.
            return t.term.squared ? "(" + text + ")" + std::string(squareMark) : text;
        }
        return lineText(WorkingLine { { t.term } });
    }

    // Mirrors writtenTerm form by form, so a new form needs a case in both. Brackets and roots are
    // said in words, because a listener cannot see where they end.
    std::string spokenTerm(const KindTerm& t)
    {
        switch (t.form) {
        case KindTerm::Form::Plain:
            break;
        case KindTerm::Form::Difference:
            // The minus between the numbers is read as a Sign by spokenLine, while a number's own
            // minus is read by spokenSigned.
            return std::string(spokenBracket) + " " + spokenSigned(t.first) + " "
                + spokenLine(WorkingLine { { { Term::Kind::Sign, 0, 1, false, minusSign } } }) + " "
                + spokenSigned(t.second) + " " + std::string(spokenBracket)
                + (t.squared ? std::string(spokenSquared) : "");
        case KindTerm::Form::Fraction:
            // Japanese reads the denominator first: 1/3 becomes "3 ぶんの 1".
            return std::to_string(t.second) + std::string(spokenOver) + std::to_string(t.first);
        case KindTerm::Form::Pi: {
            const bool one = t.term.kind == Term::Kind::Number && t.term.coefficient == 1;
            return (one ? std::string() : spokenLine(WorkingLine { { t.term } }) + " ")
                + std::string(spokenPi);
        }
        case KindTerm::Form::Decimal:
            return decimalText(t.first, t.second) + (t.squared ? std::string(spokenSquared) : "");
        case KindTerm::Form::RootOfSquares: {
            // The opening words already name the bracket, so only the closing one is added after
            // the loop.
            std::string sum(spokenRootOf);
            for (int i = 0; i < t.second; ++i) {
                if (i > 0)
                    sum += " "
                        + spokenLine(
                            WorkingLine { { { Term::Kind::Sign, 0, 1, false, plusSign } } });
                sum += " " + spokenSigned(t.first) + std::string(spokenSquared);
            }
            return sum + " " + std::string(spokenBracket);
        }
        }
        // The division sign belongs to the kinds' working, so its word is supplied here before
        // spokenLine would get the term.
        if (t.term.kind == Term::Kind::Sign && t.term.text == dividedSign)
            return std::string(spokenDivided);
        if (isNegativeNumber(t.term))
            return spokenSigned(t.term.coefficient)
                + (t.term.squared ? std::string(spokenSquared) : "");
        return spokenLine(WorkingLine { { t.term } });
    }

    bool isComma(const KindTerm& t)
    {
        return t.form == KindTerm::Form::Plain && t.term.kind == Term::Kind::Word
            && t.term.text == listComma;
    }

    // The terms a blank apart, but for a comma, which stands close on both sides.
    std::string joined(const KindLine& line, std::string (*form)(const KindTerm&))
    {
        std::string text;
        // True at the start of the line and just after a comma, the two places where no blank may
        // come before the next term: 169, a comma and 5² give "169、5²".
        bool close = true;
        for (const KindTerm& term : line.terms) {
            if (!close && !isComma(term))
                text += ' ';
            text += isComma(term) ? std::string(listComma) : form(term);
            close = isComma(term);
        }
        return text;
    }

} // namespace

double Exact::value() const
{
    // The root makes the product a double before the division, so tenths keep their fraction: 12
    // tenths give 1.2 and not 1.
    return coefficient * std::sqrt(static_cast<double>(radicand)) / (tenths ? decimalBase : 1)
        * (timesPi ? std::numbers::pi : 1);
}

Exact rootOf(int s)
{
    const RootForm form = reduceRoot(s);
    // The two flags keep their defaults: a root is neither in tenths nor in π. For 50 the result
    // is 5 and 2, that is 5√2.
    return { form.coefficient, form.radicand };
}

std::string exactText(Exact value)
{
    // Tenths are settled first, so the radicand and π play no part in a decimal's text.
    if (value.tenths)
        return decimalText(value.coefficient, 1);
    if (value.timesPi) {
        const bool bare = value.coefficient == 1;
        // Three cases before the π: 1 and 1 write nothing ("π"), 12 and 1 write the number
        // ("12π"), 8 and 2 write the root ("8√2π").
        return (bare && value.radicand == 1  ? std::string()
                       : value.radicand == 1 ? signedText(value.coefficient)
                                             : rootText(value.coefficient, value.radicand))
            + std::string(piSign);
    }
    if (value.radicand == 1)
        return signedText(value.coefficient);
    return rootText(value.coefficient, value.radicand);
}

std::string spokenExact(Exact value)
{
    if (value.tenths)
        return decimalText(value.coefficient, 1);
    std::string text;
    if (value.radicand == 1) {
        // For a bare π the text stays empty, and the last line supplies the only word. A plain 1
        // without π must still be read.
        if (!(value.timesPi && value.coefficient == 1))
            text = signedText(value.coefficient);
    } else {
        // A coefficient of 1 is left unsaid, so √3 starts with the word for the root.
        text = (value.coefficient == 1 ? std::string() : std::to_string(value.coefficient))
            + std::string(spokenRoot) + std::to_string(value.radicand);
    }
    return value.timesPi ? text + std::string(spokenPi) : text;
}

std::string lineText(const KindLine& line) { return joined(line, writtenTerm); }

std::string spokenLine(const KindLine& line) { return joined(line, spokenTerm); }

// All or nothing: one term that does not fit discards the terms already copied. A line with no
// terms gives an empty WorkingLine, not nullopt.
std::optional<WorkingLine> asWorkingLine(const KindLine& line)
{
    WorkingLine out;
    for (const KindTerm& t : line.terms) {
        if (t.form != KindTerm::Form::Plain || isNegativeNumber(t.term))
            return std::nullopt;
        out.terms.push_back(t.term);
    }
    return out;
}

std::string KindProblem::answerText() const
{
    if (choice) {
        if (!choice->right)
            return std::string(notRightChoiceWords);
        // A choice that says right must carry its hypotenuse, as a place within values; value()
        // and at() throw otherwise.
        return std::string(rightChoiceWords) + std::string(hypotenuseOpen)
            + exactText(values.at(choice->hypotenuse.value())) + std::string(hypotenuseClose);
    }
    return std::string(answerPrefix) + exactText(answer());
}

std::string KindProblem::keyText() const
{
    if (choice) {
        if (!choice->right)
            return std::string(notRightKey);
        return std::string(rightKey) + " " + exactText(values.at(choice->hypotenuse.value()));
    }
    return exactText(answer());
}

bool sameProblem(const KindProblem& a, const KindProblem& b)
{
    // The index, the working and the texts are not compared. Values are compared in order, so the
    // same three lengths written in another order make another problem. Checking has_value() on
    // both sides here is what lets b.triangle be dereferenced below.
    if (a.kind != b.kind || a.form != b.form || a.values != b.values
        || a.triangle.has_value() != b.triangle.has_value())
        return false;
    // The seed's triangles on the same sides differ by where they stand: a generic one's kind
    // says so, a 30-60-90 one's special kind (its three kinds draw alike).
    if (!a.triangle)
        return true;
    // Both must be special or both generic before the next line picks which field to compare.
    if (a.triangle->isSpecial() != b.triangle->isSpecial())
        return false;
    return a.triangle->isSpecial() ? a.triangle->specialKind == b.triangle->specialKind
                                   : a.triangle->problemKind == b.triangle->problemKind;
}

std::string_view groupName(KindGroup group)
{
    switch (group) {
    case KindGroup::RightTriangle:
        return "直角三角形";
    case KindGroup::Application:
        return "三平方の定理の利用";
    case KindGroup::Solid:
        return "空間図形";
    case KindGroup::Converse:
        // Converse takes the return after the switch, which also gives the function a result for a
        // value outside the enum.
        break;
    }
    return "三平方の定理の逆";
}

} // namespace problem

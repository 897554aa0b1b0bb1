#include "problem/kind.h"

#include <cmath>
#include <cstdlib>

namespace problem {

namespace {

    constexpr std::string_view answerPrefix = "χ=";
    constexpr std::string_view spokenMinus = "マイナス";
    constexpr std::string_view spokenBracket = "かっこ";
    constexpr std::string_view spokenSquared = " の 2 乗";
    constexpr std::string_view spokenOver = " ぶんの ";
    constexpr std::string_view spokenDivided = "わる";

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

    bool isNegativeNumber(const Term& term)
    {
        return term.kind == Term::Kind::Number && term.coefficient < 0;
    }

    std::string writtenTerm(const KindTerm& t)
    {
        switch (t.form) {
        case KindTerm::Form::Plain:
            break;
        case KindTerm::Form::Difference: {
            const std::string second
                = t.second < 0 ? "(" + signedText(t.second) + ")" : signedText(t.second);
            return "(" + signedText(t.first) + " " + std::string(minusSign) + " " + second + ")"
                + (t.squared ? std::string(squareMark) : "");
        }
        case KindTerm::Form::Fraction:
            return std::to_string(t.first) + "/" + std::to_string(t.second);
        }
        if (isNegativeNumber(t.term)) {
            const std::string text = signedText(t.term.coefficient);
            return t.term.squared ? "(" + text + ")" + std::string(squareMark) : text;
        }
        return lineText(WorkingLine { { t.term } });
    }

    std::string spokenTerm(const KindTerm& t)
    {
        switch (t.form) {
        case KindTerm::Form::Plain:
            break;
        case KindTerm::Form::Difference:
            return std::string(spokenBracket) + " " + spokenSigned(t.first) + " "
                + spokenLine(WorkingLine { { { Term::Kind::Sign, 0, 1, false, minusSign } } }) + " "
                + spokenSigned(t.second) + " " + std::string(spokenBracket)
                + (t.squared ? std::string(spokenSquared) : "");
        case KindTerm::Form::Fraction:
            return std::to_string(t.second) + std::string(spokenOver) + std::to_string(t.first);
        }
        if (t.term.kind == Term::Kind::Sign && t.term.text == dividedSign)
            return std::string(spokenDivided);
        if (isNegativeNumber(t.term))
            return spokenSigned(t.term.coefficient)
                + (t.term.squared ? std::string(spokenSquared) : "");
        return spokenLine(WorkingLine { { t.term } });
    }

    std::string joined(const KindLine& line, std::string (*form)(const KindTerm&))
    {
        std::string text;
        for (const KindTerm& term : line.terms) {
            if (!text.empty())
                text += ' ';
            text += form(term);
        }
        return text;
    }

} // namespace

double Exact::value() const { return coefficient * std::sqrt(static_cast<double>(radicand)); }

Exact rootOf(int s)
{
    const RootForm form = reduceRoot(s);
    return { form.coefficient, form.radicand };
}

std::string exactText(Exact value)
{
    if (value.radicand == 1)
        return signedText(value.coefficient);
    return rootText(value.coefficient, value.radicand);
}

std::string spokenExact(Exact value)
{
    if (value.radicand == 1)
        return signedText(value.coefficient);
    return (value.coefficient == 1 ? std::string() : std::to_string(value.coefficient))
        + std::string(spokenRoot) + std::to_string(value.radicand);
}

std::string lineText(const KindLine& line) { return joined(line, writtenTerm); }

std::string spokenLine(const KindLine& line) { return joined(line, spokenTerm); }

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
    return std::string(answerPrefix) + exactText(answer());
}

bool sameProblem(const KindProblem& a, const KindProblem& b)
{
    if (a.kind != b.kind || a.form != b.form || a.values != b.values
        || a.triangle.has_value() != b.triangle.has_value())
        return false;
    // The seed's triangles on the same sides differ by where they stand: a generic one's kind
    // says so, a 30-60-90 one's special kind (its three kinds draw alike).
    if (!a.triangle)
        return true;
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
        break;
    }
    return "三平方の定理の利用";
}

} // namespace problem

#pragma once

#include "problem/problem.h"

#include <optional>
#include <string>
#include <string_view>

// A pupil's typed answer read and marked against the problem's exact answer, as a teacher marks
// it: the value first, then whether it is written as simply as it can be. A right value not yet
// simplified, or given as the answer's own decimal, earns a hint and another try rather than a
// cross; so does an answer left unfinished or a number written with a leading zero.
namespace problem {

enum class Verdict {
    Empty, // nothing typed
    Right, // the exact answer in its simplest form
    NotSimplest, // the right value, a root that can still be simplified (√50, 2√8, 1√2, 5√1)
    Decimal, // the answer's value to the digits typed, rounded or cut, where it is a root
    Unfinished, // stopped short: "5√", "√", "7."
    LeadingZero, // a number begun with 0: "05√37", "5√037", "005"
    Wrong,
};

// What each verdict says to the pupil.
inline constexpr std::string_view rightWords = "正解";
inline constexpr std::string_view notSimplestWords = "正しい値ですが、もっと簡単な形にできます";
inline constexpr std::string_view decimalWords = "√ を使って、正確な値で答えましょう";
inline constexpr std::string_view wrongWords = "ちがいます";
inline constexpr std::string_view emptyWords = "答えを入力してください";
inline constexpr std::string_view unfinishedWords = "答えを最後まで入力してください";
inline constexpr std::string_view leadingZeroWords = "数のはじめに 0 は つけません";
std::string_view verdictWords(Verdict verdict);

// Whether the problem is done with: a right answer or a wrong one. The others ask again.
inline bool isFinal(Verdict verdict)
{
    return verdict == Verdict::Right || verdict == Verdict::Wrong;
}

// The exact length of the side asked for, as c√r (r = 1 for a whole number), in simplest form;
// nothing for no problem.
std::optional<RootForm> exactAnswer(const Problem& p);

// The typed answer as it is read, which is what its field shows: full-width digits as digits,
// "r", "/", "√" and "ルート" as the root sign, "*" as "×", a radicand's parentheses, spaces,
// controls and invisible characters left out, every "χ=" or "x=" before it and a unit "cm" after
// it taken off. "５ r ２" reads "5√2", "x=5ルート(37)cm" reads "5√37".
std::string answerAsRead(std::string_view typed);

// Whether c√r, as written, is the simplest form of its value: no square factor under the root,
// no root of 1, and no coefficient written as 1. A whole number is simplest as it stands.
bool isSimplestRoot(int coefficient, bool coefficientWritten, int radicand);

Verdict mark(std::string_view typed, const RootForm& answer);
Verdict mark(std::string_view typed, const Problem& p);

} // namespace problem

#pragma once

#include "problem/problem.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a problem is worked out, as a Japanese textbook writes it on the board: the theorem with
// this triangle's sides, the squares, their sum or difference, then the positive root, simplified.
// The lines are kept as terms (numbers, roots, squares, signs, words), so that every front end
// sets them the same way and a screen reader can be given them in words.
namespace problem {

// The signs of the working, as written.
inline constexpr std::string_view equalsSign = "＝";
inline constexpr std::string_view plusSign = "＋";
inline constexpr std::string_view minusSign = "−"; // U+2212
inline constexpr std::string_view timesSign = "×";
inline constexpr std::string_view greaterSign = "＞";
inline constexpr std::string_view ratioSign = ":";
inline constexpr std::string_view squareMark = "²"; // U+00B2

struct Term {
    enum class Kind {
        Unknown, // χ
        Number, // a whole number: coefficient
        Root, // coefficient√radicand (radicand above 1), in simplest form but where the
              // answer's line writes the root as it stands before simplifying it: √450 ＝ 15√2
        Sign, // ＝ ＋ − × ＞ :
        Word, // より, 辺の比は
    };
    Kind kind = Kind::Word;
    int coefficient = 0;
    int radicand = 1;
    bool squared = false; // written with "²"; a root squared stands in brackets: (5√2)²
    std::string_view text; // what a sign or a word writes

    bool operator==(const Term&) const = default;
};

struct WorkingLine {
    std::vector<Term> terms;
    bool operator==(const WorkingLine&) const = default;
};

struct Working {
    std::vector<WorkingLine> lines;
    // The line that ends "χ ＝ " and the answer's value; a 30-60-90 triangle's working goes on
    // with the ratio of its sides and, unless they are the ratio itself, this triangle's sides
    // under it.
    std::size_t answerLine = 0;
};

// The working of a problem that the generator made. A problem it cannot make has none.
Working working(const Problem& p);

// A line as written, its terms a blank apart: "χ² ＝ 3² ＋ 4²".
std::string lineText(const WorkingLine& line);
// A line as read aloud: "χ の 2 乗 イコール 3 の 2 乗 たす 4 の 2 乗", "ルート 34",
// "かっこ 5 ルート 2 かっことじ の 2 乗", "χ は 0 より大きいから χ イコール 7".
std::string spokenLine(const WorkingLine& line);

} // namespace problem

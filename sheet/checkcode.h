#pragma once

#include "sheet/layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The short code printed on a student sheet, from which a device makes the same problems again:
// the sheet's number, its count and its kinds, in letters and digits that cannot be misread,
// with a check character so that a code typed wrong is refused rather than read as another sheet.
namespace sheet {

// The characters of a code: no 0/O/D/Q, 1/I/L, 2/Z, 5/S, 6/G, 8/B or U/V, so that whatever a
// pupil reads off the paper is what was printed. Their number is prime, which lets the check
// character catch any one character changed and any two swapped.
inline constexpr std::string_view checkCodeAlphabet = "23456789ACEFHJKMNPRTWXY";
inline constexpr int checkCodeLength = 10;
// The code of a sheet with other kinds than the seed's three, which the ten characters cannot
// hold: the same number and count, and the set of its kinds, every kind a bit.
inline constexpr int longCheckCodeLength = 13;
inline constexpr std::string_view checkCodeLabel = "答え合わせ番号";

struct CheckCode {
    std::uint64_t seed = 0;
    int count = 0;
    Kinds kinds;
    bool operator==(const CheckCode& other) const = default;
};

// The code of the sheet with this number, count and kinds, checkCodeLength characters of
// checkCodeAlphabet, longCheckCodeLength where the kinds are more than the seed's three; nothing
// when they make no sheet (a count outside fewestProblems to mostProblems, no kind) or the number
// is too large for the code to hold. Both lengths hold the same numbers.
std::optional<std::string> checkCode(std::uint64_t seed, int count, const Kinds& kinds);

// The code as a reader types it: in upper or lower case, in full-width letters and digits, with
// spaces and hyphens anywhere, of either length. Nothing when it is not a code that checkCode()
// makes.
std::optional<CheckCode> readCheckCode(std::string_view typed);

// The largest sheet number a code holds.
std::uint64_t largestCheckCodeSeed();

// The largest number a sheet of so many versions may have: version i has the number seed + i - 1,
// and every version's number must have its code. Versions must be at least 1.
std::uint64_t largestSheetSeed(int versions);

} // namespace sheet

// The code printed on a student sheet: what it holds comes back whole, and what a pupil might
// type wrong is refused rather than read as another sheet.
#include "sheet/checkcode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using sheet::Kinds;

// One row of the round trip. The name is used twice: PrintTo() shows it when a row fails, and the
// generator at the foot of the table turns it into a test name, so two rows must still differ once
// their punctuation has become underscores.
struct Sheet {
    const char* name;
    std::uint64_t seed;
    int count;
    Kinds kinds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Sheet.
// Without it a failing row is printed as raw bytes.
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.name; }

class CheckCodeRoundTrip : public testing::TestWithParam<Sheet> { };

TEST_P(CheckCodeRoundTrip, holdsNumberCountAndKinds)
{
    const Sheet& s = GetParam();
    // The result is an optional, empty where no code can be made. ASSERT rather than EXPECT stops
    // the test there, before the code is dereferenced below.
    const std::optional<std::string> code = sheet::checkCode(s.seed, s.count, s.kinds);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), std::size_t(sheet::checkCodeLength));
    for (const char c : *code)
        EXPECT_NE(sheet::checkCodeAlphabet.find(c), std::string_view::npos) << *code;

    const std::optional<sheet::CheckCode> read = sheet::readCheckCode(*code);
    ASSERT_TRUE(read) << *code;
    EXPECT_EQ(read->seed, s.seed);
    EXPECT_EQ(read->count, s.count);
    EXPECT_EQ(read->kinds.hypotenuse, s.kinds.hypotenuse);
    EXPECT_EQ(read->kinds.leg, s.kinds.leg);
    EXPECT_EQ(read->kinds.special, s.kinds.special);
}

// Kinds {} stands for the seed's three kinds together, so with the six other combinations the rows
// cover all seven non-empty sets of those three flags. The numbers run from 0 to the largest that
// has a code.
INSTANTIATE_TEST_SUITE_P(Sheets, CheckCodeRoundTrip,
    testing::Values(Sheet { "number 0", 0, 12, Kinds {} },
        Sheet { "number 1, one problem", 1, 1, Kinds {} },
        Sheet { "nine digits, 30 problems", 999'999'999, 30, Kinds {} },
        Sheet { "a clock's number, legs only", 123'456'789, 10, Kinds { false, true, false } },
        Sheet { "hypotenuses only", 4242, 12, Kinds { true, false, false } },
        Sheet { "30-60-90 only", 4242, 12, Kinds { false, false, true } },
        Sheet { "hypotenuses and 30-60-90", 4242, 12, Kinds { true, false, true } },
        Sheet { "legs and 30-60-90", 4242, 12, Kinds { false, true, true } },
        Sheet { "hypotenuses and legs", 4242, 12, Kinds { true, true, false } },
        Sheet { "the largest number", sheet::largestCheckCodeSeed(), 30, Kinds {} }),
    [](const testing::TestParamInfo<Sheet>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "number
        // 1, one problem" becomes "number_1__one_problem".
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(CheckCode, holdsEveryNineDigitNumber)
{
    // The sheets' own numbers are at most nine digits; a code must hold every one of them.
    EXPECT_GE(sheet::largestCheckCodeSeed(), 999'999'999u);
}

// Codes read off sheets printed before: each still opens the sheet it was printed on.
TEST(ReadCheckCode, readsTheCodesOfSheetsAlreadyPrinted)
{
    // These literals pin the format itself. The round trip above would still pass if writer and
    // reader changed together, say to another order of characters; this table would not.
    const struct {
        const char* code;
        sheet::CheckCode sheet;
    } printed[] = {
        { "222222228J", { 0, 1, Kinds {} } },
        { "22225674NR", { 4242, 12, Kinds { false, true, false } } },
        { "222582YHA7", { 99'999, 30, Kinds { true, false, true } } },
        { "29K536KCC4", { 123'456'789, 7, Kinds { false, false, true } } },
        { "YYYYYYYHJN", { 8'576'917'434, 12, Kinds {} } },
    };
    for (const auto& p : printed) {
        // An empty optional compares unequal to a value, so a refused code shows as a plain
        // failure and needs no check of its own.
        EXPECT_EQ(sheet::readCheckCode(p.code), p.sheet) << p.code;
        EXPECT_EQ(sheet::checkCode(p.sheet.seed, p.sheet.count, p.sheet.kinds), p.code);
    }
}

TEST(CheckCode, theLargestNumberOfEachCountOfVersionsHasACodeOnItsLastVersion)
{
    EXPECT_EQ(sheet::largestSheetSeed(1), 8'576'917'434u);
    // The bound is tried from both sides. With 45 versions the largest first number is 8576917390,
    // and 8576917390 + 44 = 8576917434 is the last version's, which must have a code while
    // 8576917435 must not.
    for (int versions = sheet::fewestVersions; versions <= sheet::mostVersions; ++versions) {
        const std::uint64_t last
            = sheet::largestSheetSeed(versions) + static_cast<std::uint64_t>(versions - 1);
        EXPECT_TRUE(sheet::checkCode(last, sheet::mostProblems, Kinds {})) << versions;
        EXPECT_FALSE(sheet::checkCode(last + 1, sheet::mostProblems, Kinds {})) << versions;
    }
}

TEST(CheckCode, differsForEverySheetItCouldBeMistakenFor)
{
    // Two sheets with the same code would fall together in the set and leave it smaller than the
    // count of codes made: 10 numbers × 30 counts × 7 sets of kinds, 2100 in all.
    std::set<std::string> codes;
    int made = 0;
    for (std::uint64_t seed = 1000; seed < 1010; ++seed)
        for (int count = 1; count <= 30; ++count)
            for (int bits = 1; bits < 8; ++bits) {
                // The bits start at 1 because a sheet with no kind has no code, and the result is
                // dereferenced unchecked below. Bits of 5, for example, give hypotenuse and
                // special without leg.
                const Kinds kinds { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0 };
                codes.insert(*sheet::checkCode(seed, count, kinds));
                ++made;
            }
    EXPECT_EQ(codes.size(), std::size_t(made));
}

struct Refused {
    const char* name;
    std::uint64_t seed;
    int count;
    Kinds kinds;
};

TEST(CheckCode, noneForWhatMakesNoSheetOrDoesNotFit)
{
    // Each row spoils one thing and leaves the rest valid, so that a refusal can be put down to
    // that one. The 64-bit maximum is there for arithmetic that would wrap round to a small number
    // before the bound is compared.
    const Refused rows[] = {
        { "no problems", 1, 0, Kinds {} },
        { "more problems than a sheet holds", 1, sheet::mostProblems + 1, Kinds {} },
        { "no kind", 1, 10, Kinds { false, false, false } },
        { "a number one past the largest", sheet::largestCheckCodeSeed() + 1, 10, Kinds {} },
        { "the largest 64-bit number", std::numeric_limits<std::uint64_t>::max(), 10, Kinds {} },
    };
    for (const Refused& r : rows)
        EXPECT_FALSE(sheet::checkCode(r.seed, r.count, r.kinds)) << r.name;
}

// Used for the spellings that must be read and again for those that must be refused; the test says
// which is expected.
struct TypedForm {
    const char* name;
    std::string typed;
};

TEST(ReadCheckCode, readsTheCodeAsAReaderTypesIt)
{
    // Legs alone, not the default set, so that a reader which lost the kinds and fell back on the
    // default would be noticed.
    const std::string code = *sheet::checkCode(4242, 10, Kinds { false, true, false });
    std::string lower;
    // The cast to unsigned char is needed because std::tolower() is undefined for a negative char.
    for (const char c : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string fullWidth;
    for (const char c : code) {
        // U+FF01 onwards mirror ASCII from '!', three bytes each in UTF-8.
        const char32_t cp = U'！' + static_cast<char32_t>(c - '!');
        // The three-byte UTF-8 form by hand: the top four bits, then six, then six. The digit 2
        // becomes U+FF12, written as the bytes EF BC 92.
        fullWidth += static_cast<char>(0xE0 | (cp >> 12));
        fullWidth += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        fullWidth += static_cast<char>(0x80 | (cp & 0x3F));
    }
    const std::string half1 = code.substr(0, 5), half2 = code.substr(5);
    // The separators differ in length as well as in look: the hyphen and the space are one byte
    // each, the last three separators three bytes each. The reader has to drop whole characters,
    // not bytes.
    const TypedForm forms[] = {
        { "as printed", code },
        { "lower case", lower },
        { "full-width", fullWidth },
        { "in two halves with a hyphen", half1 + "-" + half2 },
        { "with spaces around and inside", "  " + half1 + " " + half2 + " " },
        { "with an ideographic space", half1 + "　" + half2 },
        { "with a long-vowel mark for the hyphen", half1 + "ー" + half2 },
        { "with a minus sign for the hyphen", half1 + "−" + half2 },
    };
    for (const TypedForm& f : forms) {
        const std::optional<sheet::CheckCode> read = sheet::readCheckCode(f.typed);
        ASSERT_TRUE(read) << f.name << ": " << f.typed;
        EXPECT_EQ(read->seed, 4242u) << f.name;
        EXPECT_EQ(read->count, 10) << f.name;
        EXPECT_FALSE(read->kinds.hypotenuse) << f.name;
        EXPECT_TRUE(read->kinds.leg) << f.name;
        EXPECT_FALSE(read->kinds.special) << f.name;
    }
}

std::vector<std::string> sampleCodes()
{
    // Four short codes and three long ones, so that the tests of mistyping below try both lengths.
    // The optionals are dereferenced unchecked: each row must be a sheet that has a code.
    return { *sheet::checkCode(0, 12, Kinds {}), *sheet::checkCode(4242, 10, Kinds {}),
        *sheet::checkCode(987'654'321, 30, Kinds { false, false, true }),
        *sheet::checkCode(sheet::largestCheckCodeSeed(), 1, Kinds { true, false, false }),
        // The longer codes of sheets with other kinds.
        *sheet::checkCode(0, 12, Kinds::ofBits(1u << 4)),
        *sheet::checkCode(4242, 10, Kinds::ofBits(0xFFFF)),
        *sheet::checkCode(sheet::largestCheckCodeSeed(), 30, Kinds::ofBits(0b1000'0000'0000'0010)) };
}

TEST(ReadCheckCode, refusesEveryCodeWithOneCharacterChanged)
{
    // The last place is changed too, so the check character is itself put to the test: for a given
    // payload no second one may be accepted.
    for (const std::string& code : sampleCodes())
        for (std::size_t at = 0; at < code.size(); ++at)
            for (const char c : sheet::checkCodeAlphabet) {
                // The unchanged code is valid and would fail the expectation below.
                if (c == code[at])
                    continue;
                std::string typed = code;
                typed[at] = c;
                EXPECT_FALSE(sheet::readCheckCode(typed)) << code << " typed as " << typed;
            }
}

TEST(ReadCheckCode, refusesEveryCodeWithTwoCharactersSwapped)
{
    // Pairs at any distance are swapped, not just neighbours: 45 pairs in a code of ten
    // characters. A check that merely summed the characters would miss them all, since a swap
    // leaves the sum as it was.
    for (const std::string& code : sampleCodes())
        for (std::size_t i = 0; i < code.size(); ++i)
            for (std::size_t j = i + 1; j < code.size(); ++j) {
                // Swapping two equal characters gives the same code back, which is rightly read.
                if (code[i] == code[j])
                    continue;
                std::string typed = code;
                std::swap(typed[i], typed[j]);
                EXPECT_FALSE(sheet::readCheckCode(typed)) << code << " typed as " << typed;
            }
}

TEST(ReadCheckCode, refusesWhatIsNoCode)
{
    // The rows that replace the last character keep the first nine, so the length stays right and
    // cannot be what refuses them. The lone E3 byte opens a three-byte character that the text
    // ends without finishing.
    const std::string code = *sheet::checkCode(4242, 10, Kinds {});
    // In the overlong row, a last character of 2 (0x32) would become C0 B2: a decoder that joined
    // the bits without checking for the shortest form would get 0x32 back.
    const TypedForm rows[] = {
        { "nothing", "" },
        { "only spaces and hyphens", " - 　" },
        { "one character left out", code.substr(1) },
        { "one character too many", code + code[0] },
        { "the code twice", code + code },
        { "a letter O for a character", code.substr(0, 9) + "O" },
        { "a digit 0 for a character", code.substr(0, 9) + "0" },
        { "a digit 1 for a character", code.substr(0, 9) + "1" },
        { "a letter I for a character", code.substr(0, 9) + "I" },
        { "a letter l for a character", code.substr(0, 9) + "l" },
        { "a sheet number instead", "4242" },
        { "a Japanese word", "こたえあわせ" },
        { "a broken UTF-8 byte", code.substr(0, 9) + "\xE3" },
        // The last character in two bytes, as a lax reader would still read it.
        { "an overlong form of a character",
            code.substr(0, 9) + static_cast<char>(0xC0 | (code[9] >> 6))
                + static_cast<char>(0x80 | (code[9] & 0x3F)) },
        { "an overlong hyphen", code.substr(0, 5) + "\xC0\xAD" + code.substr(5) },
    };
    for (const TypedForm& r : rows)
        EXPECT_FALSE(sheet::readCheckCode(r.typed)) << r.name;
}

TEST(ReadCheckCode, refusesAWellFormedCodeThatNoSheetHas)
{
    // The last number a code could spell, past what checkCode() writes: its check character is
    // right, yet it is no sheet's, so it is read as mistyped.
    std::string top(std::size_t(sheet::checkCodeLength - 1), sheet::checkCodeAlphabet.back());
    // Which check character fits this payload is not worked out here, so all are tried. The right
    // one is among them, and its refusal has to come from the range of the number.
    bool refusedOne = false;
    for (const char c : sheet::checkCodeAlphabet) {
        const std::string typed = top + c;
        if (!sheet::readCheckCode(typed))
            refusedOne = true;
        else
            ADD_FAILURE() << typed << " read as a sheet";
    }
    // An accepted code has been reported in the loop already; this guards against a loop that
    // tried nothing, as with an empty alphabet.
    EXPECT_TRUE(refusedOne);
}

// A sheet with a kind beyond the seed's three: its code is longer, in the same characters, and
// holds the whole set of its kinds.
TEST(CheckCode, holdsEveryKindOfASheetWithOthersInALongerCode)
{
    // The low three bits are the seed's kinds and each row sets at least one bit above them, which
    // is what calls for the longer code.
    const struct {
        const char* name;
        std::uint64_t seed;
        int count;
        std::uint16_t bits;
    } sheets[] = {
        { "one other kind", 501, 12, 1u << 4 },
        { "the converse alone", 0, 1, 1u << 15 },
        { "a seed's kind and another", 4242, 30, (1u << 1) | (1u << 9) },
        { "every kind", 99'999, 12, 0xFFFF },
        { "every kind but the seed's", 7, 20, 0xFFF8 },
        { "the largest number", sheet::largestCheckCodeSeed(), 30, 0xFFFF },
        { "the largest number, one kind", sheet::largestCheckCodeSeed(), 1, 1u << 3 },
    };
    std::set<std::string> codes;
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        const Kinds kinds = Kinds::ofBits(s.bits);
        const std::optional<std::string> code = sheet::checkCode(s.seed, s.count, kinds);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->size(), std::size_t(sheet::longCheckCodeLength));
        EXPECT_EQ(code->find_first_not_of(sheet::checkCodeAlphabet), std::string::npos) << *code;
        // The inner parentheses keep the macro from splitting the braced value at its commas.
        EXPECT_EQ(sheet::readCheckCode(*code), (sheet::CheckCode { s.seed, s.count, kinds }))
            << *code;
        codes.insert(*code);
    }
    EXPECT_EQ(codes.size(), std::size(sheets));
    // Past the largest number, none, as for the short code.
    EXPECT_FALSE(sheet::checkCode(sheet::largestCheckCodeSeed() + 1, 1, Kinds::ofBits(0xFFFF)));
}

TEST(CheckCode, differsForEveryOtherSetOfKinds)
{
    std::set<std::string> codes;
    // The counter is wider than the 16 bits it runs through: a 16-bit one would wrap from 0xFFFF
    // to 0 and the loop would not end. Bits 1 to 7 give short codes, the rest long ones, and none
    // may coincide.
    for (std::uint32_t bits = 1; bits <= 0xFFFF; ++bits)
        codes.insert(*sheet::checkCode(321, 9, Kinds::ofBits(static_cast<std::uint16_t>(bits))));
    EXPECT_EQ(codes.size(), std::size_t(0xFFFF));
}

// A long code printed on a sheet stays the same sheet's code: a change of how the kinds are
// written into it would leave every such sheet printed before unreadable.
TEST(ReadCheckCode, readsALongCodeAlreadyPrinted)
{
    const sheet::CheckCode printed { 5, 12, Kinds::ofBits(0xFFFF) };
    EXPECT_EQ(sheet::checkCode(printed.seed, printed.count, printed.kinds), "2222223KXJ999");
    // checkCode() writes no hyphens, and the reader has to drop two of them here, at places other
    // than the middle.
    EXPECT_EQ(sheet::readCheckCode("2222223-KXJ-999"), printed);
}

TEST(ReadCheckCode, refusesALongCodeOfTheSeedsKindsAloneWhichNoSheetPrints)
{
    // Payload 0 is number 0, one problem, hypotenuses alone: a sheet whose code is short.
    const std::string payload(std::size_t(sheet::longCheckCodeLength - 1), sheet::checkCodeAlphabet.front());
    // Counts the check characters that make the short twin readable. Exactly one does, so one of
    // the long codes tried was well formed too and was still refused, for its kinds and not for
    // its check.
    int wellFormed = 0;
    for (const char c : sheet::checkCodeAlphabet) {
        EXPECT_FALSE(sheet::readCheckCode(payload + c)) << payload + c;
        // The one check character that makes it well formed also makes its short twin a code.
        wellFormed += sheet::readCheckCode(payload.substr(3) + c).has_value();
    }
    EXPECT_EQ(wellFormed, 1);
    // The same sheet is still reached by the short code that checkCode() writes for it.
    EXPECT_EQ(sheet::readCheckCode(*sheet::checkCode(0, 1, Kinds { true, false, false })),
        (sheet::CheckCode { 0, 1, Kinds { true, false, false } }));
}

TEST(ReadCheckCode, refusesLengthsBetweenAndBeyondTheTwo)
{
    const std::string code = *sheet::checkCode(4242, 10, Kinds::ofBits(0xFFFF));
    // Lengths 1 to 15 for a code of 13, leaving out the two that are in use.
    for (std::size_t length = 1; length < code.size() + 3; ++length) {
        if (length == std::size_t(sheet::checkCodeLength) || length == code.size())
            continue;
        // A short form is cut from the code; a longer one goes on with the code's own beginning,
        // so that its characters all belong to the alphabet and the length is the thing at fault.
        const std::string typed = length <= code.size() ? code.substr(0, length) : code + code.substr(0, length - code.size());
        EXPECT_FALSE(sheet::readCheckCode(typed)) << typed;
    }
}

} // namespace

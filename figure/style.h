#pragma once

#include <array>
#include <string_view>

// How every edition sets the figure and the sheet: the faces in order of preference and the
// colours of the ink. The desktop resolves the faces through Qt, the page through CSS; both read
// them from here.
namespace figure {

// The face the figure is designed for, then the proportional Japanese gothic faces that stand in
// for it, the nearest first: Windows' successors, Apple's, then those of Linux and ChromeOS.
inline constexpr std::string_view preferredFace = "ＭＳ Ｐゴシック";
inline constexpr std::array<std::string_view, 12> fallbackFaces {
    "MS PGothic",
    "Meiryo",
    "Yu Gothic",
    "Hiragino Kaku Gothic ProN",
    "Hiragino Sans",
    "IPAPGothic",
    "VL PGothic",
    "Noto Sans CJK JP",
    "Noto Sans JP",
    "Source Han Sans JP",
    "Takao PGothic",
    "IPAGothic",
};

// Pixel sizes of the program's text at 96 dots per inch: 9, 9.75, 20.25 and 24 pt. The figure's
// labels are set at figureTextPixels on its 120 x 120 pixels.
inline constexpr int figureTextPixels = 12;
inline constexpr int instructionTextPixels = 13;
inline constexpr int answerTextPixels = 27;
inline constexpr int windowTextPixels = 32;

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb inkBlack { 0, 0, 0 };
// A key's answers and the working written in for the teacher.
inline constexpr Rgb keyRed { 200, 0, 0 };
// The sheet's small print: its number, page marks, the name line.
inline constexpr Rgb noteGrey { 110, 110, 110 };

} // namespace figure

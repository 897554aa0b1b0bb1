// The sheet's title as the dialog, the command line and the page check it at every key: a
// pasted title of 50 「あ」 and 30,000 zero-width spaces (refused), and titles of 300 characters
// of each mix a teacher might type or paste (fitted on two lines, or refused as too long), in
// the faces the pages are drawn in.
#include "problem/utf8.h"
#include "sheet/layout.h"
#include "sheet/sheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void checkTitle(benchmark::State& state, const std::string& title)
{
    sheet::Choices choices;
    choices.title = title;
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::refusal(choices, sheet::pageMeasure()));
}

void BM_ZeroWidthSpacesRefused(benchmark::State& state)
{
    checkTitle(state, repeated("あ", 50) + repeated("\u200B", 30'000));
}
BENCHMARK(BM_ZeroWidthSpacesRefused)->Unit(benchmark::kMillisecond);

// 300 characters of each mix: wide, wide and narrow with spaces and commas, narrow with spaces
// (all three too long for two lines in the page's face), and wide characters under combining
// accents, which take no room (broken onto two lines).
const std::vector<std::string>& mixes()
{
    static const std::vector<std::string> all {
        repeated("三平方の定理", 50),
        repeated("定理の Tests、", 30),
        repeated("i.i ", 75),
        repeated("あ\u0301\u0301\u0301\u0301", 60),
    };
    return all;
}

void BM_ThreeHundredCharactersFitted(benchmark::State& state)
{
    const std::string& title = mixes()[static_cast<std::size_t>(state.range(0))];
    std::size_t characters = 0;
    for (std::size_t at = 0; at < title.size(); ++characters)
        problem::nextCodePoint(title, at);
    sheet::Choices choices;
    choices.title = title;
    state.SetLabel(std::to_string(characters) + " characters, "
        + (sheet::refusal(choices, sheet::pageMeasure()) ? "refused" : "fitted"));
    checkTitle(state, title);
}
BENCHMARK(BM_ThreeHundredCharactersFitted)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

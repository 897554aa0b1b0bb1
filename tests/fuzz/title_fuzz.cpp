// The sheet's title over any bytes, as the dialog, the command line and the page check it: a
// refusal or a fit, in a stand-in face where combining accents and format characters take no
// room (as in a real one); what is accepted is valid text that fits, each line within the page.
#include "sheet/layout.h"

#include "problem/utf8.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

class StandInMeasure : public sheet::TextMeasure {
public:
    double advance(std::string_view utf8, const sheet::Font& font) const override
    {
        double ems = 0;
        for (std::size_t at = 0; at < utf8.size();) {
            const char32_t c = problem::nextCodePoint(utf8, at);
            const bool noRoom = (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F)
                || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
            ems += noRoom ? 0 : c < 0x80 ? 0.5 : 1.0;
        }
        return ems * font.size;
    }
    sheet::FontMetrics metrics(const sheet::Font& font) const override
    {
        return { 0.88 * font.size, 0.12 * font.size };
    }
};

constexpr double lineWidth = 1800; // A4 between its margins, in tenths of a millimetre

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StandInMeasure measure;
    sheet::Choices choices;
    choices.title.assign(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> why = sheet::refusal(choices, measure);
    if (why)
        FUZZ_CHECK(problem::isValidUtf8(*why));
    const sheet::TitleFit fit = sheet::fitTitle(choices.title, measure);
    if (!why) {
        FUZZ_CHECK(problem::isValidUtf8(choices.title));
        FUZZ_CHECK(fit.fits);
    }
    if (fit.fits) {
        FUZZ_CHECK(fit.lines.size() == 1 || fit.lines.size() == 2);
        for (const std::string& line : fit.lines) {
            FUZZ_CHECK(measure.advance(line, fit.font) <= lineWidth);
            FUZZ_CHECK(choices.title.find(line) != std::string::npos);
        }
    }
    return 0;
}

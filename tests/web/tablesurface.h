#pragma once

// A surface that measures the figure's text by a fixed table instead of a face: the labels'
// mend runs on it the same way on every build, native or WebAssembly.

#include "figure/figure.h"
#include "support/recordingsurface.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace web_testing {

// Widths in figure units of the characters a figure prints, by a fixed table.
struct Metrics {
    float advance, top, bottom;
};

// Digits of two widths: the narrow ones fit beside every side, the wide ones (as a face drawn
// without hinting may have) leave some labels no room there, so that the mend's search over the
// whole figure runs too.
constexpr float narrowDigit = 5.0f, wideDigit = 6.5f;

inline Metrics metricsOf(char32_t c, float digitWidth)
{
    if (c == U' ')
        return { 2.5f, 0, 0 };
    if (c >= U'0' && c <= U'9')
        return { digitWidth, 1.5f, 9.5f };
    if (c == U'χ')
        return { 5.5f, 3.5f, 11.5f };
    if (c == U'√')
        return { 6.0f, 0.5f, 10.0f };
    return { 6.0f, 1.0f, 10.0f };
}

inline std::u32string decode(std::string_view utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Measures only: it draws nothing.
class TableMeasure : public figure::Surface {
public:
    explicit TableMeasure(float digitWidth)
        : m_digitWidth(digitWidth)
    {
    }

    void cls() override { }
    void line(float, float, float, float) override { }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view) override { }
    void printNumber(double) override { }
    figure::Box textInk(std::string_view utf8) const override
    {
        figure::Box box { 0, 1e9f, 0, -1e9f };
        float pen = 0;
        bool inked = false;
        for (const char32_t c : decode(utf8)) {
            const Metrics m = metricsOf(c, m_digitWidth);
            if (m.bottom > m.top) {
                if (!inked)
                    box.left = pen + 0.4f;
                inked = true;
                box.right = pen + m.advance - 0.4f;
                box.top = std::min(box.top, m.top);
                box.bottom = std::max(box.bottom, m.bottom);
            }
            pen += m.advance;
        }
        return inked ? box : figure::Box {};
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return textInk(testing_support::numberForm(wholeNumber));
    }

private:
    float m_digitWidth;
    float m_x = 0, m_y = 0;
};

} // namespace web_testing

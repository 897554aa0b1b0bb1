#pragma once

#include "figure/figure.h"

#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

// The tests' surfaces print numbers as the program's do.
using figure::numberForm;

// Captures what a figure draws: clears, lines, and items with the text position at the time.
class RecordingSurface : public figure::Surface {
public:
    struct Line {
        float x1, y1, x2, y2;
    };
    struct Item {
        float x, y;
        std::string text; // a number is recorded in its number form, " 5 "
        bool isNumber;
    };
    enum class Call { Clear, Line, Item };

    void cls() override
    {
        calls.push_back(Call::Clear);
        m_x = m_y = 0;
    }
    void line(float x1, float y1, float x2, float y2) override
    {
        calls.push_back(Call::Line);
        lines.push_back({ x1, y1, x2, y2 });
    }
    void setCurrentX(float x) override { m_x = x; }
    void setCurrentY(float y) override { m_y = y; }
    float currentX() const override { return m_x; }
    float currentY() const override { return m_y; }
    void printText(std::string_view utf8) override
    {
        calls.push_back(Call::Item);
        items.push_back({ m_x, m_y, std::string(utf8), false });
    }
    void printNumber(double wholeNumber) override
    {
        calls.push_back(Call::Item);
        items.push_back({ m_x, m_y, numberForm(wholeNumber), true });
    }

    std::vector<Call> calls;
    std::vector<Line> lines;
    std::vector<Item> items;

private:
    float m_x = 0;
    float m_y = 0;
};

// Records like RecordingSurface, with the labels measured by another surface, so that they
// stand where that surface would have put them.
class MeasuredRecording : public RecordingSurface {
public:
    explicit MeasuredRecording(const figure::Surface& measure)
        : m_measure(measure)
    {
    }
    figure::Box textInk(std::string_view utf8) const override { return m_measure.textInk(utf8); }
    figure::Box numberInk(double n) const override { return m_measure.numberInk(n); }

private:
    const figure::Surface& m_measure;
};

} // namespace testing_support

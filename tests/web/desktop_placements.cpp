// Prints where the desktop's window surface puts the labels of every figure the program can
// draw, one line per figure: the problem's legs, kind, unit length and special kind, then each
// label's text and its text position, as the browser tests read the page's. With --layout,
// where the layouts put them, on a surface that measures nothing (so nothing moves).
#include "drawing/imagesurface.h"
#include "figure/figure.h"
#include "problem/problem.h"
#include "support/scriptedrandom.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The window's surface (or, for the layouts, one that measures nothing), with each item's text
// position noted on its way.
class NotingSurface : public figure::Surface {
public:
    explicit NotingSurface(bool measures)
        : m_measures(measures)
    {
    }

    void cls() override { m_surface.cls(); }
    void line(float x1, float y1, float x2, float y2) override { m_surface.line(x1, y1, x2, y2); }
    void setCurrentX(float x) override { m_surface.setCurrentX(x); }
    void setCurrentY(float y) override { m_surface.setCurrentY(y); }
    float currentX() const override { return m_surface.currentX(); }
    float currentY() const override { return m_surface.currentY(); }
    void printText(std::string_view utf8) override
    {
        note(std::string(utf8));
        m_surface.printText(utf8);
    }
    void printNumber(double wholeNumber) override
    {
        note(figure::numberForm(wholeNumber));
        m_surface.printNumber(wholeNumber);
    }
    figure::Box textInk(std::string_view utf8) const override
    {
        return m_measures ? m_surface.textInk(utf8) : figure::Box {};
    }
    figure::Box numberInk(double wholeNumber) const override
    {
        return m_measures ? m_surface.numberInk(wholeNumber) : figure::Box {};
    }

    std::vector<std::string> labels;

private:
    void note(std::string text)
    {
        const auto first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        char at[64];
        std::snprintf(at, sizeof at, " %.3f %.3f", m_surface.currentX(), m_surface.currentY());
        labels.push_back(text + at);
    }

    bool m_measures;
    drawing::ImageSurface m_surface;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool layout = argc > 1 && std::string(argv[1]) == "--layout";
    for (const problem::Problem& p : testing_support::everyProblem()) {
        NotingSurface surface(!layout);
        figure::drawFigure(surface, p);
        std::printf("%g %g %d %d %d", p.legA, p.legB, p.problemKind, p.unitLength, p.specialKind);
        for (std::size_t i = 0; i < surface.labels.size(); ++i)
            std::printf(" | %s", surface.labels[i].c_str());
        std::printf("\n");
    }
    return 0;
}

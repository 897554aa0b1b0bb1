#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace problem {
struct Problem;
}

namespace figure {

// A rectangle in figure units, x to the right, y downwards.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return !(right > left && bottom > top); }
};

// The drawing control: 100 x 100 figure units, origin top-left, y downwards.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void cls() = 0; // all white, position (0, 0)
    virtual void line(float x1, float y1, float x2, float y2) = 0;
    virtual void setCurrentX(float x) = 0;
    virtual void setCurrentY(float y) = 0;
    virtual float currentX() const = 0;
    virtual float currentY() const = 0;
    virtual void printText(std::string_view utf8) = 0; // drawn unchanged
    virtual void printNumber(double wholeNumber) = 0; // in numberForm(): " 5 "

    // Where the ink of an item would fall if it were printed with its top-left corner at (0, 0).
    // A surface that cannot measure its text answers with an empty box, and the figure then
    // keeps every label where its layout puts it.
    virtual Box textInk(std::string_view utf8) const
    {
        static_cast<void>(utf8);
        return {};
    }
    virtual Box numberInk(double wholeNumber) const
    {
        static_cast<void>(wholeNumber);
        return {};
    }
    // How near, in figure units, a label's ink may come to the middle of a line before the label
    // is moved clear of it. 0 keeps the figure's own, which suits the window's pixels; a surface
    // that draws the figure small on paper asks for what keeps white between the two there.
    virtual float lineClearance() const { return 0; }
    // Whether each label is drawn in to stand no farther from its own side than half its digits'
    // height past what a moved label keeps from every line (movedLabelLineClearance at least). The
    // window's figure is drawn at a size where the layout's offsets already do that; a figure blown
    // up to a screen, whose labels are set at a type of their own, asks for it, or its labels drift
    // away from their sides.
    virtual bool keepsLabelsNear() const { return false; }
};

// A whole number as every surface prints it: a blank where a minus sign would stand, the
// digits, one blank after.
std::string numberForm(double wholeNumber);

constexpr float surfaceUnits = 100.0f; // the drawing area is surfaceUnits square
// What a label moved clear of the lines keeps from each of them, in figure units: a clear pixel
// on the window's figure whatever the rounding.
constexpr float movedLabelLineClearance = 1.8f;

struct Vertices {
    float x1, y1, x2, y2, x3, y3;
}; // P2 is the right angle

// Figure units per unit of length: the longer leg spans 70 units. 0 where neither leg has a
// length.
double drawScale(double legA, double legB);

// Computes the vertices of the layout, draws the three sides and the right-angle mark. A problem
// that decodes as none draws nothing and has all its vertices at (0, 0).
Vertices drawTriangle(Surface& surface, const problem::Problem& p);

// Writes the two known lengths and "χ" beside their sides, in the order legA, legB, hypotenuse.
// A label whose ink, where its layout puts it, would meet a line of the figure, stand past the
// edge of the area or touch another label moves by the least distance that clears it (on a
// surface that can measure its text). A problem that decodes as none has no labels. False when a
// label found no clear place (labels too large for the figure) and stands where its layout put it.
bool drawSideLabels(Surface& surface, const problem::Problem& p, const Vertices& v);

// cls, triangle, labels: no more than the clear for a problem that decodes as none.
void drawFigure(Surface& surface, const problem::Problem& p);

// A 30-60-90 triangle's 30° and 60° angles, each marked with an arc and 「30°」 or 「60°」 inside
// the triangle, clear of the lines, the edge and the labels whose ink is given (in figure units).
// Nothing for any other problem. False when a text found no clear place there (a triangle drawn
// too small for the labels' type), and stands as near its arc as a side's label would.
bool drawAngleMarks(
    Surface& surface, const problem::Problem& p, const Vertices& v, const std::vector<Box>& labels);

// The figure as a lesson shows it, on sheets and keys, in the big view and in the practice: the
// window's figure, and on a 30-60-90 triangle what makes it special, its angles marked. The
// window's own figure and its copy stay drawFigure's. False when a side's label or a mark's
// text found no clear place.
bool drawLessonFigure(Surface& surface, const problem::Problem& p);

} // namespace figure

#pragma once

#include <string_view>

namespace problem {
struct Problem;
}

namespace figure {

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
    virtual void printNumber(double wholeNumber) = 0; // number form: " 5 "
};

constexpr float surfaceUnits = 100.0f; // the drawing area is surfaceUnits square

struct Vertices {
    float x1, y1, x2, y2, x3, y3;
}; // P2 is the right angle

// The seven placements of the triangle: G1-G4 for generic problems, S1-S3 for 30-60-90 ones.
enum class Layout { G1, G2, G3, G4, S1, S2, S3 };
Layout layoutOf(const problem::Problem& p);

// Figure units per unit of length: the longer leg spans 70 units.
double drawScale(double legA, double legB);

// Computes the vertices of the layout, draws the three sides and the right-angle mark.
Vertices drawTriangle(Surface& surface, const problem::Problem& p);

// Writes the two known lengths and "χ" beside their sides, in the order legA, legB, hypotenuse.
void drawSideLabels(Surface& surface, const problem::Problem& p, const Vertices& v);

void drawFigure(Surface& surface, const problem::Problem& p); // cls, triangle, labels

} // namespace figure

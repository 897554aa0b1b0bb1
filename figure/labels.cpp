#include "figure/figure.h"

#include "problem/problem.h"

#include <array>
#include <string>

namespace figure {

namespace {

    using problem::Side;

    constexpr std::string_view unknownMarker = "χ";
    constexpr int longLegRadicand = 3; // the long leg of a 30-60-90 triangle is k√3
    constexpr double twoDigits = 10; // values from here up take the wider positions

    // A label coordinate: a constant, or a vertex coordinate plus a small offset.
    enum class From { Constant, X1, Y1, X2, Y2 };
    struct Coord {
        From from;
        float offset;
    };
    struct Position {
        Coord x, y;
    };

    constexpr Coord at(float value) { return { From::Constant, value }; }
    constexpr Coord x1(float offset) { return { From::X1, offset }; }
    constexpr Coord y1(float offset) { return { From::Y1, offset }; }
    constexpr Coord x2(float offset) { return { From::X2, offset }; }
    constexpr Coord y2(float offset) { return { From::Y2, offset }; }

    // Where one side's label goes: "χ" when the side is unknown, else its value; a value of
    // two digits takes its own place where the layout moves it.
    struct Place {
        Position marker;
        Position value;
        Position twoDigitValue;
    };
    constexpr Place samePlace(Position p) { return { p, p, p }; }

    // The hypotenuse of a generic problem moves left by the form of its text: c, √r or c√r.
    struct RootPlace {
        Position marker;
        float y;
        float wholeX, rootX, coefficientRootX;
    };

    struct GenericLabels {
        Place legA, legB;
        RootPlace hypotenuse;
    };
    struct SpecialLabels {
        Place legA, legB, hypotenuse;
    };

    // clang-format off
    // Indexed by G1..G4.
    constexpr std::array<GenericLabels, 4> genericLabels { {
        // G1: right angle bottom-left; legA left side, legB bottom side.
        { { { x1(-10), at(48) }, { x1(-10), at(48) }, { x1(-15), at(48) } },
            { { at(46), y2(1) }, { at(46), y2(1) }, { at(42), y2(1) } },
            { { at(52), at(40) }, 40, 52, 52, 52 } },
        // G2: right angle top-left; legA top side, legB left side.
        { { { at(46), y1(-10) }, { at(46), y1(-10) }, { at(40), y1(-10) } },
            { { x2(-10), at(46) }, { x2(-10), at(46) }, { x2(-14), at(46) } },
            { { at(51), at(51) }, 53, 53, 53, 53 } },
        // G3: right angle top-right; legA right side, legB top side.
        { samePlace({ x1(1), at(46) }),
            { { at(46), y2(-10) }, { at(46), y2(-10) }, { at(40), y2(-10) } },
            { { at(40), at(51) }, 51, 36, 30, 25 } },
        // G4: right angle bottom-right; legA bottom side, legB right side.
        { samePlace({ at(46), y1(1) }),
            samePlace({ x2(0), at(46) }),
            { { at(40), at(40) }, 40, 36, 30, 25 } },
    } };
    // clang-format on

    // clang-format off
    // Indexed by S1..S3; legA is the long leg k√3, legB the short leg k.
    constexpr std::array<SpecialLabels, 3> specialLabels { {
        // S1: long leg right side, short leg bottom side.
        { { { x1(1), at(48) }, { x1(2), at(48) }, { x1(2), at(48) } },
            { { at(46), y2(1) }, { at(46), y2(1) }, { at(42), y2(1) } },
            { { at(40), at(40) }, { at(38), at(46) }, { at(32), at(46) } } },
        // S2: long leg bottom side, short leg right side.
        { { { at(46), y1(2) }, { at(40), y1(2) }, { at(40), y1(2) } },
            samePlace({ x2(0), at(48) }),
            { { at(40), at(42) }, { at(40), at(42) }, { at(34), at(42) } } },
        // S3: long leg top side, short leg left side.
        { { { at(47), y1(-10) }, { at(40), y1(-10) }, { at(40), y1(-10) } },
            { { x2(-10), at(46) }, { x2(-10), at(48) }, { x2(-14), at(48) } },
            samePlace({ at(50), at(50) }) },
    } };
    // clang-format on

    float resolve(Coord c, const Vertices& v)
    {
        switch (c.from) {
        case From::X1:
            return v.x1 + c.offset;
        case From::Y1:
            return v.y1 + c.offset;
        case From::X2:
            return v.x2 + c.offset;
        case From::Y2:
            return v.y2 + c.offset;
        case From::Constant:
            break;
        }
        return c.offset;
    }

    void moveTo(Surface& surface, Position position, const Vertices& v)
    {
        surface.setCurrentX(resolve(position.x, v));
        surface.setCurrentY(resolve(position.y, v));
    }

    // What a known side shows: a number in the surface's number form, or a text as it is.
    struct Item {
        double number = 0;
        std::string text;
        bool isText = false;

        static Item ofNumber(double n) { return { n, {}, false }; }
        static Item ofText(std::string t) { return { 0, std::move(t), true }; }

        void print(Surface& surface) const
        {
            if (isText)
                surface.printText(text);
            else
                surface.printNumber(number);
        }
    };

    void drawLabel(Surface& surface, const Vertices& v, const Place& place, bool unknown,
        double value, const Item& item)
    {
        if (unknown) {
            moveTo(surface, place.marker, v);
            surface.printText(unknownMarker);
            return;
        }
        moveTo(surface, value >= twoDigits ? place.twoDigitValue : place.value, v);
        item.print(surface);
    }

    void drawGenericLabels(Surface& surface, const problem::Problem& p, const Vertices& v,
        const GenericLabels& labels, Side unknown)
    {
        drawLabel(surface, v, labels.legA, unknown == Side::LegA, p.legA, Item::ofNumber(p.legA));
        drawLabel(surface, v, labels.legB, unknown == Side::LegB, p.legB, Item::ofNumber(p.legB));

        const RootPlace& hyp = labels.hypotenuse;
        if (unknown == Side::Hypotenuse) {
            moveTo(surface, hyp.marker, v);
            surface.printText(unknownMarker);
            return;
        }
        const int c = p.rootCoefficient;
        const int r = p.rootRadicand;
        const float x = r == 1 ? hyp.wholeX : (c == 1 ? hyp.rootX : hyp.coefficientRootX);
        surface.setCurrentX(x);
        surface.setCurrentY(hyp.y);
        if (r == 1)
            surface.printNumber(c);
        else
            surface.printText(problem::rootText(c, r));
    }

    void drawSpecialLabels(Surface& surface, const problem::Problem& p, const Vertices& v,
        const SpecialLabels& labels, Side unknown)
    {
        drawLabel(surface, v, labels.legA, unknown == Side::LegA, p.legA,
            Item::ofText(problem::rootText(p.unitLength, longLegRadicand)));
        drawLabel(surface, v, labels.legB, unknown == Side::LegB, p.legB, Item::ofNumber(p.legB));
        drawLabel(surface, v, labels.hypotenuse, unknown == Side::Hypotenuse, p.hypotenuse,
            Item::ofNumber(p.hypotenuse));
    }

} // namespace

void drawSideLabels(Surface& surface, const problem::Problem& p, const Vertices& v)
{
    const Side unknown = problem::unknownSide(problem::layoutSelector(p));
    const auto index = static_cast<std::size_t>(layoutOf(p));
    if (p.isSpecial())
        drawSpecialLabels(
            surface, p, v, specialLabels[index - static_cast<std::size_t>(Layout::S1)], unknown);
    else
        drawGenericLabels(surface, p, v, genericLabels[index], unknown);
}

} // namespace figure

#include "figure/figure.h"

#include "figure/geometry.h"

#include "problem/problem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace figure {

namespace {

    using problem::Layout;
    using problem::Side;

    constexpr std::string_view unknownMarker = "χ";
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
    constexpr std::array<GenericLabels, 4> genericPlaces { {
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
    constexpr std::array<SpecialLabels, 3> specialPlaces { {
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

    static_assert(genericPlaces.size() == static_cast<std::size_t>(Layout::S1));
    static_assert(
        specialPlaces.size() == static_cast<std::size_t>(Layout::S3) - genericPlaces.size() + 1);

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

    // What a label shows: "χ", a number in the surface's number form, or a text as it is.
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
        Box ink(const Surface& surface) const
        {
            return isText ? surface.textInk(text) : surface.numberInk(number);
        }
    };

    // The sides in the order the labels are written; each lies between two vertices and
    // faces away from the third.
    enum SideIndex { LegASide, LegBSide, HypotenuseSide };

    struct Label {
        Point at;
        Item item;
    };
    using Labels = std::array<Label, 3>;

    Label placed(const Vertices& v, Position position, Item item)
    {
        return { { resolve(position.x, v), resolve(position.y, v) }, std::move(item) };
    }

    Label sideLabel(
        const Vertices& v, const Place& place, bool unknown, double value, const Item& item)
    {
        if (unknown)
            return placed(v, place.marker, Item::ofText(std::string(unknownMarker)));
        return placed(v, value >= twoDigits ? place.twoDigitValue : place.value, item);
    }

    Labels genericLabels(const problem::Problem& p, const problem::Decoded& d, const Vertices& v,
        const GenericLabels& labels)
    {
        const Side unknown = d.unknown();
        Labels out {
            sideLabel(v, labels.legA, unknown == Side::LegA, d.legA(), Item::ofNumber(d.legA())),
            sideLabel(v, labels.legB, unknown == Side::LegB, d.legB(), Item::ofNumber(d.legB())), {}
        };

        const RootPlace& hyp = labels.hypotenuse;
        if (unknown == Side::Hypotenuse) {
            out[HypotenuseSide] = placed(v, hyp.marker, Item::ofText(std::string(unknownMarker)));
            return out;
        }
        const int c = p.rootCoefficient;
        const int r = p.rootRadicand;
        const float x = r == 1 ? hyp.wholeX : (c == 1 ? hyp.rootX : hyp.coefficientRootX);
        out[HypotenuseSide]
            = { { x, hyp.y }, r == 1 ? Item::ofNumber(c) : Item::ofText(problem::rootText(c, r)) };
        return out;
    }

    Labels specialLabels(const problem::Problem& p, const problem::Decoded& d, const Vertices& v,
        const SpecialLabels& labels)
    {
        const Side unknown = d.unknown();
        return { sideLabel(v, labels.legA, unknown == Side::LegA, d.legA(),
                     Item::ofText(problem::rootText(d.unitLength(), problem::longLegRadicand))),
            sideLabel(v, labels.legB, unknown == Side::LegB, d.legB(), Item::ofNumber(d.legB())),
            sideLabel(v, labels.hypotenuse, unknown == Side::Hypotenuse, p.hypotenuse,
                Item::ofNumber(p.hypotenuse)) };
    }

    // Keeping labels clear. Distances are in figure units; on the window's figure a unit is
    // 1.2 pixels, and a line or a glyph's edge may land up to a pixel from where it is meant
    // to be once both are rounded to whole pixels. A label "meets" a line when its ink comes
    // within 0.75 units of it (nearer, the two can share a pixel), the edge when it comes within
    // a unit of it, and another label when their ink touches. Moved, it keeps 1.8 units from
    // every line (a clear pixel whatever the rounding), 1.5 from the edge and 1 from the other
    // labels.
    struct Clearances {
        float line, edge, label;
    };
    constexpr Clearances meets { 0.75f, 1.0f, 0.01f };
    constexpr Clearances cleared { movedLabelLineClearance, 1.5f, 1.0f };
    constexpr float searchStep = 0.1f;
    constexpr float coarseStep = 1.0f;
    constexpr float searchReach = 30.0f;
    // Where a face's digits are too wide for the room beside a side, the search goes on over
    // the whole area (the diagonal of the square) before the label is left where it is.
    constexpr float wholeAreaReach = 142.0f;
    constexpr int searchDirections = 36;
    // Drawing a label in towards its side: steps towards it, and slides along it either way.
    constexpr float nearingStep = 0.25f;
    constexpr float nearingSlideStep = 1.0f;
    constexpr int nearingSlides = 30;
    constexpr double digitsSample = 0; // its ink's height is the digits' height

    // The directions a label may move in, evenly round the circle.
    const std::array<Point, searchDirections>& compass()
    {
        static const std::array<Point, searchDirections> directions = [] {
            std::array<Point, searchDirections> out {};
            for (int k = 0; k < searchDirections; ++k) {
                const double angle = 2 * std::numbers::pi * k / searchDirections;
                out[static_cast<std::size_t>(k)]
                    = { static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)) };
            }
            return out;
        }();
        return directions;
    }

    struct Clearing {
        const std::array<Segment, 5>& lines;
        const Vertices& v;
        std::array<Box, 3> ink; // each label's ink at its current place
        Clearances keeps; // what a moved label keeps

        Segment side(int index) const { return lines[static_cast<std::size_t>(index)]; }
        // The vertex that each side faces away from.
        Point opposite(int index) const
        {
            return index == LegASide ? Point { v.x3, v.y3 }
                : index == LegBSide  ? Point { v.x1, v.y1 }
                                     : Point { v.x2, v.y2 };
        }

        bool clear(int index, const Box& box, const Clearances& by) const
        {
            if (box.left < by.edge || box.top < by.edge || box.right > surfaceUnits - by.edge
                || box.bottom > surfaceUnits - by.edge)
                return false;
            // Its own side first: a label on the move meets that one most often.
            if (nearerThan(box, side(index), by.line))
                return false;
            for (std::size_t line = 0; line < lines.size(); ++line) {
                if (line != static_cast<std::size_t>(index)
                    && nearerThan(box, lines[line], by.line))
                    return false;
            }
            for (int other = 0; other < 3; ++other) {
                if (other != index
                    && gapBetween(box, ink[static_cast<std::size_t>(other)]) < by.label)
                    return false;
            }
            return true;
        }

        // A moved label stays on the far side of its own side from the triangle, so that it
        // still reads as that side's label.
        bool besideItsSide(int index, const Box& box) const
        {
            const Segment s = side(index);
            const Point centre { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
            return sideOf(s, centre) * sideOf(s, opposite(index)) < 0;
        }

        static float sideOf(const Segment& s, Point p)
        {
            return (s.to.x - s.from.x) * (p.y - s.from.y) - (s.to.y - s.from.y) * (p.x - s.from.x);
        }

        // The least move, in any direction and at most maxReach long, that clears the label;
        // among equal moves, the one most directly away from its side.
        std::optional<Point> leastMove(int index, float maxReach) const
        {
            const Box& box = ink[static_cast<std::size_t>(index)];
            const Segment s = side(index);
            const Point o = opposite(index);
            // The unit normal of the side pointing away from the opposite vertex.
            float nx = s.from.y - s.to.y, ny = s.to.x - s.from.x;
            const float length = std::hypot(nx, ny);
            nx /= length;
            ny /= length;
            if ((o.x - s.from.x) * nx + (o.y - s.from.y) * ny > 0) {
                nx = -nx;
                ny = -ny;
            }
            // The directions most directly away from the side first: the move found there bounds
            // how far every other direction is searched. Directions equally far from the normal
            // keep a fixed order (the later angle first), so that every standard library, the
            // desktop's and the browser's, picks the same one of two equal moves.
            std::array<std::pair<float, Point>, searchDirections> directions {};
            for (int k = 0; k < searchDirections; ++k) {
                const Point u = compass()[static_cast<std::size_t>(k)];
                directions[static_cast<std::size_t>(searchDirections - 1 - k)]
                    = { u.x * nx + u.y * ny, u };
            }
            std::stable_sort(directions.begin(), directions.end(),
                [](const auto& a, const auto& b) { return a.first > b.first; });

            std::optional<Point> best;
            float bestDistance = maxReach + 1, bestAway = -2;
            const auto fits = [&](Point u, float d) {
                const Box candidate = translated(box, u.x * d, u.y * d);
                return besideItsSide(index, candidate) && clear(index, candidate, keeps);
            };
            // Moves that surely stay too near the label's own side need no trying.
            const NearBand nearOwnSide(box, s, keeps.line);
            for (const auto& direction : directions) {
                // Named copies, not a structured binding: the lambda below captures them.
                const float away = direction.first;
                const Point u = direction.second;
                const float reach = std::min(maxReach, bestDistance + searchStep / 2);
                const Span blocked = nearOwnSide.along(u);
                const auto fitsHere = [&](float d) { return !blocked.contains(d) && fits(u, d); };
                // Coarse steps to the first place that fits, then back in fine steps to the
                // least distance that does.
                for (int coarse = 1; (coarse - 1) * coarseStep < reach; ++coarse) {
                    if (!fitsHere(static_cast<float>(coarse) * coarseStep))
                        continue;
                    int step
                        = static_cast<int>(std::lround((coarse - 1) * coarseStep / searchStep)) + 1;
                    while (!fitsHere(static_cast<float>(step) * searchStep))
                        ++step;
                    const float d = static_cast<float>(step) * searchStep;
                    const bool shorter = d < bestDistance - searchStep / 2;
                    if (d <= reach && (shorter || away > bestAway)) {
                        best = Point { u.x * d, u.y * d };
                        bestDistance = d;
                        bestAway = away;
                    }
                    break;
                }
            }
            return best;
        }
    };

    // A label drawn in towards its own side: the least move that leaves its ink clear of
    // everything by what a moved label keeps and no farther from its side than reach. Moves
    // straight towards the side are tried first, then with a slide along it.
    std::optional<Point> nearerMove(const Clearing& clearing, int index, float reach)
    {
        const Box& box = clearing.ink[static_cast<std::size_t>(index)];
        const Segment s = clearing.side(index);
        const Point o = clearing.opposite(index);
        float nx = s.from.y - s.to.y, ny = s.to.x - s.from.x;
        const float length = std::hypot(nx, ny);
        if (!(length > 0))
            return std::nullopt;
        nx /= length;
        ny /= length;
        // Pointing from the label's side of the line towards the triangle.
        if ((o.x - s.from.x) * nx + (o.y - s.from.y) * ny < 0) {
            nx = -nx;
            ny = -ny;
        }
        const float tx = -ny, ty = nx;
        const float now = distance(box, s);
        const auto fits = [&](float in, float along) -> std::optional<Point> {
            const Point move { nx * in + tx * along, ny * in + ty * along };
            const Box candidate = translated(box, move.x, move.y);
            const float d = distance(candidate, s);
            if (d < clearing.keeps.line || d > reach || !clearing.besideItsSide(index, candidate)
                || !clearing.clear(index, candidate, clearing.keeps))
                return std::nullopt;
            return move;
        };
        // The nearest place first: as far in as the clearance allows, then back out. Half a step
        // short of the clearance, so that a face whose ink measures a hair differently from one
        // painting to the next still finds the same place.
        const float deepest = now - clearing.keeps.line - nearingStep / 2;
        const int inSteps = static_cast<int>(std::ceil(deepest / nearingStep));
        for (int slide = 0; slide <= nearingSlides; ++slide) {
            for (const float sign : { 1.0f, -1.0f }) {
                const float along = sign * static_cast<float>(slide) * nearingSlideStep;
                for (int step = 0; step <= inSteps + nearingSlides; ++step) {
                    const float in
                        = deepest - static_cast<float>(step) * nearingStep + std::abs(along);
                    if (const std::optional<Point> move = fits(in, along))
                        return move;
                }
                if (slide == 0)
                    break;
            }
        }
        return std::nullopt;
    }

    // Moves each label whose ink would meet a line, leave the area or touch another label.
    // False when a label finds no place clear of everything: the figure is too small for them.
    bool keepClear(
        Labels& labels, const Surface& surface, const problem::Decoded& d, const Vertices& v)
    {
        const std::array<Segment, 5> lines = triangleLines(d, v);
        const float asked = surface.lineClearance();
        const Clearances meetsHere { std::max(meets.line, asked), meets.edge, meets.label };
        const Clearances clearedHere { std::max(cleared.line, asked), cleared.edge, cleared.label };
        Clearing clearing { lines, v, {}, clearedHere };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Box ink = labels[i].item.ink(surface);
            if (ink.isEmpty())
                return true; // the surface cannot tell where its ink falls
            clearing.ink[i] = translated(ink, labels[i].at.x, labels[i].at.y);
        }
        bool clear = true;
        for (int i = 0; i < 3; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (clearing.clear(i, clearing.ink[index], meetsHere))
                continue;
            std::optional<Point> move = clearing.leastMove(i, searchReach);
            if (!move)
                move = clearing.leastMove(i, wholeAreaReach);
            if (move) {
                labels[index].at.x += move->x;
                labels[index].at.y += move->y;
                clearing.ink[index] = translated(clearing.ink[index], move->x, move->y);
            } else {
                clear = false;
            }
        }
        if (!surface.keepsLabelsNear())
            return clear;
        const Box digits = surface.numberInk(digitsSample);
        const float reach = clearing.keeps.line + (digits.bottom - digits.top) / 2;
        for (int i = 0; i < 3; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (distance(clearing.ink[index], clearing.side(i)) <= reach)
                continue;
            if (const std::optional<Point> move = nearerMove(clearing, i, reach)) {
                labels[index].at.x += move->x;
                labels[index].at.y += move->y;
                clearing.ink[index] = translated(clearing.ink[index], move->x, move->y);
            }
        }
        return clear;
    }

} // namespace

std::string numberForm(double wholeNumber)
{
    return ' ' + std::to_string(std::llround(wholeNumber)) + ' ';
}

bool drawSideLabels(Surface& surface, const problem::Problem& p, const Vertices& v)
{
    const std::optional<problem::Decoded> d = problem::decode(p);
    if (!d)
        return true;
    const auto index = static_cast<std::size_t>(d->layout());
    Labels labels = d->isSpecial()
        ? specialLabels(p, *d, v, specialPlaces[index - static_cast<std::size_t>(Layout::S1)])
        : genericLabels(p, *d, v, genericPlaces[index]);
    const bool clear = keepClear(labels, surface, *d, v);
    for (const Label& label : labels) {
        surface.setCurrentX(label.at.x);
        surface.setCurrentY(label.at.y);
        label.item.print(surface);
    }
    return clear;
}

} // namespace figure

// 直方体 and 立方体 ABCD-EFGH: the top face ABCD with A at the front left, B behind it, C to its
// right and D before C; E to H under them. F, at the back bottom left, is hidden, and so are its
// three edges (dashed). The diagonal AG over the top face's diagonal AC, the right angle at C.
// 縦 is labelled on AB, 横 on BC, 高さ on CG, the diagonal above AG, in the front face; a cube's
// edge on AB.
#include "figure/kinds/figures.h"

#include "figure/kinds/build.h"
#include "figure/kinds/solid.h"

#include "problem/kinds/modules.h"

#include <algorithm>

namespace figure::kinds {

namespace {

    // The drawing's width and height at most, and the least of each edge as drawn (depth before
    // it is shortened): the right face keeps room for D's letter, AB for its label, and the front
    // face above the middle of AG for the diagonal's.
    constexpr float span = 62;
    constexpr float leastEdge = 30;
    constexpr float leastHeight = 42;

    struct Corners {
        Point a, b, c, d, e, f, g, h;
    };

    // The box of these lengths, fitted and set in the middle of the area.
    Corners boxOf(double depth, double width, double height)
    {
        double scale = span / std::max(width + depth * depthStep, height + depth * depthStep);
        float w = 0, h = 0, z = 0;
        // Lengths drawn at their least take room the others give back.
        for (int pass = 0; pass < 8; ++pass) {
            w = fitScale(width, scale, leastEdge);
            h = fitScale(height, scale, leastHeight);
            z = fitScale(depth, scale, leastEdge);
            // A longer edge is never drawn shorter for another's least.
            const auto keepOrder = [](double longer, double shorter, float& drawn, float other) {
                if (longer > shorter)
                    drawn = std::max(drawn, other);
            };
            for (int settle = 0; settle < 2; ++settle) {
                keepOrder(width, height, w, h);
                keepOrder(width, depth, w, z);
                keepOrder(height, width, h, w);
                keepOrder(height, depth, h, z);
                keepOrder(depth, width, z, w);
                keepOrder(depth, height, z, h);
            }
            const float over = std::max(w + z * depthStep, h + z * depthStep) / span;
            if (over <= 1.0f)
                break;
            scale /= over;
        }
        const float across = w + z * depthStep, up = h + z * depthStep;
        const Oblique o { { centre - across / 2, centre + up / 2 } };
        return { o.at(0, h, 0), o.at(0, h, z), o.at(w, h, z), o.at(w, h, 0), o.at(0, 0, 0),
            o.at(0, 0, z), o.at(w, 0, z), o.at(w, 0, 0) };
    }

    DrawList boxFigure(const Corners& v)
    {
        const Point inside = middle(v.a, v.g);
        DrawList list;
        list.lines = { segment(v.a, v.b), segment(v.b, v.c), segment(v.c, v.d), segment(v.d, v.a),
            segment(v.a, v.e), segment(v.d, v.h), segment(v.c, v.g), segment(v.e, v.h),
            segment(v.h, v.g), segment(v.a, v.c), segment(v.a, v.g) };
        list.dashed = { segment(v.b, v.f), segment(v.e, v.f), segment(v.f, v.g) };
        list.rightAngles = { rightAngle(v.c, v.a, v.g) };
        // D and F stand inside the drawing: D's letter goes into the right face, F's up and
        // to the right of it, into the back face.
        list.letters = { letter("A", v.a, inside), letter("B", v.b, inside),
            letter("C", v.c, inside), letter("D", v.d, { v.d.x - 1, v.d.y - 1 }),
            letter("E", v.e, inside), letter("F", v.f, { v.f.x - 1, v.f.y + 1 }),
            letter("G", v.g, inside), letter("H", v.h, inside) };
        return list;
    }

} // namespace

DrawList cuboidFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::cuboid;
    const Corners v = boxOf(
        p.values.at(Depth).value(), p.values.at(Width).value(), p.values.at(Height).value());
    DrawList list = boxFigure(v);
    list.labels = { label(p, Depth, segment(v.a, v.b), v.d),
        label(p, Width, segment(v.b, v.c), v.h), label(p, Height, segment(v.c, v.g), v.a),
        label(p, Diagonal, segment(v.a, v.g), v.e) };
    return list;
}

DrawList cubeFigure(const problem::KindProblem& p)
{
    using namespace problem::modules::cube;
    const double edge = p.values.at(Edge).value();
    const Corners v = boxOf(edge, edge, edge);
    DrawList list = boxFigure(v);
    list.labels
        = { label(p, Edge, segment(v.a, v.b), v.d), label(p, Diagonal, segment(v.a, v.g), v.e) };
    return list;
}

} // namespace figure::kinds

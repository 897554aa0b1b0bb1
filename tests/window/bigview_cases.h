#pragma once

// The figures of the big view that try its fitting hardest: of every problem the generator can
// make, the triangle widest for its height and the one tallest for its width, which are also the
// thinnest two, and for contrast the one nearest a square.

#include "figure/figure.h"
#include "support/recordingsurface.h"
#include "support/scriptedrandom.h"

#include <algorithm>
#include <vector>

namespace testing_support {

struct ExtremeFigures {
    problem::Problem widest, tallest, squarest;
};

inline const ExtremeFigures& extremeFigures()
{
    static const ExtremeFigures found = [] {
        ExtremeFigures out;
        double wide = 0, tall = 0, square = 1e9;
        for (const problem::Problem& p : everyProblem()) {
            RecordingSurface surface;
            const figure::Vertices v = figure::drawTriangle(surface, p);
            const double w = std::max({ v.x1, v.x2, v.x3 }) - std::min({ v.x1, v.x2, v.x3 });
            const double h = std::max({ v.y1, v.y2, v.y3 }) - std::min({ v.y1, v.y2, v.y3 });
            if (w / h > wide) {
                wide = w / h;
                out.widest = p;
            }
            if (h / w > tall) {
                tall = h / w;
                out.tallest = p;
            }
            if (std::abs(w / h - 1) < square) {
                square = std::abs(w / h - 1);
                out.squarest = p;
            }
        }
        return out;
    }();
    return found;
}

} // namespace testing_support

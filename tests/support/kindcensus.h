#pragma once

// The census of the kinds' figures: which problems it draws, and what it finds wrong with a
// figure's letters and labels against its strokes.

#include "figure/drawlist.h"
#include "figure/geometry.h"
#include "problem/kinds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

// All of a kind's problems up to this many, else an even sample of them with the first and last
// of every question.
inline constexpr std::size_t censusSize = 5000;

inline std::vector<problem::KindProblem> censusOf(const problem::Kind& kind)
{
    const std::vector<problem::KindProblem> all = problem::everyProblem(kind);
    if (all.size() <= censusSize)
        return all;
    std::vector<problem::KindProblem> sample;
    const double stride = static_cast<double>(all.size()) / censusSize;
    for (std::size_t i = 0; i < censusSize; ++i)
        sample.push_back(all[static_cast<std::size_t>(static_cast<double>(i) * stride)]);
    for (const problem::KindProblem& p : all) {
        if (p.index == 0 || p.index + 1 == kind.caseCount(p.form))
            sample.push_back(p);
    }
    return sample;
}

// The kinds whose figures are lists: all but the seed's triangles and the converse, which has no
// figure.
inline std::vector<problem::Kind> listedFigureKinds()
{
    std::vector<problem::Kind> out;
    for (const problem::Kind& kind : problem::kinds()) {
        if (kind.group != problem::KindGroup::RightTriangle && !kind.asksChoice)
            out.push_back(kind);
    }
    return out;
}

// How far the box stands from the circle's ring; 0 where they meet.
inline float ringDistance(const figure::Box& box, const figure::Circle& c)
{
    const float nx = std::clamp(c.centre.x, box.left, box.right) - c.centre.x;
    const float ny = std::clamp(c.centre.y, box.top, box.bottom) - c.centre.y;
    const float fx = std::max(std::abs(box.left - c.centre.x), std::abs(box.right - c.centre.x));
    const float fy = std::max(std::abs(box.top - c.centre.y), std::abs(box.bottom - c.centre.y));
    const float nearest = std::hypot(nx, ny), farthest = std::hypot(fx, fy);
    if (c.radius >= nearest && c.radius <= farthest)
        return 0;
    return c.radius < nearest ? nearest - c.radius : c.radius - farthest;
}

// What is wrong with one ink box among the strokes, circles and points given, and the inks
// before it: "on a line", "on a circle", "on a point", "on another", "clipped".
inline std::string inkFaults(const figure::Box& ink, const std::string& text,
    const std::vector<figure::Segment>& strokes, const std::vector<figure::Circle>& circles,
    const std::vector<figure::Circle>& dots, const std::vector<figure::Box>& before, float meets,
    float edge)
{
    std::string faults;
    if (ink.left < edge || ink.top < edge || ink.right > figure::surfaceUnits - edge
        || ink.bottom > figure::surfaceUnits - edge)
        faults += "「" + text + "」 clipped; ";
    if (std::any_of(strokes.begin(), strokes.end(),
            [&](const figure::Segment& s) { return figure::nearerThan(ink, s, meets); }))
        faults += "「" + text + "」 on a line; ";
    if (std::any_of(circles.begin(), circles.end(),
            [&](const figure::Circle& c) { return ringDistance(ink, c) < meets; }))
        faults += "「" + text + "」 on a circle; ";
    for (const figure::Circle& d : dots) {
        const figure::Box disc { d.centre.x - d.radius, d.centre.y - d.radius,
            d.centre.x + d.radius, d.centre.y + d.radius };
        if (figure::gapBetween(ink, disc) < meets)
            faults += "「" + text + "」 on a point; ";
    }
    if (std::any_of(before.begin(), before.end(),
            [&](const figure::Box& other) { return figure::gapBetween(ink, other) < meets; }))
        faults += "「" + text + "」 on another; ";
    return faults;
}

// The list's tags measured on the surface, against the list's own strokes.
inline std::string listFaults(
    const figure::DrawList& list, const figure::Surface& measure, float meets, float edge)
{
    std::vector<figure::Circle> dots;
    for (const figure::Point& d : list.dots)
        dots.push_back({ d, figure::dotRadius });
    const std::vector<figure::Segment> strokes = figure::solidSegments(list);
    std::vector<figure::Box> inks;
    std::string faults;
    for (const std::vector<figure::Tag>* tags : { &list.letters, &list.labels }) {
        for (const figure::Tag& tag : *tags) {
            const figure::Box ink = figure::translated(tag.item.ink(measure), tag.at.x, tag.at.y);
            const std::string text
                = tag.item.isNumber ? figure::numberForm(tag.item.number) : tag.item.text;
            faults += inkFaults(ink, text, strokes, list.circles, dots, inks, meets, edge);
            inks.push_back(ink);
        }
    }
    return faults;
}

} // namespace testing_support

#pragma once

#include "problem/kind.h"
#include "problem/problem.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace problem {

// The problems of one showing to a class, in the order they were shown, each as it was left
// (its answer shown or not, how many lines of its working written), and the one on screen.
// Going back and forward again returns the same problems; a new one is drawn only past the
// last.
class Showing {
public:
    struct Shown {
        Problem problem;
        // A problem of a kind other than the seed's triangles, which then stands in place of
        // `problem`.
        std::optional<KindProblem> kind;
        bool answerShown = false;
        int workingShown = 0;
    };

    bool empty() const { return m_shown.empty(); }
    // The one on screen; the showing must not be empty.
    Shown& current() { return m_shown[m_at]; }
    const Shown& current() const { return m_shown[m_at]; }
    // Its place in the showing, from 1; 0 while the showing is empty.
    int number() const { return empty() ? 0 : static_cast<int>(m_at) + 1; }
    bool atLast() const { return empty() || m_at + 1 == m_shown.size(); }

    // A new problem after the last, which goes on screen.
    void add(const Problem& p);
    void add(const KindProblem& p);
    // One back; false (and nothing changes) at the first.
    bool back();
    // One forward to a problem shown before; false (and nothing changes) at the last, where
    // the next is a new one.
    bool forward();

private:
    std::vector<Shown> m_shown;
    std::size_t m_at = 0;
};

// The kinds a showing may be kept to, as the teacher names them, in the order of their keys 1, 2
// and 3: a generic triangle whose χ is the hypotenuse, one whose χ is a leg, the 30-60-90 one.
inline constexpr std::array<std::string_view, 3> kindNames { "斜辺", "直角をはさむ辺",
    "30°・60°・90°" };
// What the count in the corner says after the number: 「3 問目」.
inline constexpr std::string_view countSuffix = " 問目";

// The generator's next problem that the test admits, the others drawn and passed over, as a
// drill sheet passes over the kinds it leaves out. After `limit` draws in a row that it refuses,
// the last drawn is given anyway.
Problem nextAdmitted(
    RandomSource& random, const std::function<bool(const Problem&)>& admits, int limit = 10000);

} // namespace problem

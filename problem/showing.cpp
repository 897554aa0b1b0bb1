/*
 * Keeps the shown problems as a history with a cursor: adding appends and jumps to the end,
 * stepping only moves the cursor.
 */
#include "problem/showing.h"

namespace problem {

void Showing::add(const Problem& p)
{
    // May reallocate, so references from current() don't survive it.
    m_shown.push_back({ p, std::nullopt, false, 0 });
    m_at = m_shown.size() - 1;
}

void Showing::add(const KindProblem& p)
{
    m_shown.push_back({ Problem {}, p, false, 0 });
    m_at = m_shown.size() - 1;
}

bool Showing::back()
{
    if (empty() || m_at == 0)
        return false;
    --m_at;
    return true;
}

bool Showing::forward()
{
    if (atLast())
        return false;
    ++m_at;
    return true;
}

Problem nextAdmitted(
    RandomSource& random, const std::function<bool(const Problem&)>& admits, int limit)
{
    Problem p = generateProblem(random);
    // With limit 3, the third draw is returned untested.
    for (int refused = 1; refused < limit && !admits(p); ++refused)
        p = generateProblem(random);
    return p;
}

} // namespace problem

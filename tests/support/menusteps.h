#pragma once

#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// Steps run one after another from a timer, so that they also run inside the loop a menu keeps
// while it is open; each step is tried again until it says it is done.
class MenuSteps {
public:
    explicit MenuSteps(std::vector<std::function<bool()>> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_next < m_steps.size() && m_steps[m_next]())
                ++m_next;
        });
        m_timer.start();
    }
    // Whether every step was done within ten seconds.
    bool finish()
    {
        return QTest::qWaitFor([this] { return m_next == m_steps.size(); }, 10000);
    }

private:
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
};

// The menu open now, if any.
inline QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

} // namespace testing_support

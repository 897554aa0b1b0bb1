#pragma once

#include "window/form1.h"

#include <QImage>

namespace testing_support {

// The window with the clipboard left alone: each copy is counted and its picture kept, and it
// succeeds or fails as the test says.
class CopyCountingForm : public window::Form1 {
public:
    explicit CopyCountingForm(problem::RandomSource& random, bool succeeds = true)
        : Form1(random)
        , m_succeeds(succeeds)
    {
    }

    int copies = 0;
    QImage copied;

protected:
    bool placeOnClipboard(const QImage& image) override
    {
        ++copies;
        copied = image;
        return m_succeeds;
    }

private:
    bool m_succeeds;
};

} // namespace testing_support

#pragma once

#include <QLabel>

namespace window {

// Label1: the answer under the figure. It holds its text as any label does, and draws it with
// its roots as a textbook prints them, the whole line's ink centred in the label and, where the
// line's ink is taller or wider than the label, scaled down just enough that every glyph shows
// whole.
class AnswerLabel : public QLabel {
    Q_OBJECT

public:
    explicit AnswerLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace window

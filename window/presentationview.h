#pragma once

#include "problem/problem.h"

#include <QRectF>
#include <QString>
#include <QWidget>

class QScreen;

namespace window {

// Where the big view puts the figure and the answer's line on a screen of the given size.
struct PresentationLayout {
    QRectF figure; // the square of the figure
    QRectF answerLine; // the line under it, as wide as the screen
    qreal answerBaseline = 0;
    int answerPixels = 0; // the answer's type size
};
PresentationLayout presentationLayout(const QSizeF& size);

// 「大きく表示」: one problem shown to a whole class on the screen of the window, the figure drawn
// to most of the screen's height and 「χ＝？」 under it until the teacher reveals the answer. It
// shows the problem it is given; a new problem and the copy are the window's, asked for by its
// signals.
class PresentationView : public QWidget {
    Q_OBJECT

public:
    explicit PresentationView(QWidget* parent = nullptr);

    // Shows the problem with its answer hidden.
    void showProblem(const problem::Problem& p);
    void revealAnswer();
    // Covers the whole of the screen and takes the keyboard.
    void showOn(QScreen* screen);

    const problem::Problem& problem() const { return m_problem; }
    bool answerShown() const { return m_answerShown; }
    // What the line under the figure says now.
    QString answerLine() const;

Q_SIGNALS:
    // → or N.
    void newProblemWanted();
    // Ctrl+C: the window's copy, which puts on the clipboard what the class sees.
    void copyWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tellScreenReader();

    problem::Problem m_problem;
    bool m_answerShown = false;
};

} // namespace window

#pragma once

#include "problem/problem.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPainter;
class QScreen;

namespace window {

// A line of the working where the big view sets it: its rows (a long line is broken), each with
// the left end of its baseline, and its ink.
struct PlacedRow {
    QString text;
    QPointF origin;
};
struct PlacedLine {
    std::vector<PlacedRow> rows;
    QRectF ink;
};

// Where the big view puts the figure and the answer's line on a screen of the given size.
struct PresentationLayout {
    QRectF figure; // the square of the figure
    QRectF answerLine; // the line under it, as wide as the screen (or, with the working beside
                       // the figure and the answer under the figure alone, as wide as the wider)
    qreal answerBaseline = 0;
    int answerPixels = 0; // the answer's type size
    std::vector<PlacedLine> working; // none until the working is shown
    int workingPixels = 0; // the working's type size
};
PresentationLayout presentationLayout(const QSizeF& size);
// The same with room made for every line of the working, so that a line shown later stands
// where it was kept for: beside the figure, or under the answer on a screen standing upright,
// the figure smaller where the lines need it. The lines are set as large as the answer, or as
// near it as the screen allows with the figure made no smaller in proportion than they are.
PresentationLayout presentationLayout(
    const QSizeF& size, const QString& answer, const QStringList& working);

// 「大きく表示」: one problem shown to a whole class on the screen of the window, the figure drawn
// to most of the screen's height and 「χ＝？」 under it until the teacher reveals the answer. It
// shows the problem it is given; a new problem and the copy are the window's, asked for by its
// signals. Once the answer is shown, W writes the working beside the figure a line at a time, as on
// the board, and Shift+W all of it.
class PresentationView : public QWidget {
    Q_OBJECT

public:
    explicit PresentationView(QWidget* parent = nullptr);

    // Shows the problem with its answer hidden.
    void showProblem(const problem::Problem& p);
    void revealAnswer();
    // The next line of the working, or all of it; only once the answer is shown.
    void showNextWorkingLine();
    void showAllWorking();
    // Covers the whole of the screen and takes the keyboard.
    void showOn(QScreen* screen);

    const problem::Problem& problem() const { return m_problem; }
    bool answerShown() const { return m_answerShown; }
    // What the line under the figure says now.
    QString answerLine() const;
    // The lines of the working on screen now, as written.
    QStringList workingShown() const { return m_working.mid(0, m_workingShown); }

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
    void drawWorking(QPainter& painter, const PresentationLayout& layout) const;
    void showWorkingLines(qsizetype count);

    problem::Problem m_problem;
    bool m_answerShown = false;
    QStringList m_working; // every line, as written
    QStringList m_spokenWorking; // and as read aloud
    qsizetype m_workingShown = 0;
};

} // namespace window

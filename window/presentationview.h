#pragma once

#include "figure/bigview.h"
#include "figure/drawlist.h"
#include "problem/kind.h"
#include "problem/problem.h"
#include "problem/showing.h"
#include "sheet/layout.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;
class QTimer;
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
    QRectF figure; // the square of the figure, or with the working the room it is fitted to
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
// The figure of the problem is fitted to see what it leaves empty: one that would stand thin in
// an empty band across the screen, or a box of less than a quarter of it, is set over the lines
// across the screen, or beside them in a smaller type.
PresentationLayout presentationLayout(const QSizeF& size, const problem::Problem& p,
    const QString& answer, const QStringList& working);
// The same for any figure: a kind's (figure::kindDrawing) as a triangle's.
PresentationLayout presentationLayout(const QSizeF& size, const figure::FigureDrawing& draw,
    const QString& answer, const QStringList& working);

// The type of the big view's side labels and its answer on a screen this many pixels tall: the
// smallest pixel size at which the digits' ink is as tall as the core asks.
int bigTypePixels(int screenHeight);

// Where the big view draws a problem with its answer's line, on a screen of the given size,
// and where each side label's ink falls, in the screen's pixels.
struct BigLabel {
    QString text; // as printed: a number in its number form, " 5 "
    QRectF ink;
};
struct BigLayout {
    figure::BigViewLayout view;
    int typePixels = 0;
    std::vector<BigLabel> labels; // legA, legB, hypotenuse; a kind's letters, then its labels
};
BigLayout bigLayout(const problem::Problem& p, const QSizeF& size);
BigLayout bigLayout(const problem::KindProblem& p, const QSizeF& size);
// The figure as the view draws it with the working, in the layout made for it: its fit (in
// view.figure; no free area nor answer line), its type and its labels, the sides' in the order
// of bigLayout()'s, then the angles' marks.
BigLayout workingFigure(
    const problem::Problem& p, const PresentationLayout& layout, const QSizeF& size);
BigLayout workingFigure(
    const problem::KindProblem& p, const PresentationLayout& layout, const QSizeF& size);
// A kind's figure as the view draws it at the layout's fit: its strokes, letters and labels, in
// figure units (pixel = origin + unitPixels * unit).
figure::DrawList bigKindFigure(const problem::KindProblem& p, const BigLayout& layout);

// 「大きく表示」: one problem shown to a whole class on the screen of the window, the figure drawn
// to fill what the screen leaves free and 「χ＝？」 under it until the teacher reveals the answer,
// the side labels as large as the answer. It keeps every problem of the showing as it was left, to
// go back to and forward again; a new problem, of the kinds chosen, and the copy are the window's,
// asked for by its signals. Once the answer is shown, W writes the working beside the figure a
// line at a time, as on the board, and Shift+W all of it. A problem of any other kind with a
// figure is shown the same way, its own figure, answer and working in place of the triangle's. Page
// Down, → , N and Space step forward (the answer, then the next problem), Page Up, ← and Backspace
// back. B or 「.」 blanks the screen; H hides the count in the corner; 1, 2 and 3 choose the kinds.
class PresentationView : public QWidget {
    Q_OBJECT

public:
    explicit PresentationView(QWidget* parent = nullptr);

    // Shows the problem with its answer hidden, after the last of the showing.
    void showProblem(const problem::Problem& p);
    void showKindProblem(const problem::KindProblem& p);
    void revealAnswer();
    // The answer hidden again, and its working with it.
    void veilAnswer();
    // What a presenter's clicker does: forward reveals the answer, and once it is shown goes on
    // to the next problem; back hides a shown answer, and once it is hidden goes back to the
    // problem before.
    void stepForward();
    void stepBack();
    // The next problem: the one shown after this before, or a new one from the window.
    void showNext();
    // The problem shown before this one, as it was left; nothing at the first.
    void showPrevious();
    // The screen all black, or the problem again.
    void toggleBlank();
    // Turns a kind on or off (0: the hypotenuse, 1: a leg, 2: the 30-60-90 triangle); the last
    // kind on stays on. The choice shows in a corner for a moment.
    void toggleKind(int kind);
    // The kinds the window draws among; with others than the seed's among them, all three of the
    // seed's may be off.
    void setKinds(const sheet::Kinds& kinds);
    // The next line of the working, or all of it; only once the answer is shown.
    void showNextWorkingLine();
    void showAllWorking();
    // Covers the whole of the screen and takes the keyboard.
    void showOn(QScreen* screen);

    // The triangle on screen, or the last one shown while a problem of another kind is on
    // screen: that one is kindProblem().
    const problem::Problem& problem() const { return m_problem; }
    const std::optional<problem::KindProblem>& kindProblem() const { return m_kindProblem; }
    bool answerShown() const { return m_answerShown; }
    bool blank() const { return m_blank; }
    bool countShown() const { return m_countShown; }
    bool kindsNoteShown() const { return m_kindsNoteShown; }
    const sheet::Kinds& kinds() const { return m_kinds; }
    // Which problem of the showing is on screen, from 1.
    int number() const { return m_showing.number(); }
    // What the count in the corner says, and where its ink may fall; where the kinds are shown.
    QString countText() const;
    QRectF countBox() const;
    QRectF kindsNoteBox() const;
    // What the line under the figure says now.
    QString answerLine() const;
    // The lines of the working on screen now, as written.
    QStringList workingShown() const { return m_working.mid(0, m_workingShown); }

Q_SIGNALS:
    // Past the last problem of the showing: a step forward once the answer is shown. The window
    // answers with showProblem().
    void newProblemWanted();
    // Back or forward to a problem shown before, which is on screen now.
    void problemOnScreen(const problem::Problem& p);
    void kindProblemOnScreen(const problem::KindProblem& p);
    // 1, 2 or 3 turned a kind on or off: the kinds are these now.
    void kindsChosen(const sheet::Kinds& kinds);
    // Ctrl+C: the window's copy, which puts on the clipboard what the class sees.
    void copyWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tellScreenReader();
    // The figure on screen, and its answer as the window writes it: "χ=5√2".
    figure::FigureDrawing drawing() const;
    QString answerText() const;
    void announceOnScreen();
    void keepInShowing();
    void showFromShowing();
    void paintBig(QPainter& painter);
    void drawCorners(QPainter& painter) const;
    void drawAnswer(QPainter& painter, const QFont& font, qreal centre, qreal baseline) const;
    void drawWorking(QPainter& painter, const PresentationLayout& layout) const;
    void showWorkingLines(qsizetype count);

    problem::Problem m_problem;
    std::optional<problem::KindProblem> m_kindProblem;
    bool m_answerShown = false;
    QStringList m_working; // every line, as written
    QStringList m_spokenWorking; // and as read aloud
    qsizetype m_workingShown = 0;

    problem::Showing m_showing;
    sheet::Kinds m_kinds;
    bool m_blank = false;
    bool m_countShown = true;
    bool m_kindsNoteShown = false;
    QTimer* m_kindsNoteTimer = nullptr;
};

} // namespace window

#pragma once

#include "problem/kind.h"
#include "problem/problem.h"
#include "sheet/layout.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace drawing {
class ImageSurface;
}

namespace platform {
class FigureClipboard;
}

namespace window {

class FigureView;
class PresentationView;

// The program's one window: the figure with its answer, the buttons "出題" and "コピー" with
// their instructions, and the artwork. It wires the buttons to the operations and holds the
// current problem; the problem itself and its figure are made below it.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // The window's own random source, seeded from the clock.
    explicit Form1(QWidget* parent = nullptr);
    // A given source, which must outlive the window (tests script it).
    explicit Form1(problem::RandomSource& random, QWidget* parent = nullptr);
    ~Form1() override;

    // "出題": a new problem of the kinds chosen, its answer under the figure and its figure. With
    // the seed's three kinds (the default) it is the generator's next problem, as it always was.
    void newProblem();
    // "コピー": the figure alone onto the system clipboard as a picture.
    void copyFigure();
    // 「プリントを作成…」: the dialog that makes a whole drill sheet.
    void openSheetDialog();
    // 「大きく表示」: the current problem full screen for a class, its answer hidden until asked.
    void presentProblem();

    // The last of the seed's triangles shown; while a problem of another kind is on show, that
    // one is currentKindProblem().
    const problem::Problem& currentProblem() const { return m_problem; }
    const std::optional<problem::KindProblem>& currentKindProblem() const { return m_kindProblem; }
    // The kinds 「出題」 draws among, in the list's order, as 「問題の種類」 in the menu has them
    // ticked; at least one. They last as long as the window: the program keeps no settings.
    const std::vector<const problem::Kind*>& chosenKinds() const { return m_kinds; }
    const QImage& figureImage() const;

protected:
    // Clears the clipboard and places the image on it; true when the clipboard holds it now.
    virtual bool placeOnClipboard(const QImage& image);

private:
    // The problem, its answer under the figure and its figure, drawing nothing from the source.
    void showProblem(const problem::Problem& p);
    // The same for a problem of any other kind, its figure drawn from its list.
    void showKindProblem(const problem::KindProblem& p);
    // The generator's next triangle of the seed's kinds among the chosen.
    problem::Problem nextTriangle();
    // The problem on the window, shown in the big view after the last of its showing.
    void presentCurrent();
    // Whether kinds other than the seed's are ticked; every kind ticked.
    bool othersChosen() const;
    sheet::Kinds kindsTicked() const;
    // The seed's kinds ticked in the menu as the big view's keys chose them.
    void tickSeedKinds(const sheet::Kinds& kinds);
    void createKindsMenu();
    // A kind ticked or unticked in 「問題の種類」: the last ticked one stays ticked.
    void kindToggled(QAction* action, bool ticked);
    void createControls();
    void createMenu();
    // The menu as the Menu key opens it.
    void openMenuFromKeyboard();
    void reportCopyFailure();

    std::unique_ptr<problem::RandomSource> m_ownRandom;
    problem::RandomSource& m_random;
    std::unique_ptr<platform::FigureClipboard> m_clipboard;
    std::unique_ptr<drawing::ImageSurface> m_surface;
    problem::Problem m_problem;
    std::optional<problem::KindProblem> m_kindProblem;
    std::vector<const problem::Kind*> m_kinds;
    QMenu* m_kindsMenu = nullptr;

    FigureView* m_picture1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QLabel* m_label1 = nullptr;
    QPointer<PresentationView> m_presentation;
};

} // namespace window

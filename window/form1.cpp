#include "window/form1.h"

#include "artwork/artwork.h"
#include "artwork/bakedartwork.h"
#include "drawing/fonts.h"
#include "drawing/imagesurface.h"
#include "figure/drawlist.h"
#include "figure/figure.h"
#include "platform/figureclipboard.h"
#include "problem/kinds.h"
#include "problem/showing.h"
#include "window/answerlabel.h"
#include "window/figureview.h"
#include "window/presentationview.h"
#include "window/sheetdialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace window {

namespace {

    // Window lengths are kept in twips, as the layout was drawn; 15 twips make a pixel at 96 dpi.
    constexpr int twipsPerPixel = 15;
    // Rounds to the nearest pixel for lengths that are not negative: 550 twips are 36.67 pixels,
    // and (550 + 7) / 15 gives 37, where plain division would give 36.
    constexpr int px(int twips) { return (twips + twipsPerPixel / 2) / twipsPerPixel; }

    struct Placement {
        int left, top, width, height;
        // Each of the four lengths is rounded on its own, so a right or bottom edge can lie a
        // pixel away from the rounded sum of its twips.
        QRect rect() const { return { px(left), px(top), px(width), px(height) }; }
    };

    // In pixels this is 286 x 255 at (3, 215). The places below are relative to its top left
    // corner, since the controls are children of the window.
    constexpr Placement clientArea { 45, 3225, 4290, 3825 }; // on the screen
    constexpr Placement image2Place { 120, 45, 4065, 900 };
    constexpr Placement picture1Place { 120, 1080, 1800, 1800 };
    constexpr Placement label2Place { 2040, 1080, 2175, 210 };
    constexpr Placement command1Place { 2040, 1320, 2175, 550 };
    constexpr Placement label3Place { 2040, 1940, 2175, 210 };
    constexpr Placement command2Place { 2040, 2160, 2175, 550 };
    constexpr Placement label4Place { 2040, 2800, 2175, 450 };
    constexpr Placement label1Place { 120, 2890, 1815, 375 };
    constexpr Placement image1Place { 110, 3360, 4155, 390 };

    constexpr QColor formGreen { 128, 255, 128 };
    constexpr QColor instructionYellow { 255, 255, 0 };

    QString caption() { return QStringLiteral("☆Varentoscalia☆　　　三平方の定理"); }

    void setBackground(QWidget* widget, const QColor& colour)
    {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        // A plain child widget shows its parent through unless it fills itself, so without this
        // the palette's new colour would not appear.
        widget->setAutoFillBackground(true);
    }

    // The parent owns the label, so a caller may drop the returned pointer; it serves only for
    // further settings, such as word wrap.
    QLabel* instructionLabel(
        QWidget* parent, const char* name, const QString& text, const Placement& place)
    {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(place.rect());
        label->setFont(drawing::japaneseGothic(figure::instructionTextPixels));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setBackground(label, instructionYellow);
        return label;
    }

    QLabel* pictureLabel(QWidget* parent, const char* name, const QImage& image,
        const QString& shows, const Placement& place)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(place.rect());
        label->setPixmap(QPixmap::fromImage(image));
        // A pixmap has no text for a screen reader to read out, so the wording is handed over as
        // the accessible name.
        label->setAccessibleName(shows);
        return label;
    }

    // A command button that Return and Enter press too, as Space does.
    class CommandButton : public QPushButton {
    public:
        CommandButton(const QString& text, QWidget* parent)
            : QPushButton(text, parent)
        {
        }

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            // Auto-repeats are left out of this branch, so that holding Return down does not set
            // off a click for every repeat.
            if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                && !event->isAutoRepeat()) {
                click();
                return;
            }
            QPushButton::keyPressEvent(event);
        }
    };

    // One picture at the screen's pixel ratio: each further size is converted and sent to the
    // X server while the window opens (three sizes cost about 3 % of start-up).
    QIcon applicationIcon(qreal ratio)
    {
        QImage image = artwork::windowIcon(ratio);
        // With the ratio left on, Qt would divide the picture's size by it; at 1.0 the icon is
        // counted at its full number of pixels.
        image.setDevicePixelRatio(1.0);
        return QIcon(QPixmap::fromImage(image));
    }

} // namespace

// The reference is bound to the object that m_ownRandom holds, so m_ownRandom must stay declared
// before m_random in the class: members are initialised in the order of declaration.
Form1::Form1(QWidget* parent)
    : QWidget(parent)
    , m_ownRandom(std::make_unique<problem::ClockSeededRandom>())
    , m_random(*m_ownRandom)
    , m_clipboard(platform::systemFigureClipboard())
{
    createControls();
    newProblem();
}

// Here m_ownRandom stays null and the window only borrows the source.
Form1::Form1(problem::RandomSource& random, QWidget* parent)
    : QWidget(parent)
    , m_random(random)
    , m_clipboard(platform::systemFigureClipboard())
{
    // The controls come first because newProblem writes to the surface, the answer label and the
    // figure view, which do not exist until this returns.
    createControls();
    newProblem();
}

// Defined here because the header only declares ImageSurface and FigureClipboard, and the
// unique_ptr members need the full types to delete them.
Form1::~Form1() = default;

void Form1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(caption());
    // Read once, while the window is built; the icon, the figure's surface and the artwork are all
    // made for this ratio.
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(applicationIcon(ratio));
    // A fixed single frame: title bar, control menu and close button, nothing to resize with.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setGeometry(clientArea.rect());
    setFixedSize(clientArea.rect().size());
    setBackground(this, formGreen);
    setFont(drawing::japaneseGothic(figure::windowTextPixels));

    m_surface = std::make_unique<drawing::ImageSurface>(ratio);

    pictureLabel(
        this, "Image2", artwork::bakedTitleBanner(ratio), artwork::bannerText(), image2Place);
    pictureLabel(
        this, "Image1", artwork::bakedCreditStrip(ratio), artwork::creditText(), image1Place);

    m_picture1 = new FigureView(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(picture1Place.rect());
    m_picture1->setAccessibleName(QStringLiteral("図"));

    const QFont buttonFont = drawing::japaneseGothic(figure::figureTextPixels);
    m_command1 = new CommandButton(QStringLiteral("出題"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(command1Place.rect());
    m_command1->setFont(buttonFont);
    m_command2 = new CommandButton(QStringLiteral("コピー"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setGeometry(command2Place.rect());
    m_command2->setFont(buttonFont);

    instructionLabel(this, "Label2", QStringLiteral("①問題を選んで"), label2Place);
    instructionLabel(this, "Label3", QStringLiteral("②コピーボタンを押し"), label3Place);
    instructionLabel(
        this, "Label4", QStringLiteral("③ワープロソフトで【編集】→【貼り付け】"), label4Place)
        ->setWordWrap(true);

    m_label1 = new AnswerLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(label1Place.rect());
    m_label1->setFont(drawing::japaneseGothic(figure::answerTextPixels));
    m_label1->setAlignment(Qt::AlignCenter);
    // The answer keeps the platform's own background, not the window's green.
    setBackground(m_label1, QGuiApplication::palette().color(QPalette::Window));

    // The figure view was created before the buttons and would otherwise come first; these two
    // calls make the order 出題, コピー, figure.
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_picture1);
    m_command1->setFocus();

    connect(m_command1, &QPushButton::clicked, this, &Form1::newProblem);
    connect(m_command2, &QPushButton::clicked, this, &Form1::copyFigure);

    createMenu();
}

void Form1::createMenu()
{
    // A right click anywhere on the window opens the menu; the shortcuts work without it,
    // wherever the focus is (Ctrl+C on the figure itself included).
    const auto command = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    command(QStringLiteral("新しい問題"), QKeySequence(Qt::CTRL | Qt::Key_N), &Form1::newProblem);
    command(QStringLiteral("図をコピー"), QKeySequence(Qt::CTRL | Qt::Key_C), &Form1::copyFigure);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    command(QStringLiteral("大きく表示"), QKeySequence(Qt::Key_F5), &Form1::presentProblem);
    command(QStringLiteral("プリントを作成…"), QKeySequence(Qt::CTRL | Qt::Key_P),
        &Form1::openSheetDialog);
    auto* kindsSeparator = new QAction(this);
    kindsSeparator->setSeparator(true);
    addAction(kindsSeparator);
    createKindsMenu();
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // Shift+F10 opens it as the Menu key does: keyboards without that key have this. Windows
    // leaves the keys to a program that claims them and gives the menu event otherwise; X11
    // gives nothing. A shortcut, not an action, so that the menu does not list it.
    auto* menuKeys = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKeys, &QShortcut::activated, this, &Form1::openMenuFromKeyboard);
}

void Form1::createKindsMenu()
{
    // Every kind with a figure, under its group's name; the converse asks a choice, which the
    // answer's one line under the figure cannot hold, and is not offered.
    m_kindsMenu = new QMenu(QStringLiteral("問題の種類"), this);
    m_kindsMenu->setObjectName(QStringLiteral("kindsMenu"));
    // The platform's menu size, in the Japanese face the window's own texts have.
    m_kindsMenu->setFont(
        drawing::japaneseGothic(QFontInfo(QApplication::font("QMenu")).pixelSize()));
    const std::vector<const problem::Kind*> ticked = problem::defaultKinds();
    std::optional<problem::KindGroup> group;
    for (const problem::Kind& kind : problem::kinds()) {
        if (kind.asksChoice)
            continue;
        if (kind.group != group) {
            group = kind.group;
            m_kindsMenu->addSection(QString::fromUtf8(problem::groupName(kind.group).data(),
                static_cast<qsizetype>(problem::groupName(kind.group).size())));
        }
        QAction* entry = m_kindsMenu->addAction(QString::fromUtf8(
            kind.japaneseName.data(), static_cast<qsizetype>(kind.japaneseName.size())));
        entry->setObjectName(
            QString::fromUtf8(kind.name.data(), static_cast<qsizetype>(kind.name.size())));
        entry->setCheckable(true);
        entry->setChecked(std::find(ticked.begin(), ticked.end(), &kind) != ticked.end());
        entry->setData(QVariant::fromValue(static_cast<const void*>(&kind)));
        connect(entry, &QAction::toggled, this, [this, entry](bool on) { kindToggled(entry, on); });
    }
    m_kinds = ticked;
    addAction(m_kindsMenu->menuAction());
}

void Form1::kindToggled(QAction* action, bool ticked)
{
    std::vector<const problem::Kind*> chosen;
    for (const QAction* entry : m_kindsMenu->actions()) {
        if (entry->isCheckable() && entry->isChecked())
            chosen.push_back(static_cast<const problem::Kind*>(entry->data().value<const void*>()));
    }
    if (!ticked && chosen.empty()) {
        // 「出題」 always has a kind to draw: the last one cannot be taken away.
        action->setChecked(true);
        return;
    }
    m_kinds = std::move(chosen);
    if (m_presentation && (othersChosen() || m_presentation->kinds().hasOthers()))
        m_presentation->setKinds(kindsTicked());
}

void Form1::openMenuFromKeyboard()
{
    // Where the Menu key opens it: on the control that has the focus, at its middle.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this)
        target = this;
    const QPoint middle = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, middle, target->mapToGlobal(middle));
    QCoreApplication::sendEvent(target, &event);
}

void Form1::openSheetDialog()
{
    auto* dialog = new SheetDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and blocks only this window, so the dialog must live on the heap; it
    // is made afresh each time and freed on closing.
    dialog->open();
}

void Form1::presentProblem()
{
    if (!m_presentation) {
        m_presentation = new PresentationView(this);
        m_presentation->setAttribute(Qt::WA_DeleteOnClose);
        // The window's own new problem, of the kinds the view is kept to (the others drawn and
        // passed over, as a sheet passes them over), and its copy: its figure follows what the
        // class sees, back and forward too, so that the window shows the last problem seen.
        // With other kinds ticked, the next is drawn among the ticked ones as 「出題」 draws, the
        // menu's ticks are the view's kinds and its 1, 2 and 3 tick the seed's kinds in the menu.
        // With the seed's alone, the view keeps a choice of its own for as long as it is open.
        connect(m_presentation, &PresentationView::newProblemWanted, this, [this] {
            if (!othersChosen()) {
                const sheet::Kinds kinds = m_presentation->kinds();
                showProblem(problem::nextAdmitted(
                    m_random, [&](const problem::Problem& p) { return kinds.admits(p); }));
            } else {
                newProblem();
            }
            presentCurrent();
        });
        connect(m_presentation, &PresentationView::problemOnScreen, this, &Form1::showProblem);
        connect(
            m_presentation, &PresentationView::kindProblemOnScreen, this, &Form1::showKindProblem);
        connect(
            m_presentation, &PresentationView::kindsChosen, this, [this](const sheet::Kinds& k) {
                if (othersChosen())
                    tickSeedKinds(k);
            });
        connect(m_presentation, &PresentationView::copyWanted, this, &Form1::copyFigure);
    }
    if (othersChosen())
        m_presentation->setKinds(kindsTicked());
    presentCurrent();
    m_presentation->showOn(screen());
}

void Form1::presentCurrent()
{
    if (m_kindProblem)
        m_presentation->showKindProblem(*m_kindProblem);
    else
        m_presentation->showProblem(m_problem);
}

bool Form1::othersChosen() const
{
    return std::any_of(m_kinds.begin(), m_kinds.end(),
        [](const problem::Kind* kind) { return kind->group != problem::KindGroup::RightTriangle; });
}

sheet::Kinds Form1::kindsTicked() const
{
    sheet::Kinds kinds { false, false, false, 0 };
    for (const problem::Kind* kind : m_kinds)
        kinds.set(*kind, true);
    return kinds;
}

void Form1::tickSeedKinds(const sheet::Kinds& kinds)
{
    for (QAction* entry : m_kindsMenu->actions()) {
        if (!entry->isCheckable())
            continue;
        const auto& kind = *static_cast<const problem::Kind*>(entry->data().value<const void*>());
        if (kind.group == problem::KindGroup::RightTriangle)
            entry->setChecked(kinds.has(kind));
    }
}

void Form1::newProblem()
{
    const auto isTriangle = [](const problem::Kind* kind) {
        return kind->group == problem::KindGroup::RightTriangle;
    };
    if (std::all_of(m_kinds.begin(), m_kinds.end(), isTriangle)) {
        showProblem(nextTriangle());
        return;
    }
    // Each of the chosen kinds evenly; the seed's among themselves as the generator gives them.
    const problem::Kind& kind = *m_kinds[static_cast<std::size_t>(
        problem::randomUpTo(m_random, static_cast<int>(m_kinds.size())) - 1)];
    if (isTriangle(&kind))
        showProblem(nextTriangle());
    else
        showKindProblem(problem::drawProblem(kind, m_random));
}

problem::Problem Form1::nextTriangle()
{
    std::vector<const problem::Kind*> triangles;
    for (const problem::Kind* kind : m_kinds) {
        if (kind->group == problem::KindGroup::RightTriangle)
            triangles.push_back(kind);
    }
    // All three: the generator's next problem, draw for draw.
    if (triangles.size() == problem::kindsOf(problem::KindGroup::RightTriangle).size())
        return problem::generateProblem(m_random);
    return problem::nextAdmitted(m_random, [&](const problem::Problem& p) {
        return std::find(triangles.begin(), triangles.end(), &problem::triangleKindOf(p))
            != triangles.end();
    });
}

void Form1::showKindProblem(const problem::KindProblem& p)
{
    m_kindProblem = p;
    m_label1->setText(QString::fromStdString(p.answerText()));
    figure::drawKindFigure(*m_surface, p);
    m_picture1->setImage(m_surface->image());
    m_picture1->setAccessibleDescription(QString::fromStdString(p.spoken));
}

void Form1::showProblem(const problem::Problem& p)
{
    m_kindProblem.reset();
    m_problem = p;
    m_label1->setText(QString::fromStdString(problem::answerText(m_problem)));
    figure::drawFigure(*m_surface, m_problem);
    m_picture1->setImage(m_surface->image());
    m_picture1->setAccessibleDescription(QString::fromStdString(problem::spokenProblem(m_problem)));
}

const QImage& Form1::figureImage() const { return m_surface->image(); }

void Form1::copyFigure()
{
    if (!placeOnClipboard(m_surface->image()))
        reportCopyFailure();
}

bool Form1::placeOnClipboard(const QImage& image)
{
    return m_kindProblem ? m_clipboard->placeImage(image) : m_clipboard->place(m_problem, image);
}

void Form1::reportCopyFailure()
{
    auto* box = new QMessageBox(QMessageBox::Warning, caption(),
        QStringLiteral(
            "図をクリップボードにコピーできませんでした。もう一度「コピー」を押してください。"),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("copyFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not wait for an answer, so copyFigure returns while the message is still
    // showing.
    box->open();
}

} // namespace window

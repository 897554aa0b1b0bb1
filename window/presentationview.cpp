#include "window/presentationview.h"

#include "drawing/fonts.h"
#include "drawing/paintersurface.h"
#include "drawing/radicaltext.h"
#include "figure/figure.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

    // The figure takes most of the screen's height (and never more than most of its width, on a
    // screen standing upright); the answer keeps the window's proportion to the figure, 27 pixels
    // of type to 120 of figure, a little smaller so that both fit a 16:9 screen with room round.
    constexpr qreal figureShareOfHeight = 0.68;
    constexpr qreal figureShareOfWidth = 0.9;
    constexpr qreal answerPixelsPerFigure = 0.2;
    constexpr qreal gapPerFigure = 0.03; // between the figure and the answer's line

    const QString rootSign = QString::fromUtf8(problem::rootSign);

    QString hiddenAnswer() { return QStringLiteral("χ＝？"); }

    QString answerOf(const problem::Problem& p)
    {
        return QString::fromStdString(problem::answerText(p));
    }

    Qt::KeyboardModifiers commandModifiers()
    {
        return Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    }

} // namespace

PresentationLayout presentationLayout(const QSizeF& size)
{
    PresentationLayout layout;
    const qreal side = std::floor(
        std::min(size.height() * figureShareOfHeight, size.width() * figureShareOfWidth));
    layout.answerPixels = std::max(1, static_cast<int>(std::lround(side * answerPixelsPerFigure)));
    const QFontMetricsF metrics(drawing::japaneseGothic(layout.answerPixels));
    const qreal gap = side * gapPerFigure;
    const qreal lineHeight = metrics.ascent() + metrics.descent();
    const qreal top = std::round((size.height() - (side + gap + lineHeight)) / 2);
    layout.figure = QRectF(std::round((size.width() - side) / 2), top, side, side);
    layout.answerLine = QRectF(0, layout.figure.bottom() + gap, size.width(), lineHeight);
    layout.answerBaseline = layout.answerLine.top() + metrics.ascent();
    return layout;
}

PresentationView::PresentationView(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("presentation"));
    setWindowTitle(QStringLiteral("大きく表示"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void PresentationView::showProblem(const problem::Problem& p)
{
    m_problem = p;
    m_answerShown = false;
    tellScreenReader();
    update();
}

void PresentationView::revealAnswer()
{
    if (m_answerShown)
        return;
    m_answerShown = true;
    tellScreenReader();
    update();
}

QString PresentationView::answerLine() const
{
    return m_answerShown ? answerOf(m_problem) : hiddenAnswer();
}

void PresentationView::showOn(QScreen* screen)
{
    if (screen) {
        setScreen(screen);
        // Without a window manager there is nobody to make it full screen: it covers the screen
        // by its own geometry.
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
}

void PresentationView::tellScreenReader()
{
    setAccessibleName(QString::fromStdString(problem::spokenProblem(m_problem)));
    QString answer = answerOf(m_problem);
    answer.replace(rootSign, QString::fromUtf8(problem::spokenRoot));
    setAccessibleDescription(m_answerShown ? QStringLiteral("答えは %1。").arg(answer)
                                           : QStringLiteral("答えはまだ隠れています。"));
}

void PresentationView::paintEvent(QPaintEvent*)
{
    const PresentationLayout layout = presentationLayout(size());
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    {
        drawing::PainterSurface surface(painter, layout.figure);
        figure::drawFigure(surface, m_problem);
    }
    const drawing::RadicalText line(answerLine(), drawing::japaneseGothic(layout.answerPixels));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    line.draw(painter,
        QPointF(
            layout.answerLine.center().x() - line.inkBounds().center().x(), layout.answerBaseline));
}

void PresentationView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Q_EMIT copyWanted();
        return;
    }
    if (event->modifiers() & commandModifiers()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        revealAnswer();
        return;
    case Qt::Key_Right:
    case Qt::Key_N:
        // Held down, the key would race through problems the class never saw.
        if (!event->isAutoRepeat())
            Q_EMIT newProblemWanted();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PresentationView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        revealAnswer();
    else
        QWidget::mousePressEvent(event);
}

void PresentationView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Back to the window, which takes the keyboard again.
    if (QWidget* window = parentWidget()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace window

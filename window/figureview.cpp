#include "window/figureview.h"

#include <QPainter>
#include <QPen>

namespace window {

FigureView::FigureView(QWidget* parent)
    : QWidget(parent)
{
    // The figure is a stop in the tab order, as in the window's keyboard path.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FigureView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void FigureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // The image carries its device pixel ratio, so it covers the widget at its logical size.
    painter.drawImage(QPointF(0, 0), m_image);
    // With the focus, a frame round the figure; the figure keeps a white margin for it, and the
    // image that is copied has no frame.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 0));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace window

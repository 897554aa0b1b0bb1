#pragma once

#include <QImage>
#include <QWidget>

namespace window {

// Picture1: shows the figure's persistent image at its own size and repaints from it. It only
// stores the image it is given; drawing the figure happens elsewhere.
class FigureView : public QWidget {
    Q_OBJECT

public:
    explicit FigureView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace window

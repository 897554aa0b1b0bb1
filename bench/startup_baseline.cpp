// The floor for start-up: a minimal Qt Widgets program with one window of the drill's size
// and colour, showing one line of Japanese text in the same font.
#include "figure/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.setGeometry(3, 215, 286, 255);
    window.setFixedSize(286, 255);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(128, 255, 128));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QLabel label(QStringLiteral("三平方の定理のドリル作成"), &window);
    label.setFont(figure::japaneseGothic(figure::instructionTextPixels));
    label.setGeometry(136, 72, 145, 14);
    window.show();
    return app.exec();
}

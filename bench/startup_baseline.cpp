// The floor for start-up: the least Qt Widgets program that looks like the drill at first
// sight, a label as the window, of the drill's size, place and colour, showing one line of
// Japanese text. It names no face: the toolkit's default with fontconfig's fallback for the
// Japanese characters, as the least program would have it.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("三平方の定理のドリル作成"));
    window.setWindowTitle(QStringLiteral("baseline"));
    window.setGeometry(3, 215, 286, 255);
    window.setFixedSize(286, 255);
    QFont font = window.font();
    font.setPixelSize(13);
    window.setFont(font);
    window.setAlignment(Qt::AlignCenter);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(128, 255, 128));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}

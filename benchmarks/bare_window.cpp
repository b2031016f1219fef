// The reference for the start-up time: the least a Qt 6 program does to put a titled main
// window on the screen, built and linked like the board.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ТРИВИАДА"));
    window.setGeometry(181, 85, 934, 616);
    window.show();
    return app.exec();
}

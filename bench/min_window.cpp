// The least a Qt Widgets program does before its window is up: the
// application, one empty window with a caption, the event loop. Under wine
// it is the anchor the desk's start-up is measured against
// (bench/windows_bench.sh): what it takes is wine's and Qt's, not the desk's.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tamarek bench window"));
    window.resize(640, 480);
    window.show();
    return application.exec();
}

// The reference for bench/startup.sh: a Qt main window with nothing in it,
// of the main window's designed size, started and shown the way brimlow is.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.resize(1044, 617);
    window.show();
    return QApplication::exec();
}

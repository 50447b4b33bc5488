// The lower bound of the window's start: an empty QDialog of the window's
// size, with nothing in it, shown by the same Qt. window_start_bench times it
// from its exec to the first idle of its event loop with the dialog shown, as
// it times the program.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(640, 350);
    dialog.show();
    return app.exec();
}

// The lower bound of the window's start: an empty QDialog of the window's
// size, with nothing in it, shown by the same Qt. window_start_bench times it
// from its exec to the first idle of its event loop with the dialog shown, as
// it times the program. With --text it shows one line of Japanese text, the
// least that a window which says anything draws: Qt then reads the font
// database and loads a font with Japanese glyphs.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(640, 350);
    if (argc == 2 && std::strcmp(argv[1], "--text") == 0)
        (new QVBoxLayout(&dialog))->addWidget(new QLabel(QStringLiteral("全曲変換")));
    dialog.show();
    return app.exec();
}

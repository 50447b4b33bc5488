#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/StartUp.h"
#include "common/ProgramFiles.h"
#include "common/ResString.h"
#include "ui/QtDialogs.h"

namespace {

// What the program takes and where its files are, for "puchiporo --help".
void PrintHelp() {
    const ProgramFiles files = ProgramFilesIn(QCoreApplication::applicationDirPath());
    const QString text =
        QStringLiteral("使い方: puchiporo [曲ファイルまたはフォルダ ...] [/s]\n"
                       "\n"
                       "曲 (*.ptcop, *.pttune) を WAVE ファイルに変換します。引数のファイルと\n"
                       "フォルダの曲を変換リストに加えて、ウィンドウを開きます。\n"
                       "  /s      ウィンドウを開く前に、リストの全曲を変換します。\n"
                       "  --help  この説明を表示します。\n"
                       "\n"
                       "WAVE ファイルは曲と同じフォルダ（または設定した出力先）に書き出します。\n"
                       "設定ファイル: %1\n"
                       "ログファイル: %2\n"
                       "合成ライブラリ: %3\n")
            .arg(files.settingsPath, files.logPath,
                 QCoreApplication::applicationDirPath() + u'/' +
                     QLatin1String(ResString::DllFileName));
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    // A file of that name can still be listed as "./--help".
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        QCoreApplication core(argc, argv);
        PrintHelp();
        return 0;
    }
    // Without a display Qt would abort with a long report; say it in a line.
    if (!DisplayAvailable()) {
        std::fputs("puchiporo: no display available; set DISPLAY to run the program.\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // Desktops match the window with its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.puchiporo.Puchiporo"));
    QtDialogs dialogs;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ProgramFiles files = ProgramFilesIn(QCoreApplication::applicationDirPath());
    return RunProgram({QCoreApplication::applicationDirPath(), arguments, dialogs,
                       files.settingsPath, files.logPath});
}

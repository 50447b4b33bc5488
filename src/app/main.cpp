#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "common/ProcessSetup.h"
#include "common/ProgramFiles.h"
#include "common/ResString.h"
#include "common/Translation.h"
#include "common/VersionResource.h"
#include "convert/OutputFile.h"
#include "convert/StaleFiles.h"
#include "ui/FirstFrame.h"
#include "ui/ProgramIcon.h"
#include "ui/QtDialogs.h"
#include "ui/WindowFont.h"
#include "ui/uMain.h"

namespace {

// What the program takes and where its files are, for "puchiporo --help".
bool PrintHelp() {
    const ProgramFiles files = ProgramFilesIn(QCoreApplication::applicationDirPath());
    const QString text =
        Translate("main",
                  "使い方: puchiporo [曲ファイルまたはフォルダ ...] [/s]\n"
                  "\n"
                  "曲 (*.ptcop, *.pttune) を WAVE、FLAC、Ogg Vorbis、Opus、MP3 ファイルに\n"
                  "変換します。引数のファイルとフォルダの曲を変換リストに加えて、ウィンドウを\n"
                  "開きます。同じ設定ファイルのウィンドウが開いていれば、そのリストに加えます。\n"
                  "  /s         ウィンドウを開く前に、リストの全曲を変換します。\n"
                  "  --help     この説明を表示します。\n"
                  "  --version  バージョンを表示します。\n"
                  "\n"
                  "変換したファイルは曲と同じフォルダ（または設定した出力先）に書き出します。\n"
                  "設定ファイル: %1\n"
                  "ログファイル: %2\n"
                  "合成ライブラリ: %3\n")
            .arg(files.settingsPath, files.logPath,
                 QCoreApplication::applicationDirPath() + u'/' +
                     QLatin1String(ResString::DllFileName));
    return PrintStandardOutput("puchiporo", text);
}

bool PrintVersion() {
    const QString version = ProgramVersionResource()
                                .Query(VersionResource::JapanesePath(QStringLiteral("FileVersion")))
                                .value_or(QString());
    return PrintStandardOutput("puchiporo", QStringLiteral("puchiporo %1\n").arg(version));
}

} // namespace

int main(int argc, char** argv) {
    SetUpProcess(RemoveOwnTemporaryFilesNow);
    InstallProgramTranslation();
    // A file of either name can still be listed as "./--help".
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        QCoreApplication core(argc, argv);
        return PrintHelp() ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return PrintVersion() ? 0 : 1;
    // A window of this settings file is open: it takes the files. This comes
    // before anything else, the display too, which many starts at once (a
    // folder's tunes opened together) could exhaust.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    const ProgramFiles files = ProgramFilesIn(programFolder);
    SingleInstance instance(files.settingsPath);
    if (instance.HandOver(arguments, QDir::currentPath(), DisplayAvailable()))
        return 0;
    // Without a display Qt would abort with a long report; say it in a line.
    if (!DisplayAvailable()) {
        std::fputs(Translate("main", "puchiporo: no display available; set DISPLAY to run the "
                                     "program.\n")
                       .toLocal8Bit()
                       .constData(),
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    const FontDatabaseFill fonts;
    // Desktops match the window with its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.puchiporo.Puchiporo"));
    QApplication::setWindowIcon(FrameIcon());
    QtDialogs dialogs;
    // Without the options that Qt took for itself.
    arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunProgram({QCoreApplication::applicationDirPath(), arguments, dialogs,
                       files.settingsPath, files.logPath,
                       [&instance](TfrmSorvMain& window) {
                           instance.Serve([&window](const QStringList& paths) {
                               window.OpenFromAnotherStart(paths);
                           });
                           AfterFirstFrame(&window,
                                           [] { QApplication::setWindowIcon(ProgramIcon()); });
                       },
                       true});
}

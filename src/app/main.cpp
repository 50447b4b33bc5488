#include <QApplication>
#include <cstdio>

#include "app/StartUp.h"
#include "common/Common.h"
#include "ui/QtDialogs.h"

int main(int argc, char** argv) {
    // Without a display Qt would abort with a long report; say it in a line.
    if (!DisplayAvailable()) {
        std::fputs("puchiporo: no display available; set DISPLAY to run the program.\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QtDialogs dialogs;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return RunProgram({QCoreApplication::applicationDirPath(), arguments, dialogs,
                       PathWithExtension(QCoreApplication::applicationFilePath(),
                                         QStringLiteral(".ini"))});
}

// A stand-in for the open window in the one-window tests, in a process that a
// test can stop: serves the starts of the settings file named on its command
// line, with the folders of its environment, and prints every file that a
// start handed over on a line of its own; "serving" first, once it serves.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "app/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (instance.HandOver({}, QDir::currentPath()) || !instance.IsServing())
        return 1;
    instance.Serve([](const QStringList& paths) {
        for (const QString& path : paths)
            std::printf("%s\n", qPrintable(path));
        std::fflush(stdout);
    });
    std::puts("serving");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

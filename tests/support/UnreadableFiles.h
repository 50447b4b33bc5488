// Things at a path where the program expects a text file of its own (the
// settings file, a playlist) that it must not read: a folder, a FIFO (an open
// for reading would wait for a writer), a device by a symbolic link (endless
// bytes), a file beyond the size limit, and a file the user may not read.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/RegularFile.h"

struct UnreadableFile {
    const char* what;
    const char* reason; // a part of the reason the program gives
    // Makes the thing at `path`; false when this machine cannot make it.
    std::function<bool(const QString& path)> make;
};

inline std::vector<UnreadableFile> UnreadableFiles() {
    return {
        {"folder", "Is a directory", [](const QString& path) { return QDir().mkdir(path); }},
        {"FIFO", "通常のファイルではありません",
         [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; }},
        {"/dev/zero by a link", "通常のファイルではありません",
         [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"too large", "大きすぎます",
         [](const QString& path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(TextFileLimit + 1);
         }},
        // Root reads any file: the case needs a normal user.
        {"no read permission", "Permission denied",
         [](const QString& path) {
             QFile file(path);
             return ::geteuid() != 0 && file.open(QIODevice::WriteOnly) &&
                    file.write("[Build0]\r\nHz=0\r\n") > 0 &&
                    file.setPermissions(QFile::WriteOwner);
         }},
    };
}

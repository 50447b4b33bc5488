// A folder that this process and its children cannot write to: a read-only
// mount for root, whom permission bits do not stop, and a folder without
// write permission for anyone else.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>
#include <unistd.h>

#include "support/SmallFileSystem.h"

class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        if (::geteuid() == 0) {
            Mount = std::make_unique<SmallFileSystem>(64);
            Ready = Mount->makeReadOnly();
            Path = Mount->path(QString());
        } else {
            Ready = Dir.isValid() &&
                    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            Path = Dir.path();
        }
    }
    ~ReadOnlyFolder() {
        QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool ready() const { return Ready; }
    QString path() const { return QDir::cleanPath(Path); }
    // The system's error of a file created in it.
    int error() const { return Mount ? EROFS : EACCES; }

private:
    std::unique_ptr<SmallFileSystem> Mount;
    QTemporaryDir Dir;
    QString Path;
    bool Ready = false;
};

// A small file system of its own for tests of a full disk: a tmpfs mounted on
// a temporary folder (root only; a test skips where mounting is refused) and
// unmounted again at the end.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes) {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        Mounted = Dir.isValid() && ::mount("tmpfs", QFile::encodeName(Dir.path()).constData(),
                                           "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (Mounted)
            ::umount2(QFile::encodeName(Dir.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return Mounted; }
    QString path(const QString& name) const { return Dir.filePath(name); }

    // Takes every free byte with a file of its own, so that the next write
    // fails with "No space left on device".
    void fill() const {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    // Remounts the file system read-only, so that no file can be created.
    bool makeReadOnly() const {
        return Mounted && ::mount("tmpfs", QFile::encodeName(Dir.path()).constData(), "tmpfs",
                                  MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir Dir;
    bool Mounted = false;
};

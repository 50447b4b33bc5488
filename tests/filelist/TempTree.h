// A temporary folder in which a test lays out the files and links it needs.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

class TempTree {
public:
    TempTree() { EXPECT_TRUE(Dir.isValid()); }

    // Absolute path of `relative` inside the tree ("" for the tree itself).
    QString path(const QString& relative = QString()) const {
        return relative.isEmpty() ? Dir.path() : Dir.filePath(relative);
    }

    // Creates the file and its folders; returns its absolute path.
    QString file(const QString& relative, const QByteArray& content = QByteArray()) const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile out(full);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return full;
    }

    QString folder(const QString& relative) const {
        const QString full = path(relative);
        QDir().mkpath(full);
        return full;
    }

    // A symbolic link at `relative` to `target` (taken as the link stores it).
    QString link(const QString& relative, const QString& target) const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        std::error_code error;
        std::filesystem::create_symlink(QFile::encodeName(target).toStdString(),
                                        QFile::encodeName(full).toStdString(), error);
        EXPECT_FALSE(error) << error.message();
        return full;
    }

private:
    QTemporaryDir Dir;
};

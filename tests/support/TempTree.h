// A temporary folder in which a test lays out the files and links it needs.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

class TempTree {
public:
    TempTree() { EXPECT_TRUE(Dir.isValid()); }
    // Qt cannot name entries whose names are not UTF-8 to remove them.
    ~TempTree() { std::filesystem::remove_all(QFile::encodeName(Dir.path()).toStdString()); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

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

    // Creates an empty file and its folders at `relative` given in the file
    // system's own bytes, which need not be valid UTF-8.
    void nativeFile(const QByteArray& relative) const {
        const std::filesystem::path full =
            std::filesystem::path(QFile::encodeName(Dir.path()).toStdString()) /
            relative.toStdString();
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(std::ofstream(full).good()) << relative.toHex().toStdString();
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

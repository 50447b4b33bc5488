// What the command-line tests share: puchiporo-cli, the program beside the
// test, run as a child process; what it printed and wrote; and a fixture that
// writes tunes into a temporary folder.
#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tools/TuneWriter.h"

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline QString CliPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo-cli");
}

inline CliRun
RunCli(const QStringList& arguments,
       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(CliPath(), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The lines of standard error without the progress lines "[n/N] path".
inline QStringList WithoutProgress(const QString& err) {
    static const QRegularExpression progress(QStringLiteral("^\\[\\d+/\\d+\\] "));
    QStringList lines = err.split(u'\n');
    lines.removeIf([](const QString& line) { return progress.match(line).hasMatch(); });
    return lines;
}

// The lines of a log file.
inline QStringList LogLines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

// Every file below `folder` by its path relative to it, with a digest of its
// bytes; hidden files included.
inline QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(path)] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return files;
}

class CliFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A tune of `measures` measures of 4 beats at 120 bpm (2 seconds each).
    QString Tune(const QString& name, uint32_t measures, const QByteArray& tuneName = "Fixture") {
        TuneWriter tune;
        tune.last = measures * 4 * 480;
        tune.name = tuneName;
        return Write(name, tune);
    }
    // `tune` written at `name` in the test's folder.
    QString Write(const QString& name, const TuneWriter& tune) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(tune.writeTo(path));
        return path;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

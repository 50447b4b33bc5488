// Saving the playlist and the conversion log onto a file system that is full
// or read-only, through the window's own handlers: the old file stays byte
// for byte, nothing is left behind, and the message names the file and the
// system's reason.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/Common.h"
#include "common/TextLines.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"
#include "support/TuneFixture.h"
#include "synth/PxtoneUnit.h"
#include "ui/uMain.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct Trouble {
    const char* what;
    bool readOnly; // else full
    const char* reason;
};
const Trouble kTroubles[] = {
    {"full", false, "No space left on device"},
    {"read-only", true, "Read-only file system"},
};

// Mounts a small file system holding `name` with `old` bytes, then makes it
// full or read-only.
bool Prepare(SmallFileSystem& fs, const QString& name, const QByteArray& old,
             const Trouble& trouble) {
    QFile file(fs.path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
        return false;
    file.close();
    if (trouble.readOnly)
        return fs.makeReadOnly();
    fs.fill();
    return true;
}

QStringList FilesIn(const SmallFileSystem& fs) {
    return QDir(fs.path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FullDiskSave : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmSorvMain>(dialogs);
        window->Initialize(QCoreApplication::applicationDirPath(), {});
        ASSERT_EQ(window->binding()->GetLoadStatus(), 0);
        ASSERT_TRUE(tunes.isValid());
    }

    FakeDialogs dialogs;
    std::unique_ptr<TfrmSorvMain> window;
    QTemporaryDir tunes;
};

TEST_F(FullDiskSave, PlaylistKeepsTheOldFile) {
    QStringList oldEntries;
    for (int i = 0; i < 3000; ++i)
        oldEntries << QStringLiteral("/tunes/%1.ptcop").arg(i);
    const QByteArray old = FormatCrLfLines(oldEntries);
    TuneFixture tune;
    const QString listed = tunes.filePath(QStringLiteral("new.ptcop"));
    ASSERT_TRUE(tune.writeTo(listed));
    window->AddFileToList(listed);

    for (const Trouble& trouble : kTroubles) {
        SCOPED_TRACE(trouble.what);
        SmallFileSystem fs(256);
        if (!fs.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString path = fs.path(QStringLiteral("list.txt"));
        ASSERT_TRUE(Prepare(fs, QStringLiteral("list.txt"), old, trouble));
        const QStringList before = FilesIn(fs);
        dialogs.messages.clear();

        dialogs.saveAnswers.push_back(path);
        window->btnSaveTxtClick();

        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(FilesIn(fs), before) << "no temporary file is left";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString message = dialogs.messages[0].text;
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(trouble.reason))) << message.toStdString();
    }
}

// The log file lies beside the executable; a link there into the small file
// system puts the log on it, as the save follows links to their target.
TEST_F(FullDiskSave, LogKeepsTheOldFile) {
    const QString logPath =
        PathWithExtension(QCoreApplication::applicationFilePath(), QStringLiteral(".log"));
    const QByteArray old = FormatCrLfLines({QStringLiteral("an earlier batch")});
    TuneFixture tune;
    tune.last = 480 * 4; // one measure
    const QString listed = tunes.filePath(QStringLiteral("tune.ptcop"));
    ASSERT_TRUE(tune.writeTo(listed));
    window->AddFileToList(listed);
    window->EnableControls();
    window->chkLog->setChecked(true);

    for (const Trouble& trouble : kTroubles) {
        SCOPED_TRACE(trouble.what);
        SmallFileSystem fs(64);
        if (!fs.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString target = fs.path(QStringLiteral("puchiporo.log"));
        ASSERT_TRUE(Prepare(fs, QStringLiteral("puchiporo.log"), old, trouble));
        const QStringList before = FilesIn(fs);
        QFile::remove(logPath);
        ASSERT_TRUE(QFile::link(target, logPath));
        dialogs.messages.clear();

        window->btnGo->click();
        QFile::remove(logPath);

        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(FilesIn(fs), before) << "no temporary file is left";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString message = dialogs.messages[0].text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("ログを出力できませんでした。")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(logPath)) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(trouble.reason))) << message.toStdString();
    }
}

} // namespace

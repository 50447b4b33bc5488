// Saving an output file: created only when nothing has its name yet, and never
// left behind half-written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "convert/OutputFile.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OutputFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
};

TEST_F(OutputFile, SavesTheDataIntoANewFile) {
    const QByteArray data("RIFF and more", 13);
    EXPECT_EQ(SaveNewFile(Path("tune.wav"), data), SaveResult::Saved);
    EXPECT_EQ(ReadAll(Path("tune.wav")), data);
}

// A file, a folder or a link of that name, also one that leads nowhere, sends
// the caller on to another name.
TEST_F(OutputFile, NeverReplacesAnythingThatHasTheName) {
    QFile existing(Path("tune.wav"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    EXPECT_EQ(SaveNewFile(Path("tune.wav"), "new data"), SaveResult::NameTaken);
    EXPECT_EQ(ReadAll(Path("tune.wav")), "keep me");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling.wav")));
    for (const QString& name : {QStringLiteral("folder.wav"), QStringLiteral("dangling.wav")}) {
        EXPECT_EQ(SaveNewFile(Path(name), "data"), SaveResult::NameTaken) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
    }
}

TEST_F(OutputFile, FailsWhereNoFileCanBeCreated) {
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& name :
         {QStringLiteral("plain/tune.wav"), QStringLiteral("gone/tune.wav")}) {
        EXPECT_EQ(SaveNewFile(Path(name), "data"), SaveResult::Failed) << name.toStdString();
        EXPECT_FALSE(QFileInfo(Path(name)).isFile());
    }
}

TEST_F(OutputFile, WriteThatFailsPartWayLeavesNoFile) {
    const QByteArray data(64 * 1024, 'x');
    SaveResult result;
    {
        FileSizeLimit limit(1000);
        result = SaveNewFile(Path("tune.wav"), data);
    }
    EXPECT_EQ(result, SaveResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(Path("tune.wav")));
}

} // namespace

// The file a render streams into: a hidden temporary file in the output
// folder, named only when complete, never over anything that has the name,
// and never left behind half-written or unnamed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "convert/OutputFile.h"
#include "support/SmallFileSystem.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OutputFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }
    QString Folder() const { return dir.path() + u'/'; }
    // Every entry of the folder, hidden ones included.
    QStringList Entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    SaveResult Save(const QString& name, const QByteArray& data) {
        OutputFile file(Folder());
        file.Append(data.constData(), data.size());
        return file.PlaceAs(Path(name));
    }
    QTemporaryDir dir;
};

TEST_F(OutputFileTest, StreamsIntoAHiddenFileAndGivesItItsNameWhenComplete) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    OutputFile file(Folder());
    ASSERT_FALSE(file.Failed());
    file.Append("RIFF and more", 13);
    file.WriteAt(4, "1234", 4);
    EXPECT_EQ(file.Size(), 13);
    const QStringList during = Entries();
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(during[0].startsWith(u'.')) << during[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("tune.wav")));

    EXPECT_EQ(file.PlaceAs(Path("tune.wav")), SaveResult::Saved);
    EXPECT_EQ(Entries(), QStringList{"tune.wav"});
    EXPECT_EQ(ReadAll(Path("tune.wav")), "RIFF1234 more");
    struct stat entry {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("tune.wav")).constData(), &entry), 0);
    EXPECT_EQ(entry.st_mode & 0777, 0666 & ~mask);
}

// A file, a folder or a link of that name, also one that leads nowhere, sends
// the caller on to another name.
TEST_F(OutputFileTest, NeverReplacesAnythingThatHasTheName) {
    QFile existing(Path("tune.wav"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    EXPECT_EQ(Save("tune.wav", "new data"), SaveResult::NameTaken);
    EXPECT_EQ(ReadAll(Path("tune.wav")), "keep me");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("dangling.wav")));
    for (const QString& name : {QStringLiteral("folder.wav"), QStringLiteral("dangling.wav")}) {
        EXPECT_EQ(Save(name, "data"), SaveResult::NameTaken) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
    }
    EXPECT_EQ(Entries(), QStringList({"dangling.wav", "folder.wav", "tune.wav"}));
}

TEST_F(OutputFileTest, FailsWhereNoFileCanBeCreated) {
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& folder : {QStringLiteral("plain/"), QStringLiteral("gone/")}) {
        OutputFile file(Path(folder));
        EXPECT_TRUE(file.Failed());
        EXPECT_EQ(file.PlaceAs(Path(folder + "tune.wav")), SaveResult::Failed)
            << folder.toStdString();
        EXPECT_FALSE(QFileInfo(Path(folder + "tune.wav")).isFile());
    }
}

// A write that fails part-way (a file size limit, a full disk) fails the file
// for good; it is never named and is removed.
TEST_F(OutputFileTest, WriteThatFailsPartWayLeavesNoFile) {
    const QByteArray data(64 * 1024, 'x');
    SmallFileSystem small(256);
    struct Case {
        const char* what;
        QString folder;
        rlim_t sizeLimit;
    };
    std::vector<Case> cases{{"file size limit", Folder(), 1000}};
    if (small.mounted())
        cases.push_back({"full disk", small.path(QStringLiteral("x")).chopped(1), RLIM_INFINITY});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveResult result;
        {
            OutputFile file(c.folder);
            ASSERT_FALSE(file.Failed());
            if (small.mounted() && c.folder != Folder())
                small.fill();
            FileSizeLimit limit(c.sizeLimit);
            file.Append(data.constData(), data.size());
            EXPECT_TRUE(file.Failed());
            result = file.PlaceAs(c.folder + "tune.wav");
        }
        EXPECT_EQ(result, SaveResult::Failed);
        EXPECT_FALSE(QFileInfo::exists(c.folder + "tune.wav"));
        EXPECT_TRUE(
            QDir(c.folder).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A file that is dropped before it is named (an abort, a failure elsewhere)
// leaves nothing behind; one released for another process stays.
TEST_F(OutputFileTest, UnnamedFileIsRemovedUnlessReleased) {
    QString released;
    {
        OutputFile dropped(Folder());
        dropped.Append("data", 4);
    }
    EXPECT_TRUE(Entries().isEmpty());
    {
        OutputFile handedOver(Folder());
        handedOver.Append("data", 4);
        handedOver.Release();
        released = handedOver.TemporaryPath();
    }
    EXPECT_EQ(ReadAll(released), "data");
    OutputFile adopted(released, 4, false);
    EXPECT_EQ(adopted.PlaceAs(Path("tune.wav")), SaveResult::Saved);
    EXPECT_EQ(Entries(), QStringList{"tune.wav"});
}

} // namespace

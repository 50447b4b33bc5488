// Temporary files left behind: before a conversion writes into a folder, the
// files of processes that have ended go; a live process's file and every
// name outside the program's own pattern stay. A process's last resort
// removes its own files alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "EndedProcess.h"
#include "convert/OutputFile.h"
#include "convert/StaleFiles.h"
#include "support/QtPrinters.h"

namespace {

QString Name(pid_t pid, const char* rest = "-0123456789abcdef.tmp") {
    return QStringLiteral(".puchiporo-%1%2").arg(pid).arg(QLatin1String(rest));
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class StaleFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void Touch(const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    QString Folder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
};

TEST_F(StaleFiles, OnlyFilesOfEndedProcessesInTheProgramsOwnPatternGo) {
    const pid_t ended = EndedProcess();
    const OutputFile own(Folder());
    ASSERT_FALSE(own.Failed());
    const QString leadingZero = QStringLiteral(".puchiporo-0%1-0123456789abcdef.tmp").arg(ended);
    const QStringList kept = {
        Name(::getppid()),                     // a live process's
        Name(ended, "-0123456789ABCDEF.tmp"),  // upper-case digits
        Name(ended, "-0123456789abcde.tmp"),   // 15 digits
        Name(ended, "-0123456789abcdef.tmp~"), // more after the end
        leadingZero,
        Name(ended).mid(1), // not hidden
    };
    for (const QString& name : kept)
        Touch(name);
    Touch(Name(ended));
    Touch(Name(EndedProcess(), "-fedcba9876543210.tmp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(Name(ended, "-1111111111111111.tmp")));
    ASSERT_TRUE(
        QFile::link(dir.filePath(kept[0]), dir.filePath(Name(ended, "-2222222222222222.tmp"))));

    PrepareOutputFolder(Folder());

    QStringList expected = kept;
    expected << QFileInfo(own.TemporaryPath()).fileName() << Name(ended, "-1111111111111111.tmp")
             << Name(ended, "-2222222222222222.tmp");
    expected.sort();
    EXPECT_EQ(Names(dir.path()), expected);
}

TEST_F(StaleFiles, LastResortRemovesThisProcesssFilesInTheFolderItWritesInto) {
    QTemporaryDir other;
    PrepareOutputFolder(other.path() + u'/');
    const OutputFile elsewhere(other.path() + u'/');
    PrepareOutputFolder(Folder());
    const OutputFile own(Folder());
    Touch(Name(::getppid()));

    RemoveOwnTemporaryFilesNow();

    EXPECT_EQ(Names(dir.path()), QStringList{Name(::getppid())});
    EXPECT_EQ(Names(other.path()), QStringList{QFileInfo(elsewhere.TemporaryPath()).fileName()});
}

} // namespace

// A settings file that is there but cannot be read: the window says so at
// start, naming the file and the reason, works on with the defaults and
// refuses to save until the file reads, so the file is never replaced by
// what little the window knows.
//
// This test program stands in for the system's read: while FailingRead names
// a file, every read of it fails with EIO.
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/UnreadableFiles.h"
#include "ui/uMain.h"

namespace {

QByteArray FailingRead;

} // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
    if (!FailingRead.isEmpty()) {
        char link[PATH_MAX];
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t n = ::readlink(proc.constData(), link, sizeof link);
        if (n > 0 && QByteArray(link, n) == FailingRead) {
            errno = EIO;
            return -1;
        }
    }
    using Real = ssize_t (*)(int, void*, size_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "read"));
    return real(fd, data, size);
}

namespace {

const QString kReadFailure = QStringLiteral("設定ファイルを読み込めませんでした。");

// What is at a path, without reading it: kind, identity, size and time.
QString Snapshot(const QString& path) {
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(status.st_mode)
        .arg(status.st_ino)
        .arg(status.st_size)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec);
}

class SettingsFault : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    void TearDown() override { FailingRead.clear(); }

    QString IniPath() const { return Dir.filePath(QStringLiteral("puchiporo.ini")); }

    // Runs the program on the settings file; while the window shows,
    // `beforeSave` runs and Save is pressed on section 0. The messages shown,
    // in order.
    QStringList RunAndSave(const std::function<void()>& beforeSave = {}) {
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* dialog) {
            if (auto* window = qobject_cast<TfrmSorvMain*>(dialog)) {
                if (beforeSave)
                    beforeSave();
                window->comboSection->setCurrentIndex(0);
                window->btnSave->click();
            }
        };
        EXPECT_EQ(RunProgram({QCoreApplication::applicationDirPath(),
                              {},
                              dialogs,
                              IniPath(),
                              Dir.filePath(QStringLiteral("puchiporo.log"))}),
                  0);
        QStringList texts;
        for (const FakeDialogs::Message& message : dialogs.messages)
            texts << message.text;
        return texts;
    }

    QTemporaryDir Dir;
};

TEST_F(SettingsFault, FileThatCannotBeReadIsReportedAndNeverReplaced) {
    std::vector<UnreadableFile> cases = UnreadableFiles();
    cases.push_back({"a read that fails", "Input/output error", [](const QString& path) {
                         QFile file(path);
                         FailingRead = QFile::encodeName(path);
                         return file.open(QIODevice::WriteOnly) &&
                                file.write("[Build1]\r\nHz=0\r\n") > 0;
                     }});
    for (const UnreadableFile& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(IniPath());
        QDir(IniPath()).removeRecursively();
        FailingRead.clear();
        if (!c.make(IniPath())) {
            std::printf("[ SKIPPED  ] %s: cannot be made here\n", c.what);
            continue;
        }
        const QString before = Snapshot(IniPath());
        const QStringList messages = RunAndSave();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[0].startsWith(kReadFailure)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(IniPath())) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.reason))) << messages[0].toStdString();
        EXPECT_EQ(messages[1], messages[0]) << "the save is refused with the same message";
        EXPECT_EQ(Snapshot(IniPath()), before);
    }
}

// The file that failed to read at start is saved into once it reads again:
// the save keeps every section and key the window never knew.
TEST_F(SettingsFault, SaveAfterTheFileReadsAgainKeepsEverythingInIt) {
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Main]\r\nFontName=Noto Sans CJK JP\r\n"
                   "[Build1]\r\nHz=0\r\n[Build2]\r\nHz=1\r\n");
    }
    FailingRead = QFile::encodeName(IniPath());
    const QStringList messages = RunAndSave([] { FailingRead.clear(); }); // the file reads again
    ASSERT_EQ(messages.size(), 1) << "only the message at start";
    TSettings saved(IniPath());
    EXPECT_TRUE(saved.LoadMain());
    EXPECT_EQ(saved.FontName, "Noto Sans CJK JP");
    for (int section : {0, 1, 2})
        EXPECT_TRUE(saved.HasSection(section)) << section;
    ASSERT_TRUE(saved.LoadSection(2));
    EXPECT_EQ(saved.Hz, 1);
}

} // namespace

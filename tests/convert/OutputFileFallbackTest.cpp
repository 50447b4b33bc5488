// Naming the finished file where the file system lacks the rename that never
// replaces (some USB sticks, network shares): a hard link then an unlink, and
// where links are missing too, an exclusive create of an empty claim that a
// rename replaces. Neither may replace a file that has the name, neither may
// leave the temporary file, and the name never holds part of the file.
//
// This test program stands in for the system's renameat2, link and rename:
// while a case sets an error for the first two they fail with it, else they
// pass the call on; rename records what the final name held when it came.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert/OutputFile.h"
#include "support/QtPrinters.h"

namespace {

int RenameError = 0;
int LinkError = 0;
// The size of the target when rename came (-1: no file there), and whether
// the process ends right there, as a kill at that moment would end it.
qint64 TargetSizeAtRename = -2;
bool EndAtRename = false;

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    if (RenameError != 0) {
        errno = RenameError;
        return -1;
    }
    using Real = int (*)(int, const char*, int, const char*, unsigned int);
    static const Real real = Next<Real>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (LinkError != 0) {
        errno = LinkError;
        return -1;
    }
    using Real = int (*)(const char*, const char*);
    static const Real real = Next<Real>("link");
    return real(from, to);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    struct stat target;
    TargetSizeAtRename = ::stat(to, &target) == 0 ? target.st_size : -1;
    if (EndAtRename)
        ::_exit(0);
    using Real = int (*)(const char*, const char*);
    static const Real real = Next<Real>("rename");
    return real(from, to);
}

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(OutputFileFallback, NamesTheFileWithoutRenameAndNeverReplaces) {
    const struct {
        const char* name;
        int renameError;
        int linkError; // 0: links work
        bool nameTaken;
        SaveResult result;
    } cases[] = {
        {"link", EINVAL, 0, false, SaveResult::Saved},
        {"link, name taken", EINVAL, 0, true, SaveResult::NameTaken},
        {"claim", EINVAL, EPERM, false, SaveResult::Saved},
        {"claim, name taken", ENOSYS, EPERM, true, SaveResult::NameTaken},
        {"claim, no link support", ENOTSUP, EOPNOTSUPP, false, SaveResult::Saved},
        {"rename fails otherwise", EIO, 0, false, SaveResult::Failed},
        {"link fails otherwise", EINVAL, EIO, false, SaveResult::Failed},
    };
    const QByteArray data(3 << 20, 'w');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("tune.wav"));
        if (c.nameTaken) {
            QFile existing(target);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("keep me");
        }
        {
            OutputFile file(dir.path() + u'/');
            file.Append(data.constData(), data.size());
            RenameError = c.renameError;
            LinkError = c.linkError;
            TargetSizeAtRename = -2;
            const SaveResult result = file.PlaceAs(target);
            RenameError = LinkError = 0;
            EXPECT_EQ(result, c.result);
            if (c.linkError != 0 && c.result == SaveResult::Saved) {
                EXPECT_EQ(TargetSizeAtRename, 0) << "the name holds only the empty claim";
            }
        }
        const QStringList expected =
            c.result == SaveResult::Failed ? QStringList() : QStringList{"tune.wav"};
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
        if (c.result == SaveResult::Saved) {
            EXPECT_EQ(ReadAll(target), data);
        }
        if (c.nameTaken) {
            EXPECT_EQ(ReadAll(target), "keep me");
        }
    }
}

// A process killed while it places the file by the claim leaves the empty
// claim under the final name, never a file shorter than its header says.
TEST(OutputFileFallback, AKillWhilePlacingLeavesNoPartOfTheFileUnderTheName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("tune.wav"));
    const QByteArray data(1 << 20, 'w');
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file(dir.path() + u'/');
        file.Append(data.constData(), data.size());
        RenameError = EINVAL;
        LinkError = EPERM;
        EndAtRename = true;
        file.PlaceAs(target);
        ::_exit(1); // not reached: the rename ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rename was reached";
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

} // namespace

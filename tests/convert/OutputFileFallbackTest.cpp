// Naming the finished file where the file system lacks the rename that never
// replaces (some USB sticks, network shares): a hard link then an unlink, and
// where links are missing too, an exclusive create and a copy. Neither may
// replace a file that has the name, and neither may leave the temporary file.
//
// This test program stands in for the system's renameat2 and link: while a
// case sets an error for them they fail with it, else they pass the call on.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "convert/OutputFile.h"
#include "support/QtPrinters.h"

namespace {

int RenameError = 0;
int LinkError = 0;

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
        {"copy", EINVAL, EPERM, false, SaveResult::Saved},
        {"copy, name taken", ENOSYS, EPERM, true, SaveResult::NameTaken},
        {"copy, no link support", ENOTSUP, EOPNOTSUPP, false, SaveResult::Saved},
        {"rename fails otherwise", EIO, 0, false, SaveResult::Failed},
        {"link fails otherwise", EINVAL, EIO, false, SaveResult::Failed},
    };
    const QByteArray data(3 << 20, 'w'); // longer than one block of the copy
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
            const SaveResult result = file.PlaceAs(target);
            RenameError = LinkError = 0;
            EXPECT_EQ(result, c.result);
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

} // namespace

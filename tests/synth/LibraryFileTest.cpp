// The check before dlopen: broken library files give status 1 without a
// signal or a wait, and whole libraries still load, also without the parts
// that the loader never reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <unistd.h>
#include <vector>

#include "support/BrokenLibraries.h"
#include "synth/LibraryFile.h"
#include "synth/PxtoneUnit.h"

namespace {

int kOwner;

// Whether the file at `path` passes the check that comes before a load.
bool PassesCheck(const QString& path) {
    const int fd = OpenLoadableLibrary(path);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

TEST(LibraryFile, BrokenLibrariesFailToLoadAndBindNothing) {
    const std::vector<BrokenLibrary> table = BrokenLibraries();
    ASSERT_GT(table.size(), 10u) << "the stand-in library beside the test program is missing";
    for (const BrokenLibrary& broken : table) {
        SCOPED_TRACE(broken.name.toStdString());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pxtone.dll"));
        ASSERT_TRUE(broken.make(path));

        EXPECT_FALSE(PassesCheck(path));
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(IsLoadableLibraryImage(file.readAll())) << "the bytes alone";
        }

        TPxtoneInterface binding(&kOwner, path);
        EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::NotLoaded);
        EXPECT_EQ(binding.LibraryHandle, nullptr);
        EXPECT_EQ(binding.pxtone_Ready, nullptr);
        EXPECT_EQ(binding.GetOutput().ChannelCount, 0);
        binding.ReadVersion(); // returns: a FIFO is not waited on
    }
}

// A whole library loads; so does one cut right after its last loadable byte
// (section headers and symbol tables gone), which the loader never reads.
TEST(LibraryFile, WholeLibrariesPassTheCheckAndLoad) {
    const QByteArray whole = WholeLibrary();
    ASSERT_FALSE(whole.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"whole", whole},
        {"without what follows the loadable segments", whole.left(LoadedBytesEnd(whole))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pxtone.dll"));
        ASSERT_TRUE(WriteLibraryFile(path, c.bytes));
        EXPECT_TRUE(IsLoadableLibraryImage(c.bytes));
        EXPECT_TRUE(PassesCheck(path));
        TPxtoneInterface binding(&kOwner, path);
        EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
        binding.ReadVersion();
        EXPECT_EQ(binding.GetVersion(), 918u);
    }
}

} // namespace

#include "filelist/Playlist.h"

#include <gtest/gtest.h>

#include "TempTree.h"
#include "common/TextLines.h"
#include "support/QtPrinters.h"

TEST(ParsePlaylist, SplitsAtEveryLineEndAndStopsAtNul) {
    const struct {
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"/a.ptcop\r\n/b.ptcop\r\n", {"/a.ptcop", "/b.ptcop"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {" a \t\r\n\tb ", {" a \t", "\tb "}},
        {QByteArray("a\r\nb\0c\r\nd", 10), {"a", "b"}},
        {QByteArray("\0a", 2), {}},
        {"/曲/é.ptcop\n", {"/曲/é.ptcop"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePlaylist(c.bytes), c.entries) << c.bytes.toHex().toStdString();
}

TEST(FormatCrLfLines, EndsEveryLineWithCrLf) {
    EXPECT_EQ(FormatCrLfLines({}), QByteArray());
    EXPECT_EQ(FormatCrLfLines({"/a.ptcop", "", "/曲.pttune"}),
              QByteArray("/a.ptcop\r\n\r\n/曲.pttune\r\n"));
}

TEST(PlaylistFile, RoundTripKeepsEntriesAndOrder) {
    TempTree tree;
    const QStringList entries = {"/z/b.ptcop", " /a.ptcop ", "", "/z/b.ptcop", "/曲/歌.pttune"};
    const QString path = tree.path("list.txt");
    QString error;
    ASSERT_TRUE(WriteCrLfLines(path, {"an", "older", "and", "longer", "list"}, error));
    ASSERT_TRUE(WriteCrLfLines(path, entries, error)) << error.toStdString();
    EXPECT_EQ(ReadPlaylist(path, error), entries);
}

TEST(PlaylistFile, FailuresCarryTheSystemErrorText) {
    TempTree tree;
    QString error;
    EXPECT_FALSE(ReadPlaylist(tree.path("missing.txt"), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(ReadPlaylist(tree.folder("folder.txt"), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(WriteCrLfLines(tree.path("no/such/folder/list.txt"), {"a"}, error));
    EXPECT_FALSE(error.isEmpty());
}

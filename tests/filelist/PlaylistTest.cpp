/*
 * Checks both directions of a playlist: bytes to entries and entries to bytes with CR LF ends.
 * ParsePlaylist and FormatCrLfLines run on bytes in memory, while ReadPlaylist and WriteCrLfLines
 * run on files in a TempTree that a test makes for itself. The file functions hand back their
 * failure twice, as a result that tests false and as text in the caller's QString, so the tests
 * for failures look at both.
 */
#include "filelist/Playlist.h"

#include <gtest/gtest.h>

#include "common/TextLines.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"
#include "support/UnreadableFiles.h"

// CR LF counts as one line end, but LF CR counts as two: in "a\n\rb" the LF ends "a" and the CR
// ends an empty line, giving "a", "", "b".
TEST(ParsePlaylist, SplitsAtEveryLineEndAndStopsAtNul) {
    // Text after the last line end is an entry only if there is some, so "a\r\n\r\n" gives two
    // entries and not three. The cases with a NUL pass their length, because QByteArray would
    // otherwise end the data at that NUL.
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
    // Hex keeps the control characters of a failed case visible in the output.
    for (const auto& c : cases)
        EXPECT_EQ(ParsePlaylist(c.bytes), c.entries) << c.bytes.toHex().toStdString();
}

// An empty entry still takes a line of its own while an empty list gives no bytes, which mirrors
// the parser, where "\r\n" is one empty entry and "" is none.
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
    // The path holds another list first, so a write that appended instead of replacing would bring
    // its entries back in front.
    ASSERT_TRUE(WriteCrLfLines(path, {"an", "older", "and", "longer", "list"}, error));
    ASSERT_TRUE(WriteCrLfLines(path, entries, error)) << error.toStdString();
    EXPECT_EQ(ReadPlaylist(path, error), entries);
}

// A playlist made on a Japanese Windows machine is in Shift_JIS; one saved
// here is in UTF-8. Both load the same entries, and saving writes UTF-8.
TEST(PlaylistFile, ShiftJisAndUtf8LoadTheSameEntriesAndSavingWritesUtf8) {
    // In Shift_JIS the second byte of 表 is 0x5C, the ASCII backslash, and ｶﾅ takes one byte per
    // character, so these names catch a decoder that works on single bytes.
    const QStringList entries = {"/home/ユーザー/曲 1.pttune", "/表/ｶﾅ.ptcop", ""};
    const QByteArray utf8 =
        "/home/\xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6\xe3\x83\xbc/"
        "\xe6\x9b\xb2 1.pttune\r\n/\xe8\xa1\xa8/\xef\xbd\xb6\xef\xbe\x85.ptcop\r\n\r\n";
    // The mixed case has a Shift_JIS line followed by a UTF-8 one, so the encoding has to be
    // settled line by line and not once for the file.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + utf8},
        {"Shift_JIS", "/home/\x83\x86\x81\x5b\x83\x55\x81\x5b/\x8b\xc8 1.pttune\r\n"
                      "/\x95\x5c/\xb6\xc5.ptcop\r\n\r\n"},
        // A list that both kinds of program added lines to.
        {"mixed lines", "/home/\x83\x86\x81\x5b\x83\x55\x81\x5b/\x8b\xc8 1.pttune\r\n"
                        "/\xe8\xa1\xa8/\xef\xbd\xb6\xef\xbe\x85.ptcop\r\n\r\n"},
    };
    TempTree tree;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tree.file("list.txt", c.bytes);
        QString error;
        const std::optional<QStringList> loaded = ReadPlaylist(path, error);
        ASSERT_TRUE(loaded) << error.toStdString();
        EXPECT_EQ(*loaded, entries);
        ASSERT_TRUE(WriteCrLfLines(path, *loaded, error));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The raw bytes are compared because ReadPlaylist would hide the encoding. They also show
        // that a byte-order mark in the loaded file is not written back.
        EXPECT_EQ(saved.readAll(), utf8);
        EXPECT_EQ(ReadPlaylist(path, error), entries);
    }
}

// A playlist path that holds no playlist is refused at once with the reason:
// the list never waits on a FIFO or fills memory from a device.
TEST(PlaylistFile, WhatIsNoPlaylistIsRefusedWithTheReason) {
    TempTree tree;
    // The number goes up even for a kind that cannot be made, so no two kinds share a path.
    int made = 0;
    for (const UnreadableFile& c : UnreadableFiles()) {
        SCOPED_TRACE(c.what);
        const QString path = tree.path(QStringLiteral("list%1.txt").arg(made++));
        if (!c.make(path))
            continue;
        QString error;
        // This tests for the absence of a value: a playlist without entries would be an empty list
        // and still count as loaded.
        EXPECT_FALSE(ReadPlaylist(path, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

TEST(PlaylistFile, FailuresCarryTheSystemErrorText) {
    TempTree tree;
    QString error;
    EXPECT_FALSE(ReadPlaylist(tree.path("missing.txt"), error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next check cannot pass on the text of the call before.
    error.clear();
    EXPECT_FALSE(ReadPlaylist(tree.folder("folder.txt"), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // Writing does not create missing folders; it fails and gives the reason.
    EXPECT_FALSE(WriteCrLfLines(tree.path("no/such/folder/list.txt"), {"a"}, error));
    EXPECT_FALSE(error.isEmpty());
}

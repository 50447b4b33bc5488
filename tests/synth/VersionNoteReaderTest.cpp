// The version note reader over small ELF images (support/ElfFixture.h): both classes,
// both byte orders, notes in sections or segments, and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "support/ElfFixture.h"
#include "synth/VersionNoteReader.h"

namespace {

using namespace elf_fixture;
using Kind = VersionNoteReading::Kind;

TEST(VersionNoteReader, FindsTheNoteInEveryClassByteOrderAndPlace) {
    const struct {
        const char* name;
        Layout layout;
    } cases[] = {
        {"ELF64 little-endian section", {true, false, Where::Section, 4}},
        {"ELF64 little-endian segment", {true, false, Where::Segment, 4}},
        {"ELF64 section aligned to 8", {true, false, Where::Section, 8}},
        {"ELF32 big-endian section", {false, true, Where::Section, 4}},
        {"ELF32 little-endian segment", {false, false, Where::Segment, 4}},
        {"ELF64 big-endian segment", {true, true, Where::Segment, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionNoteReading reading = ReadVersionNote(ElfWithVersion(c.layout, {0, 9, 12, 0}));
        EXPECT_EQ(reading.kind, Kind::Present);
        EXPECT_EQ(reading.words, (std::array<uint16_t, 4>{0, 9, 12, 0}));
    }
}

// Owner and type decide whether a note is ours; only then does its length count. A note of ours
// must describe itself in exactly 8 bytes, four 16-bit words, or it is Malformed. Any other owner
// or type gives Absent, even with a good description.
TEST(VersionNoteReader, TellsOurNoteFromOthersAndAMalformedOne) {
    const QByteArray good = VersionWords({1, 0, 0, 0}, false);
    // The reader has to step over this note to reach ours: a 12-byte header, 4 bytes of name with
    // its terminator and 20 of description, 36 in all.
    const Note buildId{3, "GNU", QByteArray(20, '\x5a')};
    const struct {
        const char* name;
        std::vector<Note> notes;
        Kind expected;
    } cases[] = {
        {"after another owner's note", {buildId, {1, "PXTONE", good}}, Kind::Present},
        {"description of 4 bytes", {{1, "PXTONE", good.left(4)}}, Kind::Malformed},
        {"description of 12 bytes", {{1, "PXTONE", good + "abcd"}}, Kind::Malformed},
        {"empty description", {{1, "PXTONE", {}}}, Kind::Malformed},
        {"other owner", {{1, "PXTONF", good}}, Kind::Absent},
        {"owner that begins like ours", {{1, "PXTONE2", good}}, Kind::Absent},
        {"other type", {{2, "PXTONE", good}}, Kind::Absent},
        {"no notes", {}, Kind::Absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadVersionNote(BuildElf(kElf64Section, NoteBytes(c.notes, kElf64Section))).kind,
                  c.expected);
    }
}

TEST(VersionNoteReader, DamagedOrForeignFilesHaveNoNote) {
    QByteArray noteRunsPastItsSection =
        NoteBytes({{1, "PXTONE", VersionWords({0, 9, 1, 8}, false)}}, kElf64Section);
    // Bytes 4 to 7 of a note header hold the description size, so the note now claims 4096 bytes
    // that its section does not have.
    Put(noteRunsPastItsSection, 4, 4096, 4, false);
    QByteArray tableBeyondTheEnd = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    // At 0x28 the ELF64 header keeps the file offset of the section header table. 2^40 lies far
    // beyond this small image.
    Put(tableBeyondTheEnd, 0x28, uint64_t(1) << 40, 8, false);
    QByteArray sectionBeyondTheEnd = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    // An ELF64 section header is 64 bytes with the file offset at byte 24; this patches the last
    // header, which must end the image. The offset is 2^64 - 5, so adding a size of 5 or more
    // wraps round to a small number, and a plain check of offset + size against the file length
    // would pass.
    Put(sectionBeyondTheEnd, sectionBeyondTheEnd.size() - 64 + 24, ~uint64_t(0) - 4, 8, false);
    QByteArray unknownClass = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    // Byte 4 of an ELF file is its class, where 1 means 32-bit and 2 means 64-bit.
    unknownClass[4] = 3;

    // The magic is written as two literals because a hex escape takes in every hex digit after it,
    // and the E of ELF is one.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "pxtone.dll is not here\n"},
        {"magic only", "\x7f"
                       "ELF"},
        {"unknown class", unknownClass},
        {"note longer than its section", BuildElf(kElf64Section, noteRunsPastItsSection)},
        {"header table beyond the end", tableBeyondTheEnd},
        {"section beyond the end", sectionBeyondTheEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadVersionNote(c.bytes).kind, Kind::Absent);
    }
}

// Run under the sanitizers: no damaged image may be read out of bounds.
TEST(VersionNoteReader, EveryTruncationAndByteFlipIsReadSafely) {
    for (const Layout& layout : {kElf64Section, Layout{false, true, Where::Segment, 4}}) {
        const QByteArray elf = ElfWithVersion(layout, {0, 9, 1, 8});
        // The loop stops one byte short of the full image, which does hold a note. Every shorter
        // prefix must give Absent, even the one that lacks just the last byte.
        for (qsizetype length = 0; length < elf.size(); ++length) {
            const QByteArray prefix = elf.left(length); // a copy: its own bounds
            EXPECT_EQ(ReadVersionNote(prefix).kind, Kind::Absent) << "length " << length;
        }
        for (qsizetype at = 0; at < elf.size(); ++at) {
            QByteArray damaged = elf;
            // Flips all eight bits of one byte. The result is not checked, since no single kind
            // fits every flip: one inside the version words still leaves a well-formed note.
            damaged[at] = char(damaged[at] ^ 0xFF);
            (void)ReadVersionNote(damaged);
        }
    }
}

TEST(VersionNoteReader, ReadsFilesAndTreatsUnreadablePathsAsNoNote) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lib.dll"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ElfWithVersion(kElf64Section, {0, 9, 1, 8}));
    // Closing flushes what QFile has buffered, so the reader finds the whole image on disk.
    file.close();

    const VersionNoteReading reading = ReadVersionNoteFile(path);
    EXPECT_EQ(reading.kind, Kind::Present);
    // The words 0, 9, 1, 8 act as decimal digits here: 900 + 10 + 8 = 918.
    EXPECT_EQ(VersionNumberOf(reading.words), 918u);
    EXPECT_EQ(ReadVersionNoteFile(dir.filePath(QStringLiteral("missing.dll"))).kind, Kind::Absent);
    EXPECT_EQ(ReadVersionNoteFile(dir.path()).kind, Kind::Absent);
}

} // namespace

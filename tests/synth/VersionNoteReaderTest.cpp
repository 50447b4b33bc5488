// The version note reader over small ELF images built here: both classes,
// both byte orders, notes in sections or segments, and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <vector>

#include "synth/VersionNoteReader.h"

namespace {

using Kind = VersionNoteReading::Kind;

struct Note {
    uint32_t type;
    QByteArray owner; // written with a terminating NUL
    QByteArray desc;
};

enum class Where { Section, Segment };

struct Layout {
    bool is64;
    bool bigEndian;
    Where where;
    uint64_t alignment; // of the note region
};

void Put(QByteArray& bytes, qsizetype offset, uint64_t value, int width, bool bigEndian) {
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[offset + (bigEndian ? width - 1 - i : i)] = char((value >> (8 * i)) & 0xFF);
}

void Pad(QByteArray& bytes, uint64_t alignment) {
    while (bytes.size() % alignment != 0)
        bytes.append('\0');
}

QByteArray NoteBytes(const std::vector<Note>& notes, const Layout& layout) {
    QByteArray bytes;
    const uint64_t align = layout.alignment == 8 ? 8 : 4;
    for (const Note& note : notes) {
        const qsizetype start = bytes.size();
        Put(bytes, start, uint64_t(note.owner.size() + 1), 4, layout.bigEndian);
        Put(bytes, start + 4, uint64_t(note.desc.size()), 4, layout.bigEndian);
        Put(bytes, start + 8, note.type, 4, layout.bigEndian);
        bytes.append(note.owner).append('\0');
        Pad(bytes, align);
        bytes.append(note.desc);
        Pad(bytes, align);
    }
    return bytes;
}

// The description of a well-formed note: four 16-bit words in file order.
QByteArray VersionWords(std::array<uint16_t, 4> words, bool bigEndian) {
    QByteArray desc;
    for (int i = 0; i < 4; ++i)
        Put(desc, 2 * i, words[i], 2, bigEndian);
    return desc;
}

// An ELF header, then the note region, then one header table: a null section
// and the note section, or a single note segment.
QByteArray BuildElf(const Layout& layout, const QByteArray& notes) {
    const bool w = layout.is64;
    const bool be = layout.bigEndian;
    const int word = w ? 8 : 4;
    const qsizetype headerSize = w ? 64 : 52;
    QByteArray elf(headerSize, '\0');
    elf[0] = '\x7f';
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    elf[4] = char(w ? 2 : 1);
    elf[5] = char(be ? 2 : 1);
    elf[6] = 1;
    Put(elf, 16, 3, 2, be); // shared object
    Put(elf, w ? 52 : 40, uint64_t(headerSize), 2, be);
    Pad(elf, 8);
    const qsizetype notesOffset = elf.size();
    elf.append(notes);
    Pad(elf, 8);
    const qsizetype table = elf.size();
    if (layout.where == Where::Section) {
        const int entry = w ? 64 : 40;
        Put(elf, w ? 0x28 : 0x20, uint64_t(table), word, be);
        Put(elf, w ? 0x3A : 0x2E, uint64_t(entry), 2, be);
        Put(elf, w ? 0x3C : 0x30, 2, 2, be);
        const qsizetype note = table + entry;
        elf.resize(table + 2 * entry, '\0');
        Put(elf, note + 4, 7, 4, be); // SHT_NOTE
        Put(elf, note + (w ? 24 : 16), uint64_t(notesOffset), word, be);
        Put(elf, note + (w ? 32 : 20), uint64_t(notes.size()), word, be);
        Put(elf, note + (w ? 48 : 32), layout.alignment, word, be);
    } else {
        const int entry = w ? 56 : 32;
        Put(elf, w ? 0x20 : 0x1C, uint64_t(table), word, be);
        Put(elf, w ? 0x36 : 0x2A, uint64_t(entry), 2, be);
        Put(elf, w ? 0x38 : 0x2C, 1, 2, be);
        elf.resize(table + entry, '\0');
        Put(elf, table, 4, 4, be); // PT_NOTE
        Put(elf, table + (w ? 8 : 4), uint64_t(notesOffset), word, be);
        Put(elf, table + (w ? 32 : 16), uint64_t(notes.size()), word, be);
        Put(elf, table + (w ? 48 : 28), layout.alignment, word, be);
    }
    return elf;
}

const Layout kElf64Section{true, false, Where::Section, 4};

QByteArray ElfWithVersion(const Layout& layout, std::array<uint16_t, 4> words) {
    return BuildElf(layout,
                    NoteBytes({{1, "PXTONE", VersionWords(words, layout.bigEndian)}}, layout));
}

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

TEST(VersionNoteReader, TellsOurNoteFromOthersAndAMalformedOne) {
    const QByteArray good = VersionWords({1, 0, 0, 0}, false);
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
    Put(noteRunsPastItsSection, 4, 4096, 4, false);
    QByteArray tableBeyondTheEnd = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    Put(tableBeyondTheEnd, 0x28, uint64_t(1) << 40, 8, false);
    QByteArray sectionBeyondTheEnd = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    Put(sectionBeyondTheEnd, sectionBeyondTheEnd.size() - 64 + 24, ~uint64_t(0) - 4, 8, false);
    QByteArray unknownClass = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
    unknownClass[4] = 3;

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
        for (qsizetype length = 0; length < elf.size(); ++length) {
            const QByteArray prefix = elf.left(length); // a copy: its own bounds
            EXPECT_EQ(ReadVersionNote(prefix).kind, Kind::Absent) << "length " << length;
        }
        for (qsizetype at = 0; at < elf.size(); ++at) {
            QByteArray damaged = elf;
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
    file.close();

    const VersionNoteReading reading = ReadVersionNoteFile(path);
    EXPECT_EQ(reading.kind, Kind::Present);
    EXPECT_EQ(VersionNumberOf(reading.words), 918u);
    EXPECT_EQ(ReadVersionNoteFile(dir.filePath(QStringLiteral("missing.dll"))).kind, Kind::Absent);
    EXPECT_EQ(ReadVersionNoteFile(dir.path()).kind, Kind::Absent);
}

} // namespace

// Small ELF images that carry version notes, for the tests of the version
// note reader and the seeds of its fuzz target: either class, either byte
// order, the notes in a section or in a segment.
//
//     const QByteArray elf = ElfWithVersion(kElf64Section, {0, 9, 1, 8});
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

namespace elf_fixture {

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

inline void Put(QByteArray& bytes, qsizetype offset, uint64_t value, int width, bool bigEndian) {
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[offset + (bigEndian ? width - 1 - i : i)] = char((value >> (8 * i)) & 0xFF);
}

inline void Pad(QByteArray& bytes, uint64_t alignment) {
    while (bytes.size() % alignment != 0)
        bytes.append('\0');
}

inline QByteArray NoteBytes(const std::vector<Note>& notes, const Layout& layout) {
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
inline QByteArray VersionWords(std::array<uint16_t, 4> words, bool bigEndian) {
    QByteArray desc;
    for (int i = 0; i < 4; ++i)
        Put(desc, 2 * i, words[i], 2, bigEndian);
    return desc;
}

// An ELF header, then the note region, then one header table: a null section
// and the note section, or a single note segment.
inline QByteArray BuildElf(const Layout& layout, const QByteArray& notes) {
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

inline const Layout kElf64Section{true, false, Where::Section, 4};

inline QByteArray ElfWithVersion(const Layout& layout, std::array<uint16_t, 4> words) {
    return BuildElf(layout,
                    NoteBytes({{1, "PXTONE", VersionWords(words, layout.bigEndian)}}, layout));
}

} // namespace elf_fixture

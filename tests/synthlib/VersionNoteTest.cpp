// The library file carries its version as an ELF note, read here straight
// from the file's note sections.
#include "SynthTest.h"

#include "synth/VersionNote.h"

#include <QFile>
#include <elf.h>

#include <array>
#include <cstring>
#include <optional>

namespace {

// Walks the section headers of a 64-bit ELF file in memory, collects the notes named PXTONE and
// compares the single one expected with the version words 0, 9, 1, 8. Every structure is fetched
// through a bounds-checked copy that yields nothing past the end of the file, which also ends the
// walk over the notes.
template <typename T> std::optional<T> at(const QByteArray& file, uint64_t offset) {
    // Testing the offset first keeps the subtraction from wrapping; offset + sizeof(T) could
    // overflow for a huge offset.
    if (offset > uint64_t(file.size()) || uint64_t(file.size()) - offset < sizeof(T)) {
        return std::nullopt;
    }
    T value;
    // Copied because the offset may not be aligned for T.
    std::memcpy(&value, file.constData() + offset, sizeof(T));
    return value;
}

// Every PXTONE note of the file: its type and description.
std::vector<std::pair<uint32_t, QByteArray>> pxtoneNotes(const QByteArray& file) {
    std::vector<std::pair<uint32_t, QByteArray>> found;
    const auto header = at<Elf64_Ehdr>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64) {
        return found;
    }
    for (uint16_t i = 0; i < header->e_shnum; ++i) {
        const auto section =
            at<Elf64_Shdr>(file, header->e_shoff + uint64_t(i) * header->e_shentsize);
        if (!section || section->sh_type != SHT_NOTE) {
            continue;
        }
        uint64_t pos = section->sh_offset;
        const uint64_t end = section->sh_offset + section->sh_size;
        while (const auto note = at<Elf64_Nhdr>(file, pos)) {
            const uint64_t name = pos + sizeof(Elf64_Nhdr);
            // Name and description are each padded to 4 bytes: a 7-byte name takes 8, so with an
            // 8-byte description the next note starts 12 + 8 + 8 = 28 bytes on.
            const uint64_t desc = name + ((note->n_namesz + 3) & ~3u);
            const uint64_t next = desc + ((note->n_descsz + 3) & ~3u);
            // Also ends a normal walk: at the section's end the bytes behind it are read as a
            // header, but `next` then lies past `end`.
            if (next > end || next > uint64_t(file.size())) {
                break;
            }
            // The length 7 takes in the terminating NUL, which n_namesz counts too.
            if (file.mid(qsizetype(name), note->n_namesz) == QByteArray("PXTONE", 7)) {
                found.emplace_back(note->n_type, file.mid(qsizetype(desc), note->n_descsz));
            }
            pos = next;
        }
    }
    return found;
}

TEST(VersionNote, TheLibraryCarriesFileVersion0918) {
    QFile library(Pxtone::path());
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const auto notes = pxtoneNotes(library.readAll());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, PXTONE_VERSION_NOTE_TYPE);
    ASSERT_EQ(notes[0].second.size(), 8);
    std::array<uint16_t, 4> words{};
    for (int i = 0; i < 4; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(notes[0].second.constData()) + 2 * i;
        // Puts each word together low byte first; the unsigned pointer avoids sign extension of
        // bytes above 127.
        words[i] = uint16_t(p[0] | p[1] << 8);
    }
    EXPECT_EQ(words, (std::array<uint16_t, 4>{0, 9, 1, 8}));
}

} // namespace

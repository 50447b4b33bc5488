/*
 * Finds a library's version by parsing the bytes of its ELF file. ReadVersionNoteFile maps or
 * reads the file and passes the bytes to ReadVersionNote, which wraps them in an ElfImage and
 * walks the section headers, then the program headers if the sections gave Absent. Both walks go
 * through WalkTable, whose callback hands each note region to ScanNotes. The first result other
 * than Absent ends the search, so a malformed note found through the sections keeps the segments
 * from being tried.
 */
#include "synth/VersionNoteReader.h"

#include <QFile>
#include <cstring>
#include <optional>

#include "common/RegularFile.h"
#include "synth/VersionNote.h"

namespace {

constexpr uint32_t kSectionTypeNote = 7; // SHT_NOTE
constexpr uint32_t kSegmentTypeNote = 4; // PT_NOTE

// The bytes of an ELF file with its class and byte order. Every read is
// bounds-checked and gives nothing past the end.
class ElfImage {
public:
    static std::optional<ElfImage> Open(QByteArrayView bytes) {
        static constexpr char kMagic[] = {0x7f, 'E', 'L', 'F'};
        // The 16 identification bytes must all be there before the class and byte order at 4 and 5
        // are read.
        if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
            return std::nullopt;
        const auto elfClass = static_cast<uint8_t>(bytes[4]);
        const auto byteOrder = static_cast<uint8_t>(bytes[5]);
        // Class 1 is 32-bit and 2 is 64-bit; byte order 1 is little-endian and 2 big-endian.
        if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
            return std::nullopt;
        return ElfImage(bytes, elfClass == 2, byteOrder == 2);
    }

    bool is64() const { return Is64; }

    // An unsigned value of `width` bytes (1, 2, 4 or 8) at `offset`.
    std::optional<uint64_t> read(uint64_t offset, unsigned width) const {
        if (!contains(offset, width))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uint8_t*>(Bytes.data()) + offset;
        uint64_t value = 0;
        // Builds the value from its lowest byte up, whatever the host's byte order: the bytes 12
        // 34 (hex) give 0x1234 in a big-endian file and 0x3412 in a little-endian one.
        for (unsigned i = 0; i < width; ++i)
            value |= uint64_t(p[BigEndian ? width - 1 - i : i]) << (8 * i);
        return value;
    }
    // A word of the file's class: 8 bytes in ELF64, 4 in ELF32.
    std::optional<uint64_t> readWord(uint64_t offset) const { return read(offset, Is64 ? 8 : 4); }

    bool contains(uint64_t offset, uint64_t size) const {
        const auto total = static_cast<uint64_t>(Bytes.size());
        // Compares with the room left, because offset + size could wrap for values taken from the
        // file.
        return offset <= total && size <= total - offset;
    }
    // Unchecked, unlike read(): the caller must have tested the range with contains().
    const char* at(uint64_t offset) const { return Bytes.data() + offset; }

private:
    ElfImage(QByteArrayView bytes, bool is64, bool bigEndian)
        : Bytes(bytes), Is64(is64), BigEndian(bigEndian) {}

    // A view only, so the file's bytes must outlive the image.
    QByteArrayView Bytes;
    bool Is64;
    bool BigEndian;
};

// Rounds up to a multiple of alignment, which must not be 0: 19 gives 20 for 4 and 24 for 8.
uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

bool IsOurOwner(const char* name, uint32_t size) {
    static constexpr char kOwner[] = PXTONE_VERSION_NOTE_OWNER;
    // The owner matches with or without its closing NUL, so both size 7 and size 6 are accepted
    // for "PXTONE".
    const uint32_t length = (size > 0 && name[size - 1] == '\0') ? size - 1 : size;
    return length == sizeof kOwner - 1 && std::memcmp(name, kOwner, length) == 0;
}

// Walks the notes in [offset, offset + size). The description and the next
// note start on 4-byte boundaries, or 8-byte ones in a region that asks for
// it. A note that runs past the region ends the walk.
VersionNoteReading ScanNotes(const ElfImage& elf, uint64_t offset, uint64_t size,
                             uint64_t alignment) {
    // Any alignment other than 8, including 0 and 1, is treated as 4.
    const uint64_t align = alignment == 8 ? 8 : 4;
    if (!elf.contains(offset, size))
        return {};
    const uint64_t end = offset + size;
    uint64_t pos = offset;
    // A note starts with three 4-byte fields. pos never passes end, so the subtraction cannot
    // wrap, and the region check above lets the reads be dereferenced directly.
    while (end - pos >= 12) {
        const uint32_t nameSize = uint32_t(*elf.read(pos, 4));
        const uint32_t descSize = uint32_t(*elf.read(pos + 4, 4));
        const uint32_t type = uint32_t(*elf.read(pos + 8, 4));
        const uint64_t namePos = pos + 12;
        // With a 7-byte name, an 8-byte description and alignment 4, the description starts at pos
        // + 20 and the next note at pos + 28; with alignment 8 these are 24 and 32.
        const uint64_t descPos = pos + AlignUp(12 + uint64_t(nameSize), align);
        const uint64_t next = pos + AlignUp(descPos - pos + descSize, align);
        // The name lies before descPos, so this one test covers both name and description.
        if (descPos + descSize > end)
            break;
        if (type == PXTONE_VERSION_NOTE_TYPE && IsOurOwner(elf.at(namePos), nameSize)) {
            if (descSize != 8)
                return {VersionNoteReading::Kind::Malformed, {}};
            VersionNoteReading found{VersionNoteReading::Kind::Present, {}};
            for (unsigned i = 0; i < 4; ++i)
                found.words[i] = uint16_t(*elf.read(descPos + 2 * i, 2));
            return found;
        }
        // The last note may lack its padding, which puts next beyond end; going on would make end
        // - pos wrap to a huge value.
        if (next >= end)
            break;
        pos = next;
    }
    return {};
}

struct HeaderTable {
    uint64_t offset;
    uint64_t entrySize;
    uint64_t count;
};

// Walks a header table; `scan` looks at one entry and tells whether the
// search is over. Entries that lie outside the file end the walk.
template <typename Scan>
VersionNoteReading WalkTable(const ElfImage& elf, const HeaderTable& table, uint64_t minEntrySize,
                             Scan scan) {
    // Offset 0 means that the file has no such table. The minimum entry size ensures that the walk
    // advances and that an entry holds every field the scan reads.
    if (table.offset == 0 || table.entrySize < minEntrySize)
        return {};
    for (uint64_t i = 0; i < table.count; ++i) {
        const uint64_t entry = table.offset + i * table.entrySize;
        // Also bounds the loop when the file states an absurd count. Once this passes, scan may
        // dereference its reads within minEntrySize bytes.
        if (!elf.contains(entry, minEntrySize))
            break;
        const VersionNoteReading found = scan(entry);
        if (found.kind != VersionNoteReading::Kind::Absent)
            return found;
    }
    return {};
}

VersionNoteReading ScanSections(const ElfImage& elf) {
    const bool is64 = elf.is64();
    // The ELF header's e_shoff, e_shentsize and e_shnum, whose places depend on the class.
    const auto offset = elf.readWord(is64 ? 0x28 : 0x20);
    const auto entrySize = elf.read(is64 ? 0x3A : 0x2E, 2);
    auto count = elf.read(is64 ? 0x3C : 0x30, 2);
    if (!offset || !entrySize || !count)
        return {};
    // With many sections the count is kept in the first section's size.
    if (*count == 0 && *offset != 0)
        count = elf.readWord(*offset + (is64 ? 32 : 20));
    if (!count)
        return {};
    return WalkTable(elf, {*offset, *entrySize, *count}, is64 ? 64 : 40, [&](uint64_t entry) {
        if (*elf.read(entry + 4, 4) != kSectionTypeNote)
            return VersionNoteReading{};
        // The section's sh_offset, sh_size and sh_addralign.
        return ScanNotes(elf, *elf.readWord(entry + (is64 ? 24 : 16)),
                         *elf.readWord(entry + (is64 ? 32 : 20)),
                         *elf.readWord(entry + (is64 ? 48 : 32)));
    });
}

VersionNoteReading ScanSegments(const ElfImage& elf) {
    const bool is64 = elf.is64();
    // The header's e_phoff, e_phentsize and e_phnum.
    const auto offset = elf.readWord(is64 ? 0x20 : 0x1C);
    const auto entrySize = elf.read(is64 ? 0x36 : 0x2A, 2);
    const auto count = elf.read(is64 ? 0x38 : 0x2C, 2);
    if (!offset || !entrySize || !count)
        return {};
    return WalkTable(elf, {*offset, *entrySize, *count}, is64 ? 56 : 32, [&](uint64_t entry) {
        if (*elf.read(entry, 4) != kSegmentTypeNote)
            return VersionNoteReading{};
        // The segment's p_offset, p_filesz and p_align; the size in the file is used, not the size
        // in memory.
        return ScanNotes(elf, *elf.readWord(entry + (is64 ? 8 : 4)),
                         *elf.readWord(entry + (is64 ? 32 : 16)),
                         *elf.readWord(entry + (is64 ? 48 : 28)));
    });
}

} // namespace

VersionNoteReading ReadVersionNote(QByteArrayView file) {
    const std::optional<ElfImage> elf = ElfImage::Open(file);
    if (!elf)
        return {};
    const VersionNoteReading fromSections = ScanSections(*elf);
    if (fromSections.kind != VersionNoteReading::Kind::Absent)
        return fromSections;
    return ScanSegments(*elf);
}

VersionNoteReading ReadVersionNoteFile(const QString& path) {
    QFile file;
    if (!OpenRegularFile(path, file) || file.size() <= 0)
        return {};
    const qint64 size = file.size();
    // The mapping lasts until file is destroyed, after the result has been built with its own copy
    // of the words. A file that cannot be mapped is read into memory instead.
    if (const uchar* mapped = file.map(0, size))
        return ReadVersionNote(QByteArrayView(mapped, size));
    return ReadVersionNote(file.readAll());
}

uint32_t VersionNumberOf(const std::array<uint16_t, 4>& words) {
    return uint32_t(words[0]) * 1000u + uint32_t(words[1]) * 100u + uint32_t(words[2]) * 10u +
           uint32_t(words[3]);
}

QString VersionNumberText(uint32_t number) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(number / 1000)
        .arg(number / 100 % 10)
        .arg(number / 10 % 10)
        .arg(number % 10);
}

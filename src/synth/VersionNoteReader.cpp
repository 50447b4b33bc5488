#include "synth/VersionNoteReader.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <optional>

#include "common/RegularFile.h"
#include "synth/ElfBytes.h"
#include "synth/VersionNote.h"

namespace {

// The headers of one ELF class.
struct Elf32 {
    using Ehdr = Elf32_Ehdr;
    using Shdr = Elf32_Shdr;
    using Phdr = Elf32_Phdr;
    using Nhdr = Elf32_Nhdr;
};
struct Elf64 {
    using Ehdr = Elf64_Ehdr;
    using Shdr = Elf64_Shdr;
    using Phdr = Elf64_Phdr;
    using Nhdr = Elf64_Nhdr;
};

constexpr unsigned char HostByteOrder = Q_BYTE_ORDER == Q_BIG_ENDIAN ? ELFDATA2MSB : ELFDATA2LSB;

// The bytes of an ELF file and whether its byte order is not this machine's.
// Every read is bounds-checked and gives nothing past the end.
class ElfImage {
public:
    ElfImage(QByteArrayView bytes, bool swapped) : Bytes(bytes), Swapped(swapped) {}

    // A value read out of the file, in this machine's byte order.
    template <typename T> T host(T value) const { return Swapped ? qbswap(value) : value; }
    template <typename T> std::optional<T> read(uint64_t offset) const {
        return ReadHeaderAt<T>(Bytes, offset);
    }

    bool contains(uint64_t offset, uint64_t size) const {
        return Inside(offset, size, static_cast<uint64_t>(Bytes.size()));
    }
    const char* at(uint64_t offset) const { return Bytes.data() + offset; }

private:
    QByteArrayView Bytes;
    bool Swapped;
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
template <typename Elf>
VersionNoteReading ScanNotes(const ElfImage& elf, uint64_t offset, uint64_t size,
                             uint64_t alignment) {
    using Nhdr = typename Elf::Nhdr;
    const uint64_t align = alignment == 8 ? 8 : 4;
    if (!elf.contains(offset, size))
        return {};
    const uint64_t end = offset + size;
    uint64_t pos = offset;
    while (end - pos >= sizeof(Nhdr)) {
        const Nhdr note = *elf.read<Nhdr>(pos);
        const uint32_t nameSize = elf.host(note.n_namesz);
        const uint32_t descSize = elf.host(note.n_descsz);
        const uint64_t namePos = pos + sizeof note;
        const uint64_t descPos = pos + AlignUp(sizeof note + uint64_t(nameSize), align);
        const uint64_t next = pos + AlignUp(descPos - pos + descSize, align);
        if (descPos + descSize > end)
            break;
        if (elf.host(note.n_type) == PXTONE_VERSION_NOTE_TYPE &&
            IsOurOwner(elf.at(namePos), nameSize)) {
            if (descSize != 8)
                return {VersionNoteReading::Kind::Malformed, {}};
            VersionNoteReading found{VersionNoteReading::Kind::Present, {}};
            for (unsigned i = 0; i < 4; ++i)
                found.words[i] = elf.host(*elf.read<uint16_t>(descPos + 2 * i));
            return found;
        }
        if (next >= end)
            break;
        pos = next;
    }
    return {};
}

// Walks a table of `count` headers of type Header, `entrySize` bytes apart
// from `offset` on; `scan` looks at one and tells whether the search is over.
// Headers that lie outside the file end the walk.
template <typename Header, typename Scan>
VersionNoteReading WalkTable(const ElfImage& elf, uint64_t offset, uint64_t entrySize,
                             uint64_t count, Scan scan) {
    if (offset == 0 || entrySize < sizeof(Header))
        return {};
    for (uint64_t i = 0; i < count; ++i) {
        const std::optional<Header> entry = elf.read<Header>(offset + i * entrySize);
        if (!entry)
            break;
        const VersionNoteReading found = scan(*entry);
        if (found.kind != VersionNoteReading::Kind::Absent)
            return found;
    }
    return {};
}

// The file's ELF header as far as the file holds it (zero past its end), and
// how many of its bytes the file holds: a field is read only when it is there.
template <typename Elf> struct HeaderPrefix {
    typename Elf::Ehdr header{};
    uint64_t held = 0;

    explicit HeaderPrefix(QByteArrayView bytes)
        : held(std::min<uint64_t>(static_cast<uint64_t>(bytes.size()), sizeof header)) {
        std::memcpy(&header, bytes.data(), held);
    }
    bool holdsUpTo(size_t fieldOffset, size_t fieldSize) const {
        return held >= fieldOffset + fieldSize;
    }
};

template <typename Elf>
VersionNoteReading ScanSections(const ElfImage& elf, const HeaderPrefix<Elf>& prefix) {
    using Ehdr = typename Elf::Ehdr;
    using Shdr = typename Elf::Shdr;
    const Ehdr& header = prefix.header;
    if (!prefix.holdsUpTo(offsetof(Ehdr, e_shnum), sizeof header.e_shnum))
        return {};
    const uint64_t offset = elf.host(header.e_shoff);
    uint64_t count = elf.host(header.e_shnum);
    // With many sections the count is kept in the first section's size.
    if (count == 0 && offset != 0) {
        const std::optional<Shdr> first = elf.read<Shdr>(offset);
        if (!first)
            return {};
        count = elf.host(first->sh_size);
    }
    return WalkTable<Shdr>(
        elf, offset, elf.host(header.e_shentsize), count, [&](const Shdr& section) {
            if (elf.host(section.sh_type) != SHT_NOTE)
                return VersionNoteReading{};
            return ScanNotes<Elf>(elf, elf.host(section.sh_offset), elf.host(section.sh_size),
                                  elf.host(section.sh_addralign));
        });
}

template <typename Elf>
VersionNoteReading ScanSegments(const ElfImage& elf, const HeaderPrefix<Elf>& prefix) {
    using Ehdr = typename Elf::Ehdr;
    using Phdr = typename Elf::Phdr;
    const Ehdr& header = prefix.header;
    if (!prefix.holdsUpTo(offsetof(Ehdr, e_phnum), sizeof header.e_phnum))
        return {};
    return WalkTable<Phdr>(elf, elf.host(header.e_phoff), elf.host(header.e_phentsize),
                           elf.host(header.e_phnum), [&](const Phdr& segment) {
                               if (elf.host(segment.p_type) != PT_NOTE)
                                   return VersionNoteReading{};
                               return ScanNotes<Elf>(elf, elf.host(segment.p_offset),
                                                     elf.host(segment.p_filesz),
                                                     elf.host(segment.p_align));
                           });
}

// The note sections first, then the note segments.
template <typename Elf> VersionNoteReading ReadNoteOfClass(QByteArrayView bytes, bool swapped) {
    const ElfImage elf(bytes, swapped);
    const HeaderPrefix<Elf> prefix(bytes);
    const VersionNoteReading fromSections = ScanSections(elf, prefix);
    if (fromSections.kind != VersionNoteReading::Kind::Absent)
        return fromSections;
    return ScanSegments(elf, prefix);
}

} // namespace

VersionNoteReading ReadVersionNote(QByteArrayView file) {
    if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
        return {};
    const auto elfClass = static_cast<unsigned char>(file[EI_CLASS]);
    const auto byteOrder = static_cast<unsigned char>(file[EI_DATA]);
    if (byteOrder != ELFDATA2LSB && byteOrder != ELFDATA2MSB)
        return {};
    const bool swapped = byteOrder != HostByteOrder;
    if (elfClass == ELFCLASS32)
        return ReadNoteOfClass<Elf32>(file, swapped);
    if (elfClass == ELFCLASS64)
        return ReadNoteOfClass<Elf64>(file, swapped);
    return {};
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

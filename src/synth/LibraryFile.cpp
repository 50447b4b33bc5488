#include "synth/LibraryFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);

// What this process can load.
constexpr unsigned char kClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kMachine = EM_386;
#elif defined(__arm__)
constexpr uint16_t kMachine = EM_ARM;
#elif defined(__riscv)
constexpr uint16_t kMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr uint16_t kMachine = EM_S390;
#else
#error "the ELF machine of this architecture is not known here"
#endif

// [offset, offset + size) lies within [0, total), without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t total) {
    return offset <= total && size <= total - offset;
}

bool FitsThisMachine(const Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == kClass && header.e_ident[EI_DATA] == kByteOrder &&
           header.e_ident[EI_VERSION] == EV_CURRENT && header.e_version == EV_CURRENT &&
           header.e_type == ET_DYN && header.e_machine == kMachine &&
           header.e_phentsize == sizeof(Phdr) && header.e_phnum > 0;
}

// The loader reads these segments through the memory image, right after
// mapping: they must fall where the file's bytes were mapped.
bool ReadFromMemoryByTheLoader(uint32_t type) {
    return type == PT_DYNAMIC || type == PT_NOTE || type == PT_GNU_PROPERTY;
}

bool SegmentsInside(const std::vector<Phdr>& segments, uint64_t fileSize) {
    bool anyLoad = false;
    for (const Phdr& load : segments) {
        if (load.p_type != PT_LOAD)
            continue;
        if (!Inside(load.p_offset, load.p_filesz, fileSize) || load.p_filesz > load.p_memsz)
            return false;
        anyLoad = true;
    }
    for (const Phdr& read : segments) {
        if (!ReadFromMemoryByTheLoader(read.p_type))
            continue;
        bool mapped = false;
        for (const Phdr& load : segments)
            mapped = mapped || (load.p_type == PT_LOAD && read.p_vaddr >= load.p_vaddr &&
                                Inside(read.p_vaddr - load.p_vaddr, read.p_memsz, load.p_filesz));
        if (!mapped)
            return false;
    }
    return anyLoad;
}

// `read(offset, out, size)` fills `out` with the file's bytes at `offset` and
// tells whether they were all there.
template <typename Read> bool IsLoadable(uint64_t fileSize, Read read) {
    Ehdr header;
    if (!read(0, &header, sizeof header) || !FitsThisMachine(header))
        return false;
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(Phdr);
    if (!Inside(header.e_phoff, tableSize, fileSize))
        return false;
    std::vector<Phdr> segments(header.e_phnum);
    return read(header.e_phoff, segments.data(), tableSize) && SegmentsInside(segments, fileSize);
}

bool ReadFully(int fd, uint64_t offset, void* out, size_t size) {
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

bool IsLoadableLibraryImage(QByteArrayView image) {
    const auto size = static_cast<uint64_t>(image.size());
    return IsLoadable(size, [&](uint64_t offset, void* out, size_t count) {
        if (!Inside(offset, count, size))
            return false;
        std::memcpy(out, image.data() + offset, count);
        return true;
    });
}

int OpenRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (name.isEmpty() || stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool IsLoadableLibraryFile(const QString& path) {
    const int fd = OpenRegularFile(path);
    struct stat status;
    if (fd < 0)
        return false;
    const bool loadable =
        fstat(fd, &status) == 0 && IsLoadable(static_cast<uint64_t>(status.st_size),
                                              [fd](uint64_t offset, void* out, size_t count) {
                                                  return ReadFully(fd, offset, out, count);
                                              });
    close(fd);
    return loadable;
}

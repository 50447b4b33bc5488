/*
 * Decides from the ELF header and program headers alone whether a shared object can be mapped
 * here. IsLoadable holds the one sequence of checks and takes its bytes through a callback, so an
 * image in memory and an open file are judged alike. Each step relies on the one before: the
 * header is accepted before its table's size is used, and the table is bounded before it is
 * allocated and read.
 */
#include "synth/LibraryFile.h"

#include <QFile>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>
#include <vector>

#include "common/RegularFile.h"
#include "synth/ElfBytes.h"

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

bool FitsThisMachine(const Ehdr& header) {
    // An entry size equal to Phdr's lets the table be read straight into an array of Phdr.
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
        // The file part may not exceed the memory part. With a 4096-byte file, offset 4000 and 200
        // file bytes fail, since only 96 remain.
        if (!Inside(load.p_offset, load.p_filesz, fileSize) || load.p_filesz > load.p_memsz)
            return false;
        anyLoad = true;
    }
    for (const Phdr& read : segments) {
        if (!ReadFromMemoryByTheLoader(read.p_type))
            continue;
        bool mapped = false;
        // The address comparison comes first because the unsigned subtraction would wrap. The
        // bound is p_filesz, as memory beyond it does not come from the file: for a load at 0x1000
        // with 0x500 file bytes, a segment at 0x1400 may take 0x100 bytes at most.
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
    // Widened before multiplying; e_phnum has 16 bits, so the product cannot overflow.
    const uint64_t tableSize = uint64_t(header.e_phnum) * sizeof(Phdr);
    if (!Inside(header.e_phoff, tableSize, fileSize))
        return false;
    std::vector<Phdr> segments(header.e_phnum);
    return read(header.e_phoff, segments.data(), tableSize) && SegmentsInside(segments, fileSize);
}

} // namespace

bool IsLoadableLibraryImage(QByteArrayView image) {
    const auto size = static_cast<uint64_t>(image.size());
    return IsLoadable(size, [&](uint64_t offset, void* out, size_t count) {
        return CopyBytesAt(image, offset, out, count);
    });
}

int OpenLoadableLibrary(const QString& path) {
    QFile file;
    if (!OpenRegularFile(path, file))
        return -1;
    const bool loadable = IsLoadable(static_cast<uint64_t>(file.size()),
                                     [&file](uint64_t offset, void* out, size_t count) {
                                         const auto size = static_cast<qint64>(count);
                                         // A short read counts as failure, which covers a file
                                         // that shrank after its size was taken.
                                         return file.seek(static_cast<qint64>(offset)) &&
                                                file.read(static_cast<char*>(out), size) == size;
                                     });
    // `file` closes its own descriptor on return, so the caller gets a duplicate; a failed
    // duplication also yields -1.
    return loadable ? ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0) : -1;
}

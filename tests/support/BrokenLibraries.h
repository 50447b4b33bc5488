// Library files that the dynamic loader must never be handed, made from the
// stand-in synthesizer library beside the test program: the file cut short
// at several places, headers of another machine, segments that point outside
// the file, and things at the path that are not files at all.
//
//     for (const BrokenLibrary& broken : BrokenLibraries()) {
//         ASSERT_TRUE(broken.make(folder + "/pxtone.dll")) << broken.name;
//         ...
//     }
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <functional>
#include <link.h>
#include <sys/stat.h>
#include <vector>

struct BrokenLibrary {
    QString name;
    // Creates the broken library at `path`; false when it could not.
    std::function<bool(const QString& path)> make;
};

// The whole stand-in library, as the build put it beside the test program.
inline QByteArray WholeLibrary() {
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/pxtone.dll"));
    // A file that cannot be opened gives an empty array, which BrokenLibraries answers with an
    // empty table.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteLibraryFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Opening with WriteOnly truncates an existing file. Comparing sizes rejects a short write as
    // well as the -1 of an error, while empty content still succeeds as 0 == 0.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline ElfW(Ehdr) LibraryHeader(const QByteArray& library) {
    ElfW(Ehdr) header;
    // Copied rather than cast, because the bytes carry no alignment promise. The caller must have
    // checked that a whole header is present.
    std::memcpy(&header, library.constData(), sizeof header);
    return header;
}

// The offset of the first program header of `type`, or -1.
inline qsizetype SegmentHeaderOffset(const QByteArray& library, uint32_t type) {
    const ElfW(Ehdr) header = LibraryHeader(library);
    for (qsizetype i = 0; i < header.e_phnum; ++i) {
        // Entry i starts i entries past e_phoff: in a 64-bit file with e_phoff 64 and 56-byte
        // entries, entry 2 starts at 176.
        const qsizetype offset = qsizetype(header.e_phoff) + i * qsizetype(sizeof(ElfW(Phdr)));
        ElfW(Phdr) segment;
        std::memcpy(&segment, library.constData() + offset, sizeof segment);
        if (segment.p_type == type)
            return offset;
    }
    return -1;
}

// Where the file-backed part of the last loadable segment ends.
inline qsizetype LoadedBytesEnd(const QByteArray& library) {
    const ElfW(Ehdr) header = LibraryHeader(library);
    qsizetype end = 0;
    for (qsizetype i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        std::memcpy(&segment, library.constData() + header.e_phoff + i * sizeof segment,
                    sizeof segment);
        // Uses p_filesz, not p_memsz, since a zero-filled tail such as .bss has no bytes in the
        // file. A segment at offset 8192 with 768 file bytes ends at 9216 - 256 = 8960.
        if (segment.p_type == PT_LOAD)
            end = std::max(end, qsizetype(segment.p_offset + segment.p_filesz));
    }
    return end;
}

inline std::vector<BrokenLibrary> BrokenLibraries() {
    const QByteArray whole = WholeLibrary();
    std::vector<BrokenLibrary> table;
    if (whole.size() < qsizetype(sizeof(ElfW(Ehdr))))
        return table;
    // Captures the content by value, so `make` can run after this function has returned, and more
    // than once.
    const auto bytes = [](const QString& name, QByteArray content) {
        return BrokenLibrary{
            name, [content](const QString& path) { return WriteLibraryFile(path, content); }};
    };
    const auto patched = [&](const QString& name, qsizetype offset, const void* value,
                             size_t size) {
        // The non-const data() detaches this copy, so `whole` stays intact for the cases that
        // follow.
        QByteArray content = whole;
        std::memcpy(content.data() + offset, value, size);
        return bytes(name, content);
    };

    const ElfW(Ehdr) header = LibraryHeader(whole);
    const qsizetype loadedEnd = LoadedBytesEnd(whole);
    const qsizetype headersEnd =
        qsizetype(header.e_phoff) + header.e_phnum * qsizetype(sizeof(ElfW(Phdr)));
    // Cuts at or beyond loadedEnd are skipped, because they would leave every loadable segment
    // complete. With loadedEnd at 16000, the 40000 cut is dropped and 15999 is kept.
    for (const qsizetype cut : {qsizetype(10), qsizetype(sizeof header) - 1, headersEnd - 1,
                                qsizetype(1000), qsizetype(4000), qsizetype(40000), loadedEnd - 1})
        if (cut < loadedEnd)
            table.push_back(bytes(QStringLiteral("cut to %1 bytes").arg(cut), whole.left(cut)));

    table.push_back(bytes(QStringLiteral("zero bytes"), QByteArray()));
    table.push_back(bytes(QStringLiteral("not ELF"), "#!/bin/sh\necho a script, not a library\n"));

    // Chosen against the library's own machine so that the value always differs: x86-64 becomes
    // AArch64, and anything else becomes x86-64.
    const uint16_t otherMachine = header.e_machine == EM_X86_64 ? EM_AARCH64 : EM_X86_64;
    table.push_back(patched(QStringLiteral("ELF of another machine"),
                            offsetof(ElfW(Ehdr), e_machine), &otherMachine, 2));
    const unsigned char otherClass =
        header.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
    table.push_back(
        patched(QStringLiteral("ELF of the other word size"), EI_CLASS, &otherClass, 1));
    const unsigned char otherOrder =
        header.e_ident[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
    table.push_back(
        patched(QStringLiteral("ELF of the other byte order"), EI_DATA, &otherOrder, 1));
    const uint16_t relocatable = ET_REL;
    table.push_back(patched(QStringLiteral("object file, not a shared object"),
                            offsetof(ElfW(Ehdr), e_type), &relocatable, 2));

    const qsizetype load = SegmentHeaderOffset(whole, PT_LOAD);
    // An offset equal to the file size is the first one with no byte behind it.
    const ElfW(Off) pastTheEnd = ElfW(Off)(whole.size());
    table.push_back(patched(QStringLiteral("loadable segment starting past the end"),
                            load + offsetof(ElfW(Phdr), p_offset), &pastTheEnd, sizeof pastTheEnd));
    const qsizetype dynamic = SegmentHeaderOffset(whole, PT_DYNAMIC);
    const ElfW(Addr) unmapped = ElfW(Addr)(1) << 40;
    if (dynamic >= 0)
        table.push_back(patched(QStringLiteral("dynamic segment outside the loaded image"),
                                dynamic + offsetof(ElfW(Phdr), p_vaddr), &unmapped,
                                sizeof unmapped));

    // Opening a FIFO for reading normally blocks until a writer appears. Unlike the file cases,
    // mkfifo, mkdir and link fail if the path already exists, so it must be cleared between cases.
    table.push_back({QStringLiteral("FIFO"), [](const QString& path) {
                         return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                     }});
    table.push_back(
        {QStringLiteral("folder"), [](const QString& path) { return QDir().mkdir(path); }});
    table.push_back({QStringLiteral("device (a link to /dev/zero)"), [](const QString& path) {
                         return QFile::link(QStringLiteral("/dev/zero"), path);
                     }});
    return table;
}

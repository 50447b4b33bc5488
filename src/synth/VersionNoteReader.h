// Reads the file version note of a synthesizer library (see VersionNote.h)
// from the file's bytes, without loading the library. ELF32 and ELF64, either
// byte order; notes are looked for in the note sections, then in the note
// segments. Every offset and size is checked against the bytes at hand.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

struct VersionNoteReading {
    enum class Kind {
        Absent,    // not an ELF file, unreadable, or no note of our owner and type
        Malformed, // a note of our owner and type whose description is not 8 bytes
        Present,   // words holds major, minor, release, build
    };
    Kind kind = Kind::Absent;
    std::array<uint16_t, 4> words{};
};

VersionNoteReading ReadVersionNote(QByteArrayView file);
// Reads the file at `path`; anything but a regular file that can be opened
// gives Absent, without blocking.
VersionNoteReading ReadVersionNoteFile(const QString& path);

// major × 1000 + minor × 100 + release × 10 + build, in 32-bit unsigned
// arithmetic, so a component above 9 carries: 0.9.12.0 gives 1020.
uint32_t VersionNumberOf(const std::array<uint16_t, 4>& words);

// The version number's four decimal places as four numbers: 918 gives
// "0.9.1.8", 1020 gives "1.0.2.0".
QString VersionNumberText(uint32_t number);

// The header of a tune file as the properties view shows it: the version tag,
// the version of pxtone Collage that saved the file and the master block, read
// from the file's first 47 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

inline constexpr int TuneHeaderSize = 47;

struct TuneHeader {
    QString tag;            // the first 16 bytes up to the first NUL, decoded
    bool oldLayout = false; // one of the four oldest tags: nothing more is read
    std::uint32_t version = 0;
    bool master = false;          // a "MasterV5" block of 15 bytes follows the version
    std::uint16_t resolution = 0; // clocks per beat
    std::uint8_t beats = 0;       // beats per measure
    float tempo = 0;              // beats per minute
    std::uint32_t repeat = 0;     // repeat point, as stored
    std::uint32_t last = 0;       // last point, as stored
};

// The first TuneHeaderSize bytes (fewer for a shorter file) of the regular
// file at `path`, or nothing when there is none or it cannot be read. Never
// waits: a FIFO or a device named by the path is not opened for reading.
std::optional<QByteArray> ReadTuneHeaderBytes(const QString& path);

// Reads the header from the file's first bytes; bytes missing at the end read
// as zero, bytes past the 47th are ignored.
TuneHeader ReadTuneHeader(const QByteArray& bytes);

// The message of the properties view: the file name part of `path`, the tag,
// an empty line, then the version and the master block's fields as far as
// the header has them, and a closing line; lines end with CR LF.
QString TunePropertiesText(const QString& path, const TuneHeader& header, QChar decimalSeparator);

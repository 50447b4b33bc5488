// Builds tune files in the format that the stand-in synthesizer reads: for the
// tune tools beside it, and for tests, benchmarks and fuzz seeds that need a
// tune in memory or on disk.
//
// Layout (numbers little-endian): a 16-byte tag (cut or padded with NUL), a
// 32-bit version number, then blocks, each an 8-byte tag, a 32-bit size and
// that many bytes: "MasterV5" (15 bytes: u16 resolution, u8 beats, f32 tempo,
// u32 repeat point, u32 last point), "TuneName" (the name, no NUL), any extra
// blocks, and the empty "EndBlock" that closes every whole file. The master
// block thus sits at offset 20, where a 47-byte header reader expects it.
//
//     TuneWriter tune;                 // 4 measures of 4/4 at 120 BPM
//     tune.repeat = 2 * 480 * 4;        // loop from measure 2
//     tune.writeTo(dir.filePath("a.pttune"));
//
// Odd files: clear `master` and put a master block of your own (or none) into
// `blocks`, clear `end` for a file cut off before its end, or edit bytes().
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

struct TuneWriter {
    QByteArray tag = "PTTUNE--20071119";
    uint32_t version = 915;
    uint16_t resolution = 480;   // clocks per beat
    uint8_t beats = 4;           // beats per measure
    float tempo = 120.0f;        // beats per minute
    uint32_t repeat = 0;         // repeat point in clocks
    uint32_t last = 4 * 480 * 4; // last point in clocks
    QByteArray name = "Fixture"; // empty: no name block
    bool master = true;          // false: no master block of the fields
    QByteArray blocks;           // raw bytes after the name block, e.g. block(...)
    bool end = true;             // false: no end block

    // One block: the tag cut or padded to 8 bytes, the size, the data.
    static QByteArray block(const QByteArray& blockTag, const QByteArray& data) {
        QByteArray out = blockTag.left(8).leftJustified(8, '\0');
        out += le32(static_cast<uint32_t>(data.size()));
        return out + data;
    }

    // The 15 bytes of the master block that the fields describe.
    QByteArray masterData() const {
        QByteArray out;
        out += static_cast<char>(resolution & 0xff);
        out += static_cast<char>(resolution >> 8);
        out += static_cast<char>(beats);
        uint32_t tempoBits = 0;
        std::memcpy(&tempoBits, &tempo, sizeof tempoBits);
        return out + le32(tempoBits) + le32(repeat) + le32(last);
    }

    QByteArray bytes() const {
        QByteArray out = tag.left(16).leftJustified(16, '\0') + le32(version);
        if (master) {
            out += block("MasterV5", masterData());
        }
        if (!name.isEmpty()) {
            out += block("TuneName", name);
        }
        out += blocks;
        if (end) {
            out += block("EndBlock", {});
        }
        return out;
    }

    bool writeTo(const QString& path) const { return writeFile(path, bytes()); }

    static bool writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(data) == data.size();
    }

private:
    static QByteArray le32(uint32_t value) {
        char raw[4];
        qToLittleEndian(value, raw);
        return QByteArray(raw, 4);
    }
};

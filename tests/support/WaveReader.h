// An independent reader of RIFF/WAVE files for the tests: it walks the chunks
// as any standard reader does and checks that the sizes and the PCM format
// agree with one another and with the file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <optional>

struct WaveContents {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    QByteArray data;
    // The tags of the chunks from the first to the data chunk, in file order,
    // and the offset of the first sample.
    QList<QByteArray> chunks;
    qint64 dataOffset = 0;
    qint64 frames() const { return data.size() / (channels * (bitsPerSample / 8)); }
};

// The file's format and samples, or nothing (with the reason in `error`) when
// a standard reader would refuse it.
inline std::optional<WaveContents> ReadWave(const QString& path, QString* error = nullptr) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::optional<WaveContents>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot open");
    const QByteArray bytes = file.readAll();
    auto u32 = [&bytes](qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    auto u16 = [&bytes](qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE")
        return fail("not RIFF/WAVE");
    if (u32(4) != static_cast<quint32>(bytes.size() - 8))
        return fail("RIFF size does not match the file");
    WaveContents wave;
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray tag = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        wave.chunks.append(tag);
        if (body + size > bytes.size())
            return fail("chunk " + QString::fromLatin1(tag) + " runs past the end");
        if (tag == "fmt ") {
            if (size < 16 || u16(body) != 1)
                return fail("not integer PCM");
            wave.channels = u16(body + 2);
            wave.sampleRate = static_cast<int>(u32(body + 4));
            wave.bitsPerSample = u16(body + 14);
            const int blockAlign = wave.channels * (wave.bitsPerSample / 8);
            if (wave.channels < 1 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) ||
                u16(body + 12) != blockAlign ||
                u32(body + 8) != static_cast<quint32>(blockAlign * wave.sampleRate))
                return fail("inconsistent format chunk");
            haveFormat = true;
        } else if (tag == "data") {
            if (!haveFormat)
                return fail("data before fmt");
            wave.data = bytes.mid(body, size);
            wave.dataOffset = body;
            if (wave.data.size() % (wave.channels * (wave.bitsPerSample / 8)) != 0)
                return fail("data ends inside a frame");
            return wave;
        }
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}

// Little-endian fields appended to a byte image, as RIFF chunks and Vorbis
// comment lists store their numbers.
#pragma once

#include <QByteArray>
#include <QtEndian>

inline void AppendU32(QByteArray& bytes, quint32 value) {
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, 4);
}

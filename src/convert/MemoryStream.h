// A growable block of bytes that holds a whole output file while it is built.
#pragma once

#include <QByteArray>

class MemoryStream {
public:
    // Sets room for `size` bytes aside, so that growing up to it never copies.
    void Reserve(qint64 size) { Bytes.reserve(size); }
    qint64 Size() const { return Bytes.size(); }
    // Writes `size` bytes at the absolute `offset`, growing the block when they
    // reach past its end.
    void WriteAt(qint64 offset, const void* data, qint64 size);
    // Grows the block by `size` zero bytes and returns them for filling; valid
    // until the block grows again.
    char* Append(qint64 size);
    const QByteArray& Data() const { return Bytes; }

private:
    QByteArray Bytes;
};

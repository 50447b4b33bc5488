/*
 * Grows one block on demand, so bytes already written can be overwritten later.
 */
#include "convert/MemoryStream.h"

#include <algorithm>
#include <cstring>

void MemoryStream::WriteAt(qint64 offset, const void* data, qint64 size) {
    if (offset + size > Bytes.size())
        Bytes.resize(offset + size);
    std::memcpy(Bytes.data() + offset, data, static_cast<size_t>(size));
}

char* MemoryStream::Append(qint64 size) {
    const qint64 start = Bytes.size();
    Bytes.resize(start + size);
    // Taken after the resize, which may move the block.
    char* tail = Bytes.data() + start;
    std::fill_n(tail, size, '\0');
    return tail;
}

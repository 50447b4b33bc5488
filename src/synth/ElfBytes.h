// Bounds-checked reads out of the bytes of an ELF file, shared by the check
// of a library before it is loaded and the reader of its version note: a
// structure of <elf.h> is copied out whole (a file's bytes need not be
// aligned for it) or not at all.
#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <cstring>
#include <optional>

// [offset, offset + size) lies within [0, total), without overflow.
inline bool Inside(uint64_t offset, uint64_t size, uint64_t total) {
    return offset <= total && size <= total - offset;
}

// Copies the `size` bytes at `offset` of `bytes` into `out`; false, copying
// nothing, when they do not all lie inside.
inline bool CopyBytesAt(QByteArrayView bytes, uint64_t offset, void* out, uint64_t size) {
    if (!Inside(offset, size, static_cast<uint64_t>(bytes.size())))
        return false;
    std::memcpy(out, bytes.data() + offset, size);
    return true;
}

// The header (or number) of type T at `offset` of `bytes`, in the file's
// byte order; none when it does not lie wholly inside.
template <typename T> std::optional<T> ReadHeaderAt(QByteArrayView bytes, uint64_t offset) {
    T header;
    if (!CopyBytesAt(bytes, offset, &header, sizeof header))
        return std::nullopt;
    return header;
}

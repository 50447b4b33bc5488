// Where an encoded file's bytes go: in order at its end, and (a file, not a
// stream) at absolute offsets, for headers completed once the data is in.
#pragma once

#include <QtGlobal>

// A file written at absolute offsets.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void WriteAt(qint64 offset, const void* data, qint64 size) = 0;
};

// What a render writes: its bytes in order, and headers in place.
class RenderSink : public ByteSink {
public:
    // Appends `size` bytes at the end of what was written.
    virtual void Append(const void* data, qint64 size) = 0;
    // The bytes written so far.
    virtual qint64 Size() const = 0;
    // Sticky: true after the first failure; writes are then ignored.
    bool Failed() const { return Error != 0; }
    // The system's error number of that failure (errno), 0 before one.
    int ErrorNumber() const { return Error; }

protected:
    int Error = 0;
};

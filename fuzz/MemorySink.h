// A file in memory, as an encoder writes into a file on disk: at its end, and
// back at offsets within it. A write that starts past the end is a fault of
// the writer and stops the run.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "encode/RenderSink.h"

class MemorySink : public RenderSink {
public:
    void Append(const void* data, qint64 size) override {
        bytes.append(static_cast<const char*>(data), size);
    }
    qint64 Size() const override { return bytes.size(); }
    void WriteAt(qint64 offset, const void* data, qint64 size) override {
        if (offset < 0 || size < 0 || offset > bytes.size()) {
            std::fprintf(stderr, "written past the end of the file\n");
            std::abort();
        }
        bytes.replace(offset, std::min(size, bytes.size() - offset), static_cast<const char*>(data),
                      size);
        writes.push_back({offset, size});
    }

    QByteArray bytes;
    // The writes at offsets, in order.
    struct Write {
        qint64 offset;
        qint64 size;
    };
    std::vector<Write> writes;
};

// The hand-over reader over any bytes off a connection, given in pieces whose
// size the first byte sets: the pieces read as the whole does, a message that
// reads is exactly what the writer makes of its paths, and no path holds a
// NUL.
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/HandOverMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArrayView bytes(data + 1, qsizetype(size) - 1);

    HandOverReader whole;
    const HandOverReader::Status status = whole.Add(bytes);
    HandOverReader pieces;
    HandOverReader::Status last = HandOverReader::Status::Incomplete;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        last = pieces.Add(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    if (last != status || pieces.Paths() != whole.Paths())
        std::abort();

    if (status == HandOverReader::Status::Complete) {
        const std::optional<QByteArray> message = HandOverMessage(whole.Paths());
        if (!message || QByteArrayView(*message) != bytes)
            std::abort();
    } else if (!whole.Paths().isEmpty())
        std::abort();
    for (const QString& path : whole.Paths())
        if (path.contains(QChar(u'\0')))
            std::abort();
    return 0;
}

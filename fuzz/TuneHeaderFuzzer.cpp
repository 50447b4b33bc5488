// The tune header reader and the properties text made from it, over any
// first bytes of a file, with either decimal separator. The tempo's text
// must read back as the tempo, to the 15 digits it keeps.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filelist/TuneHeader.h"

namespace {

void CheckTempoText(float tempo) {
    const QString text = FormatTempo(tempo, QStringLiteral("."));
    if (!std::isfinite(tempo))
        return;
    bool ok = false;
    const double back = text.toDouble(&ok);
    if (!ok || std::fabs(back - double(tempo)) > 1e-14 * std::fabs(double(tempo)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TuneHeader header = ReadTuneHeader(bytes);
    const QString path = QStringLiteral("/tunes/曲.ptcop");
    const QString text = TunePropertiesText(path, header, QStringLiteral("."));
    TunePropertiesText(path, header, QStringLiteral(","));
    // Only the first 47 bytes count.
    if (size > TuneHeaderSize &&
        TunePropertiesText(path, ReadTuneHeader(bytes.left(TuneHeaderSize)), QStringLiteral(".")) !=
            text)
        std::abort();
    CheckTempoText(header.tempo);
    // Any float at all, not only those behind a master block.
    if (size >= sizeof(float)) {
        float any;
        std::memcpy(&any, data, sizeof any);
        CheckTempoText(any);
    }
    return 0;
}

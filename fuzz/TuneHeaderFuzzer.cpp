// The tune header reader and the properties text made from it, over any
// first bytes of a file, with either decimal separator. The tempo's text
// must read back as the tempo, to the 15 digits it keeps.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filelist/TuneHeader.h"

namespace {

const QString kPath = QStringLiteral("/tunes/曲.ptcop");

QString Text(const TuneHeader& header) {
    return TunePropertiesText(kPath, header, QChar(u'.'));
}

// The tempo line of a header with a master block.
void CheckTempoText(const TuneHeader& header) {
    if (!header.master || !std::isfinite(header.tempo))
        return;
    const QString bpm = QStringLiteral("BPM: ");
    for (const QString& line : Text(header).split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(bpm))
            continue;
        bool ok = false;
        const double back = line.mid(bpm.size()).toDouble(&ok);
        const double tempo = header.tempo;
        if (!ok || std::fabs(back - tempo) > 1e-14 * std::fabs(tempo))
            std::abort();
        return;
    }
    std::abort(); // no tempo line
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TuneHeader header = ReadTuneHeader(bytes);
    const QString text = Text(header);
    TunePropertiesText(kPath, header, QChar(u','));
    // Only the first 47 bytes count.
    if (size > TuneHeaderSize && Text(ReadTuneHeader(bytes.left(TuneHeaderSize))) != text)
        std::abort();
    CheckTempoText(header);
    // Any float at all as the tempo, not only those the bytes put there.
    if (size >= sizeof(float)) {
        TuneHeader any;
        any.master = true;
        std::memcpy(&any.tempo, data, sizeof any.tempo);
        CheckTempoText(any);
    }
    return 0;
}

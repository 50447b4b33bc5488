// The playlist reader over any file contents: every entry is one line, so no
// entry may hold a line end or a NUL.
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "filelist/Playlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList entries =
        ParsePlaylist(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (entries.size() > qsizetype(size))
        std::abort();
    for (const QString& entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n') || entry.contains(QChar(u'\0')))
            std::abort();
    }
    return 0;
}

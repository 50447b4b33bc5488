#include "filelist/Playlist.h"

#include <QFile>
#include <cerrno>
#include <climits>

#include "common/Common.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"

QStringList ParsePlaylist(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    // The cut comes before decoding, so nothing after the NUL can become an entry.
    return DecodeLines(QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul));
}

std::optional<QStringList> ReadPlaylist(const QString& path, QString& error) {
    const FileBytes file = ReadRegularFile(path);
    switch (file.status) {
    case FileBytes::Status::Read:
        // `error` is left untouched on success.
        return ParsePlaylist(file.bytes);
    case FileBytes::Status::Missing:
        error = SystemErrorText(ENOENT);
        break;
    case FileBytes::Status::Failed:
        error = file.error;
        break;
    }
    return std::nullopt;
}

int RemoveOverlongPaths(QStringList& entries) {
    // A text of PATH_MAX UTF-16 units or more encodes to at least as many
    // bytes, and one of under a third of it to fewer: only the lengths
    // between need the encoding.
    return static_cast<int>(entries.removeIf([](const QString& entry) {
        return entry.size() >= PATH_MAX ||
               (entry.size() * 3 >= PATH_MAX && QFile::encodeName(entry).size() >= PATH_MAX);
    }));
}

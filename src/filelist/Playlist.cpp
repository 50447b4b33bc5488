/*
 * Turns playlist bytes into entries and the outcome of reading the file into either those entries
 * or an error text.
 */
#include "filelist/Playlist.h"

#include <cerrno>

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

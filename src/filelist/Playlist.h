// Playlist files: one list entry per line, no header. Each line is read by
// the rule of DecodeText (UTF-8, or CP932 from Windows) and the file is
// written in UTF-8 with WriteCrLfLines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/Translation.h"

// The filter of the file dialogs that open and save playlists.
inline QString PlaylistDialogFilter() {
    return Translate("Playlist", "プレイリスト (*.txt)|*.txt");
}

// Lines end at CR, LF or CR LF, and each is decoded on its own; a NUL byte
// ends the text; every line is one entry, untrimmed, an empty line an empty
// entry. A final line needs no line end.
QStringList ParsePlaylist(const QByteArray& bytes);

// The entries of the playlist at `path`, or nothing with the reason in
// `error`: the system's, or that the file is not a regular one or too large.
std::optional<QStringList> ReadPlaylist(const QString& path, QString& error);

// Removes the entries too long to name a file: PATH_MAX bytes or more in the
// file system's encoding, which no system call takes (a line of megabytes
// would also cost the list view seconds to measure). Returns how many.
int RemoveOverlongPaths(QStringList& entries);

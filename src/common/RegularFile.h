// Opening a file that must be a regular one: the library check, its version
// note, the tune header view, the settings file and playlists all read files
// named by outside input, where a FIFO or a device at the path must never
// make the program wait, and a huge file must never fill its memory.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Opens the regular file at `path` (symbolic links followed) for reading into
// `file`. A FIFO or device there is never opened for reading in a way that
// could wait, and what was opened is checked again, since the path may
// change. False, with `file` left closed, for anything but a regular file.
bool OpenRegularFile(const QString& path, QFile& file);

// The largest settings file or playlist read: far above any real one.
inline constexpr qint64 TextFileLimit = 16 * 1024 * 1024;

// A whole file read by ReadRegularFile.
struct FileBytes {
    enum class Status {
        Read,    // `bytes` hold the file
        Missing, // nothing at the path
        Failed,  // something there that cannot be read: `error` says why
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error; // the system's reason, or why the file was not read
};

// Reads the regular file at `path` whole, up to `limit` bytes. Anything but a
// regular file, a file larger than `limit` and a failed open or read give
// Failed with the reason.
FileBytes ReadRegularFile(const QString& path, qint64 limit = TextFileLimit);

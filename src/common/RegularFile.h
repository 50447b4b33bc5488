// Opening a file that must be a regular one: the library check, its version
// note and the tune header view all read files named by outside input, where
// a FIFO or a device at the path must never make the program wait.
#pragma once

#include <QFile>
#include <QString>

// Opens the regular file at `path` (symbolic links followed) for reading into
// `file`. A FIFO or device there is never opened for reading in a way that
// could wait, and what was opened is checked again, since the path may
// change. False, with `file` left closed, for anything but a regular file.
bool OpenRegularFile(const QString& path, QFile& file);

// Saving a finished output file without ever replacing another one.
#pragma once

#include <QByteArray>
#include <QString>

enum class SaveResult {
    Saved,
    NameTaken, // a file of that name appeared since the name was chosen
    Failed,    // the file could not be created, or not written in full
};

// Creates `path` as a new file, failing when anything of that name exists
// already (also when it appeared after the name was chosen), and writes `data`
// into it in one piece. A write that fails part-way removes the file again, so
// that no truncated file is left behind.
SaveResult SaveNewFile(const QString& path, const QByteArray& data);

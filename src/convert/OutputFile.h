// The file a render streams into: a hidden temporary file in the output
// folder, created exclusively, written chunk by chunk and at absolute offsets
// (the WAVE header), then given its final name without ever replacing an
// existing entry. Until then, and on every failure, it is removed again.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "convert/WaveFile.h"

enum class SaveResult {
    Saved,
    NameTaken, // something of that name exists (also one that appeared lately)
    Failed,    // the file could not be created, written in full or named
};

class OutputFile : public ByteSink {
public:
    // Creates the temporary file in `folder` (ending in "/", or empty for the
    // current folder) with the mode of any new file. A failure shows in
    // Failed(); writes are then ignored.
    explicit OutputFile(const QString& folder);
    // Takes over a temporary file that another process wrote, of `size` bytes;
    // with `failed` that process could not write it (and removed it).
    OutputFile(const QString& temporaryPath, qint64 size, bool failed);
    // Removes the temporary file unless it was placed or released.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Appends `size` bytes at the end of what was written.
    void Append(const void* data, qint64 size);
    void WriteAt(qint64 offset, const void* data, qint64 size) override;
    // The bytes written so far: the end of the file.
    qint64 Size() const { return Length; }
    // Sticky: true after the first failed create or write.
    bool Failed() const { return Error != 0; }
    QString TemporaryPath() const { return Path; }

    // Gives the complete file the name `path` (in the same folder), failing
    // with NameTaken when anything has it: rename without replacing, else a
    // hard link and unlink, else (file systems with neither) an exclusive
    // create of an empty file under the name, which a rename then replaces.
    // Nothing is renamed after a failure.
    SaveResult PlaceAs(const QString& path);
    // Leaves the temporary file where it is, for another process to place.
    void Release();

private:
    void Remove();
    SaveResult ClaimAndRename(const QByteArray& from, const QByteArray& to);

    QString Path;
    int Fd = -1;
    int Error = 0;
    qint64 Length = 0;
    bool Done = false;
};

// Where a render's bytes go. OutputFile: a hidden temporary file in the
// output folder, created exclusively, written chunk by chunk and at absolute
// offsets (the format's headers), then given its final name without replacing an
// existing entry, or in place of one when asked; until then, and on every
// failure, it is removed again. OutputStream: a descriptor written in order,
// standard output.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "encode/RenderSink.h"

enum class SaveResult {
    Saved,
    NameTaken, // something of that name exists (also one that appeared lately)
    Failed,    // the file could not be created, written in full or named
};

class OutputFile : public RenderSink {
public:
    // Creates the temporary file in `folder` (ending in "/", or empty for the
    // current folder) with the mode of any new file. A failure shows in
    // Failed(); writes are then ignored.
    explicit OutputFile(const QString& folder);
    // Takes over a temporary file that another process wrote, of `size` bytes;
    // with an `error` number that process could not write it (and removed it).
    OutputFile(const QString& temporaryPath, qint64 size, int error);
    // Removes the temporary file unless it was placed or released.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Append(const void* data, qint64 size) override;
    void WriteAt(qint64 offset, const void* data, qint64 size) override;
    // The end of the file.
    qint64 Size() const override { return Length; }
    QString TemporaryPath() const { return Path; }

    // Gives the complete file the name `path` (in the same folder), failing
    // with NameTaken when anything has it: rename without replacing, else a
    // hard link and unlink, else (file systems with neither) an exclusive
    // create of an empty file under the name, which a rename then replaces.
    // Nothing is renamed after a failure; a failure to name it keeps its
    // error number.
    SaveResult PlaceAs(const QString& path);
    // Gives the complete file the name `path` (in the same folder) in one
    // rename, replacing a file that has it: the name holds the old file or
    // the new one, never a part, and a reader of the old file still reads it
    // whole. Saved or Failed (a folder of that name, for one).
    SaveResult ReplaceAs(const QString& path);
    // Leaves the temporary file where it is, for another process to place.
    void Release();

private:
    void Remove();
    // Closes the file: false, with its error, when the close reports one.
    bool Close();
    SaveResult ClaimAndRename(const QByteArray& from, const QByteArray& to);
    // Fails with the current errno.
    SaveResult Fail();

    QString Path;
    int Fd = -1;
    qint64 Length = 0;
    bool Done = false;
};

// A descriptor that the render writes in order, from its first byte on: the
// format's header must come whole, first. The descriptor stays open.
class OutputStream : public RenderSink {
public:
    explicit OutputStream(int fd) : Fd(fd) {}

    void Append(const void* data, qint64 size) override;
    // Only at the end of what was written: a stream cannot go back.
    void WriteAt(qint64 offset, const void* data, qint64 size) override;
    qint64 Size() const override { return Length; }

private:
    int Fd;
    qint64 Length = 0;
};

// Writes `text` on standard output for a program's help or version; false,
// with "<program>: " and the reason on standard error, when not all of it
// arrives there (a full disk, or standard output closed as the program
// started).
bool PrintStandardOutput(const char* program, const QString& text);

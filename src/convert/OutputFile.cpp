#include "convert/OutputFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Common.h"
#include "common/ProcessSetup.h"
#include "common/SystemCall.h"
#include "common/Translation.h"
#include "convert/StaleFiles.h"

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of `size` bytes at `offset`, or where the descriptor stands for
// an offset below 0 (a pipe).
bool WriteFully(int fd, const char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = RetryOnInterrupt([&] {
            return offset < 0 ? ::write(fd, data, static_cast<size_t>(size))
                              : ::pwrite(fd, data, static_cast<size_t>(size), offset);
        });
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

// The random part of a temporary file's name. Qt's global generator fills a
// whole Mersenne Twister state from the system's random source at its first
// use, some 0.3 ms in each process; four words of that source seed this one.
quint64 TemporaryNameNumber() {
    thread_local QRandomGenerator64 numbers = [] {
        std::array<quint32, 4> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator64(seed.data(), static_cast<qsizetype>(seed.size()));
    }();
    return numbers.generate64();
}

} // namespace

OutputFile::OutputFile(const QString& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, with this process's number and a random part: no naming
        // rule produces such a name.
        Path = folder + TemporaryFileName(::getpid(), TemporaryNameNumber());
        Fd = ::open(Native(Path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd >= 0 || errno != EEXIST)
            break;
    }
    if (Fd < 0) {
        Error = errno ? errno : EIO;
        Done = true; // nothing to remove
    }
}

OutputFile::OutputFile(const QString& temporaryPath, qint64 size, int error)
    : Path(temporaryPath), Length(size), Done(error != 0) {
    Error = error;
}

OutputFile::~OutputFile() {
    Remove();
}

void OutputFile::Append(const void* data, qint64 size) {
    if (Failed())
        return;
    WriteAt(Length, data, size);
}

void OutputFile::WriteAt(qint64 offset, const void* data, qint64 size) {
    if (Failed())
        return;
    if (!WriteFully(Fd, static_cast<const char*>(data), size, offset))
        Error = errno ? errno : ENOSPC;
    else
        Length = std::max(Length, offset + size);
}

bool OutputFile::Close() {
    if (Fd < 0)
        return true;
    // Some file systems report a full disk only when the file is closed.
    const int closed = ::close(Fd);
    Fd = -1;
    if (closed != 0)
        Error = errno;
    return closed == 0;
}

SaveResult OutputFile::Fail() {
    Error = errno ? errno : EIO;
    return SaveResult::Failed;
}

SaveResult OutputFile::PlaceAs(const QString& path) {
    if (Failed() || Done || !Close())
        return SaveResult::Failed;
    const QByteArray from = Native(Path);
    const QByteArray to = Native(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        Done = true;
        return SaveResult::Saved;
    }
    if (errno == EEXIST)
        return SaveResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Fail();
    if (::link(from.constData(), to.constData()) == 0) {
        Remove();
        return SaveResult::Saved;
    }
    if (errno == EEXIST)
        return SaveResult::NameTaken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return Fail();
    return ClaimAndRename(from, to);
}

SaveResult OutputFile::ReplaceAs(const QString& path) {
    if (Failed() || Done || !Close())
        return SaveResult::Failed;
    if (::rename(Native(Path).constData(), Native(path).constData()) != 0)
        return Fail();
    Done = true;
    return SaveResult::Saved;
}

// The final name is claimed by an exclusive create of an empty file, which
// the complete file then replaces in one rename: at any moment the name holds
// nothing, the empty claim or the whole file, never a part of it.
SaveResult OutputFile::ClaimAndRename(const QByteArray& from, const QByteArray& to) {
    const int claim = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0)
        return errno == EEXIST ? SaveResult::NameTaken : Fail();
    struct stat claimed;
    const bool statted = ::fstat(claim, &claimed) == 0;
    ::close(claim);
    // Only the program's own empty claim may be replaced: a file that took
    // its place meanwhile stays.
    struct stat now;
    if (!statted || ::stat(to.constData(), &now) != 0 || now.st_ino != claimed.st_ino ||
        now.st_dev != claimed.st_dev || now.st_size != 0)
        return SaveResult::NameTaken;
    if (::rename(from.constData(), to.constData()) != 0) {
        const SaveResult failed = Fail();
        ::unlink(to.constData());
        return failed;
    }
    Done = true;
    return SaveResult::Saved;
}

void OutputFile::Release() {
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    Done = true;
}

void OutputFile::Remove() {
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    if (!Done)
        ::unlink(Native(Path).constData());
    Done = true;
}

void OutputStream::Append(const void* data, qint64 size) {
    WriteAt(Length, data, size);
}

void OutputStream::WriteAt(qint64 offset, const void* data, qint64 size) {
    if (Failed())
        return;
    if (offset != Length)
        Error = ESPIPE;
    else if (!WriteFully(Fd, static_cast<const char*>(data), size, -1))
        Error = errno ? errno : EIO;
    else
        Length += size;
}

bool PrintStandardOutput(const char* program, const QString& text) {
    OutputStream output(STDOUT_FILENO);
    const QByteArray bytes = text.toUtf8();
    const bool closed = StartedClosed(STDOUT_FILENO);
    if (!closed)
        output.Append(bytes.constData(), bytes.size());
    const int error = closed ? EBADF : output.ErrorNumber();
    if (error != 0)
        std::fprintf(stderr, "%s: %s\n", program,
                     Translate("OutputFile", "標準出力に書き出せませんでした。（%1）")
                         .arg(SystemErrorText(error))
                         .toUtf8()
                         .constData());
    return error == 0;
}

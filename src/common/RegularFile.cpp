/*
 * Gives out files only when they are regular ones, either as an open QFile or read whole into
 * memory. Both functions check the path with stat(), open it without blocking, then check the
 * descriptor with fstat(), since another file may have taken the path in between. The descriptor
 * is closed here unless the QFile has taken it over.
 */
#include "common/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Common.h"
#include "common/SystemCall.h"
#include "common/Translation.h"

bool OpenRegularFile(const QString& path, QFile& file) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The stat() above may be out of date by now: with O_NONBLOCK, a FIFO put at the path since
    // then opens at once instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

FileBytes ReadRegularFile(const QString& path, qint64 limit) {
    FileBytes result;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0) {
        // ENOENT and an empty path keep the default Missing; other errors, such as EACCES, give
        // Failed.
        if (name.isEmpty() || errno == ENOENT)
            return result;
        return {FileBytes::Status::Failed, {}, SystemErrorText(errno)};
    }
    result.status = FileBytes::Status::Failed;
    if (S_ISDIR(status.st_mode)) {
        result.error = SystemErrorText(EISDIR);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = Translate("RegularFile", "通常のファイルではありません");
        return result;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = SystemErrorText(errno);
        return result;
    }
    // What was opened counts, not what the path named a moment before.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.error = Translate("RegularFile", "通常のファイルではありません");
    } else if (status.st_size > limit) {
        result.error =
            Translate("RegularFile", "ファイルが大きすぎます（%1 MiB まで）").arg(limit >> 20);
    } else {
        // The file may grow while it is read: never past the limit.
        QByteArray bytes(static_cast<qsizetype>(status.st_size) + 4096, Qt::Uninitialized);
        qsizetype size = 0;
        for (;;) {
            // There must be room before each read, as a read into no space returns 0 and looks
            // like the end of the file. Growth stops at limit + 1: that one extra byte is what
            // shows a file over the limit.
            if (size == bytes.size())
                bytes.resize(std::min<qsizetype>(2 * size, limit + 1));
            const ssize_t n = RetryOnInterrupt(
                [&] { return ::read(fd, bytes.data() + size, bytes.size() - size); });
            if (n < 0) {
                result.error = SystemErrorText(errno);
                break;
            }
            if (n == 0) {
                bytes.truncate(size);
                result = {FileBytes::Status::Read, bytes, {}};
                break;
            }
            size += n;
            if (size > limit) {
                result.error = Translate("RegularFile", "ファイルが大きすぎます（%1 MiB まで）")
                                   .arg(limit >> 20);
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

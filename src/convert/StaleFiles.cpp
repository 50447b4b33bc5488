#include "convert/StaleFiles.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".puchiporo-";
constexpr char kSuffix[] = ".tmp";
constexpr size_t kRandomDigits = 16;

// The folder this process writes into now; -1 before the first.
std::atomic<int> currentFolder{-1};

// The process number of a temporary file's name: ".puchiporo-", a decimal
// number without a leading zero, "-", 16 lower-case hex digits, ".tmp";
// 0 for any other name. Async-signal-safe.
pid_t OwnerOf(const char* name) {
    const size_t prefix = sizeof kPrefix - 1;
    if (std::strncmp(name, kPrefix, prefix) != 0)
        return 0;
    const char* at = name + prefix;
    // Refusing a first digit of 0 also keeps 0 free to mean "no match".
    if (*at < '1' || *at > '9')
        return 0;
    long long owner = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        owner = owner * 10 + (*at - '0');
        // Checked after each digit, so a long run of digits cannot overflow `owner`: 2147483647
        // passes, 2147483648 is refused.
        if (owner > 0x7FFFFFFF)
            return 0;
    }
    if (*at++ != '-')
        return 0;
    // A name that ends early stops the loop at its terminating zero, which is no hex digit, so
    // nothing past it is read.
    for (size_t i = 0; i < kRandomDigits; ++i, ++at)
        if (!((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f')))
            return 0;
    return std::strcmp(at, kSuffix) == 0 ? static_cast<pid_t>(owner) : 0;
}

// Whether `name` in the folder open as `folder` is a regular file, never
// following a link. Async-signal-safe.
bool IsRegularFile(int folder, const char* name, unsigned char type) {
    // Some file systems report no type in the directory entry; only then is the extra fstatat
    // needed.
    if (type != DT_UNKNOWN)
        return type == DT_REG;
    struct stat entry;
    return ::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode);
}

bool ProcessExists(pid_t pid) {
    // Signal 0 is not delivered, only checked; EPERM means that the process exists but belongs to
    // someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Removes the temporary files in `folder` whose process no longer exists.
void RemoveStaleFiles(const QString& folder) {
    RemoveTemporaryFiles(folder, [](pid_t owner, const QString&) { return !ProcessExists(owner); });
}

// Keeps `folder` as the one this process writes into; false when it cannot
// be opened (nor then written into).
bool WriteInto(const QString& folder) {
    const int fd = ::open(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (const int previous = currentFolder.exchange(fd); previous >= 0)
        ::close(previous);
    return fd >= 0;
}

} // namespace

QString TemporaryFileName(pid_t pid, quint64 random) {
    return QStringLiteral("%1%2-%3%4")
        .arg(QLatin1String(kPrefix))
        .arg(pid)
        .arg(random, int(kRandomDigits), 16, QChar(u'0'))
        .arg(QLatin1String(kSuffix));
}

void RemoveTemporaryFiles(const QString& folder,
                          const std::function<bool(pid_t owner, const QString& path)>& remove) {
    const std::unique_ptr<DIR, CloseDir> dir(
        ::opendir(folder.isEmpty() ? "." : QFile::encodeName(folder).constData()));
    if (!dir)
        return;
    const int fd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t owner = OwnerOf(entry->d_name);
        // The callback is asked only once name and type fit. Unlinking relative to `fd` stays in
        // the folder being listed, even if its path changes meanwhile.
        if (owner != 0 && IsRegularFile(fd, entry->d_name, entry->d_type) &&
            remove(owner, folder + QFile::decodeName(entry->d_name)))
            ::unlinkat(fd, entry->d_name, 0);
    }
}

void PrepareOutputFolder(const QString& folder) {
    RemoveStaleFiles(folder);
    WriteInto(folder);
}

void RemoveOwnTemporaryFilesNow() {
    const int folder = currentFolder.load();
    // An earlier listing leaves the descriptor's position at the end, so it is set back to the
    // start first.
    if (folder < 0 || ::lseek(folder, 0, SEEK_SET) != 0)
        return;
    const pid_t self = ::getpid();
    alignas(dirent64) char entries[8192];
    // Reads the entries into a stack buffer with getdents64, because opendir allocates memory and
    // may not be called in a signal handler.
    for (ssize_t size; (size = ::getdents64(folder, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            if (OwnerOf(entry->d_name) == self &&
                IsRegularFile(folder, entry->d_name, entry->d_type))
                ::unlinkat(folder, entry->d_name, 0);
            at += entry->d_reclen;
        }
    }
}

void OutputFolders::Prepare(const QString& folder) {
    if (!prepares || prepared.contains(folder))
        return;
    prepared.insert(folder);
    RemoveStaleFiles(folder);
}

void OutputFolders::Enter(const QString& folder) {
    Prepare(folder);
    // One that could not be opened is tried again before the next file.
    if (current != folder)
        current = WriteInto(folder) ? std::optional(folder) : std::nullopt;
}

// The program's own temporary files left behind: a render streams into
// ".puchiporo-<process number>-<16 hex digits>.tmp" (OutputFile), which a
// process killed outright (SIGKILL, a crash, a power cut) never removes.
// Only names of exactly that form are ever touched, and only regular files.
#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <sys/types.h>

// The name of a temporary file of process `pid`, `random` making it unique:
// the one form that the removals below recognise.
QString TemporaryFileName(pid_t pid, quint64 random);

// Removes from `folder` (ending in "/", or empty for the current folder) each
// temporary file for which `remove(owner, path)` is true, `owner` being the
// process number in its name.
void RemoveTemporaryFiles(const QString& folder,
                          const std::function<bool(pid_t owner, const QString& path)>& remove);

// Called before a conversion writes into `folder`: removes the temporary
// files there whose process no longer exists (never one of a live process),
// and keeps `folder` as the one this process writes into, for
// RemoveOwnTemporaryFilesNow.
void PrepareOutputFolder(const QString& folder);

// Removes this process's temporary files from the folder it last prepared
// or entered (OutputFolders). Async-signal-safe: a process's last resort when
// it must end at once.
void RemoveOwnTemporaryFilesNow();

// The output folders of one batch, each prepared once, before the batch's
// first file goes there, rather than before each of its files: reading a
// folder of thousands of files for every tune would make a batch quadratic.
// A file that a process killed during the batch leaves is removed by the
// next batch into that folder.
class OutputFolders {
public:
    // `prepares`: false in a worker process, whose batch prepares each
    // folder before it hands out a tune that writes there.
    explicit OutputFolders(bool prepares = true) : prepares(prepares) {}

    // Removes the stale files of `folder` the first time this batch names it.
    void Prepare(const QString& folder);
    // Before this process writes a file of the batch into `folder`:
    // Prepare, and keep `folder` as the one this process writes into.
    void Enter(const QString& folder);

private:
    bool prepares;
    QSet<QString> prepared;
    std::optional<QString> current; // the folder last entered
};

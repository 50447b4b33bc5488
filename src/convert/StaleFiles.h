// The program's own temporary files left behind: a render streams into
// ".puchiporo-<process number>-<16 hex digits>.tmp" (OutputFile), which a
// process killed outright (SIGKILL, a crash, a power cut) never removes.
// Only names of exactly that form are ever touched, and only regular files.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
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

// Removes this process's temporary files from the folder it last prepared.
// Async-signal-safe: a process's last resort when it must end at once.
void RemoveOwnTemporaryFilesNow();

// The conversion log: the lines of one batch, kept only when a log is wanted,
// and the file they are saved to.
#pragma once

#include <QString>
#include <QStringList>

// Adds `line` to `log`; does nothing when there is no log.
void AppendLog(QStringList* log, const QString& line);

// Writes `lines`, each ending in CR LF, in the locale's encoding, over the file
// at `path`. False when the file could not be created or written.
bool SaveLogFile(const QString& path, const QStringList& lines);

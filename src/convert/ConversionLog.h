// The conversion log: the lines of one batch, kept only when a log is wanted.
// The log file is written with WriteCrLfLines.
#pragma once

#include <QString>
#include <QStringList>

// Adds `line` to `log`; does nothing when there is no log.
void AppendLog(QStringList* log, const QString& line);

// The conversion log: the lines of one batch, kept only when a log is wanted,
// each with what it says, so that a front end picks lines by their kind. The
// log file holds their texts, written with WriteCrLfLines.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class LogKind {
    Missing,        // no file at the listed path: skipped
    Unloadable,     // the library could not load it
    Exists,         // its output's name was taken: skipped
    NoLength,       // its plan holds no frames: nothing written
    Endless,        // its play time cannot be worked out: nothing written
    StreamNotSplit, // streamed, so its intro and loop were not split
    Truncated,      // cut where its format's files end
    NoLoop,         // its loop points, or its intro and loop files, left undone
    RenderTime,     // how long its render took
    Converted,      // its file (or its intro's and loop's) written
    OutputFailed,   // its file could not be written
    Failed,         // its conversion failed: what it threw, or why no worker finished it
    Aborted,        // the batch was stopped
};

struct LogLine {
    LogKind kind = LogKind::Failed;
    QString text;
};

using LogLineList = QList<LogLine>;

// Adds the line `text` of `kind` to `log`; does nothing when there is no log.
void AppendLog(LogLineList* log, LogKind kind, const QString& text);

// The texts of `lines`, in their order: the log file's lines.
QStringList LogTexts(const LogLineList& lines);

// The last of `lines` that says how its tune ended (converted, left alone or
// failed, and why); none when none does.
const LogLine* OutcomeLine(const LogLineList& lines);

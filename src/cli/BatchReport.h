// What puchiporo-cli shows of a running batch, all of it on standard error
// (standard output carries only a file streamed there): the failures, each
// with the system's reason when there is one; the warnings and the progress, a
// bar when standard error is a terminal (redrawn at most every
// ProgressThrottle::MinimumGapMs, about 30 times a second), else one line per
// tune; with -v also the log lines of the tunes converted.
#pragma once

#include <QStringList>
#include <cstdio>
#include <map>

#include "convert/BatchRunner.h"

enum class Verbosity {
    Quiet,   // the failures only
    Normal,  // and the progress, the warnings and the tunes left alone
    Verbose, // and every log line
};

// The lines shown for a tune that is done, from its log `lines`: Verbose
// shows them all; Normal all but its render time and the line of a file
// written; Quiet those of a tune that failed (not converted, and not left
// alone for an existing file), but for its render time. The line of an output
// that failed carries the system's reason:
// "「…」に出力できませんでした。（Permission denied）".
QStringList ReportedLines(const TuneResult& result, const LogLineList& lines, Verbosity verbosity);

class BatchReport : public BatchDisplay {
public:
    BatchReport(const QStringList& paths, bool terminal, Verbosity verbosity);
    ~BatchReport() override;

    void TuneProgress(int index, int percent) override;
    void TuneDone(int index, const TuneResult& result, const LogLineList& lines) override;

private:
    void DrawBar(bool force);

    QStringList Paths;
    bool Terminal;
    Verbosity Shown;
    int Done = 0;
    std::map<int, int> Running; // index -> percent
    SystemClock Time;
    uint32_t LastDraw = 0;
    bool Drawn = false;
};

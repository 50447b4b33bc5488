// What puchiporo-cli shows of a running batch: the log lines on standard
// output as each tune is placed, and on standard error a progress bar when it
// is a terminal (redrawn at most about 30 times a second), else one line per
// tune.
#pragma once

#include <QStringList>
#include <cstdio>
#include <map>

#include "convert/BatchRunner.h"

class BatchReport : public BatchDisplay {
public:
    BatchReport(const QStringList& paths, bool terminal);
    ~BatchReport() override;

    void TuneProgress(int index, int percent) override;
    void TuneDone(int index, const TuneResult& result, const QStringList& lines) override;

private:
    void DrawBar(bool force);

    QStringList Paths;
    bool Terminal;
    int Done = 0;
    std::map<int, int> Running; // index -> percent
    SystemClock Time;
    uint32_t LastDraw = 0;
    bool Drawn = false;
};

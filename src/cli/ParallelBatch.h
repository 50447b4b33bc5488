// The command line's batch: up to `jobs` worker processes, each with its own
// copy of the library (which holds one tune per process), load and render
// one tune at a time; this process then names and places the finished files
// in the order of the list, so that the files and their names are exactly
// those of a sequential run, whatever the number of jobs. A worker that dies
// fails only its tune, and the file it was writing is removed.
#pragma once

#include <QStringList>
#include <csignal>

#include "convert/ConversionEngine.h"

class TPxtoneInterface;

// What the batch shows while it runs.
class BatchDisplay {
public:
    virtual ~BatchDisplay() = default;
    // The tune at `index` has rendered `percent` of its frames.
    virtual void TuneProgress(int index, int percent) = 0;
    // The tune at `index` is done; `lines` are the log lines it added.
    virtual void TuneDone(int index, const TuneResult& result, const QStringList& lines) = 0;
};

// Set by the handler of SIGINT and SIGTERM: every job stops, its temporary
// file is removed, and nothing more is placed.
extern volatile std::sig_atomic_t Interrupted;
// Installs that handler (the jobs inherit it).
void InstallInterruptHandler();

BatchResult RunParallelBatch(TPxtoneInterface& pxtone, const QStringList& paths,
                             const ConversionOptions& options, int jobs, BatchDisplay& display);

// The batch's tunes converted in up to `jobs` worker processes, each with its
// own copy of the library (which holds one tune per process): a worker is
// sent a few tunes ahead, loads and renders them one at a time into unnamed
// temporary files and hands each back over a socket pair as it is done; this
// process prepares each output folder once, before it sends the first tune
// for it, and names and places the files in the order of the list, so that
// the files and their names are exactly those of a sequential run, whatever
// the number of jobs. With existing files skipped, this process decides which
// tunes to leave alone: before it sends them, or, when their names are their
// own, once a worker has loaded them and asks. A tune streamed into standard
// output is written there by its worker, which inherits it, so that a stop
// ends it as it ends any job, whatever the library does. A worker that dies
// fails only the tune it was on, and the file it was writing is removed; the
// tunes it had not started go to another worker. An abort stops every worker
// (one stuck in a library call is killed after a grace time): their
// temporary files are removed and nothing more is placed. Workers end with
// this process, however it ends, removing the files they were writing.
#pragma once

#include "convert/BatchRunner.h"

class WorkerPool : public BatchExecutor {
public:
    // `jobs` is at least 1. `aborted` is looked at in this process, at least
    // every 200 ms while the workers render; a worker stops on SIGTERM,
    // SIGHUP or SIGINT. Both references must outlive the pool.
    WorkerPool(TPxtoneInterface& pxtone, int jobs, const AbortFlag& aborted);

    // Reads the options once, before the first worker starts: the workers
    // are forked with them.
    bool Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) override;

private:
    TPxtoneInterface& pxtone;
    int jobs;
    const AbortFlag& aborted;
};

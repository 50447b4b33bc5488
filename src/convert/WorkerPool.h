// The batch's tunes converted in up to `jobs` worker processes, each a program
// of its own (puchiporo-worker, see ConversionWorker.h) started by exec with
// its own copy of the library, or a copy of this process: a worker is sent a
// few tunes ahead, each with the options read for it as it is sent, so that a
// change during a batch applies to the tunes not yet sent; it loads and renders
// them one at a time into unnamed temporary files and hands each back over a
// socket pair as it is done. This process prepares each output folder once,
// before it sends the first tune for it, and names and places the files in the
// order of the list, so that the files and their names are exactly those of a
// sequential run, whatever the number of jobs. With existing files skipped,
// this process decides which tunes to leave alone: before it sends them, or,
// when their names are their own, once a worker has loaded them and asks. A
// tune streamed into standard output is written there by its worker, which
// inherits it, so that a stop ends it as it ends any job, whatever the library
// does. A worker that dies fails only the tune it was on (a crash with its
// signal's name), and the file it was writing is removed; the tunes it had not
// started go to another worker. Workers end with this process, however it ends,
// removing the files they were writing.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "common/ProcessSetup.h"
#include "convert/BatchRunner.h"

// How the workers of a batch are started and stopped.
struct WorkerSetup {
    TPxtoneInterface& pxtone; // its file is the one each worker loads
    int jobs = 1;             // at least 1
    // The worker program: puchiporo-worker beside this process's executable
    // unless a test gives another. Empty: each worker is a copy of this
    // process (fork) with the library as it is loaded here, which saves the
    // program's start and the library's load; only for a process that has
    // no other threads and no display connection (puchiporo-cli).
    QString program;
    // How long stopped workers have to end by themselves before they are
    // killed (a library call that never returns).
    std::chrono::milliseconds grace{StopGraceSeconds * 1000 / 2};
    // Whether a worker is sent tunes ahead, which then take the options read
    // as they are sent; without, each is sent (and its options read) as its
    // worker is ready to start it.
    bool workAhead = true;
};

// The worker program beside this process's executable.
QString WorkerProgramBeside();

// One batch on worker processes, driven by its caller's event loop: the
// caller watches Descriptors() for reading, calls Read for each that is
// ready and then Advance, and calls Advance again after WakeInMs() when
// nothing comes; the tunes reach `done` in the order of the list, from
// Advance. An `aborted` flag seen as a tune is handed over stops the batch
// there (nothing more is placed, as the in-process executor stops after a
// tune); Stop stops it at once. All references must outlive the batch.
class WorkerBatch {
public:
    WorkerBatch(const WorkerSetup& setup, const QStringList& paths, const OptionsSource& options,
                const AbortFlag& aborted, BatchDisplay& done, MessageSink* messages = nullptr);
    // Kills and reaps the workers still there, removing their files.
    ~WorkerBatch();
    WorkerBatch(const WorkerBatch&) = delete;
    WorkerBatch& operator=(const WorkerBatch&) = delete;

    // Starts workers and sends tunes, decides the tunes asked about, hands
    // the finished ones over in the order of the list; once stopped, kills
    // the workers left after the grace time and, when none is left, hands
    // over the tune kept.
    void Advance();
    // The workers' ends of the socket pairs, to watch for reading, each with
    // its worker's process number: a number can come back for a later
    // worker once its first is closed.
    struct WorkerEnd {
        int fd;
        pid_t pid;
    };
    std::vector<WorkerEnd> Descriptors() const;
    // Reads what the worker on `fd` sent; reaps it once it has closed its end.
    void Read(int fd);
    // Milliseconds until Advance has something to do although nothing was
    // read: a kill after the grace time; -1 for none.
    int WakeInMs() const;
    // Whether every worker holds a tune beyond the one it renders: the
    // results of short tunes are then better taken in together.
    bool WorkersHoldAhead() const;
    // Stops every worker at once. With `keepFirst`, the first tune of the
    // list not yet handed over is handed over as its worker rendered it up
    // to now (a stopped render, as an abort in this process saves it; whole
    // when it was done), unless its worker does not answer within the grace
    // time; every other tune under way is discarded with its files.
    void Stop(bool keepFirst);
    bool Finished() const;
    // Whether it stopped before the end of the list.
    bool Stopped() const;

private:
    class Run;
    std::unique_ptr<Run> run;
};

class WorkerPool : public BatchExecutor {
public:
    // `aborted` is looked at in this process, at least every 200 ms while
    // the workers render; an abort stops every worker, their temporary files
    // are removed and nothing more is placed. A worker stops on SIGTERM,
    // SIGHUP or SIGINT. The setup's references must outlive the pool.
    WorkerPool(const WorkerSetup& setup, const AbortFlag& aborted);
    // Copies of this process as workers, with `pxtone` loaded and readied.
    WorkerPool(TPxtoneInterface& pxtone, int jobs, const AbortFlag& aborted);

    bool Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) override;

private:
    WorkerSetup setup;
    const AbortFlag& aborted;
};

// A worker process of the batch (WorkerPool): puchiporo-worker, started by
// the batch's process as a program of its own, or a copy of the batch's own
// process (puchiporo-cli). It has its own copy of the library (which holds
// one tune per process), renders the tunes the batch sends on its socket pair
// one at a time, each with the options that came with it, into unnamed
// temporary files, and hands each back as it is done; the batch names and
// places them.
#pragma once

#include <QString>
#include <sys/types.h>

// The worker's life on descriptor WorkerDescriptor, with the library at
// `libraryPath`: returns its exit status once the batch closes its end
// (0), or 1 when it was stopped, its batch `batch` is gone or the library
// does not load. SIGTERM, SIGHUP and SIGINT stop it, its file removed;
// SIGUSR1 ends the tune under way as an abort does and hands it back, and
// the worker ends after it. It ends with its batch's process too.
int RunConversionWorker(pid_t batch, const QString& libraryPath);

class TPxtoneInterface;

// The same in a process forked from the batch's `batch`, with the library
// that the batch loaded and readied; its socket is on WorkerDescriptor and
// its other descriptors are closed.
int RunForkedWorker(pid_t batch, TPxtoneInterface& pxtone);

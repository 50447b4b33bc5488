// How the programs start and stop as processes: valid standard descriptors,
// no death by a closed pipe, and SIGTERM, SIGHUP and SIGINT as a request to
// stop that a program answers as its abort, within a bounded time.
#pragma once

#include <sys/types.h>

// A program's first call in main(), before anything opens a file: makes
// descriptors 0, 1 and 2 valid (opened on /dev/null when closed), so that no
// file or socket opened later takes one of their numbers and receives text
// meant for them; ignores SIGPIPE, so that a write to a closed pipe fails
// with EPIPE; and handles the stop signals (HandleStopSignals).
void SetUpProcess(void (*lastResort)());

// Whether `fd` (0, 1 or 2) was closed when SetUpProcess ran and is open on
// /dev/null since: what a program writes there reaches no one, so output
// meant for it cannot be written.
bool StartedClosed(int fd);

// SIGTERM, SIGHUP and SIGINT set the stop request of this process (and wake
// StopNotifier). The first one also starts a grace time of
// StopGraceSeconds: a process still alive after it, stuck in a call that
// never returns, runs `lastResort` (in a signal handler: async-signal-safe
// calls only; may be null) and ends with status 1. A process forked after a
// request starts with it set.
void HandleStopSignals(void (*lastResort)());
inline constexpr unsigned StopGraceSeconds = 5;

// Whether a stop signal came.
bool StopRequested();
// The status of a program that ends for a stop signal, as a shell reports a
// process that the signal ended: 128 + the first signal's number (130 for
// Ctrl+C, 143 for SIGTERM, 129 for SIGHUP); 0 when none came.
int StopExitStatus();
// A descriptor that becomes readable when a stop signal comes to the process
// that called SetUpProcess, for an event loop to watch; -1 before.
int StopNotifier();

// In a child just forked from `parent`: the child gets `signal` when its
// parent ends. False when the parent has ended already.
bool FollowParent(pid_t parent, int signal);

// True when `fd` is the writing end of a pipe whose reader has gone, or a
// terminal that hung up: nothing written to it reaches anyone any more.
bool OutputClosed(int fd);

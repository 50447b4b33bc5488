#include "common/ProcessSetup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0; // the first stop signal's number
std::atomic<void (*)()> lastResortAction{nullptr};
// The self-pipe of StopNotifier, and the process it belongs to: a forked
// child shares the descriptors but must not wake its parent's loop.
int notifier[2] = {-1, -1};
std::atomic<pid_t> notifierOwner{0};
// The process whose grace time runs, so that a child forked during it starts
// its own on its first signal.
std::atomic<pid_t> graceStartedIn{0};
// The standard descriptors that were closed at the start.
bool closedAtStart[3] = {false, false, false};

void OnStop(int signal) {
    const int savedErrno = errno;
    if (stopRequested == 0)
        stopRequested = signal;
    const pid_t self = ::getpid();
    if (notifierOwner.load() == self) {
        [[maybe_unused]] const ssize_t written = ::write(notifier[1], "", 1);
    }
    if (graceStartedIn.exchange(self) != self)
        ::alarm(StopGraceSeconds);
    errno = savedErrno;
}

void OnGraceOver(int) {
    if (void (*action)() = lastResortAction.load())
        action();
    ::_exit(1);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int masked : {SIGTERM, SIGHUP, SIGINT, SIGALRM})
        sigaddset(&action.sa_mask, masked);
    sigaction(signal, &action, nullptr);
}

void OpenStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        closedAtStart[fd] = true;
        // The lowest free number: `fd` itself, the ones below being open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace

void SetUpProcess(void (*lastResort)()) {
    OpenStandardDescriptors();
    std::signal(SIGPIPE, SIG_IGN);
    if (::pipe2(notifier, O_CLOEXEC | O_NONBLOCK) == 0)
        notifierOwner = ::getpid();
    HandleStopSignals(lastResort);
}

void HandleStopSignals(void (*lastResort)()) {
    lastResortAction = lastResort;
    Handle(SIGALRM, OnGraceOver);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        Handle(signal, OnStop);
}

bool StartedClosed(int fd) {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closedAtStart[fd];
}

bool StopRequested() {
    return stopRequested != 0;
}

int StopExitStatus() {
    return stopRequested != 0 ? 128 + stopRequested : 0;
}

int StopNotifier() {
    return notifierOwner.load() == ::getpid() ? notifier[0] : -1;
}

bool FollowParent(pid_t parent, int signal) {
    return ::prctl(PR_SET_PDEATHSIG, signal) == 0 && ::getppid() == parent;
}

bool OutputClosed(int fd) {
    pollfd output{fd, 0, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

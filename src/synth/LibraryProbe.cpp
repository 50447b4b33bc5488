#include "synth/LibraryProbe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ProcessSetup.h"
#include "common/SystemCall.h"
#include "common/Translation.h"

namespace {

// In the child: loads the library with every signal's default action, so
// that a crash ends it by that signal, and says on `done` that the load
// returned.
[[noreturn]] void LoadAndTell(const char* name, pid_t parent, int done) {
    if (!FollowParent(parent, SIGKILL))
        ::_exit(1);
    for (const int signal :
         {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGALRM})
        std::signal(signal, SIG_DFL);
    ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    [[maybe_unused]] const ssize_t told = ::write(done, "", 1);
    ::_exit(0);
}

// Waits up to LoadTrialSeconds for the child's word or its end; true when
// either came.
bool WaitForWord(int done) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(LoadTrialSeconds);
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd word{done, POLLIN, 0};
        const int ready = ::poll(&word, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

QString EndOf(int status) {
    if (WIFSIGNALED(status))
        return Translate("LibraryProbe", "読み込みの途中で異常終了しました（%1）。")
            .arg(SignalName(WTERMSIG(status)));
    return Translate("LibraryProbe", "読み込みの途中でプロセスが終了しました（終了コード %1）。")
        .arg(WEXITSTATUS(status));
}

} // namespace

QString SignalName(int signal) {
    const char* name = ::sigabbrev_np(signal);
    return name ? QStringLiteral("SIG") + QString::fromLatin1(name)
                : Translate("LibraryProbe", "シグナル %1").arg(signal);
}

LoadTrial TryLoadInChild(const QByteArray& name) {
    int word[2];
    if (::pipe2(word, O_CLOEXEC) != 0)
        return {};
    // A constructor that ends the child through exit() flushes the child's
    // copies of these buffers.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(word[0]);
        LoadAndTell(name.constData(), parent, word[1]);
    }
    ::close(word[1]);
    if (child < 0) {
        ::close(word[0]);
        return {};
    }
    const bool answered = WaitForWord(word[0]);
    char byte = 0;
    const bool told = answered && ::read(word[0], &byte, 1) == 1;
    ::close(word[0]);
    if (!answered)
        ::kill(child, SIGKILL);
    int status = 0;
    RetryOnInterrupt([&] { return ::waitpid(child, &status, 0); });
    if (told)
        return {};
    if (answered)
        return {false, EndOf(status)};
    return {false, Translate("LibraryProbe", "%1 秒たっても読み込みが終わりませんでした。")
                       .arg(LoadTrialSeconds)};
}

// Processes that a test starts and stops by their numbers: the children of a
// process, the render under way in a folder, bounded waits that fail a test
// only on a hang, and a guard that leaves none of them behind.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

// The state letter and parent of `pid` from /proc ("pid (name) S ppid ...",
// the name may hold spaces and parentheses); false when it has gone.
inline bool ProcessState(pid_t pid, char& state, pid_t& parent) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return false;
    state = fields[0][0];
    parent = static_cast<pid_t>(fields[1].toInt());
    return true;
}

// The live processes whose parent is `parent`.
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const auto pid = static_cast<pid_t>(entry.toInt(&number));
        char state = 0;
        pid_t itsParent = 0;
        if (number && ProcessState(pid, state, itsParent) && itsParent == parent && state != 'Z')
            children.push_back(pid);
    }
    return children;
}

// Whether `pid` has ended: reaped here when it became a child of this process
// (see Orphans), or gone, or a zombie that another process has yet to reap.
inline bool Ended(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
        return true;
    char state = 0;
    pid_t parent = 0;
    return !ProcessState(pid, state, parent) || state == 'Z';
}

// Waits until every one of `pids` has ended; false when one is still there
// after a minute, which only a hang takes.
inline bool WaitEnded(const std::vector<pid_t>& pids) {
    for (int i = 0; i < 6000; ++i) {
        bool all = true;
        for (const pid_t pid : pids)
            all = Ended(pid) && all;
        if (all)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Waits until a render has begun in `folder`: the process number in the name
// of its temporary file; 0 when none showed.
inline pid_t RenderingProcess(const QString& folder) {
    for (int i = 0; i < 2000; ++i) {
        const QStringList names =
            QDir(folder).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden);
        if (!names.isEmpty())
            return static_cast<pid_t>(names.first().section(u'-', 1, 1).toInt());
        QThread::msleep(5);
    }
    return 0;
}

// While it lives, the processes orphaned below this one become its children
// (Linux's child subreaper), so that a test can wait for them and reap them.
// At its end, any tracked process still there is killed and reaped.
class Orphans {
public:
    Orphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Orphans() {
        for (const pid_t pid : Tracked)
            if (!Ended(pid)) {
                ::kill(pid, SIGKILL);
                WaitEnded({pid});
            }
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    Orphans(const Orphans&) = delete;
    Orphans& operator=(const Orphans&) = delete;

    // `pids` were started by the test, directly or by a process it started.
    void Track(const std::vector<pid_t>& pids) {
        Tracked.insert(Tracked.end(), pids.begin(), pids.end());
    }

private:
    std::vector<pid_t> Tracked;
};

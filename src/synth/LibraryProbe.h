// A library's first load, tried where it cannot take the program down: the
// loader runs a library's constructors, and one that crashes, ends the
// process or never returns would do so in the program itself.
#pragma once

#include <QByteArray>
#include <QString>

struct LoadTrial {
    bool survived = true; // the load returned, with the library or with a refusal
    QString failure;      // when it did not: what became of it, in the user's words
};

// Loads `name` (as dlopen takes it, RTLD_NOW | RTLD_LOCAL) in a child process
// that ends right after, waiting for it at most `LoadTrialSeconds`. A child
// that cannot be made counts as a load that survived.
LoadTrial TryLoadInChild(const QByteArray& name);
inline constexpr int LoadTrialSeconds = 10;

// The name of a signal that ended a process running the library, as the
// user is told it: "SIGSEGV", or "シグナル 40" for one without a name.
QString SignalName(int signal);

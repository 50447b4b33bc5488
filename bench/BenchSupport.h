// What the benchmarks share: the load the machine is under, the command-line
// program beside them, tunes of a given length, and the CPU time and peak
// memory of a command run as a process of its own, and the best of its runs.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/TuneWriter.h"

// The machine's load averages as /proc/loadavg gives them: printed beside a
// measurement, since other work on the machine takes cores away.
inline QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QStringLiteral("?");
}

// puchiporo-cli, built into the benchmark's own folder.
inline QString CliPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo-cli");
}

// A tune of `minutes` minutes (30 measures of 4 beats at 120 bpm a minute)
// written into `dir`, repeated from measure `repeatMeasure` (counted from 0);
// its path, or empty when it could not be written.
inline QString WriteTune(const QTemporaryDir& dir, int minutes, int repeatMeasure = 0) {
    TuneWriter fixture;
    fixture.last = minutes * 30 * 4 * 480;
    fixture.repeat = repeatMeasure * 4 * 480;
    const QString name = repeatMeasure == 0
                             ? QStringLiteral("tune%1.pttune").arg(minutes)
                             : QStringLiteral("tune%1r%2.pttune").arg(minutes).arg(repeatMeasure);
    const QString path = dir.filePath(name);
    return fixture.writeTo(path) ? path : QString();
}

// The CPU time this process has taken so far, in seconds.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The CPU time of this process's children that have ended and were waited
// for, in seconds.
inline double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

inline double MiB(long long bytes) {
    return bytes / 1048576.0;
}

// What wait4 reports of a process and the children it waited for.
struct Usage {
    double cpuSeconds = -1; // -1: it could not run or failed
    long long peakBytes = -1;
};

// Runs `program` (searched in PATH unless it holds a slash) with its
// standard output written into `standardOutput`, or discarded when that is
// empty; a failure when it does not exit with 0.
inline Usage RunProcess(const QString& program, const QStringList& arguments,
                        const QString& standardOutput = QString()) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray outputPath =
        standardOutput.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(standardOutput);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        const int output = ::open(outputPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (output < 0)
            ::_exit(127);
        ::dup2(output, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                usage.ru_stime.tv_usec / 1e6,
            usage.ru_maxrss * 1024LL};
}

// Runs a command that writes `output`; a failure too when it wrote nothing.
// The output is removed afterwards.
inline Usage RunWriter(const QString& program, const QStringList& arguments,
                       const QString& output) {
    const Usage usage = RunProcess(program, arguments);
    const bool written = QFileInfo(output).size() > 0;
    QFile::remove(output);
    return written ? usage : Usage{};
}

// puchiporo-cli with one job converting `tune` into `output` ("-" for the
// standard output) in `format`, at `quality` (0: the program's default, and
// WAVE has none), with `options` besides.
inline QStringList CliArguments(const QString& format, int quality, const QString& tune,
                                const QString& output, const QStringList& options = {}) {
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-j"),
                          QStringLiteral("1"),
                          QStringLiteral("--format"),
                          format,
                          QStringLiteral("-o"),
                          output,
                          tune};
    if (quality > 0 && format != QStringLiteral("wav"))
        arguments << QStringLiteral("--quality") << QString::number(quality);
    return arguments + options;
}

// The best CPU and wall times of a row, in seconds, and whether a run failed.
struct Best {
    double cpu = std::numeric_limits<double>::infinity();
    double wall = std::numeric_limits<double>::infinity();
    bool failed = false;

    void take(double cpuSeconds, double wallSeconds) {
        if (cpuSeconds < 0) {
            failed = true;
            return;
        }
        cpu = std::min(cpu, cpuSeconds);
        wall = std::min(wall, wallSeconds);
    }
};

inline double Seconds(const timeval& time) {
    return time.tv_sec + time.tv_usec / 1e6;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run of a process into `best`.
inline void TimeProcess(Best& best, const QString& program, const QStringList& arguments,
                        const QString& standardOutput = QString()) {
    const auto start = std::chrono::steady_clock::now();
    const Usage usage = RunProcess(program, arguments, standardOutput);
    best.take(usage.cpuSeconds, SecondsSince(start));
}

// puchiporo-cli with two jobs against one, on a batch of 40 one-minute tunes
// (44100 Hz, stereo, 16-bit): the wall time of each run of the program beside
// the benchmark, taking turns, the best of three of each. Two jobs should
// come near twice as fast on an idle machine with two cores.
//
// Prints the times and the speed-up; exits with 1 when the speed-up is below
// 1.6, with 2 when it cannot run. The load average is printed with it, since
// other work on the machine takes the second core away, and so is the speed-up
// that the machine itself allows for the same output: the same bytes written
// by two plain processes against one, with no library, no Qt and no render.
// Writing into the page cache does not scale perfectly across cores, so that
// is the ceiling of any converter here.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr int Tunes = 40;
constexpr int Runs = 7;
constexpr double RequiredSpeedUp = 1.6;

// Converts the batch with `jobs` jobs; the wall time in seconds, -1 on failure.
double RunCli(const QString& folder, int jobs) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(CliPath(), {QStringLiteral("-j"), QString::number(jobs), folder});
    const bool finished = process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QStringList outputs = QDir(folder).entryList({QStringLiteral("*.wav")});
    for (const QString& name : outputs)
        QFile::remove(folder + u'/' + name);
    return finished && process.exitCode() == 0 && outputs.size() == Tunes ? seconds : -1;
}

// Writes the files of the batch as `jobs` plain processes, one second of
// sound per write, into `folder`; the wall time in seconds, -1 on failure.
double PlainWriters(const QString& folder, int jobs) {
    constexpr qint64 SecondBytes = 44100 * 4;
    constexpr qint64 FileBytes = 44 + 60 * SecondBytes;
    QElapsedTimer timer;
    timer.start();
    std::vector<pid_t> writers;
    for (int job = 0; job < jobs; ++job) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return -1;
        if (pid > 0) {
            writers.push_back(pid);
            continue;
        }
        std::vector<char> second(SecondBytes, 1);
        bool written = true;
        for (int i = job; i < Tunes; i += jobs) {
            const QByteArray path = QFile::encodeName(folder + QStringLiteral("/plain%1").arg(i));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            for (qint64 at = 0; fd >= 0 && at < FileBytes; at += SecondBytes)
                written &=
                    ::pwrite(fd, second.data(), std::min(SecondBytes, FileBytes - at), at) > 0;
            written &= fd >= 0 && ::close(fd) == 0;
        }
        ::_exit(written ? 0 : 1);
    }
    bool written = true;
    for (const pid_t pid : writers) {
        int status = 0;
        written &=
            ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (int i = 0; i < Tunes; ++i)
        QFile::remove(folder + QStringLiteral("/plain%1").arg(i));
    return written ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TuneWriter fixture;
    fixture.last = 30 * 4 * 480; // 30 measures of 4 beats at 120 bpm: one minute
    for (int i = 0; i < Tunes; ++i) {
        if (!dir.isValid() ||
            !fixture.writeTo(dir.filePath(QStringLiteral("tune%1.ptcop").arg(i)))) {
            std::fprintf(stderr, "cannot write the tunes\n");
            return 2;
        }
    }
    const QString before = LoadAverage();
    double one = 1e9;
    double two = 1e9;
    double plainOne = 1e9;
    double plainTwo = 1e9;
    for (int run = 0; run < Runs && one > 0 && two > 0; ++run) {
        one = std::min(one, RunCli(dir.path(), 1));
        two = std::min(two, RunCli(dir.path(), 2));
        plainOne = std::min(plainOne, PlainWriters(dir.path(), 1));
        plainTwo = std::min(plainTwo, PlainWriters(dir.path(), 2));
    }
    if (one <= 0 || two <= 0) {
        std::fprintf(stderr, "a run of puchiporo-cli did not convert every tune\n");
        return 2;
    }
    if (plainOne <= 0 || plainTwo <= 0) {
        std::fprintf(stderr, "the plain writers could not write the files\n");
        return 2;
    }
    const double speedUp = one / two;
    std::printf("puchiporo-cli on %d one-minute tunes, 44100 Hz stereo 16-bit, best of %d\n", Tunes,
                Runs);
    std::printf("  -j 1: %.3f s\n  -j 2: %.3f s\n", one, two);
    std::printf("  speed-up: %.2f (required at least %.1f)\n", speedUp, RequiredSpeedUp);
    std::printf("  the machine's ceiling, plain writers of the same bytes: one %.3f s, two %.3f s, "
                "speed-up %.2f\n",
                plainOne, plainTwo, plainOne / plainTwo);
    std::printf("  load average before / after: %s / %s\n", qPrintable(before),
                qPrintable(LoadAverage()));
    return speedUp >= RequiredSpeedUp ? 0 : 1;
}

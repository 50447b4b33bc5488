// puchiporo-cli with two jobs against one, on a batch of 40 one-minute tunes
// (44100 Hz, stereo, 16-bit): the wall time of each run of the program beside
// the benchmark, taking turns, the best of three of each. Two jobs should
// come near twice as fast on an idle machine with two cores.
//
// Prints the times and the speed-up; exits with 1 when the speed-up is below
// 1.6, with 2 when it cannot run. The load average is printed with it, since
// other work on the machine takes the second core away.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "support/TuneFixture.h"

namespace {

constexpr int Tunes = 40;
constexpr int Runs = 3;
constexpr double RequiredSpeedUp = 1.6;

// Converts the batch with `jobs` jobs; the wall time in seconds, -1 on failure.
double RunCli(const QString& folder, int jobs) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo-cli"),
                  {QStringLiteral("-j"), QString::number(jobs), folder});
    const bool finished = process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QStringList outputs = QDir(folder).entryList({QStringLiteral("*.wav")});
    for (const QString& name : outputs)
        QFile::remove(folder + u'/' + name);
    return finished && process.exitCode() == 0 && outputs.size() == Tunes ? seconds : -1;
}

QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TuneFixture fixture;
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
    for (int run = 0; run < Runs && one > 0 && two > 0; ++run) {
        one = std::min(one, RunCli(dir.path(), 1));
        two = std::min(two, RunCli(dir.path(), 2));
    }
    if (one <= 0 || two <= 0) {
        std::fprintf(stderr, "a run of puchiporo-cli did not convert every tune\n");
        return 2;
    }
    const double speedUp = one / two;
    std::printf("puchiporo-cli on %d one-minute tunes, 44100 Hz stereo 16-bit, best of %d\n", Tunes,
                Runs);
    std::printf("  -j 1: %.3f s\n  -j 2: %.3f s\n", one, two);
    std::printf("  speed-up: %.2f (required at least %.1f)\n", speedUp, RequiredSpeedUp);
    std::printf("  load average before / after: %s / %s\n", qPrintable(before),
                qPrintable(LoadAverage()));
    return speedUp >= RequiredSpeedUp ? 0 : 1;
}

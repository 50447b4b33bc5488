// puchiporo-cli naming 2,000 tunes after their song name, all of one name
// against all of different names: the first batch gives "Song.wav",
// "Song (1).wav" ... "Song (1999).wav", the second "Song 0.wav" ... Finding a
// free name must stay linear, so the first may take at most 1.5 times as
// long as the second (the lower bound: the same files, no names to search).
//
// Prints both times and the ratio, the best of three runs of each, taking
// turns; exits with 1 when the ratio is above 1.5, with 2 when it cannot run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"

namespace {

constexpr int Tunes = 2000;
constexpr int Runs = 3;
constexpr double AllowedRatio = 1.5;

// Writes the tunes into `folder`, each one beat long, named `name` followed
// by its number when `numbered`.
bool WriteTunes(const QString& folder, bool numbered) {
    TuneWriter tune;
    tune.last = 480; // one beat at 120 bpm
    for (int i = 0; i < Tunes; ++i) {
        tune.name = numbered ? QByteArray("Song ") + QByteArray::number(i) : QByteArray("Song");
        if (!QDir().mkpath(folder) ||
            !tune.writeTo(folder + QStringLiteral("/tune%1.ptcop").arg(i)))
            return false;
    }
    return true;
}

// Converts the tunes in `folder` into `out`; the wall time in seconds, -1 on
// failure. The outputs are removed afterwards.
double RunCli(const QString& folder, const QString& out) {
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(CliPath(),
                  {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--song-name"),
                   QStringLiteral("--rate"), QStringLiteral("8820"), QStringLiteral("--channels"),
                   QStringLiteral("1"), QStringLiteral("--bits"), QStringLiteral("8"),
                   QStringLiteral("--output-folder"), out, folder});
    const bool finished = process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qsizetype outputs = QDir(out).entryList({QStringLiteral("*.wav")}).size();
    return finished && process.exitCode() == 0 && outputs == Tunes ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString same = dir.filePath(QStringLiteral("same"));
    const QString distinct = dir.filePath(QStringLiteral("distinct"));
    if (!dir.isValid() || !WriteTunes(same, false) || !WriteTunes(distinct, true)) {
        std::fprintf(stderr, "cannot write the tunes\n");
        return 2;
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    double sameName = 1e9;
    double distinctNames = 1e9;
    for (int run = 0; run < Runs && sameName > 0 && distinctNames > 0; ++run) {
        sameName = std::min(sameName, RunCli(same, out));
        distinctNames = std::min(distinctNames, RunCli(distinct, out));
    }
    if (sameName <= 0 || distinctNames <= 0) {
        std::fprintf(stderr, "a run of puchiporo-cli did not convert every tune\n");
        return 2;
    }
    const double ratio = sameName / distinctNames;
    std::printf("puchiporo-cli --song-name on %d tunes, best of %d\n", Tunes, Runs);
    std::printf("  one song name:       %.3f s\n  different song names: %.3f s\n", sameName,
                distinctNames);
    std::printf("  ratio: %.2f (allowed at most %.1f)\n", ratio, AllowedRatio);
    return ratio <= AllowedRatio ? 0 : 1;
}

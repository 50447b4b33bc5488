// How the cost of a batch grows, `puchiporo-cli -q -j 1` over tunes of one
// beat (8820 Hz, mono, 8 bits: the render is next to nothing), each batch
// against a lower bound of its own kind run in the same rounds:
// 1. with the number of tunes: 10,000 tunes against 5,000 and 20,000 against
//    10,000, every batch into an empty output folder that ends up holding one
//    file a tune. Twice the tunes may cost at most 2.2 times as much: no step
//    of a tune (its name, the folder's stale files) may grow with the batch.
// 2. with the files already in the output folder: 1,000 tunes into a folder
//    of 20,000 other files against the same into an empty folder. At most 1.5
//    times as much: a folder is read once a batch, never once a tune.
// CPU time (user + system, of the process and its workers, by wait4) and
// wall time, each the best of the runs taken in turns; the outputs are
// removed after each run.
//
// Prints the times and ratios; exits with 1 when a bound is missed, with 2
// when it cannot run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"

namespace {

constexpr int Rounds = 2;
constexpr double AllowedGrowth = 2.2; // for twice the tunes
constexpr double AllowedFullFolder = 1.5;
constexpr int FewTunes = 1000;
constexpr int FolderFiles = 20000;

// `count` tunes of one beat in `folder`.
bool WriteTunes(const QString& folder, int count) {
    TuneWriter tune;
    tune.last = 480; // one beat at 120 bpm
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i)
        if (!tune.writeTo(
                QStringLiteral("%1/tune %2.ptcop").arg(folder).arg(i, 5, 10, QChar(u'0'))))
            return false;
    return true;
}

// `count` empty files in `folder` whose names no output of the batch takes.
bool WriteOthers(const QString& folder, int count) {
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/other %2.dat").arg(folder).arg(i, 5, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// One batch of the tunes in `tunes` into `out`, into `best`; a failure unless
// it wrote `expected` files. Its outputs are removed again.
void TimeBatch(Best& best, const QString& tunes, const QString& out, int expected) {
    TimeProcess(best, CliPath(),
                {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("1"),
                 QStringLiteral("--rate"), QStringLiteral("8820"), QStringLiteral("--channels"),
                 QStringLiteral("1"), QStringLiteral("--bits"), QStringLiteral("8"),
                 QStringLiteral("--output-folder"), out, tunes});
    const QStringList outputs = QDir(out).entryList({QStringLiteral("*.wav")}, QDir::Files);
    if (outputs.size() != expected)
        best.failed = true;
    for (const QString& name : outputs)
        QFile::remove(QDir(out).filePath(name));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int sizes[] = {5000, 10000, 20000};
    const auto tunesOf = [&](int count) {
        return dir.filePath(QStringLiteral("tunes%1").arg(count));
    };
    const QString few = dir.filePath(QStringLiteral("few"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    const QString full = dir.filePath(QStringLiteral("full"));
    bool made = dir.isValid() && WriteTunes(few, FewTunes) && QDir().mkpath(empty) &&
                WriteOthers(full, FolderFiles);
    for (const int count : sizes)
        made = made && WriteTunes(tunesOf(count), count);
    if (!made) {
        std::fprintf(stderr, "cannot create the tunes and folders\n");
        return 2;
    }

    Best bySize[3], intoEmpty, intoFull;
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= Rounds; ++round) {
        Best warm;
        for (int i = 0; i < 3; ++i)
            TimeBatch(round ? bySize[i] : warm, tunesOf(sizes[i]), empty, sizes[i]);
        TimeBatch(round ? intoEmpty : warm, few, empty, FewTunes);
        TimeBatch(round ? intoFull : warm, few, full, FewTunes);
        if (warm.failed || intoEmpty.failed || intoFull.failed || bySize[0].failed ||
            bySize[1].failed || bySize[2].failed) {
            std::fprintf(stderr, "a batch failed (round %d)\n", round);
            return 2;
        }
    }

    std::printf(
        "puchiporo-cli -q -j 1 over tunes of one beat (best of %d runs in turns; load %s)\n",
        Rounds, qPrintable(LoadAverage()));
    std::printf("%-44s %9s %9s %9s %9s\n", "", "cpu ms", "wall ms", "cpu ratio", "wall ratio");
    bool within = true;
    const auto row = [&](const QString& name, const Best& best, const Best* base, double bound) {
        if (!base) {
            std::printf("%-44s %9.1f %9.1f\n", qPrintable(name), best.cpu * 1e3, best.wall * 1e3);
            return;
        }
        const double cpu = best.cpu / base->cpu;
        const double wall = best.wall / base->wall;
        const bool missed = cpu > bound || wall > bound;
        within = within && !missed;
        std::printf("%-44s %9.1f %9.1f %9.2f %9.2f  %s %.1f\n", qPrintable(name), best.cpu * 1e3,
                    best.wall * 1e3, cpu, wall, missed ? "above the bound: MISSED" : "within",
                    bound);
    };
    for (int i = 0; i < 3; ++i)
        row(QStringLiteral("%1 tunes%2").arg(sizes[i]).arg(i ? " (against the row above)" : ""),
            bySize[i], i ? &bySize[i - 1] : nullptr, AllowedGrowth);
    row(QStringLiteral("%1 tunes into an empty folder").arg(FewTunes), intoEmpty, nullptr, 0);
    row(QStringLiteral("%1 tunes into a folder of %2 files").arg(FewTunes).arg(FolderFiles),
        intoFull, &intoEmpty, AllowedFullFolder);
    return within ? 0 : 1;
}

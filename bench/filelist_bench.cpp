// Two comparisons of the file list's walk, each against a walk that only
// enumerates, whose time is the lower bound.
//
// 1. Adding a folder tree of 20,000 tune files to an empty file list, against
//    a walk of the same tree with the standard directory iterator alone. The
//    list is the file list's own model (FileList), the code path behind the
//    window's AddFileToList. Google Benchmark, best of 5 each; the bound: below
//    2 times the walk.
// 2. A tree of 20,000 files of which 2,000 are tunes, the WAVE files a
//    previous run made of them beside them and 16,000 other files (so that
//    `puchiporo-cli --existing skip` skips every tune), against
//    `find DIR -name '*.ptcop' -o -name '*.pttune'` run as a process:
//    (a) FileList::add of the tree in this process, and
//    (b) `puchiporo-cli -q -j 1 --existing skip DIR` as a process,
//    CPU time (user + system, of (a) by getrusage, of a process by wait4) and
//    wall time, each the best of 9 runs taken in turns. The bound: at most 2
//    times find, CPU and wall. Rows of puchiporo-cli over the same tunes and
//    outputs alone, and of its start-up, tell apart what of (b) lies outside
//    the file list.
//
// Prints the times and ratios; exits with 1 when a bound is missed, with 2
// when it cannot run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <sys/resource.h>

#include "BenchSupport.h"
#include "filelist/FileList.h"

namespace {

constexpr int TuneCount = 20000;
constexpr double AllowedRatio = 2.0;

QString TreeRoot;

// 20,000 empty tune files spread over eight folders, two of them one level
// deeper, with a few other files that the extension rule turns away.
bool MakeTree(const QString& root) {
    const QStringList folders = {"a", "b", "c", "d", "e", "f", "a/deep", "d/deep"};
    for (const QString& folder : folders)
        if (!QDir(root).mkpath(folder))
            return false;
    for (int i = 0; i < TuneCount; ++i) {
        const QString name = QStringLiteral("%1/tune%2.%3")
                                 .arg(folders[i % folders.size()])
                                 .arg(i, 5, 10, QChar(u'0'))
                                 .arg(i % 2 ? QStringLiteral("pttune") : QStringLiteral("ptcop"));
        QFile file(QDir(root).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    for (const QString& folder : folders) {
        QFile file(QDir(root).filePath(folder + QStringLiteral("/readme.txt")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

void WalkOnly(benchmark::State& state) {
    const std::filesystem::path root(QFile::encodeName(TreeRoot).toStdString());
    for (auto _ : state) {
        int entries = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            benchmark::DoNotOptimize(entry);
            ++entries;
        }
        benchmark::DoNotOptimize(entries);
    }
}

void AddToEmptyList(benchmark::State& state) {
    for (auto _ : state) {
        FileList list;
        list.add(TreeRoot, true);
        if (list.count() != TuneCount)
            state.SkipWithError("not every tune file was added");
        benchmark::DoNotOptimize(list);
    }
}

BENCHMARK(WalkOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(AddToEmptyList)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

// Keeps each benchmark's best time per iteration over its repetitions, the
// one least disturbed by other work on the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Times;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto [it, first] =
                Times.emplace(run.run_name.function_name, run.GetAdjustedRealTime());
            if (!first)
                it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
    }
};

// The tree of the second comparison: 20 folders (four sets of five albums),
// each holding 100 tunes (half .ptcop, half .pttune), the WAVE file of each as
// `--existing skip` looks for it ("Song 007.wav"), and 800 other files, some
// of their names close to a tune's. `withOthers` false leaves the other files
// out: the same tunes and outputs alone.
constexpr int MixedFolders = 20;
constexpr int MixedTunesPerFolder = 100;
constexpr int MixedTunes = MixedFolders * MixedTunesPerFolder;
constexpr int MixedFiles = 20000;
constexpr int Rounds = 9;
const char* const OtherSuffixes[] = {" cover.png", ".mid", ".ptcop.txt", " notes.txt",
                                     ".PTCOP",     ".ogg", ".pttune~",   " (1).wav"};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool MakeMixedTree(const QString& root, bool withOthers) {
    TuneWriter writer;
    writer.last = 480; // one beat
    const QByteArray tune = writer.bytes();
    for (int folder = 0; folder < MixedFolders; ++folder) {
        const QString path =
            QStringLiteral("%1/set%2/album%3").arg(root).arg(folder / 5).arg(folder % 5);
        if (!QDir().mkpath(path))
            return false;
        for (int i = 0; i < MixedTunesPerFolder; ++i) {
            const QString base = QStringLiteral("%1/Song %2").arg(path).arg(i, 3, 10, QChar(u'0'));
            if (!WriteFile(base + (i % 2 ? QStringLiteral(".ptcop") : QStringLiteral(".pttune")),
                           tune) ||
                !WriteFile(base + QStringLiteral(".wav"), {}))
                return false;
            if (withOthers)
                for (const char* suffix : OtherSuffixes)
                    if (!WriteFile(base + QLatin1String(suffix), {}))
                        return false;
        }
    }
    return true;
}

// Files below `root`, counted without the file list.
int CountFiles(const QString& root) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(QFile::encodeName(root).toStdString()))
        files += entry.is_regular_file();
    return files;
}

// One FileList::add of `root` into an empty list, in this process, into
// `best`; a failure unless it lists `expected` tunes.
void TimeAdd(Best& best, const QString& root, int expected) {
    FileList list;
    rusage before{};
    rusage after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const int unreadable = list.add(root, true);
    const double wall = SecondsSince(start);
    getrusage(RUSAGE_SELF, &after);
    const double cpu = Seconds(after.ru_utime) - Seconds(before.ru_utime) +
                       Seconds(after.ru_stime) - Seconds(before.ru_stime);
    best.take(list.count() == expected && unreadable == 0 ? cpu : -1, wall);
}

// The second comparison; the exit status: 0 within the bounds, 1 when one is
// missed, 2 when it cannot run.
int CompareMixedTree() {
    QTemporaryDir dir;
    const QString mixed = dir.path() + QStringLiteral("/mixed");
    const QString tunesOnly = dir.path() + QStringLiteral("/tunes");
    if (!dir.isValid() || !MakeMixedTree(mixed, true) || !MakeMixedTree(tunesOnly, false) ||
        CountFiles(mixed) != MixedFiles) {
        std::fprintf(stderr, "cannot create the mixed folder tree\n");
        return 2;
    }
    const QString cli = CliPath();
    const QStringList skip = {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("1"),
                              QStringLiteral("--existing"), QStringLiteral("skip")};
    const QString findOutput = dir.filePath(QStringLiteral("found.txt"));
    const QStringList findArguments = {mixed,
                                       QStringLiteral("-name"),
                                       QStringLiteral("*.ptcop"),
                                       QStringLiteral("-o"),
                                       QStringLiteral("-name"),
                                       QStringLiteral("*.pttune")};

    Best find, add, batch, batchTunesOnly, startUp;
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= Rounds; ++round) {
        Best warm;
        Best& findRow = round ? find : warm;
        Best& addRow = round ? add : warm;
        Best& batchRow = round ? batch : warm;
        Best& tunesOnlyRow = round ? batchTunesOnly : warm;
        Best& startUpRow = round ? startUp : warm;
        TimeProcess(findRow, QStringLiteral("find"), findArguments, findOutput);
        TimeAdd(addRow, mixed, MixedTunes);
        TimeProcess(batchRow, cli, skip + QStringList{mixed});
        TimeProcess(tunesOnlyRow, cli, skip + QStringList{tunesOnly});
        TimeProcess(startUpRow, cli, {QStringLiteral("--version")});
        if (warm.failed || find.failed || add.failed || batch.failed || batchTunesOnly.failed ||
            startUp.failed) {
            std::fprintf(stderr, "a run failed (round %d)\n", round);
            return 2;
        }
    }
    // find found every tune; the batches skipped every tune and wrote nothing.
    QFile found(findOutput);
    if (!found.open(QIODevice::ReadOnly) || found.readAll().count('\n') != MixedTunes ||
        CountFiles(mixed) != MixedFiles || CountFiles(tunesOnly) != 2 * MixedTunes) {
        std::fprintf(stderr, "find did not find the tunes, or a batch wrote files\n");
        return 2;
    }

    std::printf("\nA tree of %d files, %d of them tunes, their outputs present "
                "(best of %d runs in turns; load %s)\n",
                MixedFiles, MixedTunes, Rounds, qPrintable(LoadAverage()));
    std::printf("%-52s %8s %8s %9s %9s\n", "", "cpu ms", "wall ms", "cpu/find", "wall/find");
    bool within = true;
    const auto row = [&](const char* name, const Best& best, bool bounded) {
        const double cpuRatio = best.cpu / find.cpu;
        const double wallRatio = best.wall / find.wall;
        const bool missed = bounded && (cpuRatio > AllowedRatio || wallRatio > AllowedRatio);
        within = within && !missed;
        std::printf("%-52s %8.1f %8.1f %9.2f %9.2f%s\n", name, best.cpu * 1e3, best.wall * 1e3,
                    cpuRatio, wallRatio,
                    !bounded ? ""
                    : missed ? "  above the bound 2: MISSED"
                             : "  within 2");
    };
    row("find DIR -name '*.ptcop' -o -name '*.pttune'", find, false);
    row("(a) FileList::add(DIR)", add, true);
    row("(b) puchiporo-cli -q -j 1 --existing skip DIR", batch, true);
    std::printf("outside the file list:\n");
    row("    puchiporo-cli ... over the tunes and outputs alone", batchTunesOnly, false);
    row("    puchiporo-cli --version (start-up)", startUp, false);
    const double batchWork = batchTunesOnly.cpu - startUp.cpu;
    std::printf("(b): %.1f ms CPU of %.1f are the batch of %d tunes after the list (%.1f us a "
                "tune), %.1f the start-up, %.1f the list and the other files\n",
                batchWork * 1e3, batch.cpu * 1e3, MixedTunes, batchWork * 1e6 / MixedTunes,
                startUp.cpu * 1e3, (batch.cpu - batchTunesOnly.cpu) * 1e3);
    return within ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !MakeTree(dir.path())) {
        std::fprintf(stderr, "cannot create the folder tree\n");
        return 2;
    }
    TreeRoot = dir.path();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.Times.contains("WalkOnly") || !reporter.Times.contains("AddToEmptyList"))
        return 2;
    const double ratio = reporter.Times["AddToEmptyList"] / reporter.Times["WalkOnly"];
    std::printf("add / walk ratio (best of 5 each): %.2f (allowed below %.1f)\n", ratio,
                AllowedRatio);
    const int mixed = CompareMixedTree();
    if (mixed == 2)
        return 2;
    return ratio < AllowedRatio && mixed == 0 ? 0 : 1;
}

// Adding a folder tree of 20,000 tune files to an empty file list, against a
// walk of the same tree with the standard directory iterator alone. The list
// is the file list's own model (FileList), the code path behind the window's
// AddFileToList. Prints the ratio of the two times; exits with 1 when adding
// takes twice the walk or more.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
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
    return ratio < AllowedRatio ? 0 : 1;
}

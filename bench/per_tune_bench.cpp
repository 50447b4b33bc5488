// What each tune of a puchiporo-cli batch costs: 400 one-measure tunes
// (44100 Hz, stereo, 16-bit WAVE beside each tune), converted by
// puchiporo-cli -q -j 1 (and -j 2, shown for information), against the lower
// bound a user could have: the same conversions in one loop in this process,
// each tune loaded into the library and converted by the conversion engine
// directly, with the options that puchiporo-cli reads from the same command
// line, no workers and nothing shown. The program's CPU is what wait4
// reports of it and its jobs, its start-up included; the bound's is this
// process's own. Taking turns, the best run of each counts.
//
// Prints the CPU per tune and the ratio of -j 1 to the bound; exits with 1
// when the ratio is above 1.2, with 2 when it cannot run. For information it
// also prints -j 1 on a single tune, which is mostly the program's start-up,
// and the cost per tune of the batch beyond it.
//
// With --bound and the arguments of puchiporo-cli (options, then one folder)
// it runs the bound alone on them, as a process of its own that an outside
// timer can set beside puchiporo-cli. The benchmark runs it so too and shows
// that process's CPU, its own start-up included, beside the program's.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "BenchSupport.h"
#include "cli/CommandLine.h"
#include "convert/ConversionEngine.h"
#include "convert/StaleFiles.h"
#include "synth/PxtoneUnit.h"

namespace {

constexpr int Tunes = 400;
constexpr int Runs = 9;
constexpr double AllowedRatio = 1.2;

// The tunes in `folder`, in the order of their names, as puchiporo-cli
// lists them.
QStringList TunesIn(const QString& folder) {
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.ptcop")}, QDir::Files,
                                                      QDir::Name | QDir::IgnoreCase))
        paths << folder + u'/' + name;
    return paths;
}

// Removes the WAVE files in `folder`; false unless there was one per tune.
bool RemoveOutputs(const QString& folder) {
    const QStringList outputs = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files);
    for (const QString& name : outputs)
        QFile::remove(folder + u'/' + name);
    return outputs.size() == TunesIn(folder).size();
}

// A host that shows nothing and is never aborted.
class Quiet : public HeadlessHost, public AbortFlag {
public:
    bool IsAborted() const override { return false; }
};

// The lower bound: each tune of the folder that puchiporo-cli `arguments`
// name loaded and converted by the engine with the options they give, one
// after another, the output folder prepared once; the CPU seconds, -1 when a
// tune was not converted.
double RunBound(TPxtoneInterface& pxtone, const QStringList& arguments) {
    const CliParse parse = ParseCommandLine(arguments, QString(), 1, u'.');
    if (!parse.request || parse.request->inputs.size() != 1)
        return -1;
    const ConversionOptions& options = parse.request->options;
    const QStringList paths = TunesIn(parse.request->inputs.first());
    Quiet quiet;
    const double start = ProcessCpuSeconds();
    ConversionEngine engine(pxtone, quiet, quiet, quiet, quiet);
    NameNumbers numbers;
    OutputFolders folders;
    bool converted = !paths.isEmpty();
    LogLineList log;
    const int lastOffset = static_cast<int>(paths.size()) - 1;
    for (int i = 0; i <= lastOffset; ++i) {
        converted &=
            engine.Load(paths[i], &log) == TuneStatus::Converted &&
            engine.Output(options, &log, paths[i], lastOffset, i, &numbers, &folders).status ==
                TuneStatus::Converted;
    }
    const double seconds = ProcessCpuSeconds() - start;
    return converted ? seconds : -1;
}

// puchiporo-cli with `jobs` jobs on the tunes of `folder`; the CPU seconds of
// it and its jobs, -1 when it failed.
double RunCli(const QString& folder, int jobs) {
    return RunProcess(CliPath(),
                      {QStringLiteral("-q"), QStringLiteral("-j"), QString::number(jobs), folder})
        .cpuSeconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TPxtoneInterface pxtone(nullptr, QStringLiteral("pxtone.dll"),
                            QCoreApplication::applicationDirPath());
    if (pxtone.GetLoadStatus() != LoadStatus::Ready) {
        std::fprintf(stderr, "cannot load pxtone.dll beside the benchmark\n");
        return 2;
    }
    pxtone.ReadVersion();
    pxtone.Ready();
    if (argc > 1 && std::strcmp(argv[1], "--bound") == 0)
        return RunBound(pxtone, QCoreApplication::arguments().mid(2)) >= 0 ? 0 : 2;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("tunes"));
    const QString single = dir.filePath(QStringLiteral("single"));
    TuneWriter tune;
    tune.last = 4 * 480; // one measure of 4 beats at 120 bpm: 2 seconds
    for (int i = 0; i < Tunes; ++i) {
        if (!dir.isValid() || !QDir().mkpath(folder) ||
            !tune.writeTo(folder + QStringLiteral("/tune%1.ptcop").arg(i, 3, 10, QChar(u'0')))) {
            std::fprintf(stderr, "cannot write the tunes\n");
            return 2;
        }
    }
    if (!QDir().mkpath(single) || !tune.writeTo(single + QStringLiteral("/tune.ptcop"))) {
        std::fprintf(stderr, "cannot write the tunes\n");
        return 2;
    }

    const QString before = LoadAverage();
    double bound = 1e9;
    double one = 1e9;
    double two = 1e9;
    double alone = 1e9;
    double boundProcess = 1e9;
    for (int run = 0; run < Runs; ++run) {
        const double boundRun = RunBound(pxtone, {QStringLiteral("-q"), folder});
        const bool boundWrote = RemoveOutputs(folder);
        const double oneRun = RunCli(folder, 1);
        const bool oneWrote = RemoveOutputs(folder);
        const double twoRun = RunCli(folder, 2);
        const bool twoWrote = RemoveOutputs(folder);
        const double aloneRun = RunCli(single, 1);
        const bool aloneWrote = RemoveOutputs(single);
        const double processRun =
            RunProcess(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--bound"), QStringLiteral("-q"), folder})
                .cpuSeconds;
        const bool processWrote = RemoveOutputs(folder);
        if (boundRun < 0 || oneRun < 0 || twoRun < 0 || aloneRun < 0 || processRun < 0 ||
            !boundWrote || !oneWrote || !twoWrote || !aloneWrote || !processWrote) {
            std::fprintf(stderr, "a run did not convert every tune\n");
            return 2;
        }
        bound = std::min(bound, boundRun);
        one = std::min(one, oneRun);
        two = std::min(two, twoRun);
        alone = std::min(alone, aloneRun);
        boundProcess = std::min(boundProcess, processRun);
    }
    const double ratio = one / bound;
    const auto ms = [](double seconds) { return seconds * 1000.0 / Tunes; };
    std::printf("CPU per tune, %d one-measure tunes into WAVE (44100 Hz stereo 16-bit), best of "
                "%d\n",
                Tunes, Runs);
    std::printf("  bound, the engine in one loop in this process: %.3f ms\n", ms(bound));
    std::printf("  puchiporo-cli -j 1:                            %.3f ms  ratio %.2f%s\n", ms(one),
                ratio, ratio <= AllowedRatio ? "" : "  OVER");
    std::printf("  puchiporo-cli -j 2:                            %.3f ms  ratio %.2f (shown "
                "only)\n",
                ms(two), two / bound);
    std::printf("  allowed up to %.2f; the program's start-up counts in its tunes\n", AllowedRatio);
    const double beyond = (one - alone) * 1000.0 / (Tunes - 1);
    std::printf("  puchiporo-cli -j 1 on one tune: %.2f ms; each further tune: %.3f ms, ratio %.2f "
                "(shown only)\n",
                alone * 1000.0, beyond, beyond / ms(bound));
    std::printf("  the bound as a process of its own, its start-up included: %.3f ms; "
                "puchiporo-cli -j 1 to it %.2f (shown only)\n",
                ms(boundProcess), one / boundProcess);
    std::printf("  load average before / after: %s / %s\n", qPrintable(before),
                qPrintable(LoadAverage()));
    return ratio <= AllowedRatio ? 0 : 1;
}

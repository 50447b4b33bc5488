// What --loop-points costs: puchiporo-cli converting a 10-minute tune that
// repeats from measure 2 (44100 Hz, stereo, 16-bit, each format at the
// program's default quality) into a WAVE, FLAC, Ogg Vorbis and Opus file, with
// and against without the option. Each command runs as a process of its own;
// its CPU time (user + system, with the children it waited for) comes from
// wait4, the best of the runs of each, taking turns: at least three of each,
// and more until the runs without the option have taken four seconds, since a
// WAVE file takes a tenth of a second and the writes into the page cache vary
// by more than that bound.
//
// A file is rendered once, a little past its end, to find the loop, its last
// frames held back until it is found. The bound is on each file: with /
// without at most 1.10. Before it is measured, each file is read with the
// format's own tools (sndfile-info, metaflac, vorbiscomment, opusinfo): the
// file with the option must hold the tune's loop, from the repeat measure to
// the end, and the one without no loop at all.
//
// Then, for information and without a bound, the same of a stream (-o -, the
// standard output into /dev/null), WAVE and FLAC: a stream renders the tune
// twice whatever its format, since it says where its loop is before its
// samples.
//
// Prints both tables; exits with 1 when a bound is missed, with 2 when it
// cannot run.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr int Minutes = 10;
constexpr int RepeatMeasure = 2;
constexpr int Measures = Minutes * 30;
constexpr int MeasureSeconds = 2; // 4 beats at 120 bpm
constexpr int MinRuns = 3;
constexpr int MaxRuns = 60;
constexpr double MinSeconds = 4.0;
constexpr double AllowedRatio = 1.10;
const QStringList LoopPoints{QStringLiteral("--loop-points")};

// A format: its name for --format (also the file extension), the rate its
// loop is counted in (Opus counts at 48 kHz whatever the input's rate) and
// the tool that lists its tags.
struct Format {
    QString name;
    long long loopRate;
    QString tool;
    QStringList toolArguments;
};

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats{
        {QStringLiteral("wav"), 44100, QStringLiteral("sndfile-info"), {}},
        {QStringLiteral("flac"),
         44100,
         QStringLiteral("metaflac"),
         {QStringLiteral("--export-tags-to=-")}},
        {QStringLiteral("ogg"), 44100, QStringLiteral("vorbiscomment"), {QStringLiteral("-l")}},
        {QStringLiteral("opus"), 48000, QStringLiteral("opusinfo"), {}},
    };
    return formats;
}

const Format& FormatNamed(const QString& name) {
    const std::vector<Format>& formats = Formats();
    return *std::find_if(formats.begin(), formats.end(),
                         [&name](const Format& format) { return format.name == name; });
}

// The loop a file holds, as its format's tool reads it.
struct LoopReading {
    bool read = false; // the tool ran and read the file
    bool found = false;
    long long start = 0;
    long long length = 0;
};

LoopReading ReadLoop(const Format& format, const QString& path) {
    QProcess process;
    process.start(format.tool, format.toolArguments + QStringList{path});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    LoopReading reading{true};
    if (format.name == QStringLiteral("wav")) {
        // The smpl chunk's loop, its end inclusive.
        const auto loop = QRegularExpression(
                              QStringLiteral(R"(Cue ID :\s*\d+\s+Type :\s*\d+\s+Start :\s*(\d+)\s+)"
                                             R"(End :\s*(\d+))"))
                              .match(text);
        if (loop.hasMatch()) {
            reading.found = true;
            reading.start = loop.captured(1).toLongLong();
            reading.length = loop.captured(2).toLongLong() - reading.start + 1;
        }
        return reading;
    }
    const auto start = QRegularExpression(QStringLiteral(R"(^\s*LOOPSTART=(\d+)\s*$)"),
                                          QRegularExpression::MultilineOption)
                           .match(text);
    const auto length = QRegularExpression(QStringLiteral(R"(^\s*LOOPLENGTH=(\d+)\s*$)"),
                                           QRegularExpression::MultilineOption)
                            .match(text);
    if (start.hasMatch() || length.hasMatch()) {
        reading.found = true;
        reading.start = start.hasMatch() ? start.captured(1).toLongLong() : -1;
        reading.length = length.hasMatch() ? length.captured(1).toLongLong() : -1;
    }
    return reading;
}

// Whether the file at `path` holds the loop the tune has (`loop`) or none;
// says what is wrong when it does not.
bool HoldsLoop(const Format& format, const QString& path, bool loop, const QString& what) {
    const LoopReading reading = ReadLoop(format, path);
    const long long start = RepeatMeasure * MeasureSeconds * format.loopRate;
    const long long length = (Measures - RepeatMeasure) * MeasureSeconds * format.loopRate;
    if (!reading.read) {
        std::fprintf(stderr, "%s could not read %s\n", qPrintable(format.tool), qPrintable(what));
        return false;
    }
    if (!loop && reading.found) {
        std::fprintf(stderr, "%s holds a loop (%lld + %lld) it was not asked for\n",
                     qPrintable(what), reading.start, reading.length);
        return false;
    }
    if (loop && (!reading.found || reading.start != start || reading.length != length)) {
        std::fprintf(
            stderr, "%s holds %s, not the tune's loop %lld + %lld\n", qPrintable(what),
            reading.found
                ? qPrintable(
                      QStringLiteral("the loop %1 + %2").arg(reading.start).arg(reading.length))
                : "no loop",
            start, length);
        return false;
    }
    return true;
}

// The best times of a command with --loop-points and without, and how many
// runs of each they are the best of.
struct Pair {
    double with = 1e9;
    double without = 1e9;
    int runs = 0;
    double ratio() const { return with / without; }
};

// Runs `with` and `without` in turn until there are enough runs; false when
// a run failed.
bool Measure(const std::function<Usage()>& with, const std::function<Usage()>& without,
             Pair& pair) {
    double spent = 0;
    while (pair.runs < MinRuns || (spent < MinSeconds && pair.runs < MaxRuns)) {
        const Usage withRun = with();
        const Usage withoutRun = without();
        if (withRun.cpuSeconds < 0 || withoutRun.cpuSeconds < 0)
            return false;
        pair.with = std::min(pair.with, withRun.cpuSeconds);
        pair.without = std::min(pair.without, withoutRun.cpuSeconds);
        spent += withoutRun.cpuSeconds;
        ++pair.runs;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tune = WriteTune(dir, Minutes, RepeatMeasure);
    if (!dir.isValid() || tune.isEmpty()) {
        std::fprintf(stderr, "cannot write the tune\n");
        return 2;
    }
    const QString before = LoadAverage();

    // What is measured must be what it claims: the file with the option
    // holds the loop, the one without none. These runs warm the caches too.
    const std::vector<Format>& formats = Formats();
    for (const Format& format : formats) {
        for (const bool loop : {true, false}) {
            const QString what =
                QStringLiteral("the %1 file %2 --loop-points")
                    .arg(format.name, loop ? QStringLiteral("with") : QStringLiteral("without"));
            const QString output = dir.filePath(QStringLiteral("check.") + format.name);
            const bool written =
                RunProcess(CliPath(), CliArguments(format.name, 0, tune, output,
                                                   loop ? LoopPoints : QStringList()))
                    .cpuSeconds >= 0;
            if (!written) {
                std::fprintf(stderr, "puchiporo-cli failed to write %s\n", qPrintable(what));
                return 2;
            }
            if (!HoldsLoop(format, output, loop, what))
                return 2;
            QFile::remove(output);
        }
    }
    const QStringList streamed{QStringLiteral("wav"), QStringLiteral("flac")};
    for (const QString& name : streamed) {
        const QString what = QStringLiteral("the %1 stream with --loop-points").arg(name);
        const QString output = dir.filePath(QStringLiteral("stream.") + name);
        if (RunProcess(CliPath(), CliArguments(name, 0, tune, QStringLiteral("-"), LoopPoints),
                       output)
                .cpuSeconds < 0) {
            std::fprintf(stderr, "puchiporo-cli failed to write %s\n", qPrintable(what));
            return 2;
        }
        if (!HoldsLoop(FormatNamed(name), output, true, what))
            return 2;
        QFile::remove(output);
    }

    std::vector<Pair> files(formats.size());
    for (size_t i = 0; i < formats.size(); ++i) {
        const QString& name = formats[i].name;
        const QString output = dir.filePath(QStringLiteral("out.") + name);
        const auto run = [&](const QStringList& options) {
            return [&, options] {
                return RunWriter(CliPath(), CliArguments(name, 0, tune, output, options), output);
            };
        };
        if (!Measure(run(LoopPoints), run({}), files[i])) {
            std::fprintf(stderr, "puchiporo-cli failed (%s)\n", qPrintable(name));
            return 2;
        }
    }
    std::vector<Pair> streams(streamed.size());
    for (int i = 0; i < streamed.size(); ++i) {
        const QString& name = streamed[i];
        const auto run = [&](const QStringList& options) {
            return [&, options] {
                return RunProcess(CliPath(),
                                  CliArguments(name, 0, tune, QStringLiteral("-"), options));
            };
        };
        if (!Measure(run(LoopPoints), run({}), streams[i])) {
            std::fprintf(stderr, "puchiporo-cli failed (%s into the standard output)\n",
                         qPrintable(name));
            return 2;
        }
    }

    bool met = true;
    std::printf("CPU of puchiporo-cli -j 1 converting %d s at 44100 Hz stereo 16-bit, repeated "
                "from measure %d, user + system, best of the runs\n",
                Minutes * 60, RepeatMeasure);
    std::printf("  %-5s %-6s %5s %9s %9s %8s\n", "", "into", "runs", "without", "with", "ratio");
    for (size_t i = 0; i < formats.size(); ++i) {
        const Pair& pair = files[i];
        const bool within = pair.ratio() <= AllowedRatio;
        met &= within;
        std::printf("  %-5s %-6s %5d %8.3fs %8.3fs %8.3f%s\n", qPrintable(formats[i].name), "file",
                    pair.runs, pair.without, pair.with, pair.ratio(), within ? "" : "  OVER");
    }
    for (int i = 0; i < streamed.size(); ++i) {
        const Pair& pair = streams[i];
        std::printf("  %-5s %-6s %5d %8.3fs %8.3fs %8.3f\n", qPrintable(streamed[i]), "stream",
                    pair.runs, pair.without, pair.with, pair.ratio());
    }
    std::printf("  ratio: with --loop-points / without, allowed up to %.2f for a file; a stream "
                "(-o - into /dev/null) for information\n",
                AllowedRatio);
    std::printf("  load average before / after: %s / %s\n", qPrintable(before),
                qPrintable(LoadAverage()));
    return met ? 0 : 1;
}

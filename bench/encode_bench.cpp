// puchiporo-cli encoding a 10-minute tune (44100 Hz, stereo, 16-bit) into
// FLAC, Ogg Vorbis, Opus and MP3, against each format's own encoder at the
// same setting reading the WAVE that puchiporo-cli wrote of the same tune:
// flac, oggenc, opusenc and lame. Each command runs as a process of its own;
// its CPU time (user + system, with the children it waited for) comes from
// wait4, the best of three runs of each, taking turns.
//
// The program's time includes rendering the tune, which the reference
// encoder does not pay; the time of puchiporo-cli writing the same tune as
// WAVE shows that share. The bound is on the whole: program / reference at
// most 1.10. The encoding's own share, (program - WAVE) / reference, is
// printed beside it.
//
// Then the peak resident set (wait4's ru_maxrss) of puchiporo-cli converting
// a 10-minute and a 60-minute tune into every format, WAVE too, against the
// idle program: puchiporo-cli --version, which loads the library and exits.
// Streaming keeps the rise under 8 MiB whatever the tune's length.
//
// Prints both tables; exits with 1 when a bound is missed, with 2 when it
// cannot run.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr int Runs = 3;
constexpr double AllowedRatio = 1.10;
constexpr long long AllowedRiseBytes = 8LL << 20;
constexpr long long WaveBytes10 = 44 + 600LL * 44100 * 4;

// A compressed format: its name for --format (also the file extension), its
// default quality, and its reference encoder's command at that quality.
struct Format {
    QString name;
    int quality;
    QString tool;
    std::function<QStringList(const QString& wave, const QString& output)> referenceArguments;
};

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats{
        {QStringLiteral("flac"), 5, QStringLiteral("flac"),
         [](const QString& wave, const QString& output) {
             return QStringList{QStringLiteral("-s"),
                                QStringLiteral("-5"),
                                QStringLiteral("-f"),
                                QStringLiteral("-o"),
                                output,
                                wave};
         }},
        {QStringLiteral("ogg"), 5, QStringLiteral("oggenc"),
         [](const QString& wave, const QString& output) {
             return QStringList{QStringLiteral("-Q"),
                                QStringLiteral("-q"),
                                QStringLiteral("5"),
                                QStringLiteral("-o"),
                                output,
                                wave};
         }},
        {QStringLiteral("opus"), 128, QStringLiteral("opusenc"),
         [](const QString& wave, const QString& output) {
             return QStringList{QStringLiteral("--quiet"), QStringLiteral("--bitrate"),
                                QStringLiteral("128"), wave, output};
         }},
        {QStringLiteral("mp3"), 2, QStringLiteral("lame"),
         [](const QString& wave, const QString& output) {
             return QStringList{QStringLiteral("--quiet"), QStringLiteral("-V"),
                                QStringLiteral("2"), wave, output};
         }},
    };
    return formats;
}

Usage RunCli(const QString& format, int quality, const QString& tune, const QString& output) {
    return RunWriter(CliPath(), CliArguments(format, quality, tune, output), output);
}

// One row of the CPU table: the best times of the program and the reference.
struct CpuRow {
    double program = 1e9;
    double reference = 1e9;
    long long peak10 = 0; // the highest peak of the program's runs
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tune10 = WriteTune(dir, 10);
    const QString tune60 = WriteTune(dir, 60);
    if (!dir.isValid() || tune10.isEmpty() || tune60.isEmpty()) {
        std::fprintf(stderr, "cannot write the tunes\n");
        return 2;
    }
    const QString before = LoadAverage();

    // The reference encoders read what puchiporo-cli renders of the tune.
    const QString wave = dir.filePath(QStringLiteral("tune10.wav"));
    if (RunProcess(CliPath(), CliArguments(QStringLiteral("wav"), 0, tune10, wave)).cpuSeconds <
            0 ||
        QFileInfo(wave).size() != WaveBytes10) {
        std::fprintf(stderr, "puchiporo-cli did not write the %lld-byte WAVE of the tune\n",
                     WaveBytes10);
        return 2;
    }

    const std::vector<Format>& formats = Formats();
    std::vector<CpuRow> rows(formats.size());
    double render = 1e9;
    long long renderPeak10 = 0;
    long long idle = -1;
    for (int run = 0; run < Runs; ++run) {
        const Usage version = RunProcess(CliPath(), {QStringLiteral("--version")});
        const Usage waveRun = RunCli(QStringLiteral("wav"), 0, tune10, dir.filePath("cli.wav"));
        if (version.cpuSeconds < 0 || waveRun.cpuSeconds < 0) {
            std::fprintf(stderr, "puchiporo-cli failed (--version or the WAVE)\n");
            return 2;
        }
        idle = idle < 0 ? version.peakBytes : std::min(idle, version.peakBytes);
        render = std::min(render, waveRun.cpuSeconds);
        renderPeak10 = std::max(renderPeak10, waveRun.peakBytes);
        for (size_t i = 0; i < formats.size(); ++i) {
            const Format& format = formats[i];
            const QString cliOutput = dir.filePath(QStringLiteral("cli.") + format.name);
            const QString referenceOutput = dir.filePath(QStringLiteral("ref.") + format.name);
            const Usage program = RunCli(format.name, format.quality, tune10, cliOutput);
            const Usage reference = RunWriter(
                format.tool, format.referenceArguments(wave, referenceOutput), referenceOutput);
            if (program.cpuSeconds < 0 || reference.cpuSeconds < 0) {
                std::fprintf(stderr, "%s failed\n",
                             qPrintable(program.cpuSeconds < 0 ? QStringLiteral("puchiporo-cli")
                                                               : format.tool));
                return 2;
            }
            rows[i].program = std::min(rows[i].program, program.cpuSeconds);
            rows[i].reference = std::min(rows[i].reference, reference.cpuSeconds);
            rows[i].peak10 = std::max(rows[i].peak10, program.peakBytes);
        }
    }

    bool met = true;
    std::printf("CPU of 600 s at 44100 Hz stereo 16-bit, user + system, best of %d\n", Runs);
    std::printf("  puchiporo-cli --format wav (the render's share): %.3f s\n", render);
    std::printf("  %-5s %-48s %9s %9s %8s %8s\n", "", "reference command", "reference", "program",
                "ratio", "encode");
    for (size_t i = 0; i < formats.size(); ++i) {
        const Format& format = formats[i];
        const CpuRow& row = rows[i];
        const double ratio = row.program / row.reference;
        const double encodeRatio = (row.program - render) / row.reference;
        met &= ratio <= AllowedRatio;
        const QString command =
            format.tool + u' ' +
            format
                .referenceArguments(QStringLiteral("in.wav"), QStringLiteral("out.") + format.name)
                .join(u' ');
        std::printf("  %-5s %-48s %8.3fs %8.3fs %8.3f %8.3f%s\n", qPrintable(format.name),
                    qPrintable(command), row.reference, row.program, ratio, encodeRatio,
                    ratio <= AllowedRatio ? "" : "  OVER");
    }
    std::printf("  ratio: program / reference, allowed up to %.2f; encode: (program - wav) / "
                "reference, for information\n",
                AllowedRatio);

    std::printf("peak resident set of puchiporo-cli -j 1 above the idle program "
                "(--version, %.2f MiB)\n",
                MiB(idle));
    std::printf("  %-5s %10s %8s %10s %8s\n", "", "10 min", "rise", "60 min", "rise");
    // WAVE first, from the render's runs, then the formats from theirs.
    struct MemoryRow {
        QString format;
        int quality;
        long long peak10;
    };
    std::vector<MemoryRow> memoryRows{{QStringLiteral("wav"), 0, renderPeak10}};
    for (size_t i = 0; i < formats.size(); ++i)
        memoryRows.push_back({formats[i].name, formats[i].quality, rows[i].peak10});
    for (const auto& [name, quality, peak10] : memoryRows) {
        const Usage long60 =
            RunCli(name, quality, tune60, dir.filePath(QStringLiteral("cli60.") + name));
        if (long60.cpuSeconds < 0) {
            std::fprintf(stderr, "puchiporo-cli failed on the 60-minute tune (%s)\n",
                         qPrintable(name));
            return 2;
        }
        const long long rise10 = peak10 - idle;
        const long long rise60 = long60.peakBytes - idle;
        const bool within = rise10 <= AllowedRiseBytes && rise60 <= AllowedRiseBytes;
        met &= within;
        std::printf("  %-5s %6.2f MiB %8.2f %6.2f MiB %8.2f%s\n", qPrintable(name), MiB(peak10),
                    MiB(rise10), MiB(long60.peakBytes), MiB(rise60), within ? "" : "  OVER");
    }
    std::printf("  rise allowed up to %lld MiB\n", AllowedRiseBytes >> 20);
    std::printf("  load average before / after: %s / %s\n", qPrintable(before),
                qPrintable(LoadAverage()));
    return met ? 0 : 1;
}

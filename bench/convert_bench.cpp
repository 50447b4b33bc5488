// One conversion of a 10-minute and of a 60-minute tune (44100 Hz, stereo,
// 16-bit) into WAVE, against the lower bound a user could have: a plain loop
// that has the library render one second at a time and writes each chunk to
// the file behind its header. Twice: the conversion engine with no wait
// against that loop, both in this process; then puchiporo-cli -j 1 against
// the loop in a process of its own (this program, run with --baseline), both
// timed by wait4, so that whatever the program's start-up leaves behind (the
// processor's vector state after Qt's string hash, say) shows. Taking turns,
// the best CPU time of the runs of each counts.
//
// Then the engine's peak memory, each in a process of its own: how far the
// resident set rises above the idle process (library loaded, nothing
// converted) while it converts a 10-minute and a 60-minute tune. Streaming
// keeps it independent of the tune's length.
//
// Prints the times, their ratios and the memory; exits with 1 when a ratio
// passes 1.10 or a rise 8 MiB, with 2 when it cannot run.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "convert/InProcessExecutor.h"
#include "synth/PxtoneUnit.h"

namespace {

constexpr int Runs = 5;
constexpr int Minutes[] = {10, 60};
constexpr double AllowedRatio = 1.10;
constexpr long long AllowedRiseBytes = 8LL << 20;
constexpr int32_t Rate = 44100;

long long FileBytes(int minutes) {
    return 44 + minutes * 60LL * Rate * 4;
}

// The window's part of a conversion, as cheap as it gets: the events are
// processed as the window does, nothing is shown.
class QuietHost : public ProgressSink, public AbortFlag, public MessageSink {
public:
    void SetStatusText(const QString&) override {}
    void SetGauges(int, int) override {}
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    bool IsAborted() const override { return false; }
    void ShowMessage(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
};

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// A field of /proc/self/status in bytes: "VmRSS", "VmHWM".
long long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return -1;
}

// The engine: load, configure, render, name and save, as one batch of one.
bool ConvertWithEngine(TPxtoneInterface& pxtone, const QString& tune) {
    SystemClock clock;
    QuietHost host;
    InProcessExecutor executor(pxtone, clock, host, host, host);
    ConversionOptions options; // whole tune, 44100 Hz stereo 16-bit, 1-second chunks
    return RunBatch(executor, {tune}, [&] { return options; }).AllConverted();
}

double RunEngine(TPxtoneInterface& pxtone, int minutes, const QString& tune,
                 const QString& output) {
    const double start = CpuSeconds();
    const bool converted = ConvertWithEngine(pxtone, tune);
    const double seconds = CpuSeconds() - start;
    const bool whole = converted && QFileInfo(output).size() == FileBytes(minutes);
    QFile::remove(output);
    return whole ? seconds : -1;
}

// The baseline: the same calls to the library, one second rendered at a time
// into one buffer and written at once, the header first and completed last.
double RunBaseline(TPxtoneInterface& pxtone, int minutes, const QString& tune,
                   const QString& output) {
    const double start = CpuSeconds();
    pxtone.pxtone_Tune_Release();
    pxtone.pxtone_Tune_Load(nullptr, nullptr, QFile::encodeName(tune).constData());
    pxtone.pxtone_Tune_SetLoop(-1);
    pxtone.pxtone_Tune_SetVolume(1.0f);
    pxtone.pxtone_Reset(pxtone.GetOutput().OwnerWindow, 2, Rate, 16, 0.0f, 0, nullptr);
    pxtone.TuneStart(0, 0);
    const long long frames = minutes * 60LL * Rate;
    // The 44-byte header of PCM stereo 16-bit at Rate, its sizes filled in last.
    char header[44];
    std::memcpy(header, "RIFF\0\0\0\0WAVEfmt ", 16);
    qToLittleEndian<quint32>(16, header + 16);
    qToLittleEndian<quint16>(1, header + 20);
    qToLittleEndian<quint16>(2, header + 22);
    qToLittleEndian<quint32>(Rate, header + 24);
    qToLittleEndian<quint32>(Rate * 4, header + 28);
    qToLittleEndian<quint16>(4, header + 32);
    qToLittleEndian<quint16>(16, header + 34);
    std::memcpy(header + 36, "data\0\0\0\0", 8);
    std::vector<char> buffer(static_cast<size_t>(Rate) * 4);
    QFile file(output);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                   file.write(header, sizeof header) == 44;
    for (long long done = 0; written && done < frames; done += Rate) {
        const auto chunk = static_cast<int32_t>(std::min<long long>(Rate, frames - done));
        pxtone.pxtone_Tune_Vomit(buffer.data(), chunk);
        written = file.write(buffer.data(), chunk * 4LL) == chunk * 4LL;
    }
    qToLittleEndian<quint32>(static_cast<quint32>(frames * 4 + 36), header + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(frames * 4), header + 40);
    written = written && file.seek(0) && file.write(header, sizeof header) == 44;
    file.close();
    const double seconds = CpuSeconds() - start;
    return written ? seconds : -1;
}

// How far the resident set rises above the idle process while the engine
// converts `tune`, measured in a child process; -1 when that fails.
long long PeakRise(TPxtoneInterface& pxtone, const QString& tune, const QString& output) {
    const pid_t child = fork();
    if (child == 0) {
        // Restart the high-water mark from here: this is the idle process.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long long idle = StatusBytes("VmRSS");
        const bool converted = ConvertWithEngine(pxtone, tune);
        const long long rise = StatusBytes("VmHWM") - idle;
        QFile::remove(output);
        // The rise goes back through a file beside the output.
        std::ofstream(QFile::encodeName(output + ".rise").constData()) << (converted ? rise : -1);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream result(QFile::encodeName(output + ".rise").constData());
    long long rise = -1;
    result >> rise;
    QFile::remove(output + ".rise");
    return rise;
}

// The library beside the benchmark, loaded; reports why when it cannot be.
bool LoadLibrary(TPxtoneInterface& pxtone) {
    if (pxtone.GetLoadStatus() != LoadStatus::Ready) {
        std::fprintf(stderr, "cannot load pxtone.dll beside the benchmark\n");
        return false;
    }
    pxtone.ReadVersion();
    return true;
}

// The best CPU times of a conversion and of its lower bound, taking turns.
struct Row {
    const char* what;
    int minutes;
    double program = 1e9;
    double bound = 1e9;
    double ratio() const { return program / bound; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TPxtoneInterface pxtone(nullptr, QStringLiteral("pxtone.dll"),
                            QCoreApplication::applicationDirPath());
    // The lower bound as a process: --baseline MINUTES TUNE OUTPUT.
    if (argc == 5 && std::strcmp(argv[1], "--baseline") == 0)
        return LoadLibrary(pxtone) &&
                       RunBaseline(pxtone, std::atoi(argv[2]), QFile::decodeName(argv[3]),
                                   QFile::decodeName(argv[4])) >= 0
                   ? 0
                   : 2;
    QTemporaryDir dir;
    const QString tune10 = WriteTune(dir, 10);
    const QString tune60 = WriteTune(dir, 60);
    if (!dir.isValid() || tune10.isEmpty() || tune60.isEmpty()) {
        std::fprintf(stderr, "cannot write the tunes\n");
        return 2;
    }
    if (!LoadLibrary(pxtone))
        return 2;

    const QString baselineOutput = dir.filePath("baseline.wav");
    std::vector<Row> rows;
    for (const int minutes : Minutes) {
        const QString tune = minutes == 10 ? tune10 : tune60;
        const QString output = dir.filePath(QStringLiteral("tune%1.wav").arg(minutes));
        Row engine{"engine", minutes};
        Row cli{"puchiporo-cli", minutes};
        const QStringList cliArguments{QStringLiteral("-q"),
                                       QStringLiteral("-j"),
                                       QStringLiteral("1"),
                                       QStringLiteral("--format"),
                                       QStringLiteral("wav"),
                                       QStringLiteral("-o"),
                                       output,
                                       tune};
        const QStringList baselineArguments{QStringLiteral("--baseline"), QString::number(minutes),
                                            tune, baselineOutput};
        const int runs = minutes == 10 ? Runs : 3;
        for (int run = 0; run < runs; ++run) {
            const double bound = RunBaseline(pxtone, minutes, tune, baselineOutput);
            QFile::remove(baselineOutput);
            const double program = RunEngine(pxtone, minutes, tune, output);
            const Usage boundProcess = RunWriter(QCoreApplication::applicationFilePath(),
                                                 baselineArguments, baselineOutput);
            const Usage cliProcess = RunWriter(CliPath(), cliArguments, output);
            if (bound < 0 || program < 0 || boundProcess.cpuSeconds < 0 ||
                cliProcess.cpuSeconds < 0) {
                std::fprintf(stderr, "a run did not produce its %lld-byte file\n",
                             FileBytes(minutes));
                return 2;
            }
            engine.bound = std::min(engine.bound, bound);
            engine.program = std::min(engine.program, program);
            cli.bound = std::min(cli.bound, boundProcess.cpuSeconds);
            cli.program = std::min(cli.program, cliProcess.cpuSeconds);
        }
        rows.push_back(engine);
        rows.push_back(cli);
    }
    const QString engineOutput = dir.filePath("tune10.wav");
    const long long rise10 = PeakRise(pxtone, tune10, engineOutput);
    const long long rise60 = PeakRise(pxtone, tune60, dir.filePath("tune60.wav"));
    if (rise10 < 0 || rise60 < 0) {
        std::fprintf(stderr, "a memory run did not convert its tune\n");
        return 2;
    }

    bool met = rise10 <= AllowedRiseBytes && rise60 <= AllowedRiseBytes;
    std::printf("conversion into WAVE at 44100 Hz stereo 16-bit, best CPU time of the runs\n");
    std::printf("  %-14s %6s %10s %10s %8s\n", "", "length", "bound", "program", "ratio");
    for (const Row& row : rows) {
        const bool within = row.ratio() <= AllowedRatio;
        met &= within;
        std::printf("  %-14s %4d m %9.3fs %9.3fs %8.3f%s\n", row.what, row.minutes, row.bound,
                    row.program, row.ratio(), within ? "" : "  OVER");
    }
    std::printf("  bound: the library's Vomit 1 s at a time, each chunk written (in this process "
                "for the engine, a process of its own for puchiporo-cli); allowed up to %.2f\n",
                AllowedRatio);
    std::printf("  peak memory above the idle process: %.2f MiB for 10 min, %.2f MiB for 60 min "
                "(allowed up to %lld MiB)\n",
                MiB(rise10), MiB(rise60), AllowedRiseBytes >> 20);
    std::printf("  load average: %s\n", qPrintable(LoadAverage()));
    return met ? 0 : 1;
}

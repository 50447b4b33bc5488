// One conversion of a 10-minute tune (44100 Hz, stereo, 16-bit) through the
// conversion engine with no wait, against a baseline that has the same
// library render the same frames in the same chunks into one buffer and
// writes that buffer to a file. Both run in this process, taking turns; the
// best of five runs of each counts. The engine's first run also measures what
// it adds to the process's peak memory (ru_maxrss), which must stay within the
// output file's size plus a small constant: the file is built in memory once
// and never copied.
//
// Prints the two times, their ratio and the peak memory; exits with 1 when the
// ratio reaches 1.10 or the memory passes its bound, with 2 when it cannot run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

#include "convert/ConversionEngine.h"
#include "support/TuneFixture.h"
#include "synth/PxtoneUnit.h"

namespace {

constexpr int Runs = 5;
constexpr double AllowedRatio = 1.10;
constexpr long long AllowedExtraBytes = 4LL << 20;
constexpr int32_t Rate = 44100;
constexpr int32_t Measures = 300; // of 4 beats at 120 bpm: 600 seconds
constexpr long long Frames = 600LL * Rate;
constexpr long long FileBytes = 44 + Frames * 4;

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

long long PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// The engine: load, configure, render, name and save, as one batch of one.
double RunEngine(TPxtoneInterface& pxtone, const QString& tune, const QString& output) {
    SystemClock clock;
    QuietHost host;
    ConversionEngine engine(pxtone, clock, host, host, host);
    ConversionOptions options; // whole tune, 44100 Hz stereo 16-bit, 1-second chunks
    QElapsedTimer timer;
    timer.start();
    engine.RunBatch(
        {tune}, [&] { return options; }, nullptr);
    const double seconds = Seconds(timer);
    if (QFileInfo(output).size() != FileBytes)
        return -1;
    QFile::remove(output);
    return seconds;
}

// The baseline: the same calls to the library, the frames rendered straight
// into one buffer of the whole data, and one write of it.
double RunBaseline(TPxtoneInterface& pxtone, const QString& tune, const QString& output) {
    QElapsedTimer timer;
    timer.start();
    pxtone.pxtone_Tune_Release();
    pxtone.pxtone_Tune_Load(nullptr, nullptr, QFile::encodeName(tune).constData());
    pxtone.pxtone_Tune_SetLoop(-1);
    pxtone.pxtone_Tune_SetVolume(1.0f);
    pxtone.pxtone_Reset(pxtone.OwnerWindow, 2, Rate, 16, 0.0f, 0, nullptr);
    pxtone.TuneStart(0, 0);
    const long long bytes = Frames * 4;
    const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bytes));
    for (long long done = 0; done < Frames; done += Rate)
        pxtone.pxtone_Tune_Vomit(buffer.get() + done * 4,
                                 static_cast<int32_t>(std::min<long long>(Rate, Frames - done)));
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(buffer.get(), bytes) != bytes)
        return -1;
    file.close();
    const double seconds = Seconds(timer);
    QFile::remove(output);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TuneFixture fixture;
    fixture.last = Measures * 4 * 480;
    const QString tune = dir.filePath("long.pttune");
    if (!dir.isValid() || !fixture.writeTo(tune)) {
        std::fprintf(stderr, "cannot write the tune\n");
        return 2;
    }
    TPxtoneInterface pxtone(nullptr, QStringLiteral("pxtone.dll"),
                            QCoreApplication::applicationDirPath());
    if (pxtone.GetLoadStatus() != 0) {
        std::fprintf(stderr, "cannot load pxtone.dll beside the benchmark\n");
        return 2;
    }
    pxtone.ReadVersion();

    const QString engineOutput = dir.filePath("long.wav");
    const QString baselineOutput = dir.filePath("baseline.wav");
    const long long peakBefore = PeakBytes();
    double engineBest = RunEngine(pxtone, tune, engineOutput);
    const long long peakEngine = PeakBytes();
    double baselineBest = RunBaseline(pxtone, tune, baselineOutput);
    for (int run = 1; run < Runs && engineBest > 0 && baselineBest > 0; ++run) {
        baselineBest = std::min(baselineBest, RunBaseline(pxtone, tune, baselineOutput));
        engineBest = std::min(engineBest, RunEngine(pxtone, tune, engineOutput));
    }
    if (engineBest <= 0 || baselineBest <= 0) {
        std::fprintf(stderr, "a run did not produce its %lld-byte file\n", FileBytes);
        return 2;
    }

    const double ratio = engineBest / baselineBest;
    const long long extra = peakEngine - peakBefore - FileBytes;
    std::printf("conversion of 600 s at 44100 Hz stereo 16-bit, %lld-byte file, best of %d\n",
                FileBytes, Runs);
    std::printf("  baseline (Vomit into one buffer, one write): %.3f s\n", baselineBest);
    std::printf("  engine (wait 0):                             %.3f s\n", engineBest);
    std::printf("  ratio engine / baseline: %.3f (allowed below %.2f)\n", ratio, AllowedRatio);
    std::printf("  peak memory: %.1f MiB = %.1f MiB before the run + the %.1f MiB file %+.1f MiB "
                "(allowed up to +%lld MiB)\n",
                peakEngine / 1048576.0, peakBefore / 1048576.0, FileBytes / 1048576.0,
                extra / 1048576.0, AllowedExtraBytes >> 20);
    return ratio < AllowedRatio && extra <= AllowedExtraBytes ? 0 : 1;
}

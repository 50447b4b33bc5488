#include "convert/ConversionWorker.h"

#include <QFile>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

#include "common/ProcessSetup.h"
#include "convert/BatchRunner.h"
#include "convert/ProgressThrottle.h"
#include "convert/StaleFiles.h"
#include "convert/WorkerRecords.h"
#include "synth/PxtoneUnit.h"

namespace {

// Set by SIGUSR1: the batch stops, and wants the tune under way as it is.
volatile sig_atomic_t finishing = 0;

void FinishNow(int) {
    finishing = 1;
}

// Stopped outright, by a signal or the batch's end: nothing is handed back.
bool Ended(bool batchGone) {
    return batchGone || StopRequested();
}

// A worker's surroundings: the real clock, progress sent to the batch, a stop
// signal, a finish or the batch's end as its abort flag, and its messages
// kept for the tune's result.
class JobHost : public HeadlessHost, public AbortFlag {
public:
    explicit JobHost(int fd) : fd(fd) {}
    void SetGauges(int tunePercent, int) override {
        batchGone = batchGone || !WriteRecord(fd, Payload([&](QDataStream& out) {
                                                  out << qint8{ProgressRecord}
                                                      << qint32{tunePercent};
                                              }));
    }
    void ShowMessage(const QString& text) override { messages << text; }
    bool IsAborted() const override { return Ended(batchGone) || finishing; }
    // A wait after a chunk (ウェイト) first sends the progress held back, so
    // that the batch sees where the render waits.
    void Sleep(uint32_t ms) override {
        if (beforeSleep)
            beforeSleep();
        HeadlessHost::Sleep(ms);
    }
    std::function<void()> beforeSleep;
    bool BatchGone() const { return batchGone; }
    QStringList TakeMessages() { return std::exchange(messages, {}); }

private:
    int fd;
    bool batchGone = false;
    QStringList messages;
};

// A worker's gauges through one throttle for all its tunes, so that it sends
// a record only now and then however short its tunes are: a run of short
// tunes sends a few, and the batch counts each tune as started once the one
// before it is done. The status texts show nowhere.
class BatchGauges : public ProgressSink {
public:
    explicit BatchGauges(JobHost& host) : throttle(host, host) {}
    void SetStatusText(const QString&) override {}
    // What the last tune held back belongs to it, not to the next.
    void StartTune() { throttle.Forget(); }
    void SetGauges(int tunePercent, int batchPercent) override {
        throttle.SetGauges(tunePercent, batchPercent);
    }
    void ProcessMessages() override {}
    void Flush() { throttle.Flush(); }

private:
    ProgressThrottle throttle;
};

// A tune the batch sent.
struct SentTune {
    qint32 index = 0;
    QString path;
    ConversionOptions options;
};

// The records the batch sends, one at a time.
class BatchStream {
public:
    explicit BatchStream(int fd) : fd(fd) {}
    // The next record's payload; false at the end of the stream, on an
    // error, or when the worker was stopped or told to finish while it
    // waited.
    bool Next(QByteArray& payload) {
        while (!reader.Take(payload)) {
            if (StopRequested() || finishing || !reader.Fill(fd))
                return false;
        }
        return true;
    }
    bool NextTune(SentTune& tune) {
        QByteArray payload;
        if (!Next(payload))
            return false;
        QDataStream in(payload);
        qint8 type = 0;
        in >> type >> tune.index >> tune.path >> tune.options;
        return type == TuneRecord && in.status() == QDataStream::Ok;
    }
    bool NextWord(qint32& word) {
        QByteArray payload;
        if (!Next(payload))
            return false;
        QDataStream in(payload);
        qint8 type = 0;
        in >> type >> word;
        return type == WordRecord && in.status() == QDataStream::Ok;
    }

private:
    int fd;
    RecordReader reader;
};

// Leaves a rendered file for the batch to place; none for no file.
HandedFile HandOver(std::unique_ptr<OutputFile>& file) {
    HandedFile handed;
    if (!file)
        return handed;
    handed = {file->TemporaryPath(), file->Size(), file->ErrorNumber()};
    if (handed.writeError == 0)
        file->Release();
    file.reset();
    return handed;
}

// Asks the batch whether to render the loaded tune named `tuneName`; false
// for no, or when the batch is gone or the worker was stopped.
bool MayRender(int fd, BatchStream& stream, const QString& tuneName) {
    qint32 word = LeaveWord;
    return WriteRecord(fd,
                       Payload([&](QDataStream& out) { out << qint8{NameRecord} << tuneName; })) &&
           stream.NextWord(word) && word == RenderWord;
}

// One tune: load and render it, hand the file over; a tune the batch leaves
// alone once it knows its name ends without a record. A stopped worker, or
// one whose batch is gone, removes its file and ends.
void RunJob(ConversionEngine& engine, JobHost& host, BatchGauges& progress, const SentTune& tune,
            OutputFolders& folders, int fd, BatchStream& stream) {
    progress.StartTune();
    JobResult result;
    RenderedTune rendered;
    bool leftAlone = false;
    const ConversionOptions& options = tune.options;
    const QString& path = tune.path;
    const auto fixed = [&options] { return options; };
    const TuneResult converted = ConvertTune(
        engine, &result.lines, path, fixed, nullptr,
        [&](const ConversionOptions&, std::optional<int>) {
            if (SkipDecidedAfterLoad(options) && !MayRender(fd, stream, engine.TuneName())) {
                leftAlone = true;
                return TuneResult{path, TuneStatus::Exists, {}};
            }
            rendered = engine.Render(options, &result.lines, path, 0, 0, &folders);
            return TuneResult{path, rendered.status, {}};
        });
    if (leftAlone && !Ended(host.BatchGone()))
        return;
    result.status = static_cast<qint32>(converted.status);
    result.messages = host.TakeMessages();
    if (Ended(host.BatchGone())) {
        rendered.file.reset(); // removes the temporary files
        rendered.loopFile.reset();
        ::_exit(1);
    }
    if (rendered.file || rendered.streamed) {
        result.file = HandOver(rendered.file);
        result.part = static_cast<qint32>(rendered.part);
        result.loopFile = HandOver(rendered.loopFile);
        result.tuneName = rendered.tuneName;
        result.renderMs = rendered.renderMs;
        result.streamed = rendered.streamed;
        result.streamError = rendered.streamError;
    }
    if (!WriteRecord(fd,
                     Payload([&](QDataStream& out) { out << qint8{ResultRecord} << result; }))) {
        for (const HandedFile* file : {&result.file, &result.loopFile})
            if (!file->temporaryPath.isEmpty() && file->writeError == 0)
                ::unlink(QFile::encodeName(file->temporaryPath).constData());
        ::_exit(1);
    }
}

// What every worker does first: end with its batch, die of a crash by its
// signal, whatever handler a tool put there, so that the batch can name it,
// and take SIGUSR1 as the word to finish.
bool PrepareWorker(pid_t batch) {
    if (!FollowParent(batch, SIGTERM))
        return false;
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, SIG_DFL);
    struct sigaction finish = {};
    finish.sa_handler = FinishNow;
    sigemptyset(&finish.sa_mask);
    ::sigaction(SIGUSR1, &finish, nullptr);
    return true;
}

// The tunes the batch sends, converted with the loaded library until the
// batch closes its end.
int ServeBatch(TPxtoneInterface& pxtone) {
    const int fd = WorkerDescriptor;
    JobHost host(fd);
    BatchGauges progress(host);
    host.beforeSleep = [&progress] { progress.Flush(); };
    ConversionEngine engine(pxtone, host, progress, host, host);
    OutputFolders folders(false); // the batch prepares them
    BatchStream stream(fd);
    SentTune tune;
    while (!finishing && stream.NextTune(tune))
        RunJob(engine, host, progress, tune, folders, fd, stream);
    return StopRequested() ? 1 : 0;
}

} // namespace

int RunConversionWorker(pid_t batch, const QString& libraryPath) {
    if (!PrepareWorker(batch))
        return 1;
    // A library that crashes as it loads takes only this worker down, and
    // the batch loaded it in a trial of its own already.
    TPxtoneInterface pxtone(nullptr, libraryPath, QString(), FirstLoad::Here);
    if (pxtone.GetLoadStatus() != LoadStatus::Ready)
        return 1;
    pxtone.ReadVersion();
    pxtone.Ready();
    return ServeBatch(pxtone);
}

int RunForkedWorker(pid_t batch, TPxtoneInterface& pxtone) {
    if (!PrepareWorker(batch))
        return 1;
    HandleStopSignals(RemoveOwnTemporaryFilesNow);
    return ServeBatch(pxtone);
}

#include "convert/WorkerPool.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/ProcessSetup.h"
#include "convert/OutputNaming.h"
#include "convert/ProgressThrottle.h"
#include "convert/StaleFiles.h"

namespace {

// Records from a worker to the batch, each a 32-bit length and a QDataStream.
// A NameRecord gives the name of a loaded tune, whose render then waits for
// the batch's word whether to render it (RenderWord) or to leave it alone
// (LeaveWord), sent in the stream of tunes.
enum RecordType : qint8 { ProgressRecord = 1, ResultRecord = 2, NameRecord = 3 };
enum Word : qint32 { LeaveWord = 0, RenderWord = 1 };

// Whether a tune's name, and with it whether the tune is rendered, is known
// only once it is loaded: existing files skipped with files named after the
// tunes. Otherwise the batch decides before it sends a tune.
bool AsksBeforeRender(const ConversionOptions& options) {
    return SkipsExistingFiles(options) && NameNeedsTuneName(options.naming);
}

// A rendered, unnamed file that a worker hands back.
struct HandedFile {
    QString temporaryPath; // empty: none
    qint64 size = 0;
    qint32 writeError = 0; // errno of a failed create or write; the file is gone then
};

QDataStream& operator<<(QDataStream& out, const HandedFile& file) {
    return out << file.temporaryPath << file.size << file.writeError;
}

QDataStream& operator>>(QDataStream& in, HandedFile& file) {
    return in >> file.temporaryPath >> file.size >> file.writeError;
}

// What a worker hands back for one tune: its log lines and its file, or the
// intro's and the loop's, or how its stream into standard output went.
struct JobResult {
    qint32 status = static_cast<qint32>(TuneStatus::Failed);
    QStringList lines;
    HandedFile file; // none: nothing rendered
    qint32 part = static_cast<qint32>(OutputPart::Whole);
    HandedFile loopFile;
    QString tuneName;
    quint32 renderMs = 0;
    bool streamed = false;
    qint32 streamError = 0;
};

// The files of one tune, this process's once handed over.
struct TuneFiles {
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<OutputFile> loopFile;
};

// How long stopped workers have to end by themselves before they are killed:
// well within the grace time of the batch's own process.
constexpr std::chrono::milliseconds kWorkerGrace{StopGraceSeconds * 1000 / 2};

// While every worker has a tune ahead, this process looks at what they sent
// at most this often: the results of short tunes that come in quick
// succession are taken in together, rather than waking it once a tune.
constexpr std::chrono::microseconds kLookGap{1000};

// A worker is sent tunes ahead, which wait in its stream, so that it starts
// the next one at once: as many as it renders in about kWorkAhead at the pace
// of its tunes so far, well beyond the gap between two looks, at least one
// and at most kMostHeld in all. A worker on long tunes thus holds back only
// the next one from the others.
constexpr std::chrono::microseconds kWorkAhead{5000};
constexpr size_t kMostHeld = 32;

// ---- In a worker process ----

// Sends a record to the batch; false when the batch is gone.
bool WriteRecord(int fd, const QByteArray& payload) {
    QByteArray record(4, '\0');
    const auto size = static_cast<quint32>(payload.size());
    std::memcpy(record.data(), &size, 4);
    record += payload;
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t n = ::send(fd, record.constData() + done,
                                 static_cast<size_t>(record.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A worker's surroundings: the real clock, progress sent to the batch, a stop
// signal or the batch's end as its abort flag; messages are in the log lines
// already.
class JobHost : public HeadlessHost, public AbortFlag {
public:
    explicit JobHost(int fd) : fd(fd) {}
    void SetGauges(int tunePercent, int) override {
        QByteArray payload;
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << qint8{ProgressRecord} << qint32{tunePercent};
        batchGone = batchGone || !WriteRecord(fd, payload);
    }
    bool IsAborted() const override { return batchGone || StopRequested(); }

private:
    int fd;
    bool batchGone = false;
};

// A worker's gauges over all its tunes through one throttle, so that a batch
// of short tunes sends a record only now and then; the status texts, which
// would start each tune's gauges anew, show nowhere anyway.
class BatchGauges : public ProgressSink {
public:
    explicit BatchGauges(JobHost& host) : throttle(host, host) {}
    void SetStatusText(const QString&) override {}
    void SetGauges(int tunePercent, int batchPercent) override {
        throttle.SetGauges(tunePercent, batchPercent);
    }
    void ProcessMessages() override {}

private:
    ProgressThrottle throttle;
};

// The indexes of the tunes that the batch sends a worker, read as many at a
// time as have come.
class TuneStream {
public:
    explicit TuneStream(int fd) : fd(fd) {}
    // The next index; false at the end of the stream, on an error, or when
    // the worker was stopped while it waited.
    bool Next(qint32& index) {
        while (size < sizeof index) {
            std::memmove(bytes, bytes + start, size);
            start = 0;
            const ssize_t n = ::read(fd, bytes + size, sizeof bytes - size);
            if (n < 0 && errno == EINTR && !StopRequested())
                continue;
            if (n <= 0)
                return false;
            size += static_cast<size_t>(n);
        }
        std::memcpy(&index, bytes + start, sizeof index);
        start += sizeof index;
        size -= sizeof index;
        return true;
    }

private:
    int fd;
    char bytes[kMostHeld * sizeof(qint32)];
    size_t start = 0; // of the bytes not yet taken
    size_t size = 0;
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
bool MayRender(int fd, TuneStream& tunes, const QString& tuneName) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint8{NameRecord} << tuneName;
    qint32 word = LeaveWord;
    return WriteRecord(fd, payload) && tunes.Next(word) && word == RenderWord;
}

// One tune, in a worker: load and render it, hand the file over; a tune the
// batch leaves alone once it knows its name ends without a record. A stopped
// worker, or one whose batch is gone, removes its file and ends.
void RunJob(ConversionEngine& engine, const JobHost& host, const QString& path,
            const ConversionOptions& options, OutputFolders& folders, int fd, TuneStream& tunes) {
    JobResult result;
    RenderedTune rendered;
    bool leftAlone = false;
    const auto fixed = [&options] { return options; };
    const TuneResult converted =
        ConvertTune(engine, &result.lines, path, fixed, nullptr,
                    [&](const ConversionOptions&, std::optional<int>) {
                        if (AsksBeforeRender(options) && !MayRender(fd, tunes, engine.TuneName())) {
                            leftAlone = true;
                            return TuneResult{path, TuneStatus::Exists, {}};
                        }
                        rendered = engine.Render(options, &result.lines, path, 0, 0, &folders);
                        return TuneResult{path, rendered.status, {}};
                    });
    if (leftAlone && !host.IsAborted() && !StopRequested())
        return;
    result.status = static_cast<qint32>(converted.status);
    if (host.IsAborted()) {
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
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint8{ResultRecord} << result.status << result.lines << result.file << result.part
        << result.loopFile << result.tuneName << result.renderMs << result.streamed
        << result.streamError;
    if (!WriteRecord(fd, payload)) {
        for (const HandedFile* file : {&result.file, &result.loopFile})
            if (!file->temporaryPath.isEmpty() && file->writeError == 0)
                ::unlink(QFile::encodeName(file->temporaryPath).constData());
        ::_exit(1);
    }
}

// A worker process: renders the tunes whose indexes the batch sends, one
// after another in the order sent, with its own copy of the library, until
// the batch closes its end or stops it. It stops when the batch's process
// ends too, and a library call that never returns does not keep it alive
// beyond the grace time of a stop.
[[noreturn]] void RunWorker(TPxtoneInterface& pxtone, const QStringList& paths,
                            const ConversionOptions& options, pid_t batch, int fd) {
    if (!FollowParent(batch, SIGTERM))
        ::_exit(1);
    HandleStopSignals(RemoveOwnTemporaryFilesNow);
    JobHost host(fd);
    BatchGauges progress(host);
    ConversionEngine engine(pxtone, host, progress, host, host);
    OutputFolders folders(false); // the batch prepares them
    TuneStream tunes(fd);
    qint32 index = 0;
    while (!StopRequested() && tunes.Next(index))
        RunJob(engine, host, paths[index], options, folders, fd, tunes);
    ::_exit(StopRequested() ? 1 : 0);
}

// ---- In the batch's process ----

// The surroundings of the engine that names and places the files: it renders
// nothing, so it is never aborted, and its messages are in the log lines.
class Silent : public HeadlessHost, public AbortFlag {
public:
    bool IsAborted() const override { return false; }
};

struct Worker {
    pid_t pid = -1;
    int fd = -1;           // the batch's end of the socket pair
    std::deque<int> tunes; // the tunes sent to it and not yet done, the one it renders first
    QByteArray pending;    // bytes of records not yet whole
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int done = 0; // the tunes it handed back
};

// One run of the pool over a list.
class PoolBatch {
public:
    PoolBatch(TPxtoneInterface& pxtone, const QStringList& paths, const ConversionOptions& options,
              int jobs, const AbortFlag& aborted, BatchDisplay& done)
        : pxtone(pxtone), paths(paths), options(options), jobs(jobs), aborted(aborted), done(done),
          engine(pxtone, quiet, quiet, quiet, quiet), finished(static_cast<size_t>(paths.size())),
          skipNumbers(static_cast<size_t>(paths.size())) {}

    bool Run();

private:
    int Count() const { return static_cast<int>(paths.size()); }
    // Whether the batch was aborted; once it is, it stays so.
    bool Stopped();
    // Whether a tune waits for a worker.
    bool Waiting() const { return !returned.empty() || next < Count(); }
    // The tunes a worker may hold, the one it renders included. A worker
    // that asks whether to render a tune it loaded gets its next tune only
    // once its last is done: the word comes in the same stream.
    size_t Holds(const Worker& worker) const;
    // With existing files skipped and names that do not depend on the tunes'
    // own, decides the tunes from `next` on in this process, without a load:
    // those left alone (or not there) are finished, up to the first that a
    // worker converts.
    void DecideAhead();
    // Decides, in the order of the list, the loaded tunes whose workers ask
    // whether to render them, and tells those workers.
    void DecideNamed();
    // Starts workers while there are tunes for them, so that a short batch
    // starts no more processes than it has tunes, and tops up the tunes of
    // those that hold half of what they may, one tune to each in turn, so
    // that a short batch is spread over the jobs.
    void HandOut();
    // Starts a worker.
    bool Start();
    // Sends `tunes` to a worker, their folders prepared; one that cannot
    // take them is gone, as if it had died with them.
    void Send(size_t i, const std::vector<qint32>& tunes);
    // Takes the first waiting tune: one that a dead worker had not started,
    // else the next of the list (and decides ahead).
    int TakeWaiting();
    // The first waiting tune fails as one that no process could take.
    void FailWaiting();
    // Waits up to `timeoutMs` for what the workers send, and reaps those that
    // ended.
    void Poll(int timeoutMs);
    // Reads what a worker sent; false once it has closed its end.
    bool Read(Worker& worker);
    // Closes a worker's stream and waits for its end. The tune it was on
    // fails, and the file it was writing is removed; those it had not
    // started wait for another worker.
    void Reap(size_t i);
    // Stops every worker: SIGTERM, and SIGKILL for those still there after
    // the grace time (a library call that never returns).
    void StopWorkers();
    // Places what is finished, in the order of the list.
    void PlaceFinished();

    TPxtoneInterface& pxtone;
    const QStringList& paths;
    const ConversionOptions options;
    const int jobs;
    const AbortFlag& aborted;
    BatchDisplay& done;
    Silent quiet;
    ConversionEngine engine;
    NameNumbers numbers;   // the names this batch gave
    OutputFolders folders; // the folders it prepared
    bool stopped = false;
    std::vector<std::optional<JobResult>> finished;
    // With existing files skipped, the numbers the names of the tunes
    // decided to be rendered take (SkipNumber); kept in the order of the list.
    std::vector<std::optional<int>> skipNumbers;
    std::map<int, QString> named; // loaded tunes whose workers ask, by their names
    int decided = 0;              // the tunes before it are decided, once workers ask
    // Files handed over but not yet placed; removed when they are dropped.
    std::map<int, TuneFiles> handedOver;
    std::vector<Worker> workers;
    std::set<int> returned; // tunes of dead workers, not started
    int next = 0;           // the next tune of the list to hand to a worker
    int placed = 0;         // the tunes handed over to `done`
};

bool PoolBatch::Stopped() {
    stopped = stopped || aborted.IsAborted();
    return stopped;
}

bool PoolBatch::Start() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t batch = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The other workers must see the end of their streams when the batch
        // closes its ends, so no worker keeps a copy of them.
        ::close(fds[0]);
        for (const Worker& other : workers)
            ::close(other.fd);
        RunWorker(pxtone, paths, options, batch, fds[1]);
    }
    ::close(fds[1]);
    workers.push_back({pid, fds[0], {}, {}});
    return true;
}

size_t PoolBatch::Holds(const Worker& worker) const {
    if (AsksBeforeRender(options))
        return 1;
    if (worker.done == 0)
        return 2;
    const auto pace = std::max<std::chrono::steady_clock::duration>(
        (std::chrono::steady_clock::now() - worker.started) / worker.done,
        std::chrono::microseconds{1});
    return std::clamp<size_t>(1 + kWorkAhead / pace, 2, kMostHeld);
}

void PoolBatch::DecideAhead() {
    while (next < Count() && !skipNumbers[static_cast<size_t>(next)]) {
        JobResult ended;
        std::optional<int> number;
        const std::optional<TuneResult> result =
            DecideBeforeLoad(engine, options, &ended.lines, paths[next], &numbers, number);
        if (!result) {
            skipNumbers[static_cast<size_t>(next)] = number;
            return;
        }
        ended.status = static_cast<qint32>(result->status);
        finished[static_cast<size_t>(next++)] = std::move(ended);
    }
}

void PoolBatch::DecideNamed() {
    for (; decided < Count(); ++decided) {
        const auto index = static_cast<size_t>(decided);
        const auto name = named.find(decided);
        if (finished[index] || skipNumbers[index]) {
            if (name != named.end())
                named.erase(name);
            continue;
        }
        if (name == named.end())
            return;
        JobResult leftAlone;
        leftAlone.status = static_cast<qint32>(TuneStatus::Exists);
        skipNumbers[index] =
            SkipNumber(options, &leftAlone.lines, paths[decided], name->second, &numbers);
        named.erase(name);
        const auto worker = std::find_if(workers.begin(), workers.end(), [&](const Worker& w) {
            return !w.tunes.empty() && w.tunes.front() == decided;
        });
        if (worker == workers.end())
            continue;
        const qint32 word = skipNumbers[index] ? RenderWord : LeaveWord;
        if (!skipNumbers[index]) {
            worker->tunes.pop_front();
            ++worker->done;
            finished[index] = std::move(leftAlone);
        }
        if (::send(worker->fd, &word, sizeof word, MSG_NOSIGNAL) != sizeof word)
            Reap(static_cast<size_t>(worker - workers.begin()));
    }
}

void PoolBatch::HandOut() {
    DecideAhead();
    std::vector<std::vector<qint32>> given(workers.size());
    bool startFailed = false;
    while (static_cast<int>(workers.size()) < jobs && Waiting()) {
        startFailed = !Start();
        if (startFailed)
            break;
        given.push_back({TakeWaiting()});
    }
    // Those that hold half of what they may are topped up, several tunes in
    // one write.
    std::vector<size_t> wanted;
    for (const Worker& worker : workers) {
        const size_t holds = Holds(worker);
        wanted.push_back(worker.tunes.size() <= holds / 2 ? holds : 0);
    }
    for (size_t held = 0; held < kMostHeld && Waiting(); ++held) {
        for (size_t i = 0; i < workers.size() && Waiting(); ++i) {
            const size_t has = workers[i].tunes.size() + given[i].size();
            if (has <= held && has < wanted[i])
                given[i].push_back(TakeWaiting());
        }
    }
    for (size_t i = workers.size(); i-- > 0;) {
        if (!given[i].empty())
            Send(i, given[i]);
    }
    // Only where no process could be started: a worker found dead by a send
    // above is replaced on the next round.
    if (startFailed && workers.empty() && Waiting())
        FailWaiting();
}

void PoolBatch::Send(size_t i, const std::vector<qint32>& tunes) {
    for (const qint32 index : tunes) {
        // A stream writes into no folder.
        if (!OutputIsStreamed(options.naming))
            folders.Prepare(OutputFolderFor(paths[index], options.naming));
        workers[i].tunes.push_back(index);
    }
    const auto bytes = static_cast<ssize_t>(tunes.size() * sizeof(qint32));
    if (::send(workers[i].fd, tunes.data(), static_cast<size_t>(bytes), MSG_NOSIGNAL) != bytes)
        Reap(i);
}

int PoolBatch::TakeWaiting() {
    if (returned.empty()) {
        const int index = next++;
        DecideAhead();
        return index;
    }
    const int index = *returned.begin();
    returned.erase(returned.begin());
    return index;
}

void PoolBatch::FailWaiting() {
    const int index = TakeWaiting();
    JobResult failure;
    engine.Fail(&failure.lines, paths[index], "変換プロセスを起動できませんでした");
    finished[static_cast<size_t>(index)] = failure;
}

void PoolBatch::Poll(int timeoutMs) {
    std::vector<pollfd> fds;
    for (const Worker& worker : workers)
        fds.push_back({worker.fd, POLLIN, 0});
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return;
    for (size_t i = fds.size(); i-- > 0;) {
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !Read(workers[i]))
            Reap(i);
    }
}

bool PoolBatch::Read(Worker& worker) {
    char buffer[4096];
    const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    worker.pending.append(buffer, n);
    for (;;) {
        quint32 size = 0;
        if (worker.pending.size() < 4)
            break;
        std::memcpy(&size, worker.pending.constData(), 4);
        if (worker.pending.size() < 4 + static_cast<qsizetype>(size))
            break;
        QDataStream in(worker.pending.mid(4, size));
        worker.pending.remove(0, 4 + size);
        qint8 type = 0;
        in >> type;
        if (type == ProgressRecord && !worker.tunes.empty()) {
            qint32 percent = 0;
            in >> percent;
            done.TuneProgress(worker.tunes.front(), percent);
        } else if (type == NameRecord && !worker.tunes.empty()) {
            in >> named[worker.tunes.front()];
        } else if (type == ResultRecord && !worker.tunes.empty()) {
            const int index = worker.tunes.front();
            worker.tunes.pop_front();
            ++worker.done;
            JobResult result;
            in >> result.status >> result.lines >> result.file >> result.part >> result.loopFile >>
                result.tuneName >> result.renderMs >> result.streamed >> result.streamError;
            const auto takeOver = [](const HandedFile& file) {
                return file.temporaryPath.isEmpty()
                           ? nullptr
                           : std::make_unique<OutputFile>(file.temporaryPath, file.size,
                                                          file.writeError);
            };
            if (!result.file.temporaryPath.isEmpty())
                handedOver[index] = {takeOver(result.file), takeOver(result.loopFile)};
            finished[static_cast<size_t>(index)] = std::move(result);
        }
    }
    return true;
}

void PoolBatch::Reap(size_t i) {
    Worker& worker = workers[i];
    ::close(worker.fd);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!worker.tunes.empty()) {
        const int tune = worker.tunes.front();
        const QString& path = paths[tune];
        // Files it handed over before are this process's now.
        QSet<QString> kept;
        for (const auto& [index, files] : handedOver)
            for (const auto* file : {files.file.get(), files.loopFile.get()})
                if (file)
                    kept.insert(file->TemporaryPath());
        RemoveTemporaryFiles(OutputFolderFor(path, options.naming),
                             [&](pid_t owner, const QString& file) {
                                 return owner == worker.pid && !kept.contains(file);
                             });
        if (!Stopped()) {
            JobResult failure;
            engine.Fail(&failure.lines, path, "変換プロセスが途中で終了しました");
            finished[static_cast<size_t>(tune)] = failure;
        }
        returned.insert(worker.tunes.begin() + 1, worker.tunes.end());
    }
    workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
}

void PoolBatch::PlaceFinished() {
    while (placed < Count() && finished[static_cast<size_t>(placed)] && !Stopped()) {
        const JobResult& job = *finished[static_cast<size_t>(placed)];
        const QString& path = paths[placed];
        QStringList lines = job.lines;
        TuneResult result{path, static_cast<TuneStatus>(job.status), {}};
        const auto files = handedOver.find(placed);
        if (files != handedOver.end() || job.streamed) {
            RenderedTune rendered;
            rendered.sourcePath = path;
            rendered.status = result.status;
            if (files != handedOver.end()) {
                rendered.file = std::move(files->second.file);
                rendered.loopFile = std::move(files->second.loopFile);
                handedOver.erase(files);
            }
            rendered.part = static_cast<OutputPart>(job.part);
            rendered.tuneName = job.tuneName;
            rendered.renderMs = job.renderMs;
            rendered.skipNumber = skipNumbers[static_cast<size_t>(placed)].value_or(0);
            rendered.streamed = job.streamed;
            rendered.streamError = job.streamError;
            result = ConvertGuarded(engine, &lines, path, [&] {
                return engine.Place(options, &lines, rendered, &numbers);
            });
        }
        done.TuneDone(placed++, result, lines);
    }
}

bool PoolBatch::Run() {
    auto looked = std::chrono::steady_clock::now();
    while (placed < Count() && !Stopped()) {
        HandOut();
        if (!workers.empty() &&
            std::all_of(workers.begin(), workers.end(),
                        [](const Worker& worker) { return worker.tunes.size() > 1; }))
            std::this_thread::sleep_until(looked + kLookGap);
        Poll(200);
        looked = std::chrono::steady_clock::now();
        DecideNamed();
        PlaceFinished();
    }
    if (Stopped())
        StopWorkers();
    // One waiting for a tune sees the end of its stream and ends; a stopped
    // one has ended or was killed.
    while (!workers.empty()) {
        Worker& worker = workers.back();
        ::shutdown(worker.fd, SHUT_WR);
        while (Read(worker)) {
        }
        Reap(workers.size() - 1);
    }
    // Files handed over but not placed (after an abort) go with handedOver.
    return Stopped();
}

void PoolBatch::StopWorkers() {
    using namespace std::chrono;
    // One waiting for a tune sees the end of its stream.
    for (const Worker& worker : workers) {
        ::shutdown(worker.fd, SHUT_WR);
        ::kill(worker.pid, SIGTERM);
    }
    const auto deadline = steady_clock::now() + kWorkerGrace;
    for (auto now = steady_clock::now(); !workers.empty() && now < deadline;
         now = steady_clock::now())
        Poll(static_cast<int>(duration_cast<milliseconds>(deadline - now).count()) + 1);
    for (const Worker& worker : workers)
        ::kill(worker.pid, SIGKILL);
}

} // namespace

WorkerPool::WorkerPool(TPxtoneInterface& pxtone, int jobs, const AbortFlag& aborted)
    : pxtone(pxtone), jobs(jobs), aborted(aborted) {}

bool WorkerPool::Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) {
    return PoolBatch(pxtone, paths, options(), jobs, aborted, done).Run();
}

#include "convert/WorkerPool.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/ProcessSetup.h"
#include "convert/OutputNaming.h"
#include "convert/ProgressThrottle.h"
#include "convert/StaleFiles.h"

namespace {

// Records from a worker to the batch, each a 32-bit length and a QDataStream.
enum RecordType : qint8 { ProgressRecord = 1, ResultRecord = 2 };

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
// intro's and the loop's.
struct JobResult {
    qint32 status = static_cast<qint32>(TuneStatus::Failed);
    QStringList lines;
    HandedFile file; // none: nothing rendered
    qint32 part = static_cast<qint32>(OutputPart::Whole);
    HandedFile loopFile;
    QString tuneName;
    quint32 renderMs = 0;
};

// The files of one tune, this process's once handed over.
struct TuneFiles {
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<OutputFile> loopFile;
};

// How long stopped workers have to end by themselves before they are killed:
// well within the grace time of the batch's own process.
constexpr std::chrono::milliseconds kWorkerGrace{StopGraceSeconds * 1000 / 2};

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

// Reads a whole value of `size` bytes; false at the end of the stream, on an
// error, or when the worker was stopped while it waited.
bool ReadFully(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR && !StopRequested())
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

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

// One tune, in a worker: load and render it, hand the file over. A stopped
// worker, or one whose batch is gone, removes its file and ends.
void RunJob(TPxtoneInterface& pxtone, const QString& path, const ConversionOptions& options,
            int fd) {
    JobHost host(fd);
    ProgressThrottle progress(host, host);
    ConversionEngine engine(pxtone, host, progress, host, host);
    JobResult result;
    RenderedTune rendered;
    const TuneResult converted = ConvertTune(engine, &result.lines, path, [&] {
        rendered = engine.Render(options, &result.lines, path, 0, 0);
        return TuneResult{path, rendered.status, {}};
    });
    result.status = static_cast<qint32>(converted.status);
    progress.Flush();
    if (host.IsAborted()) {
        rendered.file.reset(); // removes the temporary files
        rendered.loopFile.reset();
        ::_exit(1);
    }
    if (rendered.file) {
        result.file = HandOver(rendered.file);
        result.part = static_cast<qint32>(rendered.part);
        result.loopFile = HandOver(rendered.loopFile);
        result.tuneName = rendered.tuneName;
        result.renderMs = rendered.renderMs;
    }
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint8{ResultRecord} << result.status << result.lines << result.file << result.part
        << result.loopFile << result.tuneName << result.renderMs;
    if (!WriteRecord(fd, payload)) {
        for (const HandedFile* file : {&result.file, &result.loopFile})
            if (!file->temporaryPath.isEmpty() && file->writeError == 0)
                ::unlink(QFile::encodeName(file->temporaryPath).constData());
        ::_exit(1);
    }
}

// A worker process: renders the tunes whose indexes the batch sends, one at
// a time with its own copy of the library, until the batch closes its end or
// stops it. It stops when the batch's process ends too, and a library call
// that never returns does not keep it alive beyond the grace time of a stop.
[[noreturn]] void RunWorker(TPxtoneInterface& pxtone, const QStringList& paths,
                            const ConversionOptions& options, pid_t batch, int fd) {
    if (!FollowParent(batch, SIGTERM))
        ::_exit(1);
    HandleStopSignals(RemoveOwnTemporaryFilesNow);
    qint32 index = 0;
    while (!StopRequested() && ReadFully(fd, &index, sizeof index))
        RunJob(pxtone, paths[index], options, fd);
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
    int fd = -1;        // the batch's end of the socket pair
    int index = -1;     // the tune it renders; -1 while it waits for one
    QByteArray pending; // bytes of records not yet whole
};

// One run of the pool over a list.
class PoolBatch {
public:
    PoolBatch(TPxtoneInterface& pxtone, const QStringList& paths, const ConversionOptions& options,
              int jobs, const AbortFlag& aborted, BatchDisplay& done)
        : pxtone(pxtone), paths(paths), options(options), jobs(jobs), aborted(aborted), done(done),
          engine(pxtone, quiet, quiet, quiet, quiet), finished(static_cast<size_t>(paths.size())) {}

    bool Run();

private:
    int Count() const { return static_cast<int>(paths.size()); }
    // Whether the batch was aborted; once it is, it stays so.
    bool Stopped();
    // Starts a worker, when there is a tune for it, so that a short batch
    // starts no more processes than it has tunes.
    bool Start();
    // Hands the next tune to an idle worker; one that cannot take it is gone.
    void Assign(size_t i);
    // The next tune fails as one that no process could take.
    void FailNext();
    // Waits up to `timeoutMs` for what the workers send, and reaps those that
    // ended.
    void Poll(int timeoutMs);
    // Reads what a worker sent; false once it has closed its end.
    bool Read(Worker& worker);
    // Closes a worker's stream and waits for its end. A tune it had not
    // handed over fails, and the file it was writing is removed.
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
    NameNumbers numbers; // the names this batch gave
    bool stopped = false;
    std::vector<std::optional<JobResult>> finished;
    // Files handed over but not yet placed; removed when they are dropped.
    std::map<int, TuneFiles> handedOver;
    std::vector<Worker> workers;
    int next = 0;   // the next tune to hand to a worker
    int placed = 0; // the tunes handed over to `done`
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
    workers.push_back({pid, fds[0], -1, {}});
    return true;
}

void PoolBatch::Assign(size_t i) {
    const qint32 index = next;
    if (::send(workers[i].fd, &index, sizeof index, MSG_NOSIGNAL) == sizeof index) {
        workers[i].index = next++;
        return;
    }
    FailNext();
    Reap(i);
}

void PoolBatch::FailNext() {
    JobResult failure;
    engine.Fail(&failure.lines, paths[next], "変換プロセスを起動できませんでした");
    finished[static_cast<size_t>(next++)] = failure;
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
        if (type == ProgressRecord && worker.index >= 0) {
            qint32 percent = 0;
            in >> percent;
            done.TuneProgress(worker.index, percent);
        } else if (type == ResultRecord && worker.index >= 0) {
            JobResult result;
            in >> result.status >> result.lines >> result.file >> result.part >> result.loopFile >>
                result.tuneName >> result.renderMs;
            const auto takeOver = [](const HandedFile& file) {
                return file.temporaryPath.isEmpty()
                           ? nullptr
                           : std::make_unique<OutputFile>(file.temporaryPath, file.size,
                                                          file.writeError);
            };
            if (!result.file.temporaryPath.isEmpty())
                handedOver[worker.index] = {takeOver(result.file), takeOver(result.loopFile)};
            finished[static_cast<size_t>(worker.index)] = std::move(result);
            worker.index = -1;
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
    if (worker.index >= 0) {
        const QString& path = paths[worker.index];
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
            finished[static_cast<size_t>(worker.index)] = failure;
        }
    }
    workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
}

void PoolBatch::PlaceFinished() {
    while (placed < Count() && finished[static_cast<size_t>(placed)] && !Stopped()) {
        const JobResult& job = *finished[static_cast<size_t>(placed)];
        const QString& path = paths[placed];
        QStringList lines = job.lines;
        TuneResult result{path, static_cast<TuneStatus>(job.status), {}};
        if (auto files = handedOver.find(placed); files != handedOver.end()) {
            RenderedTune rendered;
            rendered.sourcePath = path;
            rendered.status = result.status;
            rendered.file = std::move(files->second.file);
            rendered.part = static_cast<OutputPart>(job.part);
            rendered.loopFile = std::move(files->second.loopFile);
            rendered.tuneName = job.tuneName;
            rendered.renderMs = job.renderMs;
            handedOver.erase(files);
            result = ConvertGuarded(engine, &lines, path, [&] {
                return engine.Place(options, &lines, rendered, &numbers);
            });
        }
        done.TuneDone(placed++, result, lines);
    }
}

bool PoolBatch::Run() {
    while (placed < Count() && !Stopped()) {
        for (size_t i = workers.size(); i-- > 0 && next < Count();) {
            if (workers[i].index < 0)
                Assign(i);
        }
        while (static_cast<int>(workers.size()) < jobs && next < Count() && Start())
            Assign(workers.size() - 1);
        if (workers.empty() && next < Count())
            FailNext();
        Poll(200);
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

#include "cli/ParallelBatch.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <cerrno>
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

#include "convert/ConversionLog.h"
#include "convert/OutputNaming.h"
#include "convert/ProgressThrottle.h"
#include "synth/PxtoneUnit.h"

volatile std::sig_atomic_t Interrupted = 0;

namespace {

void OnInterrupt(int) {
    Interrupted = 1;
}

// Records from a job to the batch, each a 32-bit length and a QDataStream.
enum RecordType : qint8 { ProgressRecord = 1, ResultRecord = 2 };

// What a job hands back: its log lines and its rendered, unnamed file.
struct JobResult {
    qint32 status = static_cast<qint32>(TuneStatus::Failed);
    QStringList lines;
    QString temporaryPath; // empty: nothing rendered
    qint64 size = 0;
    bool writeFailed = false;
    QString tuneName;
    quint32 renderMs = 0;
};

void WriteRecord(int fd, const QByteArray& payload) {
    QByteArray record(4, '\0');
    const auto size = static_cast<quint32>(payload.size());
    std::memcpy(record.data(), &size, 4);
    record += payload;
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t n = ::write(fd, record.constData() + done, record.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// A job's surroundings: the real clock, progress sent to the batch, the
// interrupt as its abort flag; messages are in the log lines already.
class JobHost : public Clock, public ProgressSink, public AbortFlag, public MessageSink {
public:
    explicit JobHost(int fd) : Fd(fd) {}
    uint32_t Milliseconds() override { return Time.Milliseconds(); }
    void Sleep(uint32_t ms) override { Time.Sleep(ms); }
    void SetStatusText(const QString&) override {}
    void SetGauges(int tunePercent, int) override {
        QByteArray payload;
        QDataStream out(&payload, QIODevice::WriteOnly);
        out << qint8{ProgressRecord} << qint32{tunePercent};
        WriteRecord(Fd, payload);
    }
    void ProcessMessages() override {}
    bool IsAborted() const override { return Interrupted != 0; }
    void ShowMessage(const QString&) override {}

private:
    int Fd;
    SystemClock Time;
};

// Reads a whole value of `size` bytes; false at the end of the stream, on an
// error, or when the interrupt came while it waited.
bool ReadFully(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR && !Interrupted)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One tune, in a worker: load and render it, hand the file over.
void RunJob(TPxtoneInterface& pxtone, const QString& path, const ConversionOptions& options,
            int fd) {
    JobHost host(fd);
    ProgressThrottle progress(host, host);
    ConversionEngine engine(pxtone, host, progress, host, host);
    JobResult result;
    RenderedTune rendered;
    try {
        result.status = static_cast<qint32>(engine.Load(path, &result.lines));
        if (result.status == static_cast<qint32>(TuneStatus::Converted)) {
            rendered = engine.Render(options, &result.lines, path, 0, 0);
            result.status = static_cast<qint32>(rendered.status);
        }
    } catch (const std::exception& error) {
        engine.Fail(&result.lines, path, error.what());
        result.status = static_cast<qint32>(TuneStatus::Failed);
    }
    progress.Flush();
    if (Interrupted) {
        rendered.file.reset(); // removes the temporary file
        ::_exit(1);
    }
    if (rendered.file) {
        result.temporaryPath = rendered.file->TemporaryPath();
        result.size = rendered.file->Size();
        result.writeFailed = rendered.file->Failed();
        if (!result.writeFailed)
            rendered.file->Release();
        rendered.file.reset();
        result.tuneName = rendered.tuneName;
        result.renderMs = rendered.renderMs;
    }
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint8{ResultRecord} << result.status << result.lines << result.temporaryPath
        << result.size << result.writeFailed << result.tuneName << result.renderMs;
    WriteRecord(fd, payload);
}

// A worker process: renders the tunes whose indexes the batch sends, one at
// a time with its own copy of the library, until the batch closes its end.
[[noreturn]] void RunWorker(TPxtoneInterface& pxtone, const QStringList& paths,
                            const ConversionOptions& options, int fd) {
    qint32 index = 0;
    while (!Interrupted && ReadFully(fd, &index, sizeof index))
        RunJob(pxtone, paths[index], options, fd);
    ::_exit(Interrupted ? 1 : 0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;        // the batch's end of the socket pair
    int index = -1;     // the tune it renders; -1 while it waits for one
    QByteArray pending; // bytes of records not yet whole
};

} // namespace

void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

BatchResult RunParallelBatch(TPxtoneInterface& pxtone, const QStringList& paths,
                             const ConversionOptions& options, int jobs, BatchDisplay& display) {
    // This process only names and places files: its engine needs no clock,
    // progress or abort of its own.
    JobHost quiet(-1);
    class : public ProgressSink {
        void SetStatusText(const QString&) override {}
        void SetGauges(int, int) override {}
        void ProcessMessages() override {}
    } noProgress;
    class : public AbortFlag {
        bool IsAborted() const override { return false; }
    } notAborted;
    ConversionEngine engine(pxtone, quiet, noProgress, notAborted, quiet);

    const int count = static_cast<int>(paths.size());
    BatchResult batch;
    std::vector<std::optional<JobResult>> finished(static_cast<size_t>(count));
    // Files handed over but not yet placed; removed when they are dropped.
    std::map<int, std::unique_ptr<OutputFile>> handedOver;
    std::vector<Worker> workers;
    int next = 0;
    int placed = 0;

    // A worker is started when there is a tune for it, so that a short batch
    // starts no more processes than it has tunes.
    const auto start = [&]() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            // The other workers must see the end of their streams when the
            // batch closes its ends, so no worker keeps a copy of them.
            ::close(fds[0]);
            for (const Worker& other : workers)
                ::close(other.fd);
            RunWorker(pxtone, paths, options, fds[1]);
        }
        ::close(fds[1]);
        workers.push_back({pid, fds[0], -1, {}});
        return true;
    };
    // Reads what a worker sent; false once it has closed its end.
    const auto read = [&](Worker& worker) {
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
                display.TuneProgress(worker.index, percent);
            } else if (type == ResultRecord && worker.index >= 0) {
                JobResult result;
                in >> result.status >> result.lines >> result.temporaryPath >> result.size >>
                    result.writeFailed >> result.tuneName >> result.renderMs;
                if (!result.temporaryPath.isEmpty())
                    handedOver[worker.index] = std::make_unique<OutputFile>(
                        result.temporaryPath, result.size, result.writeFailed);
                finished[static_cast<size_t>(worker.index)] = std::move(result);
                worker.index = -1;
            }
        }
        return true;
    };
    // Closes a worker's stream and waits for its end. A tune it had not
    // handed over fails, and the file it was writing is removed.
    const auto reap = [&](size_t i) {
        Worker& worker = workers[i];
        ::close(worker.fd);
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (worker.index >= 0) {
            const QString& path = paths[worker.index];
            OutputFile::RemoveFilesOf(OutputFolderFor(path, options.naming), worker.pid);
            if (!Interrupted) {
                JobResult failure;
                engine.Fail(&failure.lines, path, "変換プロセスが途中で終了しました");
                finished[static_cast<size_t>(worker.index)] = failure;
            }
        }
        workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
    };
    // The next tune fails as one that no process could take.
    const auto failToStart = [&]() {
        JobResult failure;
        engine.Fail(&failure.lines, paths[next], "変換プロセスを起動できませんでした");
        finished[static_cast<size_t>(next++)] = failure;
    };
    // Hands the next tune to an idle worker; one that cannot take it is gone.
    const auto assign = [&](size_t i) {
        const qint32 index = next;
        if (::send(workers[i].fd, &index, sizeof index, MSG_NOSIGNAL) == sizeof index) {
            workers[i].index = next++;
            return;
        }
        failToStart();
        reap(i);
    };

    while (placed < count && !Interrupted) {
        for (size_t i = workers.size(); i-- > 0 && next < count;) {
            if (workers[i].index < 0)
                assign(i);
        }
        while (static_cast<int>(workers.size()) < jobs && next < count && start())
            assign(workers.size() - 1);
        if (workers.empty() && next < count)
            failToStart();
        std::vector<pollfd> fds;
        for (const Worker& worker : workers)
            fds.push_back({worker.fd, POLLIN, 0});
        if (!fds.empty() && ::poll(fds.data(), fds.size(), 200) > 0) {
            for (size_t i = fds.size(); i-- > 0;) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !read(workers[i]))
                    reap(i);
            }
        }
        // Place what is finished, in the order of the list.
        while (placed < count && finished[static_cast<size_t>(placed)] && !Interrupted) {
            JobResult& job = *finished[static_cast<size_t>(placed)];
            QStringList lines = job.lines;
            TuneResult result{paths[placed], static_cast<TuneStatus>(job.status), {}};
            if (auto file = handedOver.find(placed); file != handedOver.end()) {
                RenderedTune rendered{paths[placed], result.status, std::move(file->second),
                                      job.tuneName, job.renderMs};
                handedOver.erase(file);
                result = engine.Place(options, &lines, rendered);
            }
            batch.log += lines;
            batch.tunes.push_back(result);
            display.TuneDone(placed, result, lines);
            ++placed;
        }
    }

    if (Interrupted) {
        for (const Worker& worker : workers)
            ::kill(worker.pid, SIGTERM);
    }
    // A worker still busy hands its tune over (or, interrupted, removes its
    // file); one waiting for a tune sees the end of its stream and ends.
    while (!workers.empty()) {
        Worker& worker = workers.back();
        ::shutdown(worker.fd, SHUT_WR);
        while (read(worker)) {
        }
        reap(workers.size() - 1);
    }
    if (Interrupted) {
        handedOver.clear(); // removes every file not placed
        const QString line = QStringLiteral("変換を中止しました。");
        AppendLog(&batch.log, line);
        batch.aborted = true;
    }
    return batch;
}

#include "cli/ParallelBatch.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "convert/ConversionLog.h"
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

// The job's part, in the new process: load and render, hand the file over.
[[noreturn]] void RunJob(TPxtoneInterface& pxtone, const QString& path,
                         const ConversionOptions& options, int fd) {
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
    ::_exit(0);
}

struct Job {
    int index = 0;
    pid_t pid = -1;
    int fd = -1;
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
    std::vector<Job> running;
    int next = 0;
    int placed = 0;

    const auto start = [&](int index) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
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
            ::close(fds[0]);
            RunJob(pxtone, paths[index], options, fds[1]);
        }
        ::close(fds[1]);
        running.push_back({index, pid, fds[0], {}});
        return true;
    };
    // Reads what a job sent; false once it has closed its end.
    const auto read = [&](Job& job) {
        char buffer[4096];
        const ssize_t n = ::read(job.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            return true;
        if (n <= 0)
            return false;
        job.pending.append(buffer, n);
        for (;;) {
            quint32 size = 0;
            if (job.pending.size() < 4)
                break;
            std::memcpy(&size, job.pending.constData(), 4);
            if (job.pending.size() < 4 + static_cast<qsizetype>(size))
                break;
            QDataStream in(job.pending.mid(4, size));
            job.pending.remove(0, 4 + size);
            qint8 type = 0;
            in >> type;
            if (type == ProgressRecord) {
                qint32 percent = 0;
                in >> percent;
                display.TuneProgress(job.index, percent);
            } else if (type == ResultRecord) {
                JobResult result;
                in >> result.status >> result.lines >> result.temporaryPath >> result.size >>
                    result.writeFailed >> result.tuneName >> result.renderMs;
                if (!result.temporaryPath.isEmpty())
                    handedOver[job.index] = std::make_unique<OutputFile>(
                        result.temporaryPath, result.size, result.writeFailed);
                finished[static_cast<size_t>(job.index)] = std::move(result);
            }
        }
        return true;
    };

    while (placed < count && !Interrupted) {
        while (static_cast<int>(running.size()) < jobs && next < count && start(next))
            ++next;
        if (running.empty() && next < count) {
            // No process could be started: the tune fails.
            JobResult failure;
            engine.Fail(&failure.lines, paths[next], "fork");
            finished[static_cast<size_t>(next++)] = failure;
        }
        std::vector<pollfd> fds;
        for (const Job& job : running)
            fds.push_back({job.fd, POLLIN, 0});
        if (!fds.empty() && ::poll(fds.data(), fds.size(), 200) > 0) {
            for (size_t i = fds.size(); i-- > 0;) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)) || read(running[i]))
                    continue;
                Job& job = running[i];
                ::close(job.fd);
                int status = 0;
                while (::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
                }
                if (!finished[static_cast<size_t>(job.index)] && !Interrupted) {
                    JobResult failure;
                    engine.Fail(&failure.lines, paths[job.index], "job ended");
                    finished[static_cast<size_t>(job.index)] = failure;
                }
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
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
        for (const Job& job : running)
            ::kill(job.pid, SIGTERM);
        for (Job& job : running) {
            while (read(job)) {
            }
            ::close(job.fd);
            int status = 0;
            while (::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        handedOver.clear(); // removes every file not placed
        const QString line = QStringLiteral("変換を中止しました。");
        AppendLog(&batch.log, line);
        batch.aborted = true;
    }
    return batch;
}

#include "convert/WorkerPool.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "common/SystemCall.h"
#include "common/Translation.h"
#include "convert/ConversionWorker.h"
#include "convert/OutputNaming.h"
#include "convert/StaleFiles.h"
#include "convert/WorkerRecords.h"
#include "synth/LibraryProbe.h"
#include "synth/PxtoneUnit.h"

extern char** environ;

namespace {

// The files of one tune, this process's once handed over.
struct TuneFiles {
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<OutputFile> loopFile;
};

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

// The tunes that are not there that one look decides at most.
constexpr int kMissingRun = 64;

// The engine's messages, kept for the tune they belong to.
class MessageList : public MessageSink {
public:
    void ShowMessage(const QString& text) override { texts << text; }
    QStringList Take() { return std::exchange(texts, {}); }

private:
    QStringList texts;
};

// The surroundings of the engine that names and places the files: it renders
// nothing, so it is never aborted; its messages are kept.
class Silent : public HeadlessHost, public AbortFlag {
public:
    bool IsAborted() const override { return false; }
};

// The reason a worker that ended of itself gives its tune.
QString EndedReason(int status) {
    // A worker that was killed did not crash.
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGTERM && WTERMSIG(status) != SIGKILL)
        return Translate("WorkerPool", "ライブラリが異常終了しました（%1）")
            .arg(SignalName(WTERMSIG(status)));
    return Translate("WorkerPool", "変換プロセスが途中で終了しました");
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;           // the batch's end of the socket pair
    std::deque<int> tunes; // the tunes sent to it and not yet done, the one it renders first
    RecordReader records;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int done = 0;        // the tunes it handed back
    bool closed = false; // its stream of tunes is closed
};

} // namespace

QString WorkerProgramBeside() {
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(executable).absolutePath() + QStringLiteral("/puchiporo-worker");
}

class WorkerBatch::Run {
public:
    Run(const WorkerSetup& setup, const QStringList& paths, const OptionsSource& options,
        const AbortFlag& aborted, BatchDisplay& done, MessageSink* messages)
        : setup(setup), paths(paths), optionsSource(options), aborted(aborted), done(done),
          messages(messages), engine(setup.pxtone, quiet, quiet, quiet, kept),
          finished(static_cast<size_t>(paths.size())),
          tuneOptions(static_cast<size_t>(paths.size())),
          skipNumbers(static_cast<size_t>(paths.size())) {}
    ~Run();

    void Advance();
    std::vector<WorkerEnd> Descriptors() const;
    void Read(int fd);
    int WakeInMs() const;
    bool WorkersHoldAhead() const;
    void Stop(bool keepFirst);
    bool Finished() const { return ended; }
    bool Stopped() const { return stopped; }

private:
    int Count() const { return static_cast<int>(paths.size()); }
    // The options of tune `index`, read the first time they are asked for.
    const ConversionOptions& OptionsOf(int index);
    // Whether a tune waits for a worker.
    bool Waiting() const { return !returned.empty() || next < Count(); }
    // The tunes a worker may hold, the one it renders included. A worker
    // that asks whether to render a tune it loaded gets its next tune only
    // once its last is done: the word comes in the same stream.
    size_t Holds(const Worker& worker) const;
    // Decides the tunes from `next` on in this process, without a load: those
    // not there, and with existing files skipped and names that do not
    // depend on the tunes' own those left alone, are finished, up to the
    // first that a worker converts.
    void DecideAhead();
    // Decides, in the order of the list, the loaded tunes whose workers ask
    // whether to render them, and tells those workers.
    void DecideNamed();
    // Starts workers while there are tunes for them, so that a short batch
    // starts no more processes than it has tunes, and tops up the tunes of
    // those that hold half of what they may, one tune to each in turn, so
    // that a short batch is spread over the jobs.
    void HandOut();
    // Starts a worker on a new socket pair: the worker program, or a copy of
    // this process when the setup names none.
    bool Start();
    // The worker with `end` of the pair as its descriptor; -1 when it could
    // not be started. Spawn may move `end` to another number.
    pid_t Spawn(int& end);
    pid_t Fork(int end);
    // Sends `tunes` to a worker, their folders prepared; one that cannot
    // take them is gone, as if it had died with them.
    void Send(size_t i, const std::vector<int>& tunes);
    // Takes the first waiting tune: one that a dead worker had not started,
    // else the next of the list (and decides ahead).
    int TakeWaiting();
    // The first waiting tune fails as one that no process could take.
    void FailWaiting();
    // Closes a worker's stream and waits for its end. The tune it was on
    // fails, and the file it was writing is removed; those it had not
    // started wait for another worker.
    void Reap(size_t i);
    // Closes the streams of tunes, so that the workers end once they are
    // done: all of them at the end of the list, or those left idle.
    void CloseStreams();
    // Places what is finished, in the order of the list.
    void PlaceFinished();
    // Places tune `placed`, which is finished.
    void PlaceNext();

    const WorkerSetup setup;
    const QStringList& paths;
    const OptionsSource& optionsSource;
    const AbortFlag& aborted;
    BatchDisplay& done;
    MessageSink* messages;
    Silent quiet;
    MessageList kept;
    ConversionEngine engine;
    NameNumbers numbers;                     // the names this batch gave
    OutputFolders folders;                   // the folders it prepared
    std::optional<ConversionOptions> latest; // the options read last
    bool stopped = false;
    bool ended = false;
    std::optional<int> keep; // after a stop: the tune to hand over when its worker is done
    std::optional<std::chrono::steady_clock::time_point> killAt;
    std::vector<std::optional<JobResult>> finished;
    std::vector<std::optional<ConversionOptions>> tuneOptions;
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
    int found = 0;          // the tunes before it were found there
    int placed = 0;         // the tunes handed over to `done`
};

WorkerBatch::Run::~Run() {
    for (const Worker& worker : workers)
        ::kill(worker.pid, SIGKILL);
    stopped = true;
    while (!workers.empty())
        Reap(workers.size() - 1);
}

const ConversionOptions& WorkerBatch::Run::OptionsOf(int index) {
    auto& options = tuneOptions[static_cast<size_t>(index)];
    if (!options) {
        options = optionsSource();
        latest = options;
    }
    return *options;
}

bool WorkerBatch::Run::Start() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    // What this process buffered is written once, not again by a copy.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = setup.program.isEmpty() ? Fork(fds[1]) : Spawn(fds[1]);
    if (fds[1] >= 0)
        ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return false;
    }
    workers.push_back({pid, fds[0], {}, {}});
    return true;
}

pid_t WorkerBatch::Run::Spawn(int& end) {
    // A descriptor that is the worker's number already would keep its
    // close-on-exec flag through the move.
    if (end == WorkerDescriptor) {
        const int moved = ::fcntl(end, F_DUPFD_CLOEXEC, WorkerDescriptor + 1);
        ::close(end);
        end = moved;
        if (end < 0)
            return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, end, WorkerDescriptor);
    // The worker starts with no signal blocked or ignored, whatever this
    // process's threads do.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // In a process group of its own, so that a Ctrl+C at a terminal reaches
    // the batch alone, which stops its workers as it stops them for any abort.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    const QByteArray program = QFile::encodeName(setup.program);
    const QByteArray batch = QByteArray::number(::getpid());
    const QByteArray library = QFile::encodeName(setup.pxtone.FilePath);
    char* const arguments[] = {const_cast<char*>(program.constData()),
                               const_cast<char*>(batch.constData()),
                               const_cast<char*>(library.constData()), nullptr};
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

pid_t WorkerBatch::Run::Fork(int end) {
    const pid_t batch = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The copy keeps its socket, standard input, output and error, and
        // nothing else of this process's: not the other workers' sockets.
        if (end != WorkerDescriptor)
            ::dup2(end, WorkerDescriptor);
        ::close_range(WorkerDescriptor + 1, ~0U, 0);
        // As a started worker: no signal blocked, the stop signals taken
        // afresh, in a process group of its own.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
            std::signal(signal, SIG_DFL);
        ::setpgid(0, 0);
        ::_exit(RunForkedWorker(batch, setup.pxtone));
    }
    return pid;
}

size_t WorkerBatch::Run::Holds(const Worker& worker) const {
    if (!setup.workAhead || (latest && SkipDecidedAfterLoad(*latest)))
        return 1;
    if (worker.done == 0)
        return 2;
    const auto pace = std::max<std::chrono::steady_clock::duration>(
        (std::chrono::steady_clock::now() - worker.started) / worker.done,
        std::chrono::microseconds{1});
    return std::clamp<size_t>(1 + kWorkAhead / pace, 2, kMostHeld);
}

void WorkerBatch::Run::DecideAhead() {
    // A tune that is not there ends here, as a worker would end it first
    // thing: a long run of them costs few round trips, and the events of the
    // caller's loop are handled between runs of kMissingRun.
    int looked = 0;
    while (next < Count() && !skipNumbers[static_cast<size_t>(next)]) {
        JobResult ended;
        // Each tune is looked for once.
        if (next >= found && ++looked <= kMissingRun) {
            if (engine.Find(paths[next], &ended.lines) == TuneStatus::Missing) {
                ended.status = static_cast<qint32>(TuneStatus::Missing);
                finished[static_cast<size_t>(next++)] = std::move(ended);
                continue;
            }
            found = next + 1;
        }
        // Only a batch that decides ahead reads the options of a tune before
        // it is sent.
        if (!tuneOptions[static_cast<size_t>(next)] && latest && !SkipDecidedBeforeLoad(*latest))
            return;
        std::optional<int> number;
        const std::optional<TuneResult> result =
            DecideBeforeLoad(engine, OptionsOf(next), &ended.lines, paths[next], &numbers, number);
        if (!result) {
            skipNumbers[static_cast<size_t>(next)] = number;
            return;
        }
        ended.status = static_cast<qint32>(result->status);
        finished[static_cast<size_t>(next++)] = std::move(ended);
    }
}

void WorkerBatch::Run::DecideNamed() {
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
        skipNumbers[index] = SkipNumber(OptionsOf(decided), &leftAlone.lines, paths[decided],
                                        name->second, &numbers);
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
        if (!WriteRecord(worker->fd,
                         Payload([&](QDataStream& out) { out << qint8{WordRecord} << word; })))
            Reap(static_cast<size_t>(worker - workers.begin()));
    }
}

void WorkerBatch::Run::HandOut() {
    DecideAhead();
    std::vector<std::vector<int>> given(workers.size());
    bool startFailed = false;
    while (static_cast<int>(workers.size()) < setup.jobs && Waiting()) {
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

void WorkerBatch::Run::Send(size_t i, const std::vector<int>& tunes) {
    QByteArray records;
    for (const int index : tunes) {
        const ConversionOptions& options = OptionsOf(index);
        // A stream writes into no folder.
        if (!OutputIsStreamed(options.naming))
            folders.Prepare(OutputFolderFor(paths[index], options.naming));
        workers[i].tunes.push_back(index);
        const QByteArray payload = Payload([&](QDataStream& out) {
            out << qint8{TuneRecord} << qint32{index} << paths[index] << options;
        });
        AppendRecord(records, payload);
    }
    // The records go in one write.
    if (!SendAll(workers[i].fd, records))
        Reap(i);
}

int WorkerBatch::Run::TakeWaiting() {
    if (returned.empty()) {
        // Read in the order of the list.
        const int index = next++;
        OptionsOf(index);
        DecideAhead();
        return index;
    }
    const int index = *returned.begin();
    returned.erase(returned.begin());
    return index;
}

void WorkerBatch::Run::FailWaiting() {
    const int index = TakeWaiting();
    JobResult failure;
    engine.Fail(&failure.lines, paths[index],
                Translate("WorkerPool", "変換プロセスを起動できませんでした"));
    failure.messages = kept.Take();
    finished[static_cast<size_t>(index)] = failure;
}

std::vector<WorkerBatch::WorkerEnd> WorkerBatch::Run::Descriptors() const {
    std::vector<WorkerEnd> ends;
    for (const Worker& worker : workers)
        ends.push_back({worker.fd, worker.pid});
    return ends;
}

void WorkerBatch::Run::Read(int fd) {
    const auto found = std::find_if(workers.begin(), workers.end(),
                                    [fd](const Worker& worker) { return worker.fd == fd; });
    if (found == workers.end())
        return;
    Worker& worker = *found;
    const bool open = worker.records.Fill(fd);
    QByteArray payload;
    while (worker.records.Take(payload)) {
        QDataStream in(payload);
        qint8 type = 0;
        in >> type;
        if (worker.tunes.empty())
            continue;
        if (type == ProgressRecord) {
            qint32 percent = 0;
            in >> percent;
            if (!stopped)
                done.TuneProgress(worker.tunes.front(), percent);
        } else if (type == NameRecord) {
            in >> named[worker.tunes.front()];
        } else if (type == ResultRecord) {
            const int index = worker.tunes.front();
            worker.tunes.pop_front();
            ++worker.done;
            JobResult result;
            in >> result;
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
    if (!open)
        Reap(static_cast<size_t>(found - workers.begin()));
}

void WorkerBatch::Run::Reap(size_t i) {
    Worker& worker = workers[i];
    ::close(worker.fd);
    int status = 0;
    RetryOnInterrupt([&] { return ::waitpid(worker.pid, &status, 0); });
    if (!worker.tunes.empty()) {
        const int tune = worker.tunes.front();
        const QString& path = paths[tune];
        // Files it handed over before are this process's now.
        QSet<QString> ownFiles;
        for (const auto& [index, files] : handedOver)
            for (const auto* file : {files.file.get(), files.loopFile.get()})
                if (file)
                    ownFiles.insert(file->TemporaryPath());
        RemoveTemporaryFiles(OutputFolderFor(path, OptionsOf(tune).naming),
                             [&](pid_t owner, const QString& file) {
                                 return owner == worker.pid && !ownFiles.contains(file);
                             });
        if (!stopped) {
            JobResult failure;
            engine.Fail(&failure.lines, path, EndedReason(status));
            failure.messages = kept.Take();
            finished[static_cast<size_t>(tune)] = failure;
        }
        returned.insert(worker.tunes.begin() + 1, worker.tunes.end());
    }
    workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
}

void WorkerBatch::Run::CloseStreams() {
    for (Worker& worker : workers)
        if (!worker.closed && (worker.tunes.empty() || stopped)) {
            ::shutdown(worker.fd, SHUT_WR);
            worker.closed = true;
        }
}

void WorkerBatch::Run::PlaceNext() {
    const JobResult& job = *finished[static_cast<size_t>(placed)];
    const QString& path = paths[placed];
    LogLineList lines = job.lines;
    QStringList texts = job.messages;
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
        const ConversionOptions& options = OptionsOf(placed);
        result = ConvertGuarded(engine, &lines, path,
                                [&] { return engine.Place(options, &lines, rendered, &numbers); });
        texts += kept.Take();
    }
    if (messages)
        for (const QString& text : texts)
            messages->ShowMessage(text);
    done.TuneDone(placed++, result, lines);
}

void WorkerBatch::Run::PlaceFinished() {
    while (placed < Count() && finished[static_cast<size_t>(placed)] && !stopped) {
        PlaceNext();
        if (aborted.IsAborted())
            Stop(false);
    }
}

void WorkerBatch::Run::Stop(bool keepFirst) {
    if (stopped)
        return;
    stopped = true;
    if (keepFirst && placed < Count())
        keep = placed;
    for (const Worker& worker : workers) {
        const bool keeps = keep && !worker.tunes.empty() && worker.tunes.front() == *keep;
        ::kill(worker.pid, keeps ? SIGUSR1 : SIGTERM);
    }
    CloseStreams();
    killAt = std::chrono::steady_clock::now() + setup.grace;
}

void WorkerBatch::Run::Advance() {
    if (ended)
        return;
    if (!stopped && aborted.IsAborted())
        Stop(false);
    if (!stopped) {
        HandOut();
        DecideNamed();
        // A worker whose tune was left alone is free now: nothing else
        // would wake the batch for it.
        HandOut();
        PlaceFinished();
    }
    if (!stopped && placed == Count())
        CloseStreams();
    if (killAt && std::chrono::steady_clock::now() >= *killAt) {
        for (const Worker& worker : workers)
            ::kill(worker.pid, SIGKILL);
        killAt.reset();
    }
    if (!workers.empty())
        return;
    if (keep && finished[static_cast<size_t>(*keep)] && placed == *keep)
        PlaceNext();
    // Files handed over but not placed (after a stop) go with handedOver.
    handedOver.clear();
    ended = stopped || placed == Count();
}

int WorkerBatch::Run::WakeInMs() const {
    if (!killAt)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *killAt - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)) + 1;
}

bool WorkerBatch::Run::WorkersHoldAhead() const {
    return !workers.empty() && std::all_of(workers.begin(), workers.end(),
                                           [](const Worker& w) { return w.tunes.size() > 1; });
}

WorkerBatch::WorkerBatch(const WorkerSetup& setup, const QStringList& paths,
                         const OptionsSource& options, const AbortFlag& aborted, BatchDisplay& done,
                         MessageSink* messages)
    : run(std::make_unique<Run>(setup, paths, options, aborted, done, messages)) {}

WorkerBatch::~WorkerBatch() = default;

void WorkerBatch::Advance() {
    run->Advance();
}

std::vector<WorkerBatch::WorkerEnd> WorkerBatch::Descriptors() const {
    return run->Descriptors();
}

void WorkerBatch::Read(int fd) {
    run->Read(fd);
}

int WorkerBatch::WakeInMs() const {
    return run->WakeInMs();
}

bool WorkerBatch::WorkersHoldAhead() const {
    return run->WorkersHoldAhead();
}

void WorkerBatch::Stop(bool keepFirst) {
    run->Stop(keepFirst);
}

bool WorkerBatch::Finished() const {
    return run->Finished();
}

bool WorkerBatch::Stopped() const {
    return run->Stopped();
}

WorkerPool::WorkerPool(const WorkerSetup& setup, const AbortFlag& aborted)
    : setup(setup), aborted(aborted) {}

WorkerPool::WorkerPool(TPxtoneInterface& pxtone, int jobs, const AbortFlag& aborted)
    : WorkerPool(WorkerSetup{pxtone, jobs, QString()}, aborted) {}

bool WorkerPool::Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) {
    WorkerBatch batch(setup, paths, options, aborted, done);
    auto looked = std::chrono::steady_clock::now();
    for (batch.Advance(); !batch.Finished(); batch.Advance()) {
        if (batch.WorkersHoldAhead())
            std::this_thread::sleep_until(looked + kLookGap);
        std::vector<pollfd> fds;
        for (const WorkerBatch::WorkerEnd& end : batch.Descriptors())
            fds.push_back({end.fd, POLLIN, 0});
        const int wake = batch.WakeInMs();
        if (!fds.empty() &&
            ::poll(fds.data(), fds.size(), wake < 0 ? 200 : std::min(wake, 200)) > 0)
            for (const pollfd& fd : fds)
                if (fd.revents & (POLLIN | POLLHUP | POLLERR))
                    batch.Read(fd.fd);
        looked = std::chrono::steady_clock::now();
    }
    return batch.Stopped();
}

// The batch over a list of tunes, the same for every front end: the tunes in
// the order of the list, the options that a source gives for each, one
// failure policy, the abort line and the results. How the tunes are converted
// is up to an executor: in worker processes (WorkerPool for puchiporo-cli,
// EventLoopBatch for the window), or one after another in this process
// (InProcessExecutor, which the tests set beside them).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "convert/ConversionEngine.h"

// Gives the options of the next tune. The window reads its controls here, so
// that a change during a batch applies from the next tune on.
using OptionsSource = std::function<ConversionOptions()>;

struct BatchResult {
    LogLineList log;                    // the conversion log, in the window's words
    std::vector<TuneResult> tunes;      // in the order of the list, up to where the batch stopped
    std::vector<LogLineList> tuneLines; // the log lines of each of `tunes`
    bool aborted = false;
    // Not aborted, and every tune converted or, as asked, left alone for the
    // file its output would replace (Exists).
    bool AllConverted() const;
};

// What became of a batch in which a tune was not converted: how many tunes
// were converted, skipped (not there, nothing to play, or its output there
// already) and failed, then for the first `namedAtMost` that were not
// converted their log lines that say why, and how many more there were (the
// log has them all). Empty when every tune that the batch reached was
// converted.
QString BatchSummary(const BatchResult& batch, int namedAtMost);

// What a front end shows of a running batch, called on the thread that runs
// it.
class BatchDisplay {
public:
    virtual ~BatchDisplay() = default;
    // The tune at `index` of the list has rendered `percent` of its frames
    // in a worker process (a render in this process reports through the
    // engine's ProgressSink instead).
    virtual void TuneProgress(int index, int percent) = 0;
    // The tune at `index` is done; `lines` are the log lines it added. Comes
    // in the order of the list.
    virtual void TuneDone(int index, const TuneResult& result, const LogLineList& lines) = 0;
};

// Converts the tunes of a batch.
class BatchExecutor {
public:
    virtual ~BatchExecutor() = default;
    // Converts `paths`, each with the options `options` gives for it, and
    // hands every tune to `done` in the order of the list. True when it was
    // aborted: the tunes after the last one handed over are left alone.
    virtual bool Run(const QStringList& paths, const OptionsSource& options,
                     BatchDisplay& done) = 0;
};

// Keeps what an executor hands over in a batch's result and passes it on to
// a front end's display (if any).
class BatchRecorder : public BatchDisplay {
public:
    // Both must outlive the recorder.
    BatchRecorder(BatchResult& batch, BatchDisplay* display);
    void TuneProgress(int index, int percent) override;
    void TuneDone(int index, const TuneResult& result, const LogLineList& lines) override;
    // The batch is over; an aborted one ends its log with the abort line.
    void End(bool aborted);

private:
    BatchResult& batch;
    BatchDisplay* display;
};

// Runs the batch of `paths` on `executor`, showing it on `display` (if any);
// an aborted batch ends its log with the abort line.
BatchResult RunBatch(BatchExecutor& executor, const QStringList& paths,
                     const OptionsSource& options, BatchDisplay* display = nullptr);

// The batch's failure policy: `step` (a tune's load, render or placing)
// runs, and anything it throws, of any type, fails that tune alone with the
// message and log line "「path」を変換できませんでした。（what）".
TuneResult ConvertGuarded(ConversionEngine& engine, LogLineList* log, const QString& path,
                          const std::function<TuneResult()>& step);
// What a batch decides of a tune before it is loaded, with existing files
// skipped and a name that does not depend on the tune's own (nothing
// otherwise): the result of a tune that ends there, with its log line (not
// there: Missing; its name taken: Exists, see SkipNumber); else none, and
// `skipNumber` is the number its name takes.
std::optional<TuneResult> DecideBeforeLoad(ConversionEngine& engine,
                                           const ConversionOptions& options, LogLineList* log,
                                           const QString& path, NameNumbers* numbers,
                                           std::optional<int>& skipNumber);
// One tune under that policy: a missing one ends there with its log line;
// else `options` gives its options and, with `numbers` (the names the batch
// gave; none when the batch decides elsewhere), the batch decides what
// DecideBeforeLoad decides; then the tune is loaded (one the library cannot
// load ends there with its log line), and `convertLoaded` converts it with
// those options, given the number its name takes when that was decided.
TuneResult ConvertTune(
    ConversionEngine& engine, LogLineList* log, const QString& path, const OptionsSource& options,
    NameNumbers* numbers,
    const std::function<TuneResult(const ConversionOptions&, std::optional<int>)>& convertLoaded);

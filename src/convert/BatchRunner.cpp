/*
 * Runs a batch of tunes, gathers the results and sums them up, and holds the steps that take one
 * tune through its conversion. RunBatch gives the executor a BatchRecorder, which fills one
 * BatchResult and passes progress and results on to the display, if there is one. ConvertTune
 * finds the tune, gets its options, may settle a skip, then loads it and calls `convertLoaded`; an
 * exception on the way goes to the engine's Fail.
 */
#include "convert/BatchRunner.h"

#include <QtGlobal>
#include <algorithm>
#include <exception>

#include "common/Translation.h"
#include "convert/ConversionLog.h"

BatchRecorder::BatchRecorder(BatchResult& batch, BatchDisplay* display)
    : batch(batch), display(display) {}

void BatchRecorder::TuneProgress(int index, int percent) {
    if (display)
        display->TuneProgress(index, percent);
}

// `index` must equal the number of tunes recorded so far, so an executor reports them in order.
// `tunes` and `tuneLines` grow together because BatchSummary reads both with one index.
void BatchRecorder::TuneDone(int index, const TuneResult& result, const LogLineList& lines) {
    Q_ASSERT(static_cast<size_t>(index) == batch.tunes.size());
    batch.tunes.push_back(result);
    batch.tuneLines.push_back(lines);
    batch.log += lines;
    if (display)
        display->TuneDone(index, result, lines);
}

void BatchRecorder::End(bool aborted) {
    batch.aborted = aborted;
    if (aborted)
        AppendLog(&batch.log, LogKind::Aborted, Translate("BatchRunner", "変換を中止しました。"));
}

// Exists counts as success here, though BatchSummary counts it as skipped. An empty batch that was
// not aborted gives true.
bool BatchResult::AllConverted() const {
    return !aborted && std::all_of(tunes.begin(), tunes.end(), [](const TuneResult& tune) {
        return tune.status == TuneStatus::Converted || tune.status == TuneStatus::Exists;
    });
}

QString BatchSummary(const BatchResult& batch, int namedAtMost) {
    int converted = 0;
    int skipped = 0;
    int failed = 0;
    QStringList reasons;
    for (size_t i = 0; i < batch.tunes.size(); ++i) {
        switch (batch.tunes[i].status) {
        case TuneStatus::Converted:
            ++converted;
            continue;
        case TuneStatus::Missing:
        case TuneStatus::NoLength:
        case TuneStatus::Exists:
            ++skipped;
            break;
        case TuneStatus::Unloadable:
        case TuneStatus::Failed:
            ++failed;
            break;
        }
        // The outcome line of a tune that was not converted says why.
        if (const LogLine* outcome = OutcomeLine(batch.tuneLines[i]);
            outcome && reasons.size() < namedAtMost)
            reasons << outcome->text;
    }
    if (skipped == 0 && failed == 0)
        return {};
    // Tunes beyond `namedAtMost`, or without an outcome line, are only counted: 3 skipped and 2
    // failed with 4 reasons listed leave 1.
    if (const qsizetype more = skipped + failed - reasons.size(); more > 0)
        reasons << Translate("BatchRunner", "ほか %1 曲").arg(more);
    // The reasons go in last, as a later arg() would take a "%1" inside them for a place marker.
    return Translate("BatchRunner", "変換 %1 曲、スキップ %2 曲、失敗 %3 曲\r\n\r\n%4")
        .arg(converted)
        .arg(skipped)
        .arg(failed)
        .arg(reasons.join(QStringLiteral("\r\n")));
}

BatchResult RunBatch(BatchExecutor& executor, const QStringList& paths,
                     const OptionsSource& options, BatchDisplay* display) {
    BatchResult batch;
    BatchRecorder recorder(batch, display);
    // End gets the abort flag only once Run has returned, so the abort line follows the lines of
    // the recorded tunes.
    recorder.End(executor.Run(paths, options, recorder));
    return batch;
}

TuneResult ConvertGuarded(ConversionEngine& engine, LogLineList* log, const QString& path,
                          const std::function<TuneResult()>& step) {
    try {
        return step();
    } catch (const std::exception& error) {
        return engine.Fail(log, path, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return engine.Fail(log, path, QStringLiteral("?"));
    }
}

// An empty return lets the tune go on to be loaded, with any number found here left in
// `skipNumber`.
std::optional<TuneResult> DecideBeforeLoad(ConversionEngine& engine,
                                           const ConversionOptions& options, LogLineList* log,
                                           const QString& path, NameNumbers* numbers,
                                           std::optional<int>& skipNumber) {
    if (!SkipDecidedBeforeLoad(options))
        return std::nullopt;
    if (engine.Find(path, log) == TuneStatus::Missing)
        return TuneResult{path, TuneStatus::Missing, {}};
    skipNumber = SkipNumber(options, log, path, {}, numbers);
    if (!skipNumber)
        return TuneResult{path, TuneStatus::Exists, {}};
    return std::nullopt;
}

TuneResult ConvertTune(
    ConversionEngine& engine, LogLineList* log, const QString& path, const OptionsSource& options,
    NameNumbers* numbers,
    const std::function<TuneResult(const ConversionOptions&, std::optional<int>)>& convertLoaded) {
    return ConvertGuarded(engine, log, path, [&] {
        if (engine.Find(path, log) == TuneStatus::Missing)
            return TuneResult{path, TuneStatus::Missing, {}};
        // Asked once per tune, so that the skip decision and the conversion use the same options.
        const ConversionOptions tuneOptions = options();
        std::optional<int> skipNumber;
        if (numbers)
            if (std::optional<TuneResult> ended =
                    DecideBeforeLoad(engine, tuneOptions, log, path, numbers, skipNumber))
                return *ended;
        // Converted here only means that loading worked; any other status ends the tune.
        const TuneStatus loaded = engine.LoadFound(path, log);
        return loaded == TuneStatus::Converted ? convertLoaded(tuneOptions, skipNumber)
                                               : TuneResult{path, loaded, {}};
    });
}

/*
 * Converts the listed tunes in order with one engine and hands each result with its log lines to
 * the display. The name numbers and output folders are shared by the whole run, the log lines
 * belong to one tune.
 */
#include "convert/InProcessExecutor.h"

#include "convert/StaleFiles.h"

InProcessExecutor::InProcessExecutor(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                                     const AbortFlag& aborted, MessageSink& messages)
    : engine(pxtone, clock, progress, aborted, messages), aborted(aborted) {}

bool InProcessExecutor::Run(const QStringList& paths, const OptionsSource& options,
                            BatchDisplay& done) {
    // An empty list gives -1: the loop does not run and the result is false.
    const int lastOffset = static_cast<int>(paths.size()) - 1;
    NameNumbers numbers;
    OutputFolders folders;
    for (int index = 0; index <= lastOffset; ++index) {
        const QString& path = paths[index];
        LogLineList lines;
        const TuneResult result =
            ConvertTune(engine, &lines, path, options, &numbers,
                        [&](const ConversionOptions& tuneOptions, std::optional<int> skipNumber) {
                            return engine.Output(tuneOptions, &lines, path, lastOffset, index,
                                                 &numbers, &folders, skipNumber);
                        });
        done.TuneDone(index, result, lines);
        // Checked once the tune is reported, so an abort during the last tune returns true as
        // well.
        if (aborted.IsAborted())
            return true;
    }
    return false;
}

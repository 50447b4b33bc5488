#include "convert/InProcessExecutor.h"

#include "convert/ProgressThrottle.h"
#include "convert/StaleFiles.h"

InProcessExecutor::InProcessExecutor(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                                     const AbortFlag& aborted, MessageSink& messages)
    : engine(pxtone, clock, progress, aborted, messages), clock(clock), progress(progress),
      aborted(aborted) {}

bool InProcessExecutor::Run(const QStringList& paths, const OptionsSource& options,
                            BatchDisplay& done) {
    const int lastOffset = static_cast<int>(paths.size()) - 1;
    NameNumbers numbers;
    OutputFolders folders;
    uint32_t lastEvents = clock.Milliseconds();
    for (int index = 0; index <= lastOffset; ++index) {
        const QString& path = paths[index];
        QStringList lines;
        const TuneResult result =
            ConvertTune(engine, &lines, path, options, &numbers,
                        [&](const ConversionOptions& tuneOptions, std::optional<int> skipNumber) {
                            return engine.Output(tuneOptions, &lines, path, lastOffset, index,
                                                 &numbers, &folders, skipNumber);
                        });
        done.TuneDone(index, result, lines);
        // A tune that renders lets the window handle its events as it goes;
        // one that is missing or cannot load does not, so a long run of them
        // does it here, at a human rate.
        if (clock.Milliseconds() - lastEvents >= ProgressThrottle::MinimumGapMs) {
            progress.ProcessMessages();
            lastEvents = clock.Milliseconds();
        }
        if (aborted.IsAborted())
            return true;
    }
    return false;
}

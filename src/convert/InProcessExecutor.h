// The batch's tunes converted one after another on this thread, by one
// engine: the batch without worker processes, which the tests and the
// engine's benchmark compare the workers with. Each tune that is there has
// its options read, then it is loaded, rendered and saved; a render stops on
// an abort and is still saved, and no tune is loaded after it.
#pragma once

#include "convert/BatchRunner.h"

class InProcessExecutor : public BatchExecutor {
public:
    // Every reference must outlive the executor; see ConversionEngine.
    InProcessExecutor(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                      const AbortFlag& aborted, MessageSink& messages);

    // The abort flag is looked at after each tune.
    bool Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) override;

private:
    ConversionEngine engine;
    const AbortFlag& aborted;
};

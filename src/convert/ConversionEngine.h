// Converts tunes into WAVE files through the synthesizer library: the batch
// over a list of files, and the render of one loaded tune with its saving.
// Runs on the user-interface thread, keeping the interface alive through the
// progress sink between chunks; never touches a widget.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "convert/ConversionHost.h"
#include "convert/ConversionOptions.h"
#include "convert/TuneInfo.h"

class MemoryStream;
class TPxtoneInterface;
class TWaveFile;
struct RenderPlan;

class ConversionEngine {
public:
    // Every reference must outlive the engine.
    ConversionEngine(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                     const AbortFlag& aborted, MessageSink& messages);

    // Converts `paths` in order: each existing file is loaded, described in
    // Tune and rendered with the options that `readOptions` gives at that
    // moment; a missing one, or one the library cannot load, is skipped with
    // a log line. Stops after the tune
    // during which the abort flag was set. `log` may be null (no log).
    void RunBatch(const QStringList& paths, const std::function<ConversionOptions()>& readOptions,
                  QStringList* log);

    // Renders the loaded tune (described by Tune) and saves it as a new WAVE
    // file. `lastOffset` is the batch's file count - 1 and `position` this
    // file's place in it; both drive only the batch gauge.
    void Output(const ConversionOptions& options, QStringList* log, const QString& sourcePath,
                int lastOffset, int position);

    TuneInfo Tune;
    QString OutputFolder; // of the latest render, ending in "/"

private:
    // Sets the library's format, loop, volume and fade-in, and the header's format.
    void Configure(const ConversionOptions& options, TWaveFile& wave);
    // Pulls the planned frames chunk by chunk into `stream`; stops early on an
    // abort. Returns the milliseconds it took.
    uint32_t Render(const RenderPlan& plan, const ConversionOptions& options, MemoryStream& stream,
                    int lastOffset, int position);
    // Names the output file, completes the header and saves the stream as a new
    // file. Returns the result message.
    QString Save(const ConversionOptions& options, const QString& sourcePath, TWaveFile& wave,
                 const MemoryStream& stream);

    TPxtoneInterface& Pxtone;
    Clock& Time;
    ProgressSink& Progress;
    const AbortFlag& Aborted;
    MessageSink& Messages;
};

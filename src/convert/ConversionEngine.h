// Converts tunes through the synthesizer library into files of the options'
// format (WAVE, FLAC, Ogg Vorbis, Opus or MP3): the load of one tune, and its
// render, encoded into a temporary file in the output folder that is named
// once it is complete, or into standard output when the options ask for it.
// Runs on one thread and reports its progress between chunks through the
// progress sink; never touches a widget. The batch over a list of tunes is
// BatchRunner's, which runs an engine in each worker process.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "convert/ConversionHost.h"
#include "convert/ConversionLog.h"
#include "convert/ConversionOptions.h"
#include "convert/LoopSearch.h"
#include "convert/OutputFile.h"
#include "convert/OutputNaming.h"
#include "convert/TuneInfo.h"
#include "encode/AudioEncoder.h"

class OutputFolders;
class TPxtoneInterface;
struct RenderPlan;

enum class TuneStatus {
    Converted,  // its file was written (also the part rendered before an abort)
    Missing,    // no file at the listed path
    Unloadable, // the library could not load it
    NoLength,   // its plan holds no frames, or endless ones: nothing written
    Failed,     // its file could not be written, or the conversion threw
    Exists,     // its output's name was taken and existing files are skipped
};

struct TuneResult {
    QString sourcePath;
    TuneStatus status = TuneStatus::Failed;
    // The name it was given or meant for, once the tune reached its placing,
    // whose log lines are its render time and its outcome.
    QString outputPath;
    int error = 0; // the system's error number (errno) of a Failed output, 0 when none
};

// A tune rendered into its temporary file, complete with its header, not yet
// named, or streamed. Neither `file` nor `streamed` when nothing was rendered
// (status is then not Converted).
struct RenderedTune {
    QString sourcePath;
    TuneStatus status = TuneStatus::Converted;
    std::unique_ptr<OutputFile> file;
    // What `file` holds: the whole render, or the intro (or the loop, when
    // it starts the tune) of a render written as intro and loop, whose loop
    // is then in `loopFile`.
    OutputPart part = OutputPart::Whole;
    std::unique_ptr<OutputFile> loopFile;
    QString tuneName;      // as the library gave it after the render
    uint32_t renderMs = 0; // the render loop's time
    bool streamed = false; // into standard output
    int streamError = 0;   // the errno of a failed write of the stream
    // With existing files skipped, the number its name takes (SkipNumber).
    int skipNumber = 0;
};

// What a batch knows of the names it gave: per output folder and base name,
// the first "(n)" not yet known to be taken, so that naming stays linear in a
// batch of many equal names.
using NameNumbers = std::map<QString, int>;

// Whether existing files skipped decide, before its render, whether a tune
// is converted: a file (not a stream) is written, in a format the options
// name.
bool SkipsExistingFiles(const ConversionOptions& options);
// With existing files skipped: whether a tune is decided before it is
// loaded (its name does not depend on the tune's own), or only once it is
// loaded and its name known.
bool SkipDecidedBeforeLoad(const ConversionOptions& options);
bool SkipDecidedAfterLoad(const ConversionOptions& options);

// With existing files skipped, the number of the name that the tune at
// `sourcePath`, named `tuneName` (the library's, or any when the name does
// not depend on it), gets in the batch: the tunes of one name in one folder,
// counted in `numbers` (without them, every tune is the first), take
// "name.wav", "name (1).wav" ... in the order of the batch, as a batch into
// an empty folder names them. None, with the log line, when a file has that
// name or, written as intro and loop, one of theirs: the tune is left alone.
// A re-run after tunes were added thus converts exactly those.
std::optional<int> SkipNumber(const ConversionOptions& options, LogLineList* log,
                              const QString& sourcePath, const QString& tuneName,
                              NameNumbers* numbers);

// Sets the binding's configuration values to the format of a render with
// `options` (in memory: the library's next Reset takes them).
void SetRenderFormat(TPxtoneInterface& pxtone, const ConversionOptions& options);

class ConversionEngine {
public:
    // Every reference must outlive the engine.
    ConversionEngine(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                     const AbortFlag& aborted, MessageSink& messages);

    // The loaded tune's name, as the library gives it.
    QString TuneName();
    // Missing, with its log line, when no file is at `path`; else Converted.
    TuneStatus Find(const QString& path, LogLineList* log);
    // Releases the previous tune, loads the one at `path` and describes it in
    // Tune. Missing or Unloadable (with its log line), else Converted.
    TuneStatus Load(const QString& path, LogLineList* log);
    // Load for a tune that Find has just found: Unloadable or Converted.
    TuneStatus LoadFound(const QString& path, LogLineList* log);

    // Renders the loaded tune (described by Tune) and saves it as a new file
    // of the options' format. `lastOffset` is the batch's file count - 1 and
    // `position` this file's place in it; both drive only the batch gauge.
    // `numbers`, when given, is what the batch knows of the names it gave;
    // `folders`, the output folders it prepared (without them, the tune's
    // folder is prepared for it alone). With existing files skipped, a tune
    // whose name is taken is left alone (Exists) before its render, unless
    // the batch decided already and gives its `skipNumber`.
    TuneResult Output(const ConversionOptions& options, LogLineList* log, const QString& sourcePath,
                      int lastOffset, int position, NameNumbers* numbers = nullptr,
                      OutputFolders* folders = nullptr,
                      std::optional<int> skipNumber = std::nullopt);
    // The first half of Output: the render into a temporary file, whatever
    // files exist.
    RenderedTune Render(const ConversionOptions& options, LogLineList* log,
                        const QString& sourcePath, int lastOffset, int position,
                        OutputFolders* folders = nullptr);
    // The second half: names the rendered file and gives it that name (a
    // streamed one needs none), and adds the two log lines of the render. A
    // name (with its skipNumber) that is taken while existing files are
    // skipped leaves the tune Exists.
    TuneResult Place(const ConversionOptions& options, LogLineList* log, RenderedTune& rendered,
                     NameNumbers* numbers = nullptr);
    // The message and log line of a tune whose conversion failed for the
    // reason `why`: what it threw, or why no worker finished it.
    TuneResult Fail(LogLineList* log, const QString& sourcePath, const QString& why);

    TuneInfo Tune;

private:
    // Sets the library's format, loop, volume and fade-in.
    void Configure(const ConversionOptions& options);
    // What the file says besides its samples: its format and quality, and the
    // tune's title and the program when the file holds them. The loop comes
    // with the plan.
    EncodeSettings Encoding(const ConversionOptions& options);
    // One render's plan and surroundings.
    struct RenderJob {
        const RenderPlan& plan;
        const ConversionOptions& options;
        int lastOffset; // drive only the batch gauge
        int position;
        LogLineList* log;
        QString sourcePath;
        int64_t maxFrames; // that the file can hold
        bool split;        // into intro and loop, when the loop is found
    };
    // The part of a tune's gauge that a render pass fills.
    struct GaugeShare {
        long double from;
        long double size;
    };
    // Encodes the planned frames into `sink` in the options' format and takes
    // the tune's name; a sink that is not `seekable` (a stream) gets every
    // byte in order. With `loop`, the file ends where the library's output
    // wraps after its last pass, and says where its loop is.
    void RenderEncoded(const RenderJob& render, EncodeSettings encoding,
                       const std::optional<LoopGuess>& loop, RenderSink& sink, bool seekable,
                       RenderedTune& rendered, const QString& folder);
    // Encodes the intro up to `loop` into the tune's file and the loop into
    // a file of its own in `folder`.
    void RenderParts(const RenderJob& render, const EncodeSettings& encoding,
                     const LoopRegion& loop, RenderedTune& rendered, const QString& folder);
    // The loop that a finished search found, or none with the log line why.
    std::optional<LoopRegion> FoundLoop(const RenderJob& render, const LoopSearch& search);
    // Pulls frames from the library chunk by chunk into `take` until
    // `target()` are rendered; stops early on an abort or a failed write of
    // `sink`. Returns the milliseconds it took.
    uint32_t RenderFrames(const RenderJob& render, const std::function<int64_t()>& target,
                          const std::function<void(const char*, int32_t)>& take,
                          const std::function<bool()>& failed, GaugeShare share);
    // Gives `file`, the `part` of the tune rendered from `sourcePath`, its
    // name by the rule for existing files, and sets `outputPath` to it.
    SaveResult NameFile(const NamingOptions& naming, const QString& tuneName, OutputPart part,
                        OutputFile& file, const QString& sourcePath, QString& outputPath,
                        NameNumbers* numbers, int skipNumber);

    TPxtoneInterface& Pxtone;
    Clock& Time;
    ProgressSink& Progress;
    const AbortFlag& Aborted;
    MessageSink& Messages;
};

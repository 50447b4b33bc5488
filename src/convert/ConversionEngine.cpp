#include "convert/ConversionEngine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unistd.h>
#include <vector>

#include "common/Common.h"
#include "common/NumberText.h"
#include "common/Translation.h"
#include "common/VectorState.h"
#include "common/VersionResource.h"
#include "convert/ConversionLog.h"
#include "convert/HeldFrames.h"
#include "convert/OutputNaming.h"
#include "convert/RenderPlan.h"
#include "convert/StaleFiles.h"
#include "encode/WaveEncoder.h"
#include "synth/PxtoneUnit.h"

namespace {

// In the default rounding mode nearbyint takes halves to the even neighbour: 12.5 gives 12 and
// 37.5 gives 38.
int Percent(long double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The program as the encoder of the files it writes: "ぷちぽろ 1.3.0.0".
QString ProgramEncoderName() {
    return QStringLiteral("ぷちぽろ ") +
           ProgramVersionResource()
               .Query(VersionResource::JapanesePath(QStringLiteral("FileVersion")))
               .value_or(QString());
}

// What a render without a loop leaves undone: the loop points, the intro
// and loop files, or both.
QString NoLoopLine(const QString& sourcePath, NoLoopReason reason, const ConversionOptions& options,
                   bool split) {
    QString why;
    switch (reason) {
    case NoLoopReason::Seconds:
        why = Translate("ConversionEngine", "長さを秒数で指定しているため");
        break;
    case NoLoopReason::FadeOut:
        why = Translate("ConversionEngine", "フェードアウトがあるため");
        break;
    case NoLoopReason::NoRepeat:
        why = Translate("ConversionEngine", "曲にループする区間がないため");
        break;
    case NoLoopReason::Truncated:
        why = Translate("ConversionEngine", "曲の終わりまで出力できないため");
        break;
    case NoLoopReason::NotRepeating:
        why = Translate("ConversionEngine", "ライブラリの出力がループ開始小節から繰り返さないため");
        break;
    case NoLoopReason::FormatLacks:
        why = Translate("ConversionEngine", "%1がループ位置を持てないため")
                  .arg(QString::fromUtf8(FormatInfo(options.format).label));
        break;
    case NoLoopReason::None:
        break;
    }
    QString undone = Translate("ConversionEngine", "ループ位置を書き込みませんでした");
    if (split && options.loopPoints && reason != NoLoopReason::FormatLacks)
        undone = Translate("ConversionEngine",
                           "ループ位置を書き込まず、イントロとループも分けませんでした");
    else if (split && reason != NoLoopReason::FormatLacks)
        undone = Translate("ConversionEngine", "イントロとループを分けませんでした");
    return Translate("ConversionEngine", "「%1」は%2、%3。")
        .arg(EscapedControls(sourcePath), why, undone);
}

// The bytes of the chunks a WAVE file holds besides its header and samples
// with these options, which the plan leaves room for; 0 for the other formats.
int64_t ChunkBytes(const ConversionOptions& options, EncodeSettings encoding) {
    if (options.format != OutputFormat::Wave)
        return 0;
    if (options.loopPoints)
        encoding.loop = LoopRegion{};
    return WaveChunkBytes(encoding);
}

QString SkippedLine(const QString& sourcePath, const QString& outputPath) {
    return Translate("ConversionEngine", "「%1」は出力先の「%2」が既にあるため、スキップしました。")
        .arg(EscapedControls(sourcePath), EscapedControls(outputPath));
}

} // namespace

ConversionEngine::ConversionEngine(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                                   const AbortFlag& aborted, MessageSink& messages)
    : Pxtone(pxtone), Time(clock), Progress(progress), Aborted(aborted), Messages(messages) {}

QString ConversionEngine::TuneName() {
    return DecodeTuneName(Pxtone.pxtone_Tune_GetName());
}

TuneStatus ConversionEngine::Find(const QString& path, LogLineList* log) {
    if (QFileInfo(path).isFile())
        return TuneStatus::Converted;
    AppendLog(log, LogKind::Missing,
              Translate("ConversionEngine",
                        "「%1」が見つからなかったため、このファイルをスキップしました。")
                  .arg(EscapedControls(path)));
    return TuneStatus::Missing;
}

TuneStatus ConversionEngine::Load(const QString& path, LogLineList* log) {
    if (Find(path, log) == TuneStatus::Missing)
        return TuneStatus::Missing;
    return LoadFound(path, log);
}

TuneStatus ConversionEngine::LoadFound(const QString& path, LogLineList* log) {
    Pxtone.pxtone_Tune_Release();
    // Rendering after a failed load would write silence or a length
    // the file never had.
    if (!Pxtone.pxtone_Tune_Load(nullptr, nullptr, QFile::encodeName(path).constData())) {
        AppendLog(log, LogKind::Unloadable,
                  Translate("ConversionEngine", "「%1」を読み込めませんでした。")
                      .arg(EscapedControls(path)));
        return TuneStatus::Unloadable;
    }
    Pxtone.pxtone_Tune_GetInformation(&Tune.BeatCount, &Tune.Tempo, &Tune.BeatClock,
                                      &Tune.PlayMeas);
    Tune.PlayMeas = Pxtone.pxtone_Tune_GetPlayMeas();
    Tune.RepeatMeas = Pxtone.pxtone_Tune_GetRepeatMeas();
    return TuneStatus::Converted;
}

bool SkipsExistingFiles(const ConversionOptions& options) {
    return options.naming.existing == ExistingFiles::Skip && !OutputIsStreamed(options.naming) &&
           RefuseFormat(options) == BatchRefusal::None;
}

bool SkipDecidedBeforeLoad(const ConversionOptions& options) {
    return SkipsExistingFiles(options) && !NameNeedsTuneName(options.naming);
}

bool SkipDecidedAfterLoad(const ConversionOptions& options) {
    return SkipsExistingFiles(options) && NameNeedsTuneName(options.naming);
}

std::optional<int> SkipNumber(const ConversionOptions& options, LogLineList* log,
                              const QString& sourcePath, const QString& tuneName,
                              NameNumbers* numbers) {
    const OutputName name = OutputNameFor(sourcePath, tuneName, options.naming);
    const int number = numbers ? (*numbers)[name.folder + name.baseName]++ : 0;
    for (const OutputPart part : options.splitLoop
                                     ? std::vector{OutputPart::Intro, OutputPart::Loop}
                                     : std::vector{OutputPart::Whole}) {
        const OutputName named = PartOutputName(name, part);
        const QString path = named.folder + NumberedName(named.baseName, number, named.extension);
        if (IsTakenName(path)) {
            AppendLog(log, LogKind::Exists, SkippedLine(sourcePath, path));
            return std::nullopt;
        }
    }
    return number;
}

TuneResult ConversionEngine::Output(const ConversionOptions& options, LogLineList* log,
                                    const QString& sourcePath, int lastOffset, int position,
                                    NameNumbers* numbers, OutputFolders* folders,
                                    std::optional<int> skipNumber) {
    // The name the tune gets decides, before any work.
    if (!skipNumber && SkipsExistingFiles(options)) {
        skipNumber = SkipNumber(options, log, sourcePath, TuneName(), numbers);
        if (!skipNumber)
            return {sourcePath, TuneStatus::Exists, {}};
    }
    RenderedTune rendered = Render(options, log, sourcePath, lastOffset, position, folders);
    rendered.skipNumber = skipNumber.value_or(0);
    return Place(options, log, rendered, numbers);
}

RenderedTune ConversionEngine::Render(const ConversionOptions& options, LogLineList* log,
                                      const QString& sourcePath, int lastOffset, int position,
                                      OutputFolders* folders) {
    RenderedTune rendered;
    rendered.sourcePath = sourcePath;
    // Options read during a batch (a section loaded meanwhile) may name no
    // format: the tune fails for that reason, not for a length it lacks.
    if (const BatchRefusal refusal = RefuseFormat(options); refusal != BatchRefusal::None) {
        Fail(log, sourcePath, BatchRefusalMessage(refusal));
        rendered.status = TuneStatus::Failed;
        return rendered;
    }
    const bool streamed = OutputIsStreamed(options.naming);
    const bool split = options.splitLoop && !streamed;
    if (options.splitLoop && streamed)
        AppendLog(log, LogKind::StreamNotSplit,
                  Translate("ConversionEngine",
                            "「%1」は標準出力に書き出すため、イントロとループを分けませんでした。")
                      .arg(EscapedControls(sourcePath)));
    Configure(options);

    EncodeSettings encoding = Encoding(options);
    const RenderPlan plan = PlanRender(options, Tune, ChunkBytes(options, encoding));
    switch (plan.kind) {
    case RenderPlan::Kind::Empty:
        AppendLog(
            log, LogKind::NoLength,
            Translate("ConversionEngine", "「%1」は演奏する長さがないため、出力しませんでした。")
                .arg(EscapedControls(sourcePath)));
        rendered.status = TuneStatus::NoLength;
        return rendered;
    case RenderPlan::Kind::Endless:
        AppendLog(log, LogKind::Endless,
                  Translate("ConversionEngine",
                            "「%1」は演奏時間を計算できないため、出力しませんでした。")
                      .arg(EscapedControls(sourcePath)));
        rendered.status = TuneStatus::NoLength;
        return rendered;
    case RenderPlan::Kind::Frames:
        break;
    }
    if (plan.truncated) {
        const long double seconds = static_cast<long double>(plan.totalFrames) / options.sampleRate;
        AppendLog(log, LogKind::Truncated,
                  Translate("ConversionEngine",
                            "「%1」は%3ファイルの上限を超えるため、%2秒で打ち切りました。")
                      .arg(EscapedControls(sourcePath),
                           FormatFixed2(seconds, options.decimalSeparator),
                           QString::fromUtf8(FormatInfo(options.format).label)));
    }
    encoding.plannedFrames = plan.totalFrames;
    std::optional<LoopGuess> loop;
    if (options.loopPoints || split) {
        const LoopPlan planned = PlanLoop(options, Tune, plan);
        if (planned.reason == NoLoopReason::None)
            loop = planned.guess;
        else
            AppendLog(log, LogKind::NoLoop, NoLoopLine(sourcePath, planned.reason, options, split));
        // The files of a split are written whatever the format holds.
        if (split && planned.reason == NoLoopReason::None && options.loopPoints &&
            !FormatInfo(options.format).holdsLoop)
            AppendLog(log, LogKind::NoLoop,
                      NoLoopLine(sourcePath, NoLoopReason::FormatLacks, options, split));
    }

    const RenderJob render{plan,
                           options,
                           lastOffset,
                           position,
                           log,
                           sourcePath,
                           MaxFrames(options, ChunkBytes(options, encoding)),
                           split};
    if (streamed) {
        OutputStream stream(STDOUT_FILENO);
        RenderEncoded(render, encoding, loop, stream, false, rendered, QString());
        rendered.streamed = true;
        rendered.streamError = stream.ErrorNumber();
        return rendered;
    }
    // The file goes where its name will be, so that naming it is a rename.
    const QString folder = OutputFolderFor(sourcePath, options.naming);
    if (folders)
        folders->Enter(folder);
    else
        PrepareOutputFolder(folder);
    rendered.file = std::make_unique<OutputFile>(folder);
    RenderEncoded(render, encoding, loop, *rendered.file, true, rendered, folder);
    return rendered;
}

EncodeSettings ConversionEngine::Encoding(const ConversionOptions& options) {
    EncodeSettings encoding;
    encoding.pcm = {options.channels, options.sampleRate, options.bitsPerSample};
    encoding.quality = QualityOf(options.qualities, options.format);
    encoding.waveTags = options.waveTags;
    // The name is asked for before the render only when the file holds it:
    // a plain WAVE render keeps the library's call order as it always was.
    if (options.format != OutputFormat::Wave || options.loopPoints || options.waveTags) {
        encoding.title = TuneTitle(TuneName(), options.naming);
        encoding.encoder = ProgramEncoderName();
    }
    return encoding;
}

void ConversionEngine::RenderEncoded(const RenderJob& render, EncodeSettings encoding,
                                     const std::optional<LoopGuess>& loop, RenderSink& sink,
                                     bool seekable, RenderedTune& rendered, const QString& folder) {
    const RenderPlan& plan = render.plan;
    const ConversionOptions& options = render.options;
    Progress.SetStatusText(Translate("ConversionEngine", "%1を変換中..")
                               .arg(EscapedControls(FileNamePart(rendered.sourcePath))));
    const auto frameBytes = static_cast<int32_t>(BytesPerFrame(options));
    const unsigned char silence = options.bitsPerSample == 8 ? 0x80 : 0x00;
    std::unique_ptr<AudioEncoder> encoder;
    const auto write = [&encoder](const char* pcm, int32_t frames) { encoder->Write(pcm, frames); };
    const auto planned = [&plan] { return plan.totalFrames; };
    const auto failed = [&sink] { return sink.Failed(); };

    if (!loop) {
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        rendered.renderMs = RenderFrames(render, planned, write, failed, {0.0L, 1.0L});
    } else if (seekable && !render.split) {
        // A file is rendered once, a little past its end: the frames that
        // may lie past the loop's end wait until the search is over, and the
        // header, which reserved the loop's room, then takes it in place.
        encoding.loop = LoopRegion{loop->start, loop->period};
        encoding.loopAtEnd = true;
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        LoopSearch search(*loop, frameBytes, silence);
        HeldFrames held(frameBytes, write);
        // A render whose output shows no repeat goes on to the plan's end.
        rendered.renderMs = RenderFrames(
            render,
            [&] {
                return search.Decided() && !search.Loop() ? plan.totalFrames
                                                          : search.FramesNeeded();
            },
            [&](const char* pcm, int32_t frames) {
                search.Take(pcm, frames);
                held.Take(pcm, frames, std::min(search.EarliestEnd(), plan.totalFrames));
            },
            failed, {0.0L, 1.0L});
        const std::optional<LoopRegion> found = FoundLoop(render, search);
        held.End(found ? found->start + found->length : plan.totalFrames);
        encoder->EndWithLoop(found);
    } else {
        // A stream says where its loop is before its samples, and the files
        // of a split need the loop's start: a first render without encoding
        // finds the loop, the second encodes exactly the frames to its end.
        LoopSearch search(*loop, frameBytes, silence);
        rendered.renderMs = RenderFrames(
            render, [&search] { return search.FramesNeeded(); },
            [&search](const char* pcm, int32_t frames) { search.Take(pcm, frames); },
            [] { return false; }, {0.0L, 0.5L});
        const std::optional<LoopRegion> found = FoundLoop(render, search);
        Configure(options);
        if (found && render.split) {
            RenderParts(render, encoding, *found, rendered, folder);
            return;
        }
        int64_t frames = plan.totalFrames;
        if (found) {
            encoding.loop = found;
            frames = found->start + found->length;
        }
        encoding.plannedFrames = frames;
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        rendered.renderMs +=
            RenderFrames(render, [frames] { return frames; }, write, failed, {0.5L, 0.5L});
    }
    // An aborted render is completed and saved like a whole one.
    rendered.tuneName = TuneName();
    encoder->Finish();
}

void ConversionEngine::RenderParts(const RenderJob& render, const EncodeSettings& encoding,
                                   const LoopRegion& loop, RenderedTune& rendered,
                                   const QString& folder) {
    const ConversionOptions& options = render.options;
    const int64_t frameBytes = BytesPerFrame(options);
    EncodeSettings intro = encoding;
    intro.loop.reset();
    intro.plannedFrames = loop.start;
    // The loop's file loops whole, where its format says so and it is asked.
    EncodeSettings looped = encoding;
    looped.loop.reset();
    if (options.loopPoints && FormatInfo(options.format).holdsLoop)
        looped.loop = LoopRegion{0, loop.length};
    looped.plannedFrames = loop.length;
    // The tune's file takes the intro, or the loop when it starts the tune.
    std::unique_ptr<AudioEncoder> introEncoder;
    if (loop.start > 0) {
        rendered.part = OutputPart::Intro;
        rendered.loopFile = std::make_unique<OutputFile>(folder);
        introEncoder = MakeEncoder(options.format, intro, *rendered.file, true);
    } else {
        rendered.part = OutputPart::Loop;
    }
    OutputFile& loopFile = rendered.loopFile ? *rendered.loopFile : *rendered.file;
    const std::unique_ptr<AudioEncoder> loopEncoder =
        MakeEncoder(options.format, looped, loopFile, true);
    int64_t written = 0;
    rendered.renderMs += RenderFrames(
        render, [&loop] { return loop.start + loop.length; },
        [&](const char* pcm, int32_t frames) {
            const int64_t toIntro = std::clamp<int64_t>(loop.start - written, 0, frames);
            if (toIntro > 0)
                introEncoder->Write(pcm, toIntro);
            if (frames > toIntro)
                loopEncoder->Write(pcm + toIntro * frameBytes, frames - toIntro);
            written += frames;
        },
        [&] { return rendered.file->Failed() || loopFile.Failed(); }, {0.5L, 0.5L});
    rendered.tuneName = TuneName();
    if (introEncoder)
        introEncoder->Finish();
    loopEncoder->Finish();
    // A stop within the intro leaves no loop to save.
    if (rendered.loopFile && written <= loop.start)
        rendered.loopFile.reset();
}

std::optional<LoopRegion> ConversionEngine::FoundLoop(const RenderJob& render,
                                                      const LoopSearch& search) {
    if (!search.Decided())
        return std::nullopt; // stopped before the search was over
    const std::optional<LoopRegion> found = search.Loop();
    NoLoopReason reason = NoLoopReason::None;
    if (!found)
        reason = NoLoopReason::NotRepeating;
    else if (found->start + found->length > render.maxFrames)
        reason = NoLoopReason::Truncated;
    if (reason == NoLoopReason::None)
        return found;
    AppendLog(render.log, LogKind::NoLoop,
              NoLoopLine(render.sourcePath, reason, render.options, render.split));
    return std::nullopt;
}

SaveResult ConversionEngine::NameFile(const NamingOptions& naming, const QString& tuneName,
                                      OutputPart part, OutputFile& file, const QString& sourcePath,
                                      QString& outputPath, NameNumbers* numbers, int skipNumber) {
    const OutputName name = PartOutputName(OutputNameFor(sourcePath, tuneName, naming), part);
    int unnumbered = 0;
    int& next = numbers ? (*numbers)[name.folder + name.baseName] : unnumbered;
    for (;;) {
        QString fileName;
        switch (naming.existing) {
        case ExistingFiles::Increment:
            fileName = FreeOutputFileName(name.folder, name.baseName, &next, name.extension);
            break;
        case ExistingFiles::Skip:
            fileName = NumberedName(name.baseName, skipNumber, name.extension);
            break;
        case ExistingFiles::Overwrite:
            // Only the names this batch gave are taken: a batch of tunes named
            // alike replaces the files of its last run one by one.
            fileName = NumberedName(name.baseName, next++, name.extension);
            break;
        }
        outputPath = name.folder + fileName;
        Progress.SetStatusText(Translate("ConversionEngine", "「%1」に出力しています..")
                                   .arg(EscapedControls(fileName)));
        Progress.ProcessMessages();
        const SaveResult saved = naming.existing == ExistingFiles::Overwrite
                                     ? file.ReplaceAs(outputPath)
                                     : file.PlaceAs(outputPath);
        // A file that takes the chosen name before ours gets it sends us on
        // to the next free name.
        if (saved != SaveResult::NameTaken || naming.existing != ExistingFiles::Increment)
            return saved;
    }
}

TuneResult ConversionEngine::Place(const ConversionOptions& options, LogLineList* log,
                                   RenderedTune& rendered, NameNumbers* numbers) {
    TuneResult result{rendered.sourcePath, rendered.status, {}};
    if (!rendered.file && !rendered.streamed)
        return result;
    const QString& sourcePath = rendered.sourcePath;
    SaveResult saved;
    // The intro and the loop are two files, the loop's named when the intro's is.
    QStringList placed;
    if (rendered.streamed) {
        result.outputPath = options.naming.outputFile;
        result.error = rendered.streamError;
        saved = result.error == 0 ? SaveResult::Saved : SaveResult::Failed;
    } else {
        saved = NameFile(options.naming, rendered.tuneName, rendered.part, *rendered.file,
                         sourcePath, result.outputPath, numbers, rendered.skipNumber);
        result.error = rendered.file->ErrorNumber();
        rendered.file.reset(); // removes the temporary file when it was not placed
        if (saved == SaveResult::Saved && rendered.loopFile) {
            placed << result.outputPath;
            saved =
                NameFile(options.naming, rendered.tuneName, OutputPart::Loop, *rendered.loopFile,
                         sourcePath, result.outputPath, numbers, rendered.skipNumber);
            result.error = rendered.loopFile->ErrorNumber();
        }
        rendered.loopFile.reset();
    }
    placed << result.outputPath;

    QString message;
    LogKind outcome = LogKind::Converted;
    switch (saved) {
    case SaveResult::Saved: {
        result.status = TuneStatus::Converted;
        QStringList quoted;
        for (const QString& path : placed)
            quoted << Translate("ConversionEngine", "「%1」").arg(EscapedControls(path));
        // WAVE, the format of old, keeps its line as it always was. The
        // Japanese names the output alone, a translation may name the tune.
        message =
            FilledText(options.format == OutputFormat::Wave
                           ? Translate("ConversionEngine", "%1に出力しました。")
                           : Translate("ConversionEngine", "%1に出力しました。（%3）"),
                       {quoted.join(Translate("ConversionEngine", "と")),
                        Translate("ConversionEngine", "「%1」").arg(EscapedControls(sourcePath)),
                        QString::fromUtf8(FormatInfo(options.format).label)});
        Progress.SetStatusText(QStringLiteral("OK."));
        Progress.ProcessMessages();
        break;
    }
    case SaveResult::NameTaken:
        result.status = TuneStatus::Exists;
        outcome = LogKind::Exists;
        message = SkippedLine(sourcePath, result.outputPath);
        break;
    case SaveResult::Failed:
        result.status = TuneStatus::Failed;
        outcome = LogKind::OutputFailed;
        message = Translate("ConversionEngine", "「%1」に出力できませんでした。")
                      .arg(EscapedControls(result.outputPath));
        Messages.ShowMessage(message);
        break;
    }
    AppendLog(log, LogKind::RenderTime,
              Translate("ConversionEngine", "「%1」のビルド .. %2秒")
                  .arg(EscapedControls(sourcePath),
                       FormatFixed2(rendered.renderMs / 1000.0L, options.decimalSeparator)));
    AppendLog(log, outcome, message);
    return result;
}

TuneResult ConversionEngine::Fail(LogLineList* log, const QString& sourcePath, const QString& why) {
    const QString message = Translate("ConversionEngine", "「%1」を変換できませんでした。（%2）")
                                .arg(EscapedControls(sourcePath), why);
    Messages.ShowMessage(message);
    AppendLog(log, LogKind::Failed, message);
    return {sourcePath, TuneStatus::Failed, {}};
}

void SetRenderFormat(TPxtoneInterface& pxtone, const ConversionOptions& options) {
    pxtone.SetOutput({pxtone.GetOutput().OwnerWindow, options.channels, options.sampleRate,
                      options.bitsPerSample, 0.0f, 0, nullptr});
}

void ConversionEngine::Configure(const ConversionOptions& options) {
    SetRenderFormat(Pxtone, options);
    Pxtone.pxtone_Tune_SetLoop(-1);
    Pxtone.pxtone_Tune_SetVolume(
        options.changeVolume ? static_cast<float>(options.volumePosition / 100.0L) : 1.0f);
    Pxtone.Reset();
    Pxtone.TuneStart(0, FadeInMilliseconds(options));
}

uint32_t ConversionEngine::RenderFrames(const RenderJob& render,
                                        const std::function<int64_t()>& target,
                                        const std::function<void(const char*, int32_t)>& take,
                                        const std::function<bool()>& failed, GaugeShare share) {
    const RenderPlan& plan = render.plan;
    const ConversionOptions& options = render.options;
    const uint32_t startTime = Time.Milliseconds();
    const int64_t bytesPerFrame = BytesPerFrame(options);
    const int32_t chunk = std::min(
        options.chunkFrames > 0 ? options.chunkFrames : options.sampleRate, MaxChunkFrames);
    const auto total = static_cast<long double>(plan.totalFrames);
    // One chunk at a time, never more than the render needs.
    std::vector<char> buffer(
        static_cast<size_t>(std::min<int64_t>(chunk, target()) * bytesPerFrame));
    int64_t done = 0;
    int32_t current = chunk;
    int32_t filled = chunk; // the chunk size the buffer was last cleared for
    bool fadeStarted = false;
    bool shortened = false;
    while (done < target()) {
        if (plan.fadeOut && !fadeStarted && done >= plan.fadeStart) {
            Pxtone.pxtone_Tune_Fadeout(plan.fadeMs);
            fadeStarted = true;
        }
        if (shortened) {
            current = chunk;
            shortened = false;
        }
        // This pass ends exactly where the fade starts.
        if (plan.fadeOut && !fadeStarted && done + current > plan.fadeStart) {
            current = static_cast<int32_t>(plan.fadeStart - done);
            shortened = true;
        }
        const int64_t left = target() - done;
        if (current >= left && !shortened) {
            current = static_cast<int32_t>(left);
            shortened = true;
        }
        const int64_t bytes = current * bytesPerFrame;
        // A chunk of a new size starts from zeros, as a new buffer would.
        if (current != filled) {
            if (static_cast<size_t>(bytes) > buffer.size())
                buffer.resize(static_cast<size_t>(bytes));
            std::fill_n(buffer.begin(), bytes, '\0');
            filled = current;
        }
        // The seam where foreign code runs hot: the library, then the
        // encoders. Each starts with a clean upper vector state, whatever the
        // code before it left (see VectorState.h), so that none pays the SSE
        // transition penalty for it.
        ClearUpperVectorState();
        Pxtone.pxtone_Tune_Vomit(buffer.data(), current);
        ClearUpperVectorState();
        take(buffer.data(), current);
        done += current;
        const long double part =
            share.from + share.size * std::min(1.0L, static_cast<long double>(done) / total);
        Progress.SetGauges(Percent(100.0L * part),
                           Percent((part + render.position) * 100.0L / (render.lastOffset + 1)));
        Progress.ProcessMessages();
        // The deadline wraps with the clock; a wrapped one ends the wait at once.
        const uint32_t deadline = Time.Milliseconds() + static_cast<uint32_t>(options.waitMs);
        while (!Aborted.IsAborted() && Time.Milliseconds() < deadline) {
            Time.Sleep(1);
            Progress.ProcessMessages();
        }
        // Nothing more can reach a file that failed a write (a full disk).
        if (Aborted.IsAborted() || failed())
            break;
    }
    return Time.Milliseconds() - startTime;
}

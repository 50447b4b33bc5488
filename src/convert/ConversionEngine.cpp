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
#include "common/VersionResource.h"
#include "convert/ConversionLog.h"
#include "convert/OutputNaming.h"
#include "convert/RenderPlan.h"
#include "convert/StaleFiles.h"
#include "encode/WaveEncoder.h"
#include "synth/PxtoneUnit.h"

namespace {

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

QString NoLoopLine(const QString& sourcePath, NoLoopReason reason, OutputFormat format) {
    QString why;
    switch (reason) {
    case NoLoopReason::Seconds:
        why = QStringLiteral("長さを秒数で指定しているため");
        break;
    case NoLoopReason::FadeOut:
        why = QStringLiteral("フェードアウトがあるため");
        break;
    case NoLoopReason::NoRepeat:
        why = QStringLiteral("曲にループする区間がないため");
        break;
    case NoLoopReason::Truncated:
        why = QStringLiteral("曲の終わりまで出力できないため");
        break;
    case NoLoopReason::NotRepeating:
        why = QStringLiteral("ライブラリの出力がループ開始小節から繰り返さないため");
        break;
    case NoLoopReason::FormatLacks:
        why = QStringLiteral("%1はループ位置を持てないため")
                  .arg(QString::fromUtf8(FormatInfo(format).label));
        break;
    case NoLoopReason::None:
        break;
    }
    return QStringLiteral("「%1」は%2、ループ位置を書き込みませんでした。")
        .arg(EscapedControls(sourcePath), why);
}

// The most bytes a WAVE file holds after its data with these options, which
// the plan leaves room for; 0 for the other formats.
int64_t TrailerBytes(const ConversionOptions& options, EncodeSettings encoding) {
    if (options.format != OutputFormat::Wave)
        return 0;
    if (options.loopPoints)
        encoding.loop = LoopRegion{};
    return WaveTrailerBytes(encoding);
}

QString SkippedLine(const QString& sourcePath, const QString& outputPath) {
    return QStringLiteral("「%1」は出力先の「%2」が既にあるため、スキップしました。")
        .arg(EscapedControls(sourcePath), EscapedControls(outputPath));
}

} // namespace

ConversionEngine::ConversionEngine(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                                   const AbortFlag& aborted, MessageSink& messages)
    : Pxtone(pxtone), Time(clock), Progress(progress), Aborted(aborted), Messages(messages) {}

TuneStatus ConversionEngine::Load(const QString& path, QStringList* log) {
    if (!QFileInfo(path).isFile()) {
        AppendLog(log,
                  QStringLiteral("「%1」が見つからなかったため、このファイルをスキップしました。")
                      .arg(EscapedControls(path)));
        return TuneStatus::Missing;
    }
    Pxtone.pxtone_Tune_Release();
    // Rendering after a failed load would write silence or a length
    // the file never had.
    if (!Pxtone.pxtone_Tune_Load(nullptr, nullptr, QFile::encodeName(path).constData())) {
        AppendLog(log, QStringLiteral("「%1」を読み込めませんでした。").arg(EscapedControls(path)));
        return TuneStatus::Unloadable;
    }
    Pxtone.pxtone_Tune_GetInformation(&Tune.BeatCount, &Tune.Tempo, &Tune.BeatClock,
                                      &Tune.PlayMeas);
    Tune.PlayMeas = Pxtone.pxtone_Tune_GetPlayMeas();
    Tune.RepeatMeas = Pxtone.pxtone_Tune_GetRepeatMeas();
    return TuneStatus::Converted;
}

TuneResult ConversionEngine::Output(const ConversionOptions& options, QStringList* log,
                                    const QString& sourcePath, int lastOffset, int position,
                                    NameNumbers* numbers) {
    RenderedTune rendered = Render(options, log, sourcePath, lastOffset, position);
    return Place(options, log, rendered, numbers);
}

RenderedTune ConversionEngine::Render(const ConversionOptions& options, QStringList* log,
                                      const QString& sourcePath, int lastOffset, int position) {
    RenderedTune rendered;
    rendered.sourcePath = sourcePath;
    // Options read during a batch (a section loaded meanwhile) may name no
    // format: the tune fails for that reason, not for a length it lacks.
    if (const BatchRefusal refusal = RefuseFormat(options); refusal != BatchRefusal::None) {
        Fail(log, sourcePath, BatchRefusalMessage(refusal).toUtf8().constData());
        rendered.status = TuneStatus::Failed;
        return rendered;
    }
    const bool streamed = options.naming.outputFile == StandardOutputPath;
    // The name the tune would get decides, before any work.
    if (options.naming.existing == ExistingFiles::Skip && !streamed) {
        const OutputName name =
            OutputNameFor(sourcePath, DecodeTuneName(Pxtone.pxtone_Tune_GetName()), options.naming);
        const QString path = name.folder + NumberedName(name.baseName, 0, name.extension);
        if (IsTakenName(path)) {
            AppendLog(log, SkippedLine(sourcePath, path));
            rendered.status = TuneStatus::Exists;
            return rendered;
        }
    }
    Configure(options);

    EncodeSettings encoding = Encoding(options);
    const RenderPlan plan = PlanRender(options, Tune, TrailerBytes(options, encoding));
    switch (plan.kind) {
    case RenderPlan::Kind::Empty:
        AppendLog(log, QStringLiteral("「%1」は演奏する長さがないため、出力しませんでした。")
                           .arg(EscapedControls(sourcePath)));
        rendered.status = TuneStatus::NoLength;
        return rendered;
    case RenderPlan::Kind::Endless:
        AppendLog(log, QStringLiteral("「%1」は演奏時間を計算できないため、出力しませんでした。")
                           .arg(EscapedControls(sourcePath)));
        rendered.status = TuneStatus::NoLength;
        return rendered;
    case RenderPlan::Kind::Frames:
        break;
    }
    if (plan.truncated) {
        const long double seconds = static_cast<long double>(plan.totalFrames) / options.sampleRate;
        AppendLog(log,
                  QStringLiteral("「%1」は%3ファイルの上限を超えるため、%2秒で打ち切りました。")
                      .arg(EscapedControls(sourcePath),
                           FormatFixed2(seconds, options.decimalSeparator),
                           QString::fromUtf8(FormatInfo(options.format).label)));
    }
    encoding.plannedFrames = plan.totalFrames;
    std::optional<LoopGuess> loop;
    if (options.loopPoints) {
        const LoopPlan planned = PlanLoop(options, Tune, plan);
        if (planned.reason == NoLoopReason::None)
            loop = planned.guess;
        else
            AppendLog(log, NoLoopLine(sourcePath, planned.reason, options.format));
    }

    const RenderJob render{plan,
                           options,
                           lastOffset,
                           position,
                           log,
                           sourcePath,
                           MaxFrames(options, TrailerBytes(options, encoding))};
    if (streamed) {
        OutputStream stream(STDOUT_FILENO);
        RenderEncoded(render, encoding, loop, stream, false, rendered);
        rendered.streamed = true;
        rendered.streamError = stream.ErrorNumber();
        return rendered;
    }
    // The file goes where its name will be, so that naming it is a rename.
    const QString folder = OutputFolderFor(sourcePath, options.naming);
    PrepareOutputFolder(folder);
    rendered.file = std::make_unique<OutputFile>(folder);
    RenderEncoded(render, encoding, loop, *rendered.file, true, rendered);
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
        encoding.title = TuneTitle(DecodeTuneName(Pxtone.pxtone_Tune_GetName()), options.naming);
        encoding.encoder = ProgramEncoderName();
    }
    return encoding;
}

void ConversionEngine::RenderEncoded(const RenderJob& render, EncodeSettings encoding,
                                     const std::optional<LoopGuess>& loop, RenderSink& sink,
                                     bool seekable, RenderedTune& rendered) {
    const RenderPlan& plan = render.plan;
    const ConversionOptions& options = render.options;
    Progress.SetStatusText(EscapedControls(FileNamePart(rendered.sourcePath)) +
                           QStringLiteral("を変換中.."));
    const auto frameBytes = static_cast<int32_t>(BytesPerFrame(options));
    const unsigned char silence = options.bitsPerSample == 8 ? 0x80 : 0x00;
    std::unique_ptr<AudioEncoder> encoder;
    const auto write = [&encoder](const char* pcm, int32_t frames) { encoder->Write(pcm, frames); };
    const auto planned = [&plan] { return plan.totalFrames; };

    if (!loop) {
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        rendered.renderMs = RenderFrames(render, planned, write, &sink, {0.0L, 1.0L});
    } else if (options.format == OutputFormat::Wave && seekable) {
        // A WAVE file is rendered once, a little past its end: its header
        // takes the loop, and the file its length, once the search is over.
        encoding.loop = LoopRegion{loop->start, loop->period};
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        LoopSearch search(*loop, frameBytes, silence);
        rendered.renderMs = RenderFrames(
            render, [&search] { return search.FramesNeeded(); },
            [&](const char* pcm, int32_t frames) {
                write(pcm, frames);
                search.Take(pcm, frames);
            },
            &sink, {0.0L, 1.0L});
        const std::optional<LoopRegion> found = FoundLoop(render, search);
        encoder->EndAt(found ? found->start + found->length
                             : std::min(search.FramesNeeded(), plan.totalFrames),
                       found);
    } else {
        // Any other file or stream says where its loop is before its
        // samples: a first render without encoding finds it, the second
        // encodes exactly the frames to the loop's end.
        LoopSearch search(*loop, frameBytes, silence);
        rendered.renderMs = RenderFrames(
            render, [&search] { return search.FramesNeeded(); },
            [&search](const char* pcm, int32_t frames) { search.Take(pcm, frames); }, nullptr,
            {0.0L, 0.5L});
        int64_t frames = plan.totalFrames;
        if (const std::optional<LoopRegion> found = FoundLoop(render, search)) {
            encoding.loop = found;
            frames = found->start + found->length;
            encoding.plannedFrames = frames;
        }
        Configure(options);
        encoder = MakeEncoder(options.format, encoding, sink, seekable);
        rendered.renderMs +=
            RenderFrames(render, [frames] { return frames; }, write, &sink, {0.5L, 0.5L});
    }
    // An aborted render is completed and saved like a whole one.
    rendered.tuneName = DecodeTuneName(Pxtone.pxtone_Tune_GetName());
    encoder->Finish();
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
    AppendLog(render.log, NoLoopLine(render.sourcePath, reason, render.options.format));
    return std::nullopt;
}

SaveResult ConversionEngine::NameFile(const NamingOptions& naming, RenderedTune& rendered,
                                      QString& outputPath, NameNumbers* numbers) {
    const OutputName name = OutputNameFor(rendered.sourcePath, rendered.tuneName, naming);
    int unnumbered = 0;
    int& next = numbers ? (*numbers)[name.folder + name.baseName] : unnumbered;
    for (;;) {
        QString fileName;
        switch (naming.existing) {
        case ExistingFiles::Increment:
            fileName = FreeOutputFileName(name.folder, name.baseName, &next, name.extension);
            break;
        case ExistingFiles::Skip:
            fileName = NumberedName(name.baseName, 0, name.extension);
            break;
        case ExistingFiles::Overwrite:
            // Only the names this batch gave are taken: a batch of tunes named
            // alike replaces the files of its last run one by one.
            fileName = NumberedName(name.baseName, next++, name.extension);
            break;
        }
        outputPath = name.folder + fileName;
        Progress.SetStatusText(
            QStringLiteral("「%1」に出力しています..").arg(EscapedControls(fileName)));
        Progress.ProcessMessages();
        const SaveResult saved = naming.existing == ExistingFiles::Overwrite
                                     ? rendered.file->ReplaceAs(outputPath)
                                     : rendered.file->PlaceAs(outputPath);
        // A file that takes the chosen name before ours gets it sends us on
        // to the next free name.
        if (saved != SaveResult::NameTaken || naming.existing != ExistingFiles::Increment)
            return saved;
    }
}

TuneResult ConversionEngine::Place(const ConversionOptions& options, QStringList* log,
                                   RenderedTune& rendered, NameNumbers* numbers) {
    TuneResult result{rendered.sourcePath, rendered.status, {}};
    if (!rendered.file && !rendered.streamed)
        return result;
    const QString& sourcePath = rendered.sourcePath;
    SaveResult saved;
    if (rendered.streamed) {
        result.outputPath = StandardOutputPath.toString();
        result.error = rendered.streamError;
        saved = result.error == 0 ? SaveResult::Saved : SaveResult::Failed;
    } else {
        saved = NameFile(options.naming, rendered, result.outputPath, numbers);
        result.error = rendered.file->ErrorNumber();
        rendered.file.reset(); // removes the temporary file when it was not placed
    }

    QString message;
    switch (saved) {
    case SaveResult::Saved:
        result.status = TuneStatus::Converted;
        message = QStringLiteral("「%1」に出力しました。").arg(EscapedControls(result.outputPath));
        // WAVE, the format of old, keeps its line as it always was.
        if (options.format != OutputFormat::Wave)
            message +=
                QStringLiteral("（%1）").arg(QString::fromUtf8(FormatInfo(options.format).label));
        Progress.SetStatusText(QStringLiteral("OK."));
        Progress.ProcessMessages();
        break;
    case SaveResult::NameTaken:
        result.status = TuneStatus::Exists;
        message = SkippedLine(sourcePath, result.outputPath);
        break;
    case SaveResult::Failed:
        result.status = TuneStatus::Failed;
        message = QStringLiteral("「%1」に出力できませんでした。")
                      .arg(EscapedControls(result.outputPath));
        Messages.ShowMessage(message);
        break;
    }
    AppendLog(log, QStringLiteral("「%1」のビルド .. %2秒")
                       .arg(EscapedControls(sourcePath),
                            FormatFixed2(rendered.renderMs / 1000.0L, options.decimalSeparator)));
    AppendLog(log, message);
    return result;
}

TuneResult ConversionEngine::Fail(QStringList* log, const QString& sourcePath, const char* what) {
    const QString message = QStringLiteral("「%1」を変換できませんでした。（%2）")
                                .arg(EscapedControls(sourcePath), QString::fromLocal8Bit(what));
    Messages.ShowMessage(message);
    AppendLog(log, message);
    return {sourcePath, TuneStatus::Failed, {}};
}

void ConversionEngine::Configure(const ConversionOptions& options) {
    Pxtone.ChannelCount = options.channels;
    Pxtone.SampleRate = options.sampleRate;
    Pxtone.BitsPerSample = options.bitsPerSample;
    Pxtone.BufferSeconds = 0.0f;
    Pxtone.ExtraFlag = 0;
    Pxtone.ExtraPointer = nullptr;
    Pxtone.pxtone_Tune_SetLoop(-1);
    Pxtone.pxtone_Tune_SetVolume(
        options.changeVolume ? static_cast<float>(options.volumePosition / 100.0L) : 1.0f);
    Pxtone.Reset();
    Pxtone.TuneStart(0, FadeInMilliseconds(options));
}

uint32_t ConversionEngine::RenderFrames(const RenderJob& render,
                                        const std::function<int64_t()>& target,
                                        const std::function<void(const char*, int32_t)>& take,
                                        const RenderSink* sink, GaugeShare share) {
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
        Pxtone.pxtone_Tune_Vomit(buffer.data(), current);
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
        if (Aborted.IsAborted() || (sink && sink->Failed()))
            break;
    }
    return Time.Milliseconds() - startTime;
}

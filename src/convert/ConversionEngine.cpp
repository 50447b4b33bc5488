#include "convert/ConversionEngine.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "common/Common.h"
#include "common/NumberText.h"
#include "convert/ConversionLog.h"
#include "convert/MemoryStream.h"
#include "convert/OutputFile.h"
#include "convert/OutputNaming.h"
#include "convert/RenderPlan.h"
#include "convert/WaveFile.h"
#include "synth/PxtoneUnit.h"

namespace {

int Percent(long double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

ConversionEngine::ConversionEngine(TPxtoneInterface& pxtone, Clock& clock, ProgressSink& progress,
                                   const AbortFlag& aborted, MessageSink& messages)
    : Pxtone(pxtone), Time(clock), Progress(progress), Aborted(aborted), Messages(messages) {}

void ConversionEngine::RunBatch(const QStringList& paths,
                                const std::function<ConversionOptions()>& readOptions,
                                QStringList* log) {
    const int lastOffset = static_cast<int>(paths.size()) - 1;
    for (int index = 0; index <= lastOffset; ++index) {
        const QString& path = paths[index];
        if (!QFileInfo(path).isFile()) {
            AppendLog(log, QStringLiteral(
                               "「%1」が見つからなかったため、このファイルをスキップしました。")
                               .arg(path));
            continue;
        }
        Pxtone.pxtone_Tune_Release();
        // Rendering after a failed load would write silence or a length
        // the file never had.
        if (!Pxtone.pxtone_Tune_Load(nullptr, nullptr, QFile::encodeName(path).constData())) {
            AppendLog(log, QStringLiteral("「%1」を読み込めませんでした。").arg(path));
            continue;
        }
        Pxtone.pxtone_Tune_GetInformation(&Tune.BeatCount, &Tune.Tempo, &Tune.BeatClock,
                                          &Tune.PlayMeas);
        Tune.PlayMeas = Pxtone.pxtone_Tune_GetPlayMeas();
        Tune.RepeatMeas = Pxtone.pxtone_Tune_GetRepeatMeas();
        Output(readOptions(), log, path, lastOffset, index);
        if (Aborted.IsAborted()) {
            AppendLog(log, QStringLiteral("変換を中止しました。"));
            break;
        }
    }
}

void ConversionEngine::Output(const ConversionOptions& options, QStringList* log,
                              const QString& sourcePath, int lastOffset, int position) {
    MemoryStream stream;
    TWaveFile wave(stream);
    Configure(options, wave);

    const RenderPlan plan = PlanRender(options, Tune);
    switch (plan.kind) {
    case RenderPlan::Kind::Empty:
        AppendLog(
            log,
            QStringLiteral("「%1」は演奏する長さがないため、出力しませんでした。").arg(sourcePath));
        return;
    case RenderPlan::Kind::Endless:
        AppendLog(log, QStringLiteral("「%1」は演奏時間を計算できないため、出力しませんでした。")
                           .arg(sourcePath));
        return;
    case RenderPlan::Kind::Frames:
        break;
    }
    if (plan.truncated) {
        const long double seconds = static_cast<long double>(plan.totalFrames) / options.sampleRate;
        AppendLog(log,
                  QStringLiteral("「%1」はWAVEファイルの上限を超えるため、%2秒で打ち切りました。")
                      .arg(sourcePath, formatFixed2(seconds, options.decimalSeparator)));
    }

    // Room for the whole file is set aside up front, so the block never moves.
    stream.Reserve(qint64{sizeof(TWaveHeader)} + plan.totalFrames * BytesPerFrame(options));
    wave.WriteHeader();
    Progress.SetStatusText(FileNamePart(sourcePath) + QStringLiteral("を変換中.."));
    const uint32_t renderMs = Render(plan, options, stream, lastOffset, position);
    // An aborted render is saved like a complete one.
    const QString message = Save(options, sourcePath, wave, stream);

    AppendLog(log,
              QStringLiteral("「%1」のビルド .. %2秒")
                  .arg(sourcePath, formatFixed2(renderMs / 1000.0L, options.decimalSeparator)));
    AppendLog(log, message);
}

void ConversionEngine::Configure(const ConversionOptions& options, TWaveFile& wave) {
    Pxtone.ChannelCount = options.channels;
    Pxtone.SampleRate = options.sampleRate;
    Pxtone.BitsPerSample = options.bitsPerSample;
    Pxtone.BufferSeconds = 0.0f;
    Pxtone.ExtraFlag = 0;
    Pxtone.ExtraPointer = nullptr;
    wave.Header.ChannelCount = static_cast<quint16>(options.channels);
    wave.Header.SampleRate = static_cast<quint32>(options.sampleRate);
    wave.Header.BitsPerSample = static_cast<quint16>(options.bitsPerSample);

    Pxtone.pxtone_Tune_SetLoop(-1);
    Pxtone.pxtone_Tune_SetVolume(
        options.changeVolume ? static_cast<float>(options.volumePosition / 100.0L) : 1.0f);
    Pxtone.Reset();
    Pxtone.TuneStart(0, FadeInMilliseconds(options));
}

uint32_t ConversionEngine::Render(const RenderPlan& plan, const ConversionOptions& options,
                                  MemoryStream& stream, int lastOffset, int position) {
    const uint32_t startTime = Time.Milliseconds();
    const int64_t bytesPerFrame = BytesPerFrame(options);
    const int32_t chunk = options.chunkFrames > 0 ? options.chunkFrames : options.sampleRate;
    const auto total = static_cast<long double>(plan.totalFrames);
    int64_t done = 0;
    int32_t current = chunk;
    bool fadeStarted = false;
    bool shortened = false;
    for (;;) {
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
        const bool last = current >= plan.totalFrames - done;
        if (last && !shortened) {
            current = static_cast<int32_t>(plan.totalFrames - done);
            shortened = true;
        }
        // The library writes straight into the stream's zero-filled tail.
        Pxtone.pxtone_Tune_Vomit(stream.Append(current * bytesPerFrame), current);
        done += current;
        Progress.SetGauges(Percent(100.0L * done / total),
                           Percent((done / total + position) * 100.0L / (lastOffset + 1)));
        Progress.ProcessMessages();
        // The deadline wraps with the clock; a wrapped one ends the wait at once.
        const uint32_t deadline = Time.Milliseconds() + static_cast<uint32_t>(options.waitMs);
        while (!Aborted.IsAborted() && Time.Milliseconds() < deadline) {
            Time.Sleep(1);
            Progress.ProcessMessages();
        }
        if (last || Aborted.IsAborted())
            break;
    }
    return Time.Milliseconds() - startTime;
}

QString ConversionEngine::Save(const ConversionOptions& options, const QString& sourcePath,
                               TWaveFile& wave, const MemoryStream& stream) {
    const QString tuneName = DecodeTuneName(Pxtone.pxtone_Tune_GetName());
    OutputFolder = OutputFolderFor(sourcePath, options.naming);
    const QString baseName = OutputBaseName(sourcePath, tuneName, options.naming);
    wave.WriteFormatFields();
    wave.WriteSizeFields(stream.Size());

    // A file that takes the chosen name before ours is created sends us on to
    // the next free name.
    QString outputPath;
    SaveResult result;
    do {
        const QString fileName = FreeOutputFileName(OutputFolder, baseName);
        outputPath = OutputFolder + fileName;
        Progress.SetStatusText(QStringLiteral("「%1」に出力しています..").arg(fileName));
        Progress.ProcessMessages();
        result = SaveNewFile(outputPath, stream.Data());
    } while (result == SaveResult::NameTaken);

    if (result != SaveResult::Saved) {
        const QString message = QStringLiteral("「%1」に出力できませんでした。").arg(outputPath);
        Messages.ShowMessage(message);
        return message;
    }
    Progress.SetStatusText(QStringLiteral("OK."));
    Progress.ProcessMessages();
    return QStringLiteral("「%1」に出力しました。").arg(outputPath);
}

/*
 * Holds what the encoders of the different formats share: picking one by format, checking its
 * quality, and settling which loop a finished file states. EndLate changes the ending settings
 * before the finish, and FinishedSettings then derives from them what the header is to hold.
 */
#include "encode/AudioEncoder.h"

#include "encode/FlacEncoder.h"
#include "encode/Mp3Encoder.h"
#include "encode/OpusEncoder.h"
#include "encode/OutputFormats.h"
#include "encode/VorbisEncoder.h"
#include "encode/WaveEncoder.h"

// The default for encoders whose EndsLate() stays false, such as the MP3 one.
void AudioEncoder::EndWithLoop(std::optional<LoopRegion>) {
    throw EncodeError("this file cannot end late");
}

void EndLate(EncodeSettings& ending, int64_t frames, std::optional<LoopRegion> loop,
             bool seekable) {
    if (!seekable)
        throw EncodeError("this file cannot end late");
    if (loop && !ending.loop)
        throw EncodeError("the file has no room for a loop");
    // With 1000 frames, a start of 400 allows a length up to 600. The checks come before the
    // assignments, so a throw leaves `ending` unchanged.
    if (loop && (loop->start < 0 || loop->length < 1 || loop->start + loop->length > frames))
        throw EncodeError("the loop does not lie within the file");
    // Passing no loop gives up the reserved room: a later call with a loop throws.
    ending.loop = loop;
    // Planned now equals written, so EndsBeforeLoop is false and the loop survives
    // FinishedSettings.
    ending.plannedFrames = frames;
}

bool EndsBeforeLoop(const EncodeSettings& settings, int64_t frames) {
    return settings.loop && frames < settings.plannedFrames;
}

EncodeSettings FinishedSettings(EncodeSettings ending, int64_t frames) {
    if (EndsBeforeLoop(ending, frames))
        ending.loop.reset();
    ending.loopAtEnd = false;
    return ending;
}

void RequireQuality(const EncodeSettings& settings, OutputFormat format, const char* what) {
    const OutputFormatInfo& info = FormatInfo(format);
    // Both bounds are allowed values.
    if (settings.quality < info.qualityLow || settings.quality > info.qualityHigh)
        throw EncodeError(QStringLiteral("%1 is not one of %2 to %3")
                              .arg(QString::fromLatin1(what).arg(settings.quality))
                              .arg(info.qualityLow)
                              .arg(info.qualityHigh)
                              .toStdString());
}

std::unique_ptr<AudioEncoder> MakeEncoder(OutputFormat format, const EncodeSettings& settings,
                                          RenderSink& sink, bool seekable) {
    switch (format) {
    case OutputFormat::Wave:
        return MakeWaveEncoder(settings, sink, seekable);
    case OutputFormat::Flac:
        return MakeFlacEncoder(settings, sink, seekable);
    case OutputFormat::Vorbis:
        return MakeVorbisEncoder(settings, sink, seekable);
    case OutputFormat::Opus:
        return MakeOpusEncoder(settings, sink, seekable);
    case OutputFormat::Mp3:
        return MakeMp3Encoder(settings, sink, seekable);
    }
    // Reached by a value outside the enumerators, as a cast from a number can yield.
    throw EncodeError("unknown output format");
}

#include "encode/AudioEncoder.h"

#include "encode/FlacEncoder.h"
#include "encode/Mp3Encoder.h"
#include "encode/OpusEncoder.h"
#include "encode/VorbisEncoder.h"
#include "encode/WaveEncoder.h"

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
    throw EncodeError("unknown output format");
}

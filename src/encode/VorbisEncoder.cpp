#include "encode/VorbisEncoder.h"

#include <QString>
#include <ogg/ogg.h>
#include <random>
#include <vorbis/vorbisenc.h>

#include "encode/OggHeaderPages.h"
#include "encode/PcmSamples.h"
#include "encode/TagFields.h"

namespace {

// The comment packet's type byte and "vorbis" come before its comment list.
constexpr qsizetype kCommentListStart = 7;

// Why vorbis_encode_init_vbr refused a setup.
QString InitFailure(int result) {
    switch (result) {
    case OV_EIMPL:
        return QStringLiteral("it has no mode for that sample rate, channel count and quality");
    case OV_EINVAL:
        return QStringLiteral("the settings are out of its range");
    default:
        return QStringLiteral("internal error %1").arg(result);
    }
}

QByteArray PageBytes(const ogg_page& page) {
    return QByteArray(reinterpret_cast<const char*>(page.header), page.header_len) +
           QByteArray(reinterpret_cast<const char*>(page.body), page.body_len);
}

class VorbisEncoder : public AudioEncoder {
public:
    VorbisEncoder(const EncodeSettings& settings, RenderSink& output, bool seekable)
        : sink(output), header(settings), ending(settings), seekable(seekable),
          bitsPerSample(settings.pcm.bitsPerSample), channels(settings.pcm.channels) {
        const PcmFormat& pcm = settings.pcm;
        RequireQuality(settings, OutputFormat::Vorbis, "the Vorbis quality %1");
        vorbis_info_init(&info);
        const int result =
            vorbis_encode_init_vbr(&info, pcm.channels, pcm.sampleRate, settings.quality / 10.0f);
        if (result != 0) {
            vorbis_info_clear(&info);
            throw EncodeError(QStringLiteral("the Vorbis encoder cannot encode %1 channel(s) at "
                                             "%2 Hz with quality %3: %4")
                                  .arg(pcm.channels)
                                  .arg(pcm.sampleRate)
                                  .arg(settings.quality)
                                  .arg(InitFailure(result))
                                  .toStdString());
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        for (const auto& [name, value] : CommentFields(settings, pcm.sampleRate))
            vorbis_comment_add_tag(&comment, name.constData(), value.constData());
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // Random, so that files chained into one stream keep apart. Not the
        // program's generator: forked workers would share its sequence.
        ogg_stream_init(&stream, static_cast<int>(std::random_device()()));

        // The three headers, the first alone on its page, then audio on new
        // pages.
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        vorbis_comment_clear(&comment);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        while (!sink.Failed() && ogg_stream_flush(&stream, &page)) {
            headerPages.Keep(sink.Size(), PageBytes(page));
            WritePage(page);
        }
    }

    ~VorbisEncoder() override {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_info_clear(&info);
    }

    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // The frames count also after a failed write, as the render's: a loop
    // that comes at the end lies within them.
    void Write(const void* pcm, int64_t frames) override {
        framesWritten += frames;
        if (sink.Failed())
            return;
        const auto* bytes = static_cast<const uchar*>(pcm);
        const float scale = SampleFullScale(bitsPerSample);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = SignedSample(bytes, bitsPerSample, f * channels + c) / scale;
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        WritePages();
    }

    bool EndsLate() const override { return seekable; }

    void EndWithLoop(std::optional<LoopRegion> loop) override {
        EndLate(ending, framesWritten, loop, seekable);
    }

    // The end of the input makes the last packet end the stream, with a
    // granule position that cuts the decoded length to the frames written.
    // A file gets its loop's comments, or loses them where it ends before
    // its loop does; a stream cannot go back to its header and keeps them.
    void Finish() override {
        if (sink.Failed())
            return;
        vorbis_analysis_wrote(&dsp, 0);
        WritePages();
        if (seekable && !sink.Failed())
            headerPages.UpdateComments(sink, kCommentListStart, true, header,
                                       FinishedSettings(ending, framesWritten),
                                       header.pcm.sampleRate);
    }

private:
    // Encodes the blocks that the input completes and writes each page as
    // soon as it is full (all of them once the stream has ended).
    void WritePages() {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    WritePage(page);
                    if (sink.Failed())
                        return;
                }
            }
        }
    }

    void WritePage(const ogg_page& page) {
        sink.Append(page.header, page.header_len);
        if (!sink.Failed())
            sink.Append(page.body, page.body_len);
    }

    RenderSink& sink;
    const EncodeSettings header; // as the header holds them
    EncodeSettings ending;       // as the file ends
    const bool seekable;
    const int32_t bitsPerSample;
    const int32_t channels;
    int64_t framesWritten = 0;
    OggHeaderPages headerPages;
    vorbis_info info;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeVorbisEncoder(const EncodeSettings& settings, RenderSink& sink,
                                                bool seekable) {
    return std::make_unique<VorbisEncoder>(settings, sink, seekable);
}

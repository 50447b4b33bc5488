#include "encode/OpusEncoder.h"

#include <opus/opusenc.h>
#include <random>
#include <string>
#include <vector>

#include "encode/Int16Pcm.h"
#include "encode/OggHeaderPages.h"
#include "encode/TagFields.h"

namespace {

// An Opus stream decodes at 48 kHz whatever the input's rate, and its loop
// points count in those frames.
constexpr int32_t DecodedRate = 48000;

// "OpusTags" comes before the comment packet's comment list.
constexpr qsizetype kCommentListStart = 8;

struct EncoderDeleter {
    void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};

struct CommentsDeleter {
    void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};

EncodeError OpusError(const std::string& what, int error) {
    return EncodeError("Opus: " + what + ": " + ope_strerror(error));
}

class OpusFileEncoder final : public AudioEncoder {
public:
    OpusFileEncoder(const EncodeSettings& settings, RenderSink& renderSink, bool seekable)
        : sink(renderSink), header(settings), ending(settings), seekable(seekable),
          samples(settings.pcm) {
        RequireQuality(settings, OutputFormat::Opus, "the Opus bit rate %1 kbit/s");
        const std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
        if (!comments)
            throw OpusError("cannot create the comments", OPE_ALLOC_FAIL);
        for (const auto& [name, value] : CommentFields(settings, DecodedRate)) {
            const int error = ope_comments_add(comments.get(), name.constData(), value.constData());
            if (error != OPE_OK)
                throw OpusError("cannot add the comment " + name.toStdString(), error);
        }
        // The library copies the callbacks and the comments.
        const OpusEncCallbacks callbacks{&WritePage, &CloseStream};
        int error = OPE_OK;
        encoder.reset(ope_encoder_create_callbacks(&callbacks, this, comments.get(),
                                                   settings.pcm.sampleRate, settings.pcm.channels,
                                                   0, &error));
        if (!encoder)
            throw OpusError("cannot create the encoder", error);
        // Random, so that files chained into one stream keep apart: the
        // library's own serial comes from an unseeded rand() and is the same
        // in every file. Not the program's generator: forked workers would
        // share its sequence.
        error = ope_encoder_ctl(encoder.get(),
                                OPE_SET_SERIALNO(static_cast<opus_int32>(std::random_device()())));
        if (error != OPE_OK)
            throw OpusError("cannot set the stream's serial number", error);
        error = ope_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(settings.quality * 1000));
        if (error != OPE_OK)
            throw OpusError("cannot set the bit rate", error);
        // As opusenc encodes: unconstrained VBR, told the input's true
        // precision (the default of 24 bits costs a fifth more time for
        // nothing a 16-bit render holds).
        error = ope_encoder_ctl(encoder.get(), OPUS_SET_VBR_CONSTRAINT(0));
        if (error != OPE_OK)
            throw OpusError("cannot set unconstrained VBR", error);
        error = ope_encoder_ctl(encoder.get(), OPUS_SET_LSB_DEPTH(settings.pcm.bitsPerSample));
        if (error != OPE_OK)
            throw OpusError("cannot set the input's precision", error);
    }

    // The frames count also after a failed write, as the render's: a loop
    // that comes at the end lies within them.
    void Write(const void* pcm, int64_t frames) override {
        framesWritten += frames;
        if (sink.Failed())
            return;
        samples.Pieces(pcm, frames, [this](const int16_t* piece, int count) {
            Check(ope_encoder_write(encoder.get(), piece, count));
            return !sink.Failed();
        });
    }

    bool EndsLate() const override { return seekable; }

    void EndWithLoop(std::optional<LoopRegion> loop) override {
        EndLate(ending, framesWritten, loop, seekable);
    }

    // A file gets its loop's comments, or loses them where it ends before
    // its loop does; a stream cannot go back to its header and keeps them.
    void Finish() override {
        if (sink.Failed())
            return;
        // libopusenc fails an assertion, which ends the process, when it
        // drains a 48 kHz stream that was given no sample: a render that
        // wrote none (stopped at once, or of nothing) gets one silent frame.
        if (framesWritten == 0) {
            const std::vector<opus_int16> silence(static_cast<size_t>(header.pcm.channels), 0);
            Check(ope_encoder_write(encoder.get(), silence.data(), 1));
        }
        Check(ope_encoder_drain(encoder.get()));
        if (seekable && !sink.Failed())
            headerPages.UpdateComments(sink, kCommentListStart, false, header,
                                       FinishedSettings(ending, framesWritten), DecodedRate);
    }

private:
    // The library hands over whole Ogg pages, in order.
    static int WritePage(void* user, const unsigned char* page, opus_int32 size) {
        auto* self = static_cast<OpusFileEncoder*>(user);
        RenderSink& sink = self->sink;
        self->headerPages.Keep(sink.Size(),
                               QByteArrayView(reinterpret_cast<const char*>(page), size));
        sink.Append(page, size);
        return sink.Failed() ? 1 : 0;
    }
    static int CloseStream(void*) { return 0; }

    // A failed sink shows in the sink itself: the library then reports only
    // that its write failed.
    void Check(int error) const {
        if (error != OPE_OK && !sink.Failed())
            throw OpusError("cannot encode", error);
    }

    RenderSink& sink;
    const EncodeSettings header; // as the header holds them
    EncodeSettings ending;       // as the file ends
    const bool seekable;
    Int16Pcm samples;
    int64_t framesWritten = 0;
    OggHeaderPages headerPages;
    std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeOpusEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable) {
    return std::make_unique<OpusFileEncoder>(settings, sink, seekable);
}

#include "encode/FlacEncoder.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <QByteArray>
#include <QString>
#include <vector>

#include "encode/PcmSamples.h"
#include "encode/TagFields.h"

namespace {

// A metadata block's header: the last-block flag and the type in one byte,
// then the length of the block's body, 24-bit big endian.
QByteArray BlockHeader(FLAC__MetadataType type, bool last, qsizetype length) {
    const char header[FLAC__STREAM_METADATA_HEADER_LENGTH] = {
        static_cast<char>((last ? 0x80 : 0) | type), static_cast<char>(length >> 16),
        static_cast<char>(length >> 8), static_cast<char>(length)};
    return QByteArray(header, sizeof header);
}

class FlacEncoder : public AudioEncoder {
public:
    FlacEncoder(const EncodeSettings& settings, RenderSink& output, bool seekable)
        : sink(output), start(output.Size()), header(settings), ending(settings),
          seekable(seekable), bitsPerSample(settings.pcm.bitsPerSample),
          channels(settings.pcm.channels) {
        RequireQuality(settings, OutputFormat::Flac, "the FLAC compression level %1");
        if (!encoder || !comments)
            throw EncodeError("the FLAC encoder is out of memory");
        for (const QByteArray& comment : CommentStrings(settings, settings.pcm.sampleRate)) {
            FLAC__StreamMetadata_VorbisComment_Entry entry;
            entry.length = static_cast<FLAC__uint32>(comment.size());
            entry.entry = reinterpret_cast<FLAC__byte*>(const_cast<char*>(comment.constData()));
            if (!FLAC__metadata_object_vorbiscomment_append_comment(comments.get(), entry, true))
                throw EncodeError("the FLAC encoder is out of memory");
        }
        FLAC__StreamMetadata* metadata[] = {comments.get()};
        FLAC__StreamEncoder* const handle = encoder.get();
        FLAC__stream_encoder_set_channels(handle, static_cast<uint32_t>(channels));
        FLAC__stream_encoder_set_bits_per_sample(handle, static_cast<uint32_t>(bitsPerSample));
        FLAC__stream_encoder_set_sample_rate(handle,
                                             static_cast<uint32_t>(settings.pcm.sampleRate));
        FLAC__stream_encoder_set_compression_level(handle, static_cast<uint32_t>(settings.quality));
        FLAC__stream_encoder_set_metadata(handle, metadata, 1);
        // A stream cannot go back to STREAMINFO: it states the planned length.
        // A file gets the real length and the MD5 written in at the finish.
        if (!seekable)
            FLAC__stream_encoder_set_total_samples_estimate(
                handle, static_cast<FLAC__uint64>(settings.plannedFrames));
        const FLAC__StreamEncoderInitStatus status =
            FLAC__stream_encoder_init_stream(handle, &WriteBytes, seekable ? &Seek : nullptr,
                                             seekable ? &Tell : nullptr, nullptr, this);
        // The header's writes fail when the sink has: that shows in the sink.
        if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK && !sink.Failed())
            throw EncodeError(std::string("the FLAC encoder refused the settings: ") +
                              (status == FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR
                                   ? FLAC__stream_encoder_get_resolved_state_string(handle)
                                   : FLAC__StreamEncoderInitStatusString[status]));
    }

    // The frames count also after a failed write, as the render's: a loop
    // that comes at the end lies within them.
    void Write(const void* pcm, int64_t frames) override {
        framesWritten += frames;
        if (sink.Failed())
            return;
        const auto* bytes = static_cast<const uchar*>(pcm);
        samples.resize(static_cast<size_t>(frames * channels));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = SignedSample(bytes, bitsPerSample, static_cast<int64_t>(i));
        if (!FLAC__stream_encoder_process_interleaved(encoder.get(), samples.data(),
                                                      static_cast<uint32_t>(frames)))
            ThrowUnlessSinkFailed();
    }

    bool EndsLate() const override { return seekable; }

    void EndWithLoop(std::optional<LoopRegion> loop) override {
        EndLate(ending, framesWritten, loop, seekable);
    }

    // A file gets its loop's comments, or loses them where it ends before
    // its loop does, once libFLAC has completed STREAMINFO; a stream cannot
    // go back to its header and keeps them.
    void Finish() override {
        if (sink.Failed())
            return;
        if (!FLAC__stream_encoder_finish(encoder.get()))
            ThrowUnlessSinkFailed();
        else if (seekable)
            RewriteComments(FinishedSettings(ending, framesWritten));
    }

private:
    // Writes at the encoder's position: at the end, or back in STREAMINFO.
    static FLAC__StreamEncoderWriteStatus WriteBytes(const FLAC__StreamEncoder*,
                                                     const FLAC__byte buffer[], size_t bytes,
                                                     uint32_t samples, uint32_t, void* client) {
        auto* self = static_cast<FlacEncoder*>(client);
        const qint64 offset = self->start + self->position;
        const auto size = static_cast<qint64>(bytes);
        // Each metadata block comes in one write; the comment block is the
        // first whose type is VORBIS_COMMENT.
        if (samples == 0 && self->commentBlock.isEmpty() &&
            (buffer[0] & 0x7f) == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
            self->commentOffset = offset;
            self->commentBlock = QByteArray(reinterpret_cast<const char*>(buffer), size);
        }
        if (offset == self->sink.Size())
            self->sink.Append(buffer, size);
        else
            self->sink.WriteAt(offset, buffer, size);
        self->position += size;
        return self->sink.Failed() ? FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR
                                   : FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }

    static FLAC__StreamEncoderSeekStatus Seek(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* client) {
        static_cast<FlacEncoder*>(client)->position = static_cast<qint64>(offset);
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }

    static FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* client) {
        *offset = static_cast<FLAC__uint64>(static_cast<FlacEncoder*>(client)->position);
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    // Writes the comment block again with the comments of `finished` where
    // they differ from the header's.
    void RewriteComments(const EncodeSettings& finished) {
        const std::vector<QByteArray> comments = CommentStrings(finished, finished.pcm.sampleRate);
        if (comments == CommentStrings(header, header.pcm.sampleRate))
            return;
        const QByteArray blocks = RewrittenCommentBlock(commentBlock, comments);
        sink.WriteAt(commentOffset, blocks.constData(), blocks.size());
    }

    void ThrowUnlessSinkFailed() const {
        if (!sink.Failed())
            throw EncodeError(std::string("the FLAC encoder failed: ") +
                              FLAC__stream_encoder_get_resolved_state_string(encoder.get()));
    }

    RenderSink& sink;
    const qint64 start;          // where the stream begins in the sink
    qint64 position = 0;         // where the encoder writes next, from start
    const EncodeSettings header; // as the header holds them
    EncodeSettings ending;       // as the file ends
    const bool seekable;
    const int32_t bitsPerSample;
    const int32_t channels;
    int64_t framesWritten = 0;
    // The comment block as the header held it, and where.
    QByteArray commentBlock;
    qint64 commentOffset = 0;
    std::vector<FLAC__int32> samples;
    // The encoder refers to the comment block until it is deleted first.
    std::unique_ptr<FLAC__StreamMetadata, decltype(&FLAC__metadata_object_delete)> comments{
        FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT),
        &FLAC__metadata_object_delete};
    std::unique_ptr<FLAC__StreamEncoder, decltype(&FLAC__stream_encoder_delete)> encoder{
        FLAC__stream_encoder_new(), &FLAC__stream_encoder_delete};
};

} // namespace

QByteArray RewrittenCommentBlock(QByteArrayView block, const std::vector<QByteArray>& comments) {
    constexpr qsizetype headerSize = FLAC__STREAM_METADATA_HEADER_LENGTH;
    // A block's length has 24 bits.
    if (block.size() < headerSize || block.size() - headerSize >= qsizetype{1} << 24)
        throw EncodeError("the FLAC comment block has no header or is too long");
    const QByteArray list = WithComments(block.sliced(headerSize), comments);
    const qsizetype padding = block.size() - list.size() - 2 * headerSize;
    if (padding < 0)
        throw EncodeError("the FLAC comments outgrew their room");
    const bool last = block[0] & 0x80;
    return BlockHeader(FLAC__METADATA_TYPE_VORBIS_COMMENT, false, list.size()) + list +
           BlockHeader(FLAC__METADATA_TYPE_PADDING, last, padding) + QByteArray(padding, '\0');
}

std::unique_ptr<AudioEncoder> MakeFlacEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable) {
    return std::make_unique<FlacEncoder>(settings, sink, seekable);
}

#include "encode/Mp3Encoder.h"

#include <lame/lame.h>
#include <string>

#include "encode/Int16Pcm.h"

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

// The bytes LAME may return for `frames` frames of input, as its manual
// gives them; also enough for a flush (7200).
size_t OutputBound(int frames) {
    return static_cast<size_t>(frames) * 5 / 4 + 7200;
}

class Mp3FileEncoder final : public AudioEncoder {
public:
    Mp3FileEncoder(const EncodeSettings& settings, RenderSink& renderSink, bool seekable)
        : sink(renderSink), lame(lame_init()), channels(settings.pcm.channels),
          samples(settings.pcm) {
        RequireQuality(settings, OutputFormat::Mp3, "the MP3 VBR quality %1");
        if (!lame)
            throw EncodeError("MP3: cannot create the encoder");
        lame_global_flags* flags = lame.get();
        lame_set_in_samplerate(flags, settings.pcm.sampleRate);
        lame_set_num_channels(flags, channels);
        lame_set_mode(flags, channels == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(flags, vbr_default);
        lame_set_VBR_quality(flags, static_cast<float>(settings.quality));
        // The output rate stays LAME's choice: it resamples a rate that MP3
        // lacks (8820 Hz becomes 11025 Hz), and lowers the rate for the lowest
        // qualities (44100 Hz becomes 22050 Hz at 9).
        //
        // On a file, LAME puts an empty frame first and fills it at the end
        // with the frame count and the encoder delay and padding, so players
        // know the exact length; a stream cannot go back to it.
        lame_set_bWriteVbrTag(flags, seekable ? 1 : 0);
        id3tag_init(flags);
        id3tag_v2_only(flags);
        lame_set_write_id3tag_automatic(flags, 0);
        SetText("TIT2", settings.title);
        SetText("TSSE", settings.encoder);
        if (lame_init_params(flags) < 0)
            throw EncodeError("MP3: the encoder refuses the settings");

        std::vector<unsigned char> tag(lame_get_id3v2_tag(flags, nullptr, 0));
        lame_get_id3v2_tag(flags, tag.data(), tag.size());
        sink.Append(tag.data(), static_cast<qint64>(tag.size()));
        if (seekable)
            lameTagOffset = sink.Size();
    }

    void Write(const void* pcm, int64_t frames) override {
        if (sink.Failed())
            return;
        samples.Pieces(pcm, frames, [this](int16_t* piece, int count) {
            mp3.resize(OutputBound(count));
            const int size = static_cast<int>(mp3.size());
            AppendOutput(
                channels == 1
                    ? lame_encode_buffer(lame.get(), piece, piece, count, mp3.data(), size)
                    : lame_encode_buffer_interleaved(lame.get(), piece, count, mp3.data(), size));
            return !sink.Failed();
        });
    }

    void Finish() override {
        if (sink.Failed())
            return;
        mp3.resize(std::max(mp3.size(), OutputBound(0)));
        AppendOutput(lame_encode_flush(lame.get(), mp3.data(), static_cast<int>(mp3.size())));
        if (lameTagOffset < 0 || sink.Failed())
            return;
        const size_t size = lame_get_lametag_frame(lame.get(), nullptr, 0);
        mp3.resize(std::max(mp3.size(), size));
        lame_get_lametag_frame(lame.get(), mp3.data(), size);
        sink.WriteAt(lameTagOffset, mp3.data(), static_cast<qint64>(size));
    }

private:
    // An ID3v2 text frame in UTF-16, so that any script survives; LAME wants
    // it NUL-terminated after a byte order mark.
    void SetText(const char* frame, const QString& text) {
        if (text.isEmpty())
            return;
        const std::u16string utf16 = u'\uFEFF' + text.toStdU16String();
        if (id3tag_set_textinfo_utf16(lame.get(), frame,
                                      reinterpret_cast<const unsigned short*>(utf16.c_str())) != 0)
            throw EncodeError(std::string("MP3: cannot set the tag frame ") + frame);
    }

    // `size` bytes of LAME's output in the buffer, or LAME's error code.
    void AppendOutput(int size) {
        if (size < 0)
            throw EncodeError("MP3: the encoder failed (" + std::to_string(size) + ")");
        sink.Append(mp3.data(), size);
    }

    RenderSink& sink;
    std::unique_ptr<lame_global_flags, LameDeleter> lame;
    int32_t channels;
    Int16Pcm samples;
    std::vector<unsigned char> mp3; // LAME's output, reused from call to call
    qint64 lameTagOffset = -1;      // the LAME tag frame's place; -1 for a stream
};

} // namespace

std::unique_ptr<AudioEncoder> MakeMp3Encoder(const EncodeSettings& settings, RenderSink& sink,
                                             bool seekable) {
    return std::make_unique<Mp3FileEncoder>(settings, sink, seekable);
}

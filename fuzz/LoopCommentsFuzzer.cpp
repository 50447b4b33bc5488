// The in-place rewrites of the loop comments, over any header bytes and from
// the encoders' own ends:
//
//   case 0: a FLAC comment block, rewritten with the loop's comments;
//   case 1, 2: the first pages of an Ogg Vorbis or Opus stream, each behind
//           its length (16-bit little endian), the comment packet rewritten;
//   case 3: a short render through a WAVE, FLAC, Ogg Vorbis or Opus encoder
//           into a file whose loop comes at the end (EndWithLoop).
//
// The input starts with the case byte, then the loop's start and length
// (32-bit little endian each; a length of 0 is no loop), then the case's
// bytes. What comes back must read as its format's readers read it: FLAC
// blocks that fill the old block's bytes and state their lengths, Ogg pages
// of their old sizes that libogg takes with their checksums, files that
// libFLAC decodes with their MD5 and libogg splits into valid pages.
#include <FLAC/stream_decoder.h>
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ogg/ogg.h>
#include <optional>
#include <vector>

#include "MemorySink.h"
#include "encode/FlacEncoder.h"
#include "encode/OggHeaderPages.h"
#include "encode/OutputFormats.h"
#include "encode/TagFields.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

quint32 U32(const uint8_t* data) {
    return qFromLittleEndian<quint32>(data);
}

// The comments of a loop that comes at the end, as a file's header is
// rewritten with them.
std::vector<QByteArray> LoopComments(std::optional<LoopRegion> loop, int32_t rate) {
    EncodeSettings settings;
    settings.pcm.sampleRate = rate;
    settings.loop = loop;
    settings.loopAtEnd = true;
    settings.title = QStringLiteral("曲");
    return CommentStrings(settings, rate);
}

void CheckFlacBlock(QByteArrayView block, const std::vector<QByteArray>& comments) {
    QByteArray rewritten;
    try {
        rewritten = RewrittenCommentBlock(block, comments);
    } catch (const EncodeError&) {
        return;
    }
    if (rewritten.size() != block.size())
        Fail("the FLAC blocks changed their size");
    const auto length = [&](qsizetype at) {
        return qsizetype(uchar(rewritten[at + 1])) << 16 |
               qsizetype(uchar(rewritten[at + 2])) << 8 | qsizetype(uchar(rewritten[at + 3]));
    };
    const qsizetype paddingAt = 4 + length(0);
    if (rewritten[0] != 4 || paddingAt + 4 > rewritten.size() ||
        (uchar(rewritten[paddingAt]) & 0x7f) != 1 ||
        (rewritten[paddingAt] & 0x80) != (block[0] & 0x80) ||
        paddingAt + 4 + length(paddingAt) != rewritten.size())
        Fail("the FLAC blocks do not state their lengths");
}

// Whether `page` is laid out as an Ogg page: its header, its lacing values
// and the body they add up to, whatever its checksum.
bool WellFormedPage(QByteArrayView page) {
    if (page.size() < 27 || !page.startsWith("OggS") || page[4] != 0)
        return false;
    const qsizetype header = 27 + uchar(page[26]);
    if (page.size() < header)
        return false;
    qsizetype body = 0;
    for (qsizetype i = 27; i < header; ++i)
        body += uchar(page[i]);
    return page.size() == header + body;
}

// Whether libogg reads `bytes` as whole pages with right checksums and
// nothing between them.
bool ValidPages(QByteArrayView bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, bytes.size());
    std::memcpy(buffer, bytes.data(), static_cast<size_t>(bytes.size()));
    ogg_sync_wrote(&sync, bytes.size());
    qsizetype taken = 0;
    ogg_page page;
    long step = 0;
    while ((step = ogg_sync_pageseek(&sync, &page)) > 0)
        taken += step;
    ogg_sync_clear(&sync);
    return step == 0 && taken == bytes.size();
}

void CheckOggPages(const uint8_t* data, size_t size, qsizetype listStart, bool framingBit,
                   const std::vector<QByteArray>& comments) {
    MemorySink sink;
    OggHeaderPages pages;
    std::vector<bool> wellFormed;
    while (size >= 2) {
        const size_t length = std::min<size_t>(qFromLittleEndian<quint16>(data), size - 2);
        const QByteArrayView page(data + 2, qsizetype(length));
        wellFormed.push_back(WellFormedPage(page));
        pages.Keep(sink.Size(), page);
        sink.Append(page.data(), page.size());
        data += 2 + length;
        size -= 2 + length;
    }
    const QByteArray before = sink.bytes;
    try {
        pages.ReplaceComments(sink, listStart, comments, framingBit);
    } catch (const EncodeError&) {
        if (!sink.writes.empty())
            Fail("a refused rewrite wrote into the file");
        return;
    }
    for (const MemorySink::Write& write : sink.writes) {
        const QByteArrayView page = QByteArrayView(sink.bytes).sliced(write.offset, write.size);
        if (!WellFormedPage(page))
            Fail("a page that is not one was written");
        if (!ValidPages(page))
            Fail("a rewritten page fails libogg's check");
    }
    if (sink.bytes.size() != before.size())
        Fail("the pages changed their size");
}

// A decoder that reads the file from memory and checks its MD5.
struct FlacRead {
    QByteArrayView bytes;
    qsizetype at = 0;
    uint64_t frames = 0;
    bool failed = false;

    static FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                              size_t* bytes, void* client) {
        auto* self = static_cast<FlacRead*>(client);
        const size_t left = static_cast<size_t>(self->bytes.size() - self->at);
        *bytes = std::min(*bytes, left);
        if (*bytes == 0)
            return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        std::memcpy(buffer, self->bytes.data() + self->at, *bytes);
        self->at += qsizetype(*bytes);
        return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }
    static FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*,
                                                const FLAC__Frame* frame,
                                                const FLAC__int32* const[], void* client) {
        static_cast<FlacRead*>(client)->frames += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    static void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
        static_cast<FlacRead*>(client)->failed = true;
    }
};

void CheckFlacFile(QByteArrayView bytes, int64_t frames) {
    FlacRead read{bytes};
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    FLAC__stream_decoder_init_stream(decoder, &FlacRead::Read, nullptr, nullptr, nullptr, nullptr,
                                     &FlacRead::Write, nullptr, &FlacRead::Error, &read);
    const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder);
    const bool md5 = FLAC__stream_decoder_finish(decoder);
    FLAC__stream_decoder_delete(decoder);
    if (!decoded || !md5 || read.failed || read.frames != uint64_t(frames))
        Fail("libFLAC does not read the file");
}

void CheckRender(const uint8_t* data, size_t size, std::optional<LoopRegion> loop) {
    if (size < 3)
        return;
    constexpr OutputFormat formats[] = {OutputFormat::Wave, OutputFormat::Flac,
                                        OutputFormat::Vorbis, OutputFormat::Opus};
    constexpr int32_t rates[] = {8820, 11025, 22050, 44100, 48000};
    const OutputFormat format = formats[data[0] % 4];
    EncodeSettings settings;
    settings.pcm.channels = data[0] & 4 ? 2 : 1;
    settings.pcm.bitsPerSample = data[0] & 8 ? 16 : 8;
    settings.pcm.sampleRate = rates[(data[0] >> 4) % 5];
    settings.quality = FormatInfo(format).qualityLow;
    settings.plannedFrames = qFromLittleEndian<quint16>(data + 1) % 4096;
    settings.loop = LoopRegion{};
    settings.loopAtEnd = true;
    settings.title = QString::fromUtf8(reinterpret_cast<const char*>(data + 3),
                                       qsizetype(std::min<size_t>(size - 3, 40)));
    settings.encoder = QStringLiteral("puchiporo fuzz");
    const QByteArray pcm(reinterpret_cast<const char*>(data), qsizetype(size));
    const int64_t frameBytes = settings.pcm.channels * settings.pcm.bitsPerSample / 8;

    MemorySink sink;
    std::unique_ptr<AudioEncoder> encoder;
    try {
        encoder = MakeEncoder(format, settings, sink, true);
    } catch (const EncodeError&) {
        return; // the encoder library takes no such settings
    }
    QByteArray chunk;
    for (int64_t written = 0; written < settings.plannedFrames;) {
        const int64_t frames = std::min<int64_t>(settings.plannedFrames - written, 1000);
        chunk.resize(qsizetype(frames * frameBytes));
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = pcm[(written * frameBytes + i) % pcm.size()];
        encoder->Write(chunk.constData(), frames);
        written += frames;
    }
    try {
        encoder->EndWithLoop(loop);
    } catch (const EncodeError&) {
        if (loop && loop->start + loop->length <= settings.plannedFrames)
            Fail("a loop within the frames was refused");
        encoder->EndWithLoop(std::nullopt);
    }
    encoder->Finish();
    if (format == OutputFormat::Flac)
        CheckFlacFile(sink.bytes, settings.plannedFrames);
    else if (format != OutputFormat::Wave && !ValidPages(sink.bytes))
        Fail("the Ogg file is not whole pages");
    else if (format == OutputFormat::Wave &&
             U32(reinterpret_cast<const uint8_t*>(sink.bytes.constData() + 4)) !=
                 sink.bytes.size() - 8)
        Fail("the RIFF size is not the file's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9)
        return 0;
    std::optional<LoopRegion> loop;
    if (U32(data + 5) != 0)
        loop = LoopRegion{U32(data + 1), U32(data + 5)};
    const uint8_t kind = data[0] % 4;
    data += 9;
    size -= 9;
    switch (kind) {
    case 0:
        CheckFlacBlock(QByteArrayView(data, qsizetype(size)), LoopComments(loop, 44100));
        break;
    case 1:
        CheckOggPages(data, size, 7, true, LoopComments(loop, 44100));
        break;
    case 2:
        CheckOggPages(data, size, 8, false, LoopComments(loop, 48000));
        break;
    case 3:
        CheckRender(data, size, loop);
        break;
    }
    return 0;
}

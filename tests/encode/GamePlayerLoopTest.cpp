// A game's player takes the loop of a file from the encoder: SDL_mixer plays
// it through SDL's disk audio driver, which writes what it would play into a
// file, as fast as it comes and without a sound device.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

// Unsigned 8-bit samples that do not repeat, so that a loop a frame off
// shows, and are never 0x80, the silence the device starts with.
QByteArray Samples(int64_t frames) {
    QByteArray bytes(static_cast<qsizetype>(frames), '\0');
    quint32 x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const quint32 v = x % 255;
        b = static_cast<char>(v < 0x80 ? v : v + 1);
    }
    return bytes;
}

// Counts the bytes the mixer hands to the device. Once `wanted` went out it
// says so, and from then on holds each buffer back a millisecond, which keeps
// the driver's file small until the device is closed.
struct MixedBytes {
    qint64 wanted = 0;
    std::atomic<qint64> count{0};
    SDL_sem* enough = nullptr;
};

void CountMixed(void* data, Uint8*, int length) {
    auto* mixed = static_cast<MixedBytes*>(data);
    const qint64 before = mixed->count.fetch_add(length);
    if (before >= mixed->wanted)
        SDL_Delay(1);
    else if (before + length >= mixed->wanted)
        SDL_SemPost(mixed->enough);
}

// SDL's audio on the disk driver, writing into `output`, for one test.
class DiskAudio {
public:
    explicit DiskAudio(const QString& output) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
        qputenv("SDL_DISKAUDIODELAY", "0");
        Started = SDL_Init(SDL_INIT_AUDIO) == 0;
    }
    ~DiskAudio() {
        if (Opened)
            Mix_CloseAudio();
        if (Started)
            SDL_Quit();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            qunsetenv(name);
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool Started = false;
    bool Opened = false;
};

// The device's format, which the tests give the music's own so that SDL
// converts nothing.
struct Device {
    int rate;
    Uint16 format; // AUDIO_U8 or AUDIO_S16LSB
    int channels;
    int frameBytes() const { return channels * (format == AUDIO_U8 ? 1 : 2); }
    char silence() const { return format == AUDIO_U8 ? '\x80' : '\0'; }
};

// `bytes` from its first frame that is not silence on.
QByteArray FromFirstSound(const QByteArray& bytes, const Device& device) {
    qsizetype start = 0;
    while (start < bytes.size() && bytes[start] == device.silence())
        ++start;
    return bytes.mid(start - start % device.frameBytes());
}

// Plays the music file at `path` looping for ever into the device until it
// played at least `bytes` bytes of it, and sets `output` to those, from the
// music's first sound. The music's title must be `title`.
void PlayLooping(const TempTree& tree, const QString& path, const Device& device, const char* title,
                 qsizetype bytes, QByteArray* output) {
    const QString played = tree.path("played.pcm");
    {
        DiskAudio audio(played);
        ASSERT_TRUE(audio.Started) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(device.rate, device.format, device.channels, 1024), 0)
            << Mix_GetError();
        audio.Opened = true;
        int rate = 0;
        int channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        ASSERT_EQ(rate, device.rate);
        ASSERT_EQ(format, device.format);
        ASSERT_EQ(channels, device.channels);

        Mix_Music* music = Mix_LoadMUS(QFile::encodeName(path).constData());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_STREQ(Mix_GetMusicTitle(music), title);
        MixedBytes mixed;
        // and the silence the device plays before the music starts
        mixed.wanted = bytes + 16384 * device.frameBytes();
        mixed.enough = SDL_CreateSemaphore(0);
        Mix_SetPostMix(CountMixed, &mixed);
        ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
        const bool done = SDL_SemWaitTimeout(mixed.enough, 60'000) == 0;
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_FreeMusic(music);
        Mix_CloseAudio();
        audio.Opened = false;
        SDL_DestroySemaphore(mixed.enough);
        ASSERT_TRUE(done) << "the device never played enough";
    }
    QFile file(played);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    *output = FromFirstSound(file.readAll(), device).left(bytes);
    ASSERT_EQ(output->size(), bytes);
}

// Encodes `frames` frames of `pcm` into `path` as the engine writes a file
// with loop points: the settings' loop only reserves its room, and the loop
// comes at the end. The title is "ループ".
void EncodeLooped(OutputFormat format, EncodeSettings settings, const QByteArray& pcm,
                  int64_t frames, const LoopRegion& loop, const QString& path) {
    settings.plannedFrames = frames;
    settings.loop = LoopRegion{1, 1};
    settings.loopAtEnd = true;
    settings.title = QStringLiteral("ループ");
    settings.encoder = QStringLiteral("puchiporo test");
    FileSink sink(path);
    const auto encoder = MakeEncoder(format, settings, sink, true);
    encoder->Write(pcm.constData(), frames);
    encoder->EndWithLoop(loop);
    encoder->Finish();
    ASSERT_EQ(sink.ErrorNumber(), 0);
}

// SDL_mixer reads a WAVE's samples 4096 frames at a time and enters a loop
// only where such a read starts inside it: this one holds the reads at 4096
// and 8192.
TEST(GamePlayerLoop, SdlMixerPlaysTheIntroThenTheLoopOverAndOver) {
    constexpr int64_t frames = 10'001; // odd: no pad byte may follow the data
    constexpr int64_t loopStart = 3'001;
    TempTree tree;
    const QString path = tree.path("loop.wav");
    EncodeSettings settings;
    settings.pcm = PcmFormat{1, 11025, 8};
    const QByteArray samples = Samples(frames);
    ASSERT_NO_FATAL_FAILURE(EncodeLooped(OutputFormat::Wave, settings, samples, frames,
                                         LoopRegion{loopStart, frames - loopStart}, path));
    const QByteArray loop = samples.mid(loopStart);
    const QByteArray expected = samples + loop + loop + loop;

    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(
        PlayLooping(tree, path, {11025, AUDIO_U8, 1}, "ループ", expected.size(), &output));
    qsizetype same = 0;
    while (same < expected.size() && output[same] == expected[same])
        ++same;
    EXPECT_EQ(same, expected.size())
        << "the first wrong byte, after " << frames << " frames of the file and passes of "
        << frames - loopStart << " of the loop";
}

// 16-bit stereo at half of full scale whose pitch rises on the left and falls
// on the right through the render: no stretch of it sounds like another, so
// that a loop entered a frame off shows, through a lossy codec too (a frame
// off costs more than 10 dB at these pitches). It starts at its peak, not at
// the silence the device starts with.
QByteArray Sweep(int32_t rate, int64_t frames) {
    QByteArray pcm(static_cast<qsizetype>(frames * 4), '\0');
    const double length = static_cast<double>(frames) / rate;
    for (int64_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        for (int c = 0; c < 2; ++c) {
            const double from = c == 0 ? 1000 : 4000;
            const double to = c == 0 ? 4000 : 1000;
            const double phase = 2 * M_PI * (from * t + (to - from) * t * t / (2 * length));
            qToLittleEndian<qint16>(static_cast<qint16>(std::lround(16383 * std::cos(phase))),
                                    pcm.data() + 4 * f + 2 * c);
        }
    }
    return pcm;
}

// The ratio in dB of the power of `want` to that of `got` less `want`, both
// 16-bit, over `samples` samples; infinite where they are the same.
double Snr(const char* want, const char* got, qsizetype samples) {
    double signal = 0;
    double noise = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        const double w = qFromLittleEndian<qint16>(want + 2 * i);
        const double g = qFromLittleEndian<qint16>(got + 2 * i);
        signal += w * w;
        noise += (g - w) * (g - w);
    }
    return noise == 0 ? INFINITY : 10 * std::log10(signal / noise);
}

// A format that carries its loop as LOOPSTART/LOOPLENGTH comments, and the
// format's own decoder, which writes the file into a WAVE file at
// `decodedRate`.
struct CommentLoopCase {
    const char* name;
    OutputFormat format;
    int32_t quality;
    const char* file;
    const char* decoder;
    QStringList (*arguments)(const QString& file, const QString& wave);
    int decodedRate;
    // How closely each pass the player plays must follow the decode from the
    // loop's start (dB): SDL_mixer decodes the file itself and starts its
    // decoder afresh at the loop, which a lossy codec hears for a few
    // milliseconds after the seam.
    double minSnr;
};

void PrintTo(const CommentLoopCase& c, std::ostream* os) {
    *os << c.name;
}

const CommentLoopCase CommentLoopCases[] = {
    {"Flac", OutputFormat::Flac, 5, "loop.flac", "flac",
     [](const QString& file, const QString& wave) {
         return QStringList{"-d", "-s", "-f", "-o", wave, file};
     },
     44100, INFINITY},
    {"Vorbis", OutputFormat::Vorbis, 4, "loop.ogg", "oggdec",
     [](const QString& file, const QString& wave) {
         return QStringList{"-Q", "-o", wave, file};
     },
     44100, 60},
    // Opus decodes at 48 kHz: the loop, 7350 + 22050 frames at 44100 Hz, is
    // 8000 + 24000 there.
    {"Opus", OutputFormat::Opus, 96, "loop.opus", "opusdec",
     [](const QString& file, const QString& wave) {
         return QStringList{"--quiet", "--rate", "48000", "--no-dither", file, wave};
     },
     48000, 30},
};

class GamePlayerCommentLoop : public testing::TestWithParam<CommentLoopCase> {};

INSTANTIATE_TEST_SUITE_P(Encode, GamePlayerCommentLoop, testing::ValuesIn(CommentLoopCases),
                         ByCaseName());

// The file plays whole once, then its loop over and over, each pass from the
// frame LOOPSTART names to the decode's last frame.
TEST_P(GamePlayerCommentLoop, SdlMixerPlaysTheIntroThenTheLoopOverAndOver) {
    constexpr int32_t rate = 44100;
    constexpr int64_t frames = 29'400;
    constexpr int64_t loopStart = 7'350;
    const CommentLoopCase& c = GetParam();
    TempTree tree;
    const QString path = tree.path(c.file);
    EncodeSettings settings;
    settings.pcm = PcmFormat{2, rate, 16};
    settings.quality = c.quality;
    ASSERT_NO_FATAL_FAILURE(EncodeLooped(c.format, settings, Sweep(rate, frames), frames,
                                         LoopRegion{loopStart, frames - loopStart}, path));
    const QString wave = tree.path("decoded.wav");
    const ToolRun decode = RunTool(c.decoder, c.arguments(path, wave));
    ASSERT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    const int64_t decodedStart = loopStart * c.decodedRate / rate;
    ASSERT_EQ(decoded->frames(), frames * c.decodedRate / rate);

    const QByteArray& samples = decoded->data;
    const QByteArray loop = samples.mid(decodedStart * 4);
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(PlayLooping(tree, path, {c.decodedRate, AUDIO_S16LSB, 2}, "ループ",
                                        samples.size() + 3 * loop.size(), &output));
    EXPECT_GE(Snr(samples.constData(), output.constData(), samples.size() / 2), c.minSnr)
        << "dB, the file played once";
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_GE(Snr(loop.constData(), output.constData() + samples.size() + pass * loop.size(),
                      loop.size() / 2),
                  c.minSnr)
            << "dB, pass " << pass + 1 << " of the loop";
}

} // namespace

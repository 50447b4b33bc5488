// A game's player takes the loop of a WAVE file from the encoder: SDL_mixer
// plays it through SDL's disk audio driver, which writes what it would play
// into a file, as fast as it comes and without a sound device.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <gtest/gtest.h>

#include "encode/WaveEncoder.h"
#include "support/EncodeSupport.h"
#include "support/TempTree.h"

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

// The file as the engine leaves it: rendered past its end, then cut at the
// end of the loop that EndAt names. SDL_mixer reads a WAVE's samples 4096
// frames at a time and enters a loop only where such a read starts inside
// it: this one holds the reads at 4096 and 8192.
TEST(GamePlayerLoop, SdlMixerPlaysTheIntroThenTheLoopOverAndOver) {
    constexpr int64_t frames = 10'001; // odd: no pad byte may follow the data
    constexpr int64_t loopStart = 3'001;
    TempTree tree;
    const QString path = tree.path("loop.wav");
    EncodeSettings settings;
    settings.pcm = PcmFormat{1, 11025, 8};
    settings.plannedFrames = frames;
    settings.loop = LoopRegion{loopStart, 1}; // a placeholder, as the engine sets
    settings.title = QStringLiteral("ループ");
    settings.encoder = QStringLiteral("puchiporo test");
    const QByteArray rendered = Samples(frames + 999);
    {
        FileSink sink(path);
        const auto encoder = MakeWaveEncoder(settings, sink, true);
        encoder->Write(rendered.constData(), frames + 999);
        encoder->EndAt(frames, LoopRegion{loopStart, frames - loopStart});
        encoder->Finish();
        ASSERT_EQ(sink.ErrorNumber(), 0);
    }
    const QByteArray samples = rendered.left(frames);
    const QByteArray loop = samples.mid(loopStart);
    const QByteArray expected = samples + loop + loop + loop;

    const QString played = tree.path("played.u8");
    QByteArray output;
    {
        DiskAudio audio(played);
        ASSERT_TRUE(audio.Started) << SDL_GetError();
        // The device takes the file's own format, so nothing is converted.
        ASSERT_EQ(Mix_OpenAudio(11025, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        audio.Opened = true;
        int rate = 0;
        int channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        ASSERT_EQ(rate, 11025);
        ASSERT_EQ(format, AUDIO_U8);
        ASSERT_EQ(channels, 1);

        Mix_Music* music = Mix_LoadMUS(QFile::encodeName(path).constData());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_STREQ(Mix_GetMusicTitle(music), "ループ");
        MixedBytes mixed;
        mixed.wanted = expected.size() + 16384; // and the silence before the music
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
        QFile file(played);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        output = file.readAll();
    }

    qsizetype start = 0;
    while (start < output.size() && static_cast<uchar>(output[start]) == 0x80)
        ++start;
    output = output.mid(start, expected.size());
    ASSERT_EQ(output.size(), expected.size());
    qsizetype same = 0;
    while (same < expected.size() && output[same] == expected[same])
        ++same;
    EXPECT_EQ(same, expected.size())
        << "the first wrong byte, after " << frames << " frames of the file and passes of "
        << frames - loopStart << " of the loop";
}

} // namespace

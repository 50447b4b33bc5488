// Rendering: output formats, the beat grid, loop, volume and fades.
#include "SynthTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Adds nothing to the fixture but a suite name. SetUp gives each test no tune, no loop, volume 1
// and 44100 Hz 16-bit stereo, but inside a test the library's state carries over from one case to
// the next.
class Render : public SynthTest {};

// Largest distance from 0 in the range, or 0 for an empty one. The caller must keep from + count
// within s, as nothing here checks it.
int peak(const std::vector<int>& s, size_t from, size_t count) {
    int best = 0;
    for (size_t i = from; i < from + count; ++i) {
        best = std::max(best, std::abs(s[i]));
    }
    return best;
}

// Stands in for pitch: over equally long ranges, more changes mean a higher tone. Zeros are
// skipped, so 5, 0, -3 counts as one change, and leading silence counts as none.
int signChanges(const std::vector<int>& s, size_t from, size_t count) {
    int changes = 0;
    int last = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] != 0) {
            changes += last != 0 && (s[i] > 0) != (last > 0) ? 1 : 0;
            last = s[i];
        }
    }
    return changes;
}

// Works for both sample sizes because decode() has already moved 8-bit silence from 128 to 0. An
// empty range counts as silent.
bool allSilent(const std::vector<int>& s, size_t from, size_t count) {
    return std::all_of(s.begin() + from, s.begin() + from + count, [](int v) { return v == 0; });
}

TEST_F(Render, EveryFormatGetsExactlyTheFramesAsked) {
    for (int32_t channels : {1, 2}) {
        for (int32_t rate : {8820, 11025, 22050, 44100}) {
            for (int32_t bits : {8, 16}) {
                SCOPED_TRACE(testing::Message() << channels << " ch " << rate << " Hz " << bits);
                reset({channels, rate, bits});
                int32_t quality[4] = {};
                px.GetQuality(&quality[0], &quality[1], &quality[2], &quality[3]);
                EXPECT_EQ(quality[0], channels);
                EXPECT_EQ(quality[1], rate);
                EXPECT_EQ(quality[2], bits);
                ASSERT_EQ(load(TuneWriter()), 1);
                start();
                // A third of a second and a few frames: the first beat's tone
                // and part of the gap after it.
                const int32_t frames = rate / 3 + 7;
                const qsizetype size = qsizetype{frames} * format.frameBytes();
                // The 64 extra bytes are a guard: they must still hold the fill value after the
                // call.
                QByteArray buffer(size + 64, '\xa5');
                EXPECT_EQ(px.Vomit(buffer.data(), frames), 1);
                EXPECT_EQ(buffer.mid(size), QByteArray(64, '\xa5')) << "written past the frames";

                const std::vector<int> s = decode(buffer.left(size));
                const int fullScale = bits == 8 ? 127 : 32767;
                EXPECT_EQ(s[0], 0) << "a tone starts at phase 0";
                EXPECT_GT(peak(s, 0, rate / 20), fullScale / 2) << "the accent is loud";
                // A tone lasts a tenth of a second and a beat at 120 BPM half a second, so
                // everything from rate / 10 to the end of the buffer lies in the first gap.
                EXPECT_TRUE(allSilent(s, rate / 10, frames - rate / 10)) << "a gap follows";
                if (channels == 2) {
                    const int sampleBytes = bits / 8;
                    // Steps by one stereo frame, 2 bytes at 8 bits and 4 at 16.
                    for (qsizetype i = 0; i < size; i += 2 * sampleBytes) {
                        ASSERT_EQ(buffer.mid(i, sampleBytes),
                                  buffer.mid(i + sampleBytes, sampleBytes))
                            << "both channels carry the same sound";
                    }
                }
            }
        }
    }
}

TEST_F(Render, UnsupportedFormatsKeepThePreviousOne) {
    reset({1, 22050, 8});
    // Each row spoils a single value: the channel count, the sample size or the rate.
    const int32_t bad[][3] = {
        {3, 44100, 16}, {0, 44100, 16}, {2, 44100, 24}, {2, 0, 16}, {2, -44100, 16}};
    for (const auto& f : bad) {
        SCOPED_TRACE(testing::Message() << f[0] << " ch " << f[1] << " Hz " << f[2]);
        // Calls the library directly, because reset() expects success and would also overwrite the
        // format that the fixture remembers.
        EXPECT_EQ(px.Reset(nullptr, f[0], f[1], f[2], 0.0f, 0, nullptr), 0);
        ASSERT_EQ(load(TuneWriter()), 1);
        start();
        // In the kept format, mono at 8 bits, 1000 frames fill exactly 1000 bytes. A wider format
        // would spill into the guard.
        QByteArray buffer(1000 + 16, '\xa5');
        px.Vomit(buffer.data(), 1000);
        EXPECT_EQ(buffer.mid(1000), QByteArray(16, '\xa5'));
    }
}

TEST_F(Render, TheBeatGridIsAudible) {
    reset({1, 44100, 16});
    TuneWriter tune; // 4/4 at 120 BPM: a beat is 22050 frames, a tone 4410
    // Counted in ticks, 480 to a beat: three measures of four beats.
    tune.last = 3 * 4 * 480;
    ASSERT_EQ(load(tune), 1);
    start();
    const int32_t measure = measureFrames(tune, 44100);
    const int32_t beat = measure / 4;
    // One measure more than the tune has, to hear what follows its end.
    const std::vector<int> s = samples(4 * measure);
    std::vector<int> pitch;
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        for (int b = 0; b < 4; ++b) {
            const size_t onset = size_t(m) * measure + size_t(b) * beat;
            EXPECT_GT(peak(s, onset, 4410), 10000) << "beat " << b;
            EXPECT_TRUE(allSilent(s, onset + 4410, beat - 4410)) << "beat " << b;
        }
        EXPECT_GT(peak(s, size_t(m) * measure, 4410),
                  peak(s, size_t(m) * measure + beat, 4410) * 5 / 4)
            << "the first beat is accented";
        // Measured on the second beat of each measure, which has no accent, and over the same 4410
        // frames each time, so the counts can be compared.
        pitch.push_back(signChanges(s, size_t(m) * measure + beat, 4410));
    }
    EXPECT_LT(pitch[0], pitch[1]) << "the pitch climbs from measure to measure";
    EXPECT_LT(pitch[1], pitch[2]);
    EXPECT_TRUE(allSilent(s, 3 * size_t(measure), measure)) << "no loop: silence after the end";
}

TEST_F(Render, LoopRepeatsFromTheRepeatMeasure) {
    const int32_t cases[][2] = {{0, 1}, {1, 3}, {2, 3}}; // repeat measure, play measure
    for (const auto& [repeat, play] : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << repeat << " play " << play);
        TuneWriter tune;
        tune.repeat = repeat * 4 * 480;
        tune.last = play * 4 * 480;
        ASSERT_EQ(load(tune), 1);
        ASSERT_EQ(px.GetRepeatMeas(), repeat);
        px.SetLoop(-1);
        reset({2, 22050, 16}); // keeps the loop
        start();
        // Measure and loop lengths are in bytes from here on. For repeat 1 and play 3 a measure is
        // 44100 frames or 176400 bytes, and the loop is two measures, 352800 bytes.
        const qsizetype measure = qsizetype{measureFrames(tune, 22050)} * format.frameBytes();
        const qsizetype loop = (play - repeat) * measure;
        const QByteArray out =
            vomit(static_cast<int32_t>((play * measure + 2 * loop) / format.frameBytes()));
        const QByteArray looped = out.mid(repeat * measure, loop);
        // Without this, a silent render would pass the comparisons below.
        EXPECT_NE(looped, QByteArray(loop, '\0'));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both large buffers.
        EXPECT_TRUE(out.mid(play * measure, loop) == looped) << "first repetition";
        EXPECT_TRUE(out.mid(play * measure + loop, loop) == looped) << "second repetition";
        px.SetLoop(0);
    }
}

TEST_F(Render, StartPositionSkipsThatManyFrames) {
    reset({1, 44100, 16});
    ASSERT_EQ(load(TuneWriter()), 1);
    start();
    // 88200 + 1234 frames: the start falls inside the first tone of the second measure, so the
    // tone must resume at the right phase too.
    const int32_t skip = measureFrames(TuneWriter(), 44100) + 1234;
    const QByteArray from0 = vomit(skip + 30000);
    ASSERT_EQ(px.Start(skip, 0, 100.0f), 1);
    EXPECT_TRUE(vomit(30000) == from0.mid(qsizetype{skip} * 2));
}

TEST_F(Render, VolumeScalesTheOutputAndOutlivesReset) {
    reset({1, 44100, 16});
    ASSERT_EQ(load(TuneWriter()), 1);
    start();
    const std::vector<int> full = samples(30000);
    ASSERT_GT(peak(full, 0, full.size()), 20000);
    for (float volume : {0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        px.SetVolume(volume);
        // The reset comes after SetVolume, so the scaled output also proves that the volume was
        // kept.
        reset({1, 44100, 16});
        start();
        const std::vector<int> scaled = samples(30000);
        for (size_t i = 0; i < full.size(); ++i) {
            ASSERT_NEAR(scaled[i], full[i] * volume, 1.0) << "frame " << i;
        }
    }
}

TEST_F(Render, FadeInRampsFromSilence) {
    for (int32_t bits : {8, 16}) {
        SCOPED_TRACE(bits);
        reset({1, 44100, bits});
        ASSERT_EQ(load(TuneWriter()), 1);
        start();
        const std::vector<int> full = samples(60000);
        start(1000); // 44100 frames
        const std::vector<int> faded = samples(60000);
        EXPECT_EQ(faded[0], 0);
        for (size_t i = 0; i < 44100; ++i) {
            // The gain rises in a straight line, 0.5 at frame 22050. The tolerance of 1 allows for
            // rounding to whole samples.
            ASSERT_NEAR(faded[i], full[i] * (i / 44100.0), 1.0) << "frame " << i;
        }
        EXPECT_TRUE(std::equal(faded.begin() + 44100, faded.end(), full.begin() + 44100));
    }
}

TEST_F(Render, FadeOutReachesSilenceAndStaysThere) {
    const int32_t cases[][2] = {{16, 500}, {8, 500}, {16, 0}}; // bits, fade-out ms
    for (const auto& [bits, fadeMs] : cases) {
        SCOPED_TRACE(testing::Message() << bits << " bits, " << fadeMs << " ms");
        reset({1, 44100, bits});
        TuneWriter tune;
        tune.last = 4 * 480; // one measure, looping: it would sound on and on
        ASSERT_EQ(load(tune), 1);
        px.SetLoop(-1);
        const int32_t before = 30000;
        // 500 ms give 22050 frames. With 0 ms the fade has no frames, the loop below does not run,
        // and silence must begin at once.
        const int32_t fade = fadeMs * 44100 / 1000;
        start();
        const std::vector<int> full = samples(before + fade);
        start();
        samples(before);
        px.Fadeout(fadeMs);
        const std::vector<int> faded = samples(fade);
        for (int32_t k = 0; k < fade; ++k) {
            // Frame 30000 lies in a gap; the next tone starts at 44100, where k is 14100 and the
            // gain about 0.36.
            ASSERT_NEAR(faded[k], full[before + k] * (1.0 - double(k) / fade), 1.0)
                << "frame " << k;
        }
        // Five measures, so a loop that was still sounding would be heard.
        const std::vector<int> after = samples(5 * 88200);
        EXPECT_TRUE(allSilent(after, 0, after.size()));
        px.SetLoop(0);
    }
}

TEST_F(Render, ChunkSizesDoNotChangeTheOutput) {
    reset({2, 44100, 16});
    TuneWriter tune;
    tune.repeat = 4 * 480;
    tune.last = 3 * 4 * 480;
    tune.tempo = 133.3f; // measures of a fractional length, rounded
    ASSERT_EQ(load(tune), 1);
    px.SetLoop(-1);
    // A measure is about 79399.85 frames here, so 400000 frames pass the loop point twice, near
    // 238200 and 397000.
    const int32_t head = 400000;
    const int32_t tail = 60000;
    start(300);
    const QByteArray whole = vomit(head);
    px.Fadeout(700);
    const QByteArray wholeTail = vomit(tail);

    start(300);
    QByteArray pieces;
    const int32_t sizes[] = {1, 7, 4410, 333, 22050, 9999};
    for (int32_t done = 0, i = 0; done < head; ++i) {
        // The last piece is cut short so that the pieces add up to exactly head frames; the
        // fade-out must begin at the same frame as in the whole run.
        const int32_t n = std::min(sizes[i % 6], head - done);
        pieces += vomit(n);
        done += n;
    }
    px.Fadeout(700);
    EXPECT_TRUE(pieces == whole);
    // The fade lasts 30870 frames, so the split at 30000 falls inside it.
    QByteArray tailPieces = vomit(tail / 2);
    tailPieces += vomit(tail - tail / 2);
    EXPECT_TRUE(tailPieces == wholeTail);
    px.SetLoop(0);
}

} // namespace

// Playing through the sound device. No test needs real hardware: ALSA's
// "null" device takes the samples where libasound is present, and a device
// name that does not exist stands for a machine without sound.
#include "SynthTest.h"

#include <QThread>

#include <chrono>
#include <cstdlib>

namespace {

class Stream : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) {
            GTEST_SKIP() << "libasound.so.2 is not installed";
        }
        dlclose(alsa);
        ASSERT_EQ(load(TuneWriter()), 1);
    }

    void TearDown() override {
        SynthTest::TearDown();
        unsetenv("PUCHIPORO_PCM_DEVICE");
    }

    void useDevice(const char* name, float bufferSeconds) {
        setenv("PUCHIPORO_PCM_DEVICE", name, 1);
        ASSERT_EQ(px.Reset(nullptr, 2, 44100, 16, bufferSeconds, 0, nullptr), 1);
    }

    // Waits (a bounded time) for the stream to end by itself.
    bool streamEnds() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (px.IsStreaming() != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            QThread::msleep(10);
        }
        return true;
    }
};

TEST_F(Stream, PlaysUntilStoppedReleasedOrEnded) {
    useDevice("null", 0.1f);
    px.SetLoop(-1);
    start();
    EXPECT_NE(px.IsStreaming(), 0);
    EXPECT_EQ(px.Stop(), 1);
    EXPECT_EQ(px.IsStreaming(), 0);

    start();
    EXPECT_NE(px.IsStreaming(), 0);
    px.TuneRelease();
    EXPECT_EQ(px.IsStreaming(), 0);

    ASSERT_EQ(load(TuneWriter()), 1);
    start();
    EXPECT_NE(px.IsStreaming(), 0);
    px.Release();
    EXPECT_EQ(px.IsStreaming(), 0);

    // Without a loop, a short tune ends by itself.
    useDevice("null", 0.1f);
    px.SetLoop(0);
    TuneWriter shortTune;
    shortTune.beats = 1;
    shortTune.tempo = 600.0f; // one measure of 0.1 s
    shortTune.last = 480;
    ASSERT_EQ(load(shortTune), 1);
    start();
    EXPECT_TRUE(streamEnds());
}

TEST_F(Stream, WithoutADeviceStaysSilentAndStillRenders) {
    useDevice("puchiporo_no_such_device", 0.1f);
    start();
    EXPECT_EQ(px.IsStreaming(), 0);
    EXPECT_NE(samples(4410), std::vector<int>(4410, 0)) << "Vomit works as before";
}

TEST_F(Stream, ABufferOfZeroNeverTouchesTheDevice) {
    px.SetLoop(-1);
    for (float buffer : {0.0f, -1.0f}) {
        useDevice("null", buffer);
        start();
        EXPECT_EQ(px.IsStreaming(), 0);
    }
}

} // namespace

// The stand-in library as the program sees it: loaded from beside the test
// program and reached through its 20 C entry points alone. The library keeps
// one global state, so every test starts from a known one.
#pragma once

#include "synth/PxtoneApi.h"
#include "tools/TuneWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

struct Pxtone {
    pxtone_Ready_t Ready = nullptr;
    pxtone_Reset_t Reset = nullptr;
    pxtone_Release_t Release = nullptr;
    pxtone_Tune_Release_t TuneRelease = nullptr;
    pxtone_Tune_Load_t Load = nullptr;
    pxtone_Tune_Read_t Read = nullptr;
    pxtone_Tune_Start3_t Start = nullptr;
    pxtone_Tune_Stop_t Stop = nullptr;
    pxtone_Tune_Vomit_t Vomit = nullptr;
    pxtone_Tune_Fadeout_t Fadeout = nullptr;
    pxtone_Tune_SetVolume_t SetVolume = nullptr;
    pxtone_Tune_SetLoop_t SetLoop = nullptr;
    pxtone_GetLastError_t GetLastError = nullptr;
    pxtone_Tune_GetInformation_t GetInformation = nullptr;
    pxtone_GetQuality_t GetQuality = nullptr;
    pxtone_Tune_GetName_t GetName = nullptr;
    pxtone_Tune_GetComment_t GetComment = nullptr;
    pxtone_Tune_GetRepeatMeas_t GetRepeatMeas = nullptr;
    pxtone_Tune_GetPlayMeas_t GetPlayMeas = nullptr;
    pxtone_Tune_IsStreaming_t IsStreaming = nullptr;
    int resolved = 0; // how many of the 20 names were found

    static QString path() { return QCoreApplication::applicationDirPath() + "/pxtone.dll"; }

    // Loaded once and kept for the whole run.
    static const Pxtone& get() {
        static const Pxtone lib = [] {
            Pxtone p;
            void* handle = dlopen(path().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                return p;
            }
            const auto bind = [&](const char* name, auto& function) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    dlsym(handle, name));
                p.resolved += function != nullptr ? 1 : 0;
            };
            bind("pxtone_Ready", p.Ready);
            bind("pxtone_Reset", p.Reset);
            bind("pxtone_Release", p.Release);
            bind("pxtone_Tune_Release", p.TuneRelease);
            bind("pxtone_Tune_Load", p.Load);
            bind("pxtone_Tune_Read", p.Read);
            bind("pxtone_Tune_Start", p.Start);
            bind("pxtone_Tune_Stop", p.Stop);
            bind("pxtone_Tune_Vomit", p.Vomit);
            bind("pxtone_Tune_Fadeout", p.Fadeout);
            bind("pxtone_Tune_SetVolume", p.SetVolume);
            bind("pxtone_Tune_SetLoop", p.SetLoop);
            bind("pxtone_GetLastError", p.GetLastError);
            bind("pxtone_Tune_GetInformation", p.GetInformation);
            bind("pxtone_GetQuality", p.GetQuality);
            bind("pxtone_Tune_GetName", p.GetName);
            bind("pxtone_Tune_GetComment", p.GetComment);
            bind("pxtone_Tune_GetRepeatMeas", p.GetRepeatMeas);
            bind("pxtone_Tune_GetPlayMeas", p.GetPlayMeas);
            bind("pxtone_Tune_IsStreaming", p.IsStreaming);
            return p;
        }();
        return lib;
    }
};

struct Format {
    int32_t channels = 2;
    int32_t rate = 44100;
    int32_t bits = 16;
    int frameBytes() const { return channels * bits / 8; }
};

class SynthTest : public ::testing::Test {
protected:
    const Pxtone& px = Pxtone::get();
    Format format;
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_EQ(px.resolved, 20) << "pxtone.dll or one of its entry points is missing";
        ASSERT_TRUE(dir.isValid());
        px.TuneRelease();
        px.SetLoop(0);
        px.SetVolume(1.0f);
        reset({});
    }

    void TearDown() override {
        if (px.resolved == 20) {
            px.Stop();
            px.TuneRelease();
        }
    }

    // Sets the output format, with no sound device.
    void reset(const Format& f) {
        format = f;
        ASSERT_EQ(px.Reset(nullptr, f.channels, f.rate, f.bits, 0.0f, 0, nullptr), 1);
    }

    // Loads the tune from a file, as the program does.
    int32_t load(const TuneWriter& tune) { return loadBytes(tune.bytes()); }
    int32_t loadBytes(const QByteArray& bytes) {
        const QString path = dir.filePath("tune.ptcop");
        EXPECT_TRUE(TuneWriter::writeFile(path, bytes));
        return px.Load(nullptr, nullptr, path.toLocal8Bit().constData());
    }

    void start(int32_t fadeInMs = 0) { ASSERT_EQ(px.Start(0, fadeInMs, 100.0f), 1); }

    // The next `frames` frames, as bytes.
    QByteArray vomit(int32_t frames) {
        QByteArray out(frames * format.frameBytes(), '\x5a');
        px.Vomit(out.data(), frames);
        return out;
    }

    // The first channel of the next `frames` frames, centred on 0 (8-bit
    // samples less 128).
    std::vector<int> samples(int32_t frames) { return decode(vomit(frames)); }

    std::vector<int> decode(const QByteArray& bytes) const {
        std::vector<int> out;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        for (qsizetype i = 0; i + format.frameBytes() <= bytes.size(); i += format.frameBytes()) {
            out.push_back(format.bits == 8 ? p[i] - 128
                                           : static_cast<int16_t>(p[i] | p[i + 1] << 8));
        }
        return out;
    }

    // Nothing loaded: no name, no measures, and only silence.
    void expectNoTune() {
        EXPECT_STREQ(px.GetName(), "");
        EXPECT_EQ(px.GetPlayMeas(), 0);
        EXPECT_EQ(px.GetRepeatMeas(), 0);
        EXPECT_EQ(px.Start(0, 0, 100.0f), 0);
        const std::vector<int> out = samples(1000);
        EXPECT_EQ(out, std::vector<int>(1000, 0));
    }
};

// Frames in one measure of a tune at `rate`, when that is a whole number.
inline int32_t measureFrames(const TuneWriter& tune, int32_t rate) {
    return static_cast<int32_t>(tune.beats * 60.0 * rate / tune.tempo);
}

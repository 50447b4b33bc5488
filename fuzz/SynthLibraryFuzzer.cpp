// The stand-in synthesizer library's tune loader and renderer, called through
// its entry points in the order the conversion engine calls them: release,
// load by path, the tune's information, loop, volume, reset to the output
// format, start with a fade-in, then chunks of frames with a fade-out on the
// way. Each chunk goes into a buffer of exactly the frames asked for followed
// by a guard; a byte written into the guard stops the run.
//
// Input: the tune file, followed by the options that the fuzzer's data
// provider takes from the end (the loader ignores what follows a tune's end
// block, so a whole tune with bytes appended is still that tune).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "synth/PxtoneApi.h"

// The library's entry points, linked in; declared with the types that the
// program calls them through.
#define PXTONE_ENTRY(name, type) extern "C" std::remove_pointer_t<type> name;
PXTONE_ENTRY(pxtone_Ready, pxtone_Ready_t)
PXTONE_ENTRY(pxtone_Reset, pxtone_Reset_t)
PXTONE_ENTRY(pxtone_Tune_Release, pxtone_Tune_Release_t)
PXTONE_ENTRY(pxtone_Tune_Load, pxtone_Tune_Load_t)
PXTONE_ENTRY(pxtone_Tune_Start, pxtone_Tune_Start3_t)
PXTONE_ENTRY(pxtone_Tune_Vomit, pxtone_Tune_Vomit_t)
PXTONE_ENTRY(pxtone_Tune_Fadeout, pxtone_Tune_Fadeout_t)
PXTONE_ENTRY(pxtone_Tune_SetVolume, pxtone_Tune_SetVolume_t)
PXTONE_ENTRY(pxtone_Tune_SetLoop, pxtone_Tune_SetLoop_t)
PXTONE_ENTRY(pxtone_Tune_GetInformation, pxtone_Tune_GetInformation_t)
PXTONE_ENTRY(pxtone_GetQuality, pxtone_GetQuality_t)
PXTONE_ENTRY(pxtone_Tune_GetName, pxtone_Tune_GetName_t)
PXTONE_ENTRY(pxtone_Tune_GetRepeatMeas, pxtone_Tune_GetRepeatMeas_t)
PXTONE_ENTRY(pxtone_Tune_GetPlayMeas, pxtone_Tune_GetPlayMeas_t)
#undef PXTONE_ENTRY

namespace {

// Enough frames per input to pass a few measure and loop boundaries quickly.
constexpr int32_t kMaxFrames = 1 << 14;
constexpr int32_t kMaxChunk = 8192;
constexpr size_t kMaxFrameBytes = 4; // 16-bit stereo
constexpr size_t kGuardBytes = 64;
constexpr unsigned char kGuard = 0xA5;

// The tune file of this process, in a folder of its own under $TMPDIR that
// goes away when the process ends.
const std::string& TunePath() {
    static std::string folder;
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/puchiporo-fuzz-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            std::abort();
        std::atexit([] {
            unlink(path.c_str());
            rmdir(folder.c_str());
        });
        return folder + "/tune.ptcop";
    }();
    return path;
}

void WriteTune(const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(TunePath().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
}

// One call of Vomit into the start of a buffer; the guard right after the
// bytes asked for must stay untouched (a write that runs on passes through it).
void Vomit(int32_t frames, int32_t frameBytes) {
    static std::vector<unsigned char> buffer(kMaxChunk * kMaxFrameBytes + kGuardBytes);
    static const std::vector<unsigned char> guard(kGuardBytes, kGuard);
    const size_t bytes = size_t(frames) * size_t(frameBytes);
    std::memcpy(buffer.data() + bytes, guard.data(), kGuardBytes);
    pxtone_Tune_Vomit(buffer.data(), frames);
    if (std::memcmp(buffer.data() + bytes, guard.data(), kGuardBytes) != 0) {
        std::fprintf(stderr, "Vomit(%d) wrote past its %zu bytes\n", frames, bytes);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int owner;
    pxtone_Ready(&owner, 2, 44100, 16, 0.0f, -1, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Mostly the formats the program offers; now and then any numbers, which
    // the library must refuse, keeping the format it had.
    const bool anyFormat = input.ConsumeIntegralInRange(0, 7) == 0;
    const int32_t channels =
        anyFormat ? input.ConsumeIntegral<int32_t>() : input.PickValueInArray({1, 2});
    const int32_t rate = anyFormat ? input.ConsumeIntegral<int32_t>()
                                   : input.PickValueInArray({8820, 11025, 22050, 44100});
    const int32_t bits =
        anyFormat ? input.ConsumeIntegral<int32_t>() : input.PickValueInArray({8, 16});
    const int32_t loop = input.ConsumeBool() ? -1 : 0;
    const float volume = input.ConsumeFloatingPoint<float>();
    const int32_t fadeInMs = input.ConsumeIntegral<int32_t>();
    const int32_t chunk = input.ConsumeIntegralInRange<int32_t>(1, kMaxChunk);
    const int32_t total = input.ConsumeIntegralInRange<int32_t>(0, kMaxFrames);
    const int32_t fadeStart = input.ConsumeIntegralInRange<int32_t>(0, total);
    const int32_t fadeMs = input.ConsumeIntegral<int32_t>();
    WriteTune(input.ConsumeRemainingBytes<uint8_t>());

    // Every input starts from the same state: 16-bit stereo, no tune.
    pxtone_Reset(nullptr, 2, 44100, 16, 0.0f, 0, nullptr);
    pxtone_Tune_Release();
    pxtone_Tune_Load(nullptr, nullptr, TunePath().c_str());
    int32_t beats = 0, beatClock = 0, measures = 0;
    float tempo = 0;
    pxtone_Tune_GetInformation(&beats, &tempo, &beatClock, &measures);
    pxtone_Tune_GetPlayMeas();
    pxtone_Tune_GetRepeatMeas();

    pxtone_Tune_SetLoop(loop);
    pxtone_Tune_SetVolume(volume);
    const bool accepted = pxtone_Reset(nullptr, channels, rate, bits, 0.0f, 0, nullptr) != 0;
    int32_t nowChannels = 0, nowRate = 0, nowBits = 0;
    pxtone_GetQuality(&nowChannels, &nowRate, &nowBits, nullptr);
    if (!anyFormat && (!accepted || nowChannels != channels || nowRate != rate || nowBits != bits))
        std::abort(); // a format the program offers was not taken
    pxtone_Tune_Start(0, fadeInMs, 100.0f);

    const int32_t frameBytes = nowChannels * nowBits / 8;
    if (frameBytes < 1 || size_t(frameBytes) > kMaxFrameBytes)
        std::abort(); // the library reports a format it cannot be in
    bool fadeStarted = false;
    for (int32_t done = 0; done < total;) {
        if (!fadeStarted && done >= fadeStart) {
            pxtone_Tune_Fadeout(fadeMs);
            fadeStarted = true;
        }
        int32_t frames = std::min(chunk, total - done);
        if (!fadeStarted && done + frames > fadeStart)
            frames = fadeStart - done;
        Vomit(frames, frameBytes);
        done += frames;
    }
    // The name is read up to its NUL, as the program decodes it.
    if (std::strlen(pxtone_Tune_GetName()) > size)
        std::abort();
    return 0;
}

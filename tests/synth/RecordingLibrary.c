/* A test stand-in for the synthesizer library: every entry point records its
 * call with its arguments, answers from a tune set by the test, and renders a
 * pattern that tests can check frame by frame. The log format and the extra
 * exports are described in tests/support/RecordingLibrary.h.
 *
 * Built several times (tests/synth/CMakeLists.txt):
 *   RECORDING_VERSION=a,b,c,d    carries the version note a.b.c.d
 *   RECORDING_MALFORMED_NOTE     carries a note of the right owner and type
 *                                with a 4-byte description
 *   RECORDING_TWO_ARGUMENT_START Tune_Start takes two parameters, as the
 *                                libraries before 0.9.1.8 do
 *   RECORDING_WITHOUT_QUALITY    does not export pxtone_GetQuality
 *   RECORDING_HANGING_LOAD       pxtone_Tune_Load creates "<name>.hanging"
 *                                beside the tune, then never returns
 *   RECORDING_HANGING_RENDER     a pxtone_Tune_Vomit after the first one
 *                                since a Tune_Start blocks every signal,
 *                                creates "<name>.hanging" beside the tune
 *                                loaded last, then never returns
 *   RECORDING_TROUBLED_RENDER    as RECORDING_HANGING_RENDER for a tune whose
 *                                file name holds "hang"; a tune whose file
 *                                name holds "crash" ends the process with
 *                                SIGSEGV in its first pxtone_Tune_Vomit;
 *                                others render as ever
 *   RECORDING_CRASHING_CONSTRUCTOR
 *                                the loader's run of its constructor ends the
 *                                process with SIGSEGV
 *   RECORDING_CLOCKED_LOOP       renders the tune's time line and loops it,
 *                                counting frames unlike the stand-in: a
 *                                measure starts at floor(clock x frames per
 *                                clock) in single precision
 *   RECORDING_VECTOR_STATE       Tune_Vomit records whether the upper halves
 *                                of the AVX registers are in use as it is
 *                                called, and leaves them in use as it returns */
#include <inttypes.h>
#include <locale.h>
#include <math.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "synth/VersionNote.h"

#define RECORDING_EXPORT __attribute__((visibility("default")))

#if defined(RECORDING_CRASHING_CONSTRUCTOR)
__attribute__((constructor)) static void crash(void) {
    raise(SIGSEGV);
}
#endif

#if defined(RECORDING_VERSION)
#define RECORDING_NOTE(...) PXTONE_DEFINE_VERSION_NOTE(__VA_ARGS__)
RECORDING_NOTE(RECORDING_VERSION);
#elif defined(RECORDING_MALFORMED_NOTE)
struct MalformedNote {
    uint32_t nameSize;
    uint32_t descSize;
    uint32_t type;
    char name[8];
    uint16_t words[2];
};
static const struct MalformedNote malformedNote
    __attribute__((section(".note.pxtone.version"), used, aligned(4))) = {
        7, 4, PXTONE_VERSION_NOTE_TYPE, PXTONE_VERSION_NOTE_OWNER, {1, 0}};
#endif

/* ---- the log ---- */

static char* logText;
static size_t logLength;
static size_t logCapacity;

static void append(const char* text, size_t length) {
    if (logLength + length + 1 > logCapacity) {
        size_t capacity = logCapacity ? logCapacity : 4096;
        while (logLength + length + 1 > capacity)
            capacity *= 2;
        char* grown = realloc(logText, capacity);
        if (!grown)
            abort();
        logText = grown;
        logCapacity = capacity;
    }
    memcpy(logText + logLength, text, length);
    logLength += length;
    logText[logLength] = '\0';
}

static void appendf(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    append(buffer, length < (int)sizeof buffer ? (size_t)length : sizeof buffer - 1);
}

/* One call: "name(" then arguments separated by "," then ")\n". */
static int argumentCount;

static void begin(const char* name) {
    append(name, strlen(name));
    append("(", 1);
    argumentCount = 0;
}
static void separate(void) {
    if (argumentCount++ > 0)
        append(",", 1);
}
static void argInt(int32_t value) {
    separate();
    appendf("%" PRId32, value);
}
/* The shortest fixed-point text that reads back as the same float, always
 * with a point (100.0, 0.1); very large, tiny or non-finite values in
 * scientific notation. */
static void argFloat(float value) {
    locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    locale_t previous = uselocale(c);
    char text[64];
    int found = 0;
    for (int decimals = 0; decimals <= 12 && !found && fabsf(value) < 1e9f; ++decimals) {
        snprintf(text, sizeof text, "%.*f", decimals, (double)value);
        found = strtof(text, NULL) == value;
    }
    if (!found)
        snprintf(text, sizeof text, "%.9g", (double)value);
    uselocale(previous);
    freelocale(c);
    separate();
    append(text, strlen(text));
    if (!strpbrk(text, ".en"))
        append(".0", 2);
}
/* Handles: the address in hexadecimal, null as 0x0. */
static void argHandle(const void* pointer) {
    separate();
    appendf("0x%" PRIxPTR, (uintptr_t)pointer);
}
/* Buffers that the library reads or writes: whether one was given. */
static void argBuffer(const void* pointer) {
    separate();
    append(pointer ? "ptr" : "null", pointer ? 3 : 4);
}
static void argString(const char* text) {
    separate();
    if (!text) {
        append("null", 4);
        return;
    }
    append("\"", 1);
    append(text, strlen(text));
    append("\"", 1);
}
static void end(void) {
    append(")\n", 2);
}

/* ---- the state that tests set, and the output format ---- */

static int32_t tuneBeats = 4;
static float tuneTempo = 120.0f;
static int32_t tuneClock = 480;
static int32_t tuneMeasures = 4;
static int32_t tunePlay = 4;
static int32_t tuneRepeat = 0;
static char tuneName[1024];
static int32_t streaming;
static int32_t channels = 2;
static int32_t rate = 44100;
static int32_t bits = 16;
static uint32_t frameIndex;
#if defined(RECORDING_CLOCKED_LOOP)
static int64_t tunePlace; /* frames into the tune's time line */
#endif

__attribute__((destructor)) static void recordingUnload(void) {
    free(logText);
    logText = NULL;
    logLength = logCapacity = 0;
}

RECORDING_EXPORT const char* recording_log(void) {
    return logText ? logText : "";
}

RECORDING_EXPORT void recording_clear(void) {
    logLength = 0;
    if (logText)
        logText[0] = '\0';
}

RECORDING_EXPORT void recording_set_tune(int32_t beats, float tempo, int32_t clock,
                                         int32_t measures, int32_t play, int32_t repeat,
                                         const char* name) {
    tuneBeats = beats;
    tuneTempo = tempo;
    tuneClock = clock;
    tuneMeasures = measures;
    tunePlay = play;
    tuneRepeat = repeat;
    snprintf(tuneName, sizeof tuneName, "%s", name ? name : "");
}

RECORDING_EXPORT void recording_set_streaming(int32_t value) {
    streaming = value;
}

/* Tests wait for the file "<name>.hanging" to know that a call hangs now. */
#if defined(RECORDING_TROUBLED_RENDER)
#define RECORDING_HANGING_RENDER
#endif

#if defined(RECORDING_HANGING_LOAD) || defined(RECORDING_HANGING_RENDER)
static void markHanging(const char* name) {
    char marker[4096];
    snprintf(marker, sizeof marker, "%s.hanging", name);
    FILE* file = fopen(marker, "w");
    if (file)
        fclose(file);
}
#endif

#if defined(RECORDING_HANGING_RENDER)
static char loadedName[4096];

/* Whether the file name of the tune loaded last holds `word`; always for a
 * build that hangs on every tune. */
static int loadedNameHolds(const char* word) {
#if defined(RECORDING_TROUBLED_RENDER)
    const char* const slash = strrchr(loadedName, '/');
    return strstr(slash ? slash + 1 : loadedName, word) != NULL;
#else
    (void)word;
    return 1;
#endif
}
#endif

/* ---- the 20 entry points ---- */

/* Ready and Reset take the same seven configuration values. */
static int32_t recordConfiguration(const char* name, void* owner, int32_t newChannels,
                                   int32_t newRate, int32_t newBits, float bufferSeconds,
                                   int32_t flag, void* pointer) {
    begin(name);
    argHandle(owner);
    argInt(newChannels);
    argInt(newRate);
    argInt(newBits);
    argFloat(bufferSeconds);
    argInt(flag);
    argHandle(pointer);
    end();
    channels = newChannels;
    rate = newRate;
    bits = newBits;
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Ready(void* owner, int32_t newChannels, int32_t newRate,
                                      int32_t newBits, float bufferSeconds, int32_t flag,
                                      void* pointer) {
    return recordConfiguration("pxtone_Ready", owner, newChannels, newRate, newBits, bufferSeconds,
                               flag, pointer);
}

RECORDING_EXPORT int32_t pxtone_Reset(void* owner, int32_t newChannels, int32_t newRate,
                                      int32_t newBits, float bufferSeconds, int32_t flag,
                                      void* pointer) {
    return recordConfiguration("pxtone_Reset", owner, newChannels, newRate, newBits, bufferSeconds,
                               flag, pointer);
}

RECORDING_EXPORT int32_t pxtone_Release(void) {
    begin("pxtone_Release");
    end();
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_Release(void) {
    begin("pxtone_Tune_Release");
    end();
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_Load(void* module, const char* type, const char* name) {
    begin("pxtone_Tune_Load");
    argHandle(module);
    argString(type);
    argString(name);
    end();
#if defined(RECORDING_HANGING_LOAD)
    if (name)
        markHanging(name);
    for (;;)
        pause();
#elif defined(RECORDING_HANGING_RENDER)
    snprintf(loadedName, sizeof loadedName, "%s", name ? name : "");
#endif
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_Read(const void* data, int32_t size) {
    begin("pxtone_Tune_Read");
    argBuffer(data);
    argInt(size);
    end();
    return 1;
}

#if defined(RECORDING_TWO_ARGUMENT_START)
RECORDING_EXPORT int32_t pxtone_Tune_Start(int32_t position, int32_t fadeInMs) {
    begin("pxtone_Tune_Start");
    argInt(position);
    argInt(fadeInMs);
    end();
    frameIndex = 0;
    return 1;
}
#else
RECORDING_EXPORT int32_t pxtone_Tune_Start(int32_t position, int32_t fadeInMs, float third) {
    begin("pxtone_Tune_Start");
    argInt(position);
    argInt(fadeInMs);
    argFloat(third);
    end();
    frameIndex = 0;
    return 1;
}
#endif

RECORDING_EXPORT int32_t pxtone_Tune_Stop(void) {
    begin("pxtone_Tune_Stop");
    end();
    return 1;
}

/* Every sample of a frame holds the frame's running index since the last
 * Tune_Start: its low 8 bits as an unsigned byte, or its low 16 bits as a
 * little-endian 16-bit word, one per channel. */
#if defined(RECORDING_CLOCKED_LOOP)
/* The first frame of a measure, placed by the tune's clock. */
static int64_t measureStart(int32_t measure) {
    const float framesPerClock = (float)rate * 60.0f / (tuneTempo * (float)tuneClock);
    return (int64_t)floorf((float)measure * (float)(tuneBeats * tuneClock) * framesPerClock);
}
#endif

/* Every sample of a frame holds the frame's running index since the last
 * Tune_Start: its low 8 bits as an unsigned byte, or its low 16 bits as a
 * little-endian 16-bit word, one per channel. The clocked build holds a hash
 * of the frame's place in the tune instead, which goes back to the repeat
 * measure's first frame at the start of the measure after the last. */
#if defined(RECORDING_VECTOR_STATE)
#include <cpuid.h>

/* Whether the processor has AVX and tells which state is in use (XGETBV with
 * ECX = 1). */
static int vectorStateKnown(void) {
    unsigned a, b, c, d;
    if (!__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || !((a >> 2) & 1))
        return 0;
    return __builtin_cpu_supports("avx");
}

/* 1 when the upper halves of the YMM registers are in use, -1 when the
 * processor cannot tell. */
static int32_t upperVectorState(void) {
    if (!vectorStateKnown())
        return -1;
    uint32_t low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (int32_t)((low >> 2) & 1);
}

/* What code compiled for AVX without vzeroupper leaves: a YMM register whose
 * upper half is set. */
static void leaveUpperVectorState(void) {
    if (vectorStateKnown())
        __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}
#endif

RECORDING_EXPORT int32_t pxtone_Tune_Vomit(void* buffer, int32_t frames) {
#if defined(RECORDING_VECTOR_STATE)
    const int32_t upper = upperVectorState();
#endif
    begin("pxtone_Tune_Vomit");
    argBuffer(buffer);
    argInt(frames);
#if defined(RECORDING_VECTOR_STATE)
    argInt(upper);
#endif
    end();
    if (!buffer || frames <= 0)
        return 0;
#if defined(RECORDING_TROUBLED_RENDER)
    if (loadedNameHolds("crash"))
        raise(SIGSEGV);
#endif
#if defined(RECORDING_HANGING_RENDER)
    if (frameIndex > 0 && loadedNameHolds("hang")) {
        sigset_t every;
        sigfillset(&every);
        sigprocmask(SIG_BLOCK, &every, NULL);
        markHanging(loadedName);
        for (;;)
            pause();
    }
#endif
    const int32_t samplesPerFrame = channels == 1 ? 1 : 2;
    uint8_t* out = buffer;
    for (int32_t frame = 0; frame < frames; ++frame, ++frameIndex) {
#if defined(RECORDING_CLOCKED_LOOP)
        if (frameIndex == 0)
            tunePlace = 0;
        const uint32_t hash = (uint32_t)tunePlace * 2654435761u;
        const uint32_t value = bits == 8 ? hash >> 24 : hash >> 16;
        if (++tunePlace == measureStart(tunePlay))
            tunePlace = measureStart(tuneRepeat);
#else
        const uint32_t value = frameIndex;
#endif
        for (int32_t channel = 0; channel < samplesPerFrame; ++channel) {
            *out++ = (uint8_t)(value & 0xFF);
            if (bits != 8)
                *out++ = (uint8_t)((value >> 8) & 0xFF);
        }
    }
#if defined(RECORDING_VECTOR_STATE)
    leaveUpperVectorState();
#endif
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_Fadeout(int32_t fadeMs) {
    begin("pxtone_Tune_Fadeout");
    argInt(fadeMs);
    end();
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_SetVolume(float volume) {
    begin("pxtone_Tune_SetVolume");
    argFloat(volume);
    end();
    return 1;
}

RECORDING_EXPORT int32_t pxtone_Tune_SetLoop(int32_t loop) {
    begin("pxtone_Tune_SetLoop");
    argInt(loop);
    end();
    return 1;
}

RECORDING_EXPORT const char* pxtone_GetLastError(void) {
    begin("pxtone_GetLastError");
    end();
    return "";
}

RECORDING_EXPORT int32_t pxtone_Tune_GetInformation(int32_t* beats, float* tempo, int32_t* clock,
                                                    int32_t* measures) {
    begin("pxtone_Tune_GetInformation");
    argBuffer(beats);
    argBuffer(tempo);
    argBuffer(clock);
    argBuffer(measures);
    end();
    if (beats)
        *beats = tuneBeats;
    if (tempo)
        *tempo = tuneTempo;
    if (clock)
        *clock = tuneClock;
    if (measures)
        *measures = tuneMeasures;
    return 1;
}

#if !defined(RECORDING_WITHOUT_QUALITY)
RECORDING_EXPORT int32_t pxtone_GetQuality(int32_t* outChannels, int32_t* outRate, int32_t* outBits,
                                           int32_t* framesPerBuffer) {
    begin("pxtone_GetQuality");
    argBuffer(outChannels);
    argBuffer(outRate);
    argBuffer(outBits);
    argBuffer(framesPerBuffer);
    end();
    if (outChannels)
        *outChannels = channels;
    if (outRate)
        *outRate = rate;
    if (outBits)
        *outBits = bits;
    if (framesPerBuffer)
        *framesPerBuffer = 0;
    return 1;
}
#endif

RECORDING_EXPORT const char* pxtone_Tune_GetName(void) {
    begin("pxtone_Tune_GetName");
    end();
    return tuneName;
}

RECORDING_EXPORT const char* pxtone_Tune_GetComment(void) {
    begin("pxtone_Tune_GetComment");
    end();
    return "";
}

RECORDING_EXPORT int32_t pxtone_Tune_GetRepeatMeas(void) {
    begin("pxtone_Tune_GetRepeatMeas");
    end();
    return tuneRepeat;
}

RECORDING_EXPORT int32_t pxtone_Tune_GetPlayMeas(void) {
    begin("pxtone_Tune_GetPlayMeas");
    end();
    return tunePlay;
}

RECORDING_EXPORT int32_t pxtone_Tune_IsStreaming(void) {
    begin("pxtone_Tune_IsStreaming");
    end();
    return streaming;
}

/* The C interface of the synthesizer library "pxtone.dll", as this program
 * calls it. Plain C so that the stand-in library can include it too.
 *
 * Every integer is 32 bits wide and every float is IEEE single precision.
 * Results are nonzero on success unless said otherwise; the program ignores
 * them except where noted. All calls come from one thread.
 *
 * The library holds one tune (and one output configuration) per process, in
 * state of its own: tunes are rendered side by side only in separate
 * processes, each with its own copy of the library (puchiporo-cli -j). */
#ifndef PUCHIPORO_PXTONE_API_H
#define PUCHIPORO_PXTONE_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Readies the library with an output configuration: owner window, channels
 * (1 or 2), sample rate in frames per second, bits per sample (8 or 16),
 * buffer length in seconds (a value above 0 plays through the sound device),
 * a flag and a pointer whose meaning is the library's own. */
typedef int32_t (*pxtone_Ready_t)(void* owner, int32_t channels, int32_t rate, int32_t bits,
                                  float bufferSeconds, int32_t flag, void* pointer);
/* Sets the output format again, keeping loop and volume. Same arguments. */
typedef int32_t (*pxtone_Reset_t)(void* owner, int32_t channels, int32_t rate, int32_t bits,
                                  float bufferSeconds, int32_t flag, void* pointer);
/* The last call before the library is unloaded. */
typedef int32_t (*pxtone_Release_t)(void);
/* Frees the loaded tune; harmless when there is none. */
typedef int32_t (*pxtone_Tune_Release_t)(void);
/* (NULL, NULL, path) loads a tune file; (module, type, name) loads the
 * resource that the module exports as the symbols <type>_<name>_data and
 * <type>_<name>_size. A failed load leaves no tune; later calls stay safe. */
typedef int32_t (*pxtone_Tune_Load_t)(void* module, const char* type, const char* name);
/* Loads a tune from memory. Resolved, never called by the program. */
typedef int32_t (*pxtone_Tune_Read_t)(const void* data, int32_t size);
/* Starts from the beginning, fading in over fadeInMs milliseconds. The
 * third argument (always 100.0) is passed only to version 0.9.1.8 and up. */
typedef int32_t (*pxtone_Tune_Start2_t)(int32_t position, int32_t fadeInMs);
typedef int32_t (*pxtone_Tune_Start3_t)(int32_t position, int32_t fadeInMs, float third);
/* Stops playing through the sound device. */
typedef int32_t (*pxtone_Tune_Stop_t)(void);
/* Writes exactly `frames` frames into `buffer`, interleaved, in the format of
 * the last Reset: 8-bit unsigned or 16-bit signed little-endian samples. */
typedef int32_t (*pxtone_Tune_Vomit_t)(void* buffer, int32_t frames);
/* From now on, the output fades linearly to silence over fadeMs ms. */
typedef int32_t (*pxtone_Tune_Fadeout_t)(int32_t fadeMs);
/* Scales the output; 1.0 leaves it unchanged. */
typedef int32_t (*pxtone_Tune_SetVolume_t)(float volume);
/* -1: after the play measure, play goes on at the repeat measure, endlessly. */
typedef int32_t (*pxtone_Tune_SetLoop_t)(int32_t loop);
/* Text of the last error. Resolved, never called by the program. */
typedef const char* (*pxtone_GetLastError_t)(void);
/* Beats per measure, tempo in beats per minute, clocks per beat, measures. */
typedef int32_t (*pxtone_Tune_GetInformation_t)(int32_t* beats, float* tempo, int32_t* beatClock,
                                                int32_t* measures);
/* The current output configuration. Resolved, never called by the program. */
typedef int32_t (*pxtone_GetQuality_t)(int32_t* channels, int32_t* rate, int32_t* bits,
                                       int32_t* framesPerBuffer);
/* The loaded tune's name, zero-terminated, in the locale's encoding; owned by
 * the library and valid until the next call. Never NULL. */
typedef const char* (*pxtone_Tune_GetName_t)(void);
/* The tune's comment. Resolved, never called by the program. */
typedef const char* (*pxtone_Tune_GetComment_t)(void);
/* The measure where a loop resumes, and where play ends. */
typedef int32_t (*pxtone_Tune_GetRepeatMeas_t)(void);
typedef int32_t (*pxtone_Tune_GetPlayMeas_t)(void);
/* Nonzero while the library plays through the sound device by itself. */
typedef int32_t (*pxtone_Tune_IsStreaming_t)(void);

#ifdef __cplusplus
}
#endif

#endif

// What each output format is called, where, and what its quality means.
#pragma once

#include <array>
#include <cstdint>

#include "encode/AudioEncoder.h"

struct OutputFormatInfo {
    OutputFormat format;
    const char* label;     // the window's drop-down and the log
    const char* cliName;   // puchiporo-cli's --format word
    const char* extension; // of the output file, with its "."
    bool holdsLoop;        // the file can say where its loop is
    // The quality's range; low == high for a format without one.
    int32_t qualityLow;
    int32_t qualityHigh;
};

// In the order of the drop-down, which is the stored index.
inline constexpr std::array<OutputFormatInfo, 5> OutputFormats{{
    {OutputFormat::Wave, "WAVE", "wav", ".wav", true, 0, 0},
    {OutputFormat::Flac, "FLAC", "flac", ".flac", true, 0, 8},
    {OutputFormat::Vorbis, "Ogg Vorbis", "ogg", ".ogg", true, -1, 10},
    {OutputFormat::Opus, "Opus", "opus", ".opus", true, 6, 512},
    {OutputFormat::Mp3, "MP3", "mp3", ".mp3", false, 0, 9},
}};

inline const OutputFormatInfo& FormatInfo(OutputFormat format) {
    return OutputFormats[static_cast<size_t>(format)];
}

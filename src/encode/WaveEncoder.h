// PCM WAVE: the 44-byte header, the library's samples as they come, and,
// when asked for, chunks after the data: `smpl` with the loop (one forward
// loop, its last frame inclusive) and `LIST`/`INFO` with the title (INAM) and
// the program (ISFT). Without them the file is exactly header and data.
#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeWaveEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable);

// The most bytes that can follow the data for these settings (the pad byte
// included), which the data must leave room for under the 32-bit sizes.
qint64 WaveTrailerBytes(const EncodeSettings& settings);

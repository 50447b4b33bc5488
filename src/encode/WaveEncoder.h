// PCM WAVE: the header, then the library's samples as they come, to the end
// of the file. When asked for, chunks go between the format and the data:
// `smpl` with the loop (one forward loop, its last frame inclusive) and
// `LIST`/`INFO` with the title (INAM) and the program (ISFT). Without them
// the file is exactly the 44-byte header and the data.
//
// A file (seekable) ends late: EndWithLoop says where its loop is, in the
// `smpl` chunk that a loop in the settings reserved; a file left without a
// loop gets a `JUNK` chunk of the same size in its place. A stream
// gets the whole header first, sized by the planned frames, with the
// settings' loop.
#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeWaveEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable);

// The bytes the file holds besides the 44-byte header's fields and the
// samples (its chunks before the data), which the data must leave room for
// under the 32-bit sizes.
qint64 WaveChunkBytes(const EncodeSettings& settings);

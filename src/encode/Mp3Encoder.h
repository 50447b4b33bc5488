// MP3 through LAME, in VBR at the quality 0..9 (0 best), at the output rate
// that LAME chooses. An ID3v2 tag first holds the title (TIT2) and the encoder
// (TSSE) in UTF-16; MP3 has no field for the loop. On a seekable sink the LAME
// tag frame (frame count, encoder delay and padding, for an exact, gapless
// length) is filled in at the end; a stream goes without it.
#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeMp3Encoder(const EncodeSettings& settings, RenderSink& sink,
                                             bool seekable);

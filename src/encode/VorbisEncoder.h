#pragma once

#include "encode/AudioEncoder.h"

// Ogg Vorbis through libvorbis. The pages go out in order; at the finish, a
// file's comments are rewritten in place with the loop that came at the end
// (EndWithLoop), or without the loop where its render ended early. A stream
// (`seekable` false) is only ever appended to.
std::unique_ptr<AudioEncoder> MakeVorbisEncoder(const EncodeSettings& settings, RenderSink& sink,
                                                bool seekable);

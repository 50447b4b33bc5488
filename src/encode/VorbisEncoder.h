#pragma once

#include "encode/AudioEncoder.h"

// Ogg Vorbis through libvorbis. The pages go out in order; at the finish, a
// file whose render ended early gets the loop taken out of its comments in
// place. A stream (`seekable` false) is only ever appended to.
std::unique_ptr<AudioEncoder> MakeVorbisEncoder(const EncodeSettings& settings, RenderSink& sink,
                                                bool seekable);

// Ogg Opus through libopusenc. The stream decodes at 48 kHz: libopusenc
// resamples any other rate itself and keeps the original rate in the header;
// the loop points in the comments count in 48 kHz frames. The quality is the
// bit rate in kbit/s. The pages go out in order; at the finish, a file's
// comments are rewritten in place with the loop that came at the end
// (EndWithLoop), or without the loop where its render ended early. A stream
// (`seekable` false) is only ever appended to.
#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeOpusEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable);

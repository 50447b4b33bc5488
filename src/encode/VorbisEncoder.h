#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeVorbisEncoder(const EncodeSettings& settings, RenderSink& sink);

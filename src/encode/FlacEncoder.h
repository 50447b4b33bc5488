/*
 * Lets MakeEncoder build the FLAC encoder without including libFLAC's headers.
 */
#pragma once

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeFlacEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable);

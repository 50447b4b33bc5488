#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "encode/AudioEncoder.h"

std::unique_ptr<AudioEncoder> MakeFlacEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable);

// The comment block `block` (its header and body, as the encoder wrote it)
// with `comments` in place of its own, followed by a PADDING block of the
// bytes that frees, which takes over the block's last-block flag: as many
// bytes as `block`, so that the audio frames after it stay where they are.
// Throws EncodeError when the comments do not fit or the block holds no
// comment list.
QByteArray RewrittenCommentBlock(QByteArrayView block, const std::vector<QByteArray>& comments);

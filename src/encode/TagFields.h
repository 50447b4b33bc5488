// The comment fields that FLAC, Ogg Vorbis and Opus files carry: the title,
// the encoder, and the loop that games read (LOOPSTART, LOOPLENGTH, in sample
// frames of the file as it decodes).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <utility>
#include <vector>

#include "encode/AudioEncoder.h"

// Field name and UTF-8 value pairs, in the order they are written: LOOPSTART
// and LOOPLENGTH (with a loop), TITLE (when there is one), then ENCODER (when
// there is one). The loop comes first because some game engines read only
// the first 255 bytes of the comment packet, which a long title would fill.
// `decodedRate` is the rate the file decodes at (Opus: always 48000); the
// loop, in frames of the PCM's rate, is scaled to it with each end rounded
// up, as libopusenc rounds the decoded length: a loop to the end of the
// render ends exactly at the end of the decoded file. A loop that comes at
// the end (loopAtEnd) is written 20 digits wide, more than any loop's
// numbers take, so that its comments can be rewritten in place. A value ends
// at its first NUL, as the encoder libraries take it.
std::vector<std::pair<QByteArray, QByteArray>> CommentFields(const EncodeSettings& settings,
                                                             int32_t decodedRate);
// "NAME=value", as Vorbis comments hold a field.
std::vector<QByteArray> CommentStrings(const EncodeSettings& settings, int32_t decodedRate);

// The comment list `list`, as FLAC and Ogg store it (the vendor string, the
// number of comments, then the comments; the number and each length 32-bit
// little endian), with `comments` in place of its own: the vendor string
// stays. Throws EncodeError when `list` does not begin with a vendor string.
QByteArray WithComments(QByteArrayView list, const std::vector<QByteArray>& comments);

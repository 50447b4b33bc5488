// The first pages of an Ogg stream as they went into its file, up to the one
// that ends the comment packet (the stream's second packet), kept so that the
// comments can be rewritten in place once the render is over.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "encode/AudioEncoder.h"
#include "encode/RenderSink.h"

class OggHeaderPages {
public:
    // Takes the stream's next page, written at `offset`; the pages after the
    // end of the comment packet are not kept.
    void Keep(qint64 offset, QByteArrayView page);

    // Writes the comment packet again with `comments` in place of its own. It
    // keeps its vendor string and its length: zero bytes fill what the
    // comments leave, after Vorbis' framing bit or as Opus' padding, which
    // readers skip. The pages keep their sizes and only get new checksums.
    // The comment list begins `listStart` bytes into the packet, after the
    // codec's signature; with `framingBit`, a set framing bit ends it.
    // Throws EncodeError when the comments do not fit, or when the pages
    // kept are not well-formed or do not hold the whole packet.
    void ReplaceComments(ByteSink& sink, qsizetype listStart,
                         const std::vector<QByteArray>& comments, bool framingBit);
    // Replaces the comments of the settings the header was written with,
    // `header`, by those of `finished` where they differ (the file's loop
    // came at the end, or it ends before its loop), in frames at
    // `decodedRate`.
    void UpdateComments(ByteSink& sink, qsizetype listStart, bool framingBit,
                        const EncodeSettings& header, const EncodeSettings& finished,
                        int32_t decodedRate);

private:
    struct Page {
        qint64 offset;
        QByteArray bytes;
    };

    std::vector<Page> pages;
    int packetsEnded = 0;   // on the kept pages
    bool malformed = false; // a kept page is not laid out as one
};

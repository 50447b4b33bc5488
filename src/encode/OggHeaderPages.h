// The first pages of an Ogg stream as they went into its file, up to the one
// that ends the comment packet (the stream's second packet), kept so that the
// comments can be rewritten in place once the render is over.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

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
    void ReplaceComments(ByteSink& sink, qsizetype listStart,
                         const std::vector<QByteArray>& comments, bool framingBit);

private:
    struct Page {
        qint64 offset;
        QByteArray bytes;
    };

    std::vector<Page> pages;
    int packetsEnded = 0; // on the kept pages
};

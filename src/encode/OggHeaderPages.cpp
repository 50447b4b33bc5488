/*
 * Copies the leading pages of an Ogg stream as they are written, then patches the second packet in
 * those copies and writes the pages back at their old offsets. Keep must be given the pages in
 * stream order from the first, because it finds packet ends by counting lacing values.
 * ReplaceComments joins the packet's pieces, builds contents of the same length and spreads them
 * over the same places, so no lacing value or offset changes.
 */
#include "encode/OggHeaderPages.h"

#include <algorithm>
#include <ogg/ogg.h>

#include "encode/TagFields.h"

namespace {

// A page header holds its segment count at byte 26 and then one lacing value
// a segment: a value below 255 ends a packet.
constexpr qsizetype kSegmentCountAt = 26;
constexpr qsizetype kLacingAt = 27;

qsizetype HeaderSize(QByteArrayView page) {
    return kLacingAt + static_cast<uchar>(page[kSegmentCountAt]);
}

// Whether `page` is laid out as an Ogg page: the capture pattern and version
// 0, its header and the body that its lacing values add up to, nothing more.
bool WellFormed(QByteArrayView page) {
    // The length test comes first because HeaderSize reads byte 26; the second size test then
    // keeps the loop over the lacing values inside the page.
    if (page.size() < kLacingAt || !page.startsWith("OggS") || page[4] != 0 ||
        page.size() < HeaderSize(page))
        return false;
    qsizetype size = HeaderSize(page);
    for (qsizetype i = kLacingAt; i < HeaderSize(page); ++i)
        size += static_cast<uchar>(page[i]);
    return page.size() == size;
}

} // namespace

void OggHeaderPages::Keep(qint64 offset, QByteArrayView page) {
    if (packetsEnded >= 2 || malformed)
        return;
    pages.push_back({offset, page.toByteArray()});
    // Nothing follows a page that is not one: ReplaceComments refuses it.
    if (!WellFormed(page)) {
        malformed = true;
        return;
    }
    // A 600-byte packet has the lacing values 255, 255, 90 and counts once, at the 90; a 510-byte
    // one needs a closing 0. A page ending on 255 leaves its packet open for the next page.
    for (qsizetype i = kLacingAt; i < HeaderSize(page); ++i)
        if (static_cast<uchar>(page[i]) < 255)
            ++packetsEnded;
}

void OggHeaderPages::ReplaceComments(ByteSink& sink, qsizetype listStart,
                                     const std::vector<QByteArray>& comments, bool framingBit) {
    if (malformed || packetsEnded < 2)
        throw EncodeError("the Ogg header pages do not hold the comment packet");
    // The comment packet's bytes on each page it spans.
    struct Run {
        Page* page;
        qsizetype from;
        qsizetype size;
    };
    // The runs point into `pages`, which must not grow or shrink until they are written.
    std::vector<Run> runs;
    QByteArray packet;
    int packetIndex = 0;
    for (Page& page : pages) {
        const qsizetype headerSize = HeaderSize(page.bytes);
        qsizetype at = headerSize;
        for (qsizetype i = kLacingAt; i < headerSize && packetIndex < 2; ++i) {
            const auto lacing = static_cast<uchar>(page.bytes[i]);
            if (packetIndex == 1) {
                if (runs.empty() || runs.back().page != &page)
                    runs.push_back({&page, at, 0});
                runs.back().size += lacing;
                packet += page.bytes.sliced(at, lacing);
            }
            // Also steps over the first packet's bytes, in case the comment packet begins on the
            // same page.
            at += lacing;
            if (lacing < 255)
                ++packetIndex;
        }
    }

    if (packet.size() < listStart)
        throw EncodeError("the comment packet is shorter than its signature");
    QByteArray rewritten =
        packet.first(listStart) + WithComments(QByteArrayView(packet).sliced(listStart), comments);
    if (framingBit)
        rewritten += '\1';
    // The framing bit is already counted here, so it needs room too.
    if (rewritten.size() > packet.size())
        throw EncodeError("the comments outgrew their room");
    rewritten.append(packet.size() - rewritten.size(), '\0');
    qsizetype done = 0;
    for (const Run& run : runs) {
        QByteArray& bytes = run.page->bytes;
        std::copy_n(rewritten.constData() + done, run.size, bytes.data() + run.from);
        done += run.size;
        auto* data = reinterpret_cast<unsigned char*>(bytes.data());
        const qsizetype headerSize = HeaderSize(bytes);
        // The checksum covers header and body, so it is set after the copy, directly in the kept
        // bytes.
        ogg_page page{data, headerSize, data + headerSize, bytes.size() - headerSize};
        ogg_page_checksum_set(&page);
        sink.WriteAt(run.page->offset, bytes.constData(), bytes.size());
    }
}

void OggHeaderPages::UpdateComments(ByteSink& sink, qsizetype listStart, bool framingBit,
                                    const EncodeSettings& header, const EncodeSettings& finished,
                                    int32_t decodedRate) {
    // Equal comments cause no write, and no throw even if the kept pages are malformed.
    const std::vector<QByteArray> comments = CommentStrings(finished, decodedRate);
    if (comments != CommentStrings(header, decodedRate))
        ReplaceComments(sink, listStart, comments, framingBit);
}

// An encoder whose sink fails (a full disk, a closed pipe) ends cleanly: no
// crash, no error of its own, and no further writes; a file takes the loop
// that comes at the end of its render, though it holds nothing more.
#include <cerrno>
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"

namespace {

// Takes `capacity` bytes, then fails as a full disk does; counts the writes
// that come after the failure.
class FullSink : public RenderSink {
public:
    explicit FullSink(qint64 bytes) : capacity(bytes) {}

    // Appending is a write at the current end, so both ways in share one capacity check and one
    // count of late writes.
    void Append(const void* data, qint64 size) override { WriteAt(length, data, size); }
    void WriteAt(qint64 offset, const void*, qint64 size) override {
        if (Failed()) {
            ++writesAfterFailure;
            return;
        }
        // A write that would pass the capacity is refused whole and length stays as it was; one
        // that ends exactly at the capacity still fits. With capacity 0 the first write of any
        // size fails.
        if (offset + size > capacity) {
            Error = ENOSPC;
            return;
        }
        // Writing over earlier bytes, as when a header is patched, must not shrink the size: 4
        // bytes at offset 4 of 9000 leave it at 9000.
        length = std::max(length, offset + size);
    }
    qint64 Size() const override { return length; }

    int writesAfterFailure = 0;

private:
    qint64 capacity;
    qint64 length = 0;
};

struct FailureCase {
    const char* name;
    OutputFormat format;
    bool seekable;
    qint64 capacity; // 0: the header fails already
    int32_t quality;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes when
// a test fails.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class EncoderIntoAFailingSink : public testing::TestWithParam<FailureCase> {};

INSTANTIATE_TEST_SUITE_P(Flac, EncoderIntoAFailingSink,
                         testing::Values(FailureCase{"Header", OutputFormat::Flac, true, 0, 5},
                                         FailureCase{"Audio", OutputFormat::Flac, true, 10'000, 5},
                                         FailureCase{"StreamAudio", OutputFormat::Flac, false,
                                                     10'000, 5}),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Vorbis, EncoderIntoAFailingSink,
                         testing::Values(FailureCase{"Header", OutputFormat::Vorbis, false, 0, 4},
                                         FailureCase{"Audio", OutputFormat::Vorbis, false, 10'000,
                                                     4}),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Opus, EncoderIntoAFailingSink,
                         testing::Values(FailureCase{"Header", OutputFormat::Opus, true, 0, 64},
                                         FailureCase{"Audio", OutputFormat::Opus, true, 10'000,
                                                     64}),
                         ByCaseName());
INSTANTIATE_TEST_SUITE_P(Mp3, EncoderIntoAFailingSink,
                         testing::Values(FailureCase{"Header", OutputFormat::Mp3, true, 0, 4},
                                         FailureCase{"Audio", OutputFormat::Mp3, true, 10'000, 4},
                                         FailureCase{"StreamAudio", OutputFormat::Mp3, false,
                                                     10'000, 4}),
                         ByCaseName());

TEST_P(EncoderIntoAFailingSink, EndsWithoutErrorAndStopsWriting) {
    const FailureCase& c = GetParam();
    FullSink sink(c.capacity);
    EncodeSettings settings;
    settings.quality = c.quality;
    settings.plannedFrames = 441'000;
    settings.loop = LoopRegion{1, 1};
    settings.loopAtEnd = c.seekable;
    const int64_t chunk = 220'500; // many FLAC frames and Ogg pages a write
    const QByteArray pcm = TestPcm(settings.pcm, chunk);
    const auto encoder = MakeEncoder(c.format, settings, sink, c.seekable);
    for (int64_t done = 0; done < settings.plannedFrames; done += chunk)
        encoder->Write(pcm.constData(), chunk);
    if (encoder->EndsLate()) {
        EXPECT_NO_THROW(encoder->EndWithLoop(LoopRegion{1000, settings.plannedFrames - 1000}));
    }
    encoder->Finish();
    EXPECT_EQ(sink.ErrorNumber(), ENOSPC);
    EXPECT_EQ(sink.writesAfterFailure, 0);
}

} // namespace

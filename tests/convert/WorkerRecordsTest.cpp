// The records between a batch and its workers: every field of a tune's
// options and of its result comes back as it went, so that a worker converts
// with the options the batch read and the batch places what the worker
// rendered. A field left out of the stream would go back to its default in
// the worker without a word.
#include <QByteArray>
#include <QDataStream>
#include <gtest/gtest.h>

#include "convert/WorkerRecords.h"
#include "support/QtPrinters.h"

namespace {

template <typename T> T RoundTrip(const T& value) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
    }
    QDataStream in(bytes);
    T read{};
    in >> read;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd()) << "bytes left over";
    return read;
}

// Options with every field away from its default, each to a value of its own.
ConversionOptions EveryFieldChanged() {
    ConversionOptions o;
    o.channels = 1;
    o.sampleRate = 22050;
    o.bitsPerSample = 8;
    o.changeVolume = true;
    o.volumePosition = 37;
    o.fadeInSeconds = 1.25L;
    o.chunkFrames = 4410;
    o.waitMs = 7;
    o.fadeMode = FadeMode::Later;
    o.fadeSeconds = 2.5f;
    o.laterSeconds = 3.75L;
    o.lengthMode = LengthMode::Seconds;
    o.loopCount = 4;
    o.seconds = 12.5L;
    o.naming.useOutputFolder = true;
    o.naming.outputFolder = QStringLiteral("/tmp/出力");
    o.naming.useSongName = true;
    o.naming.ifNoname = true;
    o.naming.nonameText = QStringLiteral("(none)");
    o.naming.outputFile = QStringLiteral("-");
    o.naming.outputStreamed = true;
    o.naming.existing = ExistingFiles::Overwrite;
    o.naming.extension = QStringLiteral(".opus");
    o.decimalSeparator = u',';
    o.format = OutputFormat::Opus;
    o.qualities = {1, 9, 96, 7};
    o.loopPoints = true;
    o.splitLoop = true;
    o.waveTags = true;
    return o;
}

TEST(WorkerRecords, OptionsComeBackWhole) {
    const ConversionOptions changed = EveryFieldChanged();
    ASSERT_NE(changed, ConversionOptions());
    EXPECT_EQ(RoundTrip(changed), changed);
    EXPECT_EQ(RoundTrip(ConversionOptions()), ConversionOptions());
}

TEST(WorkerRecords, AResultComesBackWithItsLinesKindsAndFiles) {
    JobResult sent;
    sent.status = 3;
    AppendLog(&sent.lines, LogKind::RenderTime, QStringLiteral("「a」のビルド 0.50秒"));
    AppendLog(&sent.lines, LogKind::NoLoop, QStringLiteral("ループなし"));
    AppendLog(&sent.lines, LogKind::Converted, QStringLiteral("変換しました"));
    sent.messages = {QStringLiteral("一つ目"), QStringLiteral("二つ目")};
    sent.file = {QStringLiteral("/tmp/.puchiporo-1-a.tmp"), 1234, 0};
    sent.part = 2;
    sent.loopFile = {QStringLiteral("/tmp/.puchiporo-1-b.tmp"), 99, 28};
    sent.tuneName = QStringLiteral("曲名");
    sent.renderMs = 500;
    sent.streamed = true;
    sent.streamError = 32;

    const JobResult read = RoundTrip(sent);
    EXPECT_EQ(read.status, sent.status);
    ASSERT_EQ(read.lines.size(), sent.lines.size());
    for (qsizetype i = 0; i < sent.lines.size(); ++i) {
        EXPECT_EQ(read.lines[i].kind, sent.lines[i].kind) << i;
        EXPECT_EQ(read.lines[i].text, sent.lines[i].text) << i;
    }
    EXPECT_EQ(read.messages, sent.messages);
    for (const auto& [got, want] :
         {std::pair{&read.file, &sent.file}, std::pair{&read.loopFile, &sent.loopFile}}) {
        EXPECT_EQ(got->temporaryPath, want->temporaryPath);
        EXPECT_EQ(got->size, want->size);
        EXPECT_EQ(got->writeError, want->writeError);
    }
    EXPECT_EQ(read.part, sent.part);
    EXPECT_EQ(read.tuneName, sent.tuneName);
    EXPECT_EQ(read.renderMs, sent.renderMs);
    EXPECT_EQ(read.streamed, sent.streamed);
    EXPECT_EQ(read.streamError, sent.streamError);
}

} // namespace

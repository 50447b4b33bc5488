// The library is called with a clean vector state at every chunk, though it
// returns from each with the upper halves of the AVX registers in use, as
// code built for AVX without vzeroupper does: the engine clears the state
// where it hands the samples on, in every format.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "convert/ConversionEngine.h"
#include "support/RecordingLibrary.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"

namespace {

TEST(VectorState, IsCleanAtEveryChunkTheLibraryRenders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = TestLibraryPath("recording_vector_state");
    RecordingLibrary library(path);
    ASSERT_TRUE(library.isLoaded());
    TPxtoneInterface binding(reinterpret_cast<void*>(0x1234), path);
    ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
    FakeHost host;
    ConversionEngine engine(binding, host, host, host, host);
    const QString source = dir.filePath("tune.ptcop");
    ASSERT_TRUE(TuneWriter().writeTo(source));
    const struct {
        OutputFormat format;
        const char* extension;
    } formats[] = {{OutputFormat::Wave, ".wav"},
                   {OutputFormat::Flac, ".flac"},
                   {OutputFormat::Vorbis, ".ogg"},
                   {OutputFormat::Opus, ".opus"},
                   {OutputFormat::Mp3, ".mp3"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        ASSERT_EQ(engine.Load(source, nullptr), TuneStatus::Converted);
        library.clear();
        ConversionOptions options;
        options.sampleRate = 22050;
        options.chunkFrames = 2205;
        options.format = f.format;
        options.naming.extension = f.extension;
        ASSERT_EQ(engine.Output(options, nullptr, source, 0, 0).status, TuneStatus::Converted);
        const QStringList chunks = library.calls("pxtone_Tune_Vomit(");
        ASSERT_GT(chunks.size(), 1);
        if (chunks.first().endsWith(",-1)"))
            GTEST_SKIP() << "the processor does not tell its vector state";
        for (const QString& chunk : chunks)
            EXPECT_TRUE(chunk.endsWith(",0)")) << chunk.toStdString();
    }
}

} // namespace

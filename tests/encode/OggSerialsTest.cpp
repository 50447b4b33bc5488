// Every Ogg Vorbis and Opus file gets its own stream serial number, so that
// files played one after the other as one chained stream (as a radio stream
// or a `cat` of them makes) keep apart: the format's tool reads the chain as
// two logical streams of different serials, without a warning.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"

namespace {

TEST(OggSerials, TwoFilesChainIntoOneValidStream) {
    const struct {
        OutputFormat format;
        int32_t quality;
        const char* file;
        const char* tool; // validates the file and prints each stream's serial
    } cases[] = {
        {OutputFormat::Vorbis, 4, "tune.ogg", "ogginfo"},
        {OutputFormat::Opus, 64, "tune.opus", "opusinfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempTree tree;
        EncodeSettings settings;
        settings.pcm = {1, 22050, 16};
        settings.quality = c.quality;
        settings.plannedFrames = 4410;
        QByteArray chain;
        for (const char* name : {"a", "b"}) {
            const QString path = tree.path(QString(name) + '.' + c.file);
            ASSERT_EQ(EncodeTestFile(c.format, settings, path, settings.plannedFrames), 0);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            chain += file.readAll();
        }
        const QString chained = tree.path(QString("chain.") + c.file);
        QFile file(chained);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(chain), chain.size());
        file.close();

        const ToolRun info = RunTool(c.tool, {chained});
        EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
        EXPECT_FALSE(info.output.contains("warning", Qt::CaseInsensitive))
            << info.output.toStdString();
        QStringList serials;
        auto streams = QRegularExpression(R"(New logical stream \(#\d+, serial: ([0-9a-f]+)\))")
                           .globalMatch(info.output);
        while (streams.hasNext())
            serials << streams.next().captured(1);
        ASSERT_EQ(serials.size(), 2) << info.output.toStdString();
        EXPECT_NE(serials[0], serials[1]);
    }
}

} // namespace

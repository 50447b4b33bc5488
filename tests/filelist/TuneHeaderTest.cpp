#include "filelist/TuneHeader.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sys/stat.h>

#include "support/TempTree.h"

#include "support/QtPrinters.h"
#include "tools/TuneWriter.h"

namespace {

// The example tune of the properties view: 1 beat of 48 clocks per measure
// at 120 BPM, repeat point 48, last point 96.
TuneWriter ExampleTune() {
    TuneWriter tune;
    tune.resolution = 48;
    tune.beats = 1;
    tune.repeat = 48;
    tune.last = 96;
    return tune;
}

// The example tune with another block in place of its master block.
TuneWriter WithFirstBlock(const QByteArray& blockTag, const QByteArray& data) {
    TuneWriter tune = ExampleTune();
    tune.master = false;
    tune.name.clear();
    tune.blocks = TuneWriter::block(blockTag, data);
    return tune;
}

QString Message(const QByteArray& bytes) {
    return TunePropertiesText(QStringLiteral("/tunes/test.pttune"), ReadTuneHeader(bytes), u'.');
}

QString Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QStringLiteral("\r\n"));
}

} // namespace

// Only a regular file is read, and never more than the header; a FIFO is
// not waited on.
TEST(TuneHeaderBytes, ReadsTheHeaderOfRegularFilesOnly) {
    TempTree tree;
    const QByteArray tune = ExampleTune().bytes();
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.path("fifo.ptcop")).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"tune", tree.file("tune.ptcop", tune), tune.left(TuneHeaderSize)},
        {"short file", tree.file("short.ptcop", "PTTUNE"), QByteArray("PTTUNE")},
        {"empty file", tree.file("empty.ptcop"), QByteArray()},
        {"link to a tune", tree.link("link.ptcop", tree.path("tune.ptcop")),
         tune.left(TuneHeaderSize)},
        {"FIFO", tree.path("fifo.ptcop"), std::nullopt},
        {"folder", tree.folder("folder.ptcop"), std::nullopt},
        {"missing", tree.path("missing.ptcop"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTuneHeaderBytes(c.path), c.bytes) << c.what;
}

TEST(TuneProperties, ExampleFileShowsTenLines) {
    const QByteArray bytes = ExampleTune().bytes();
    ASSERT_GT(bytes.size(), TuneHeaderSize) << "the bytes past the header are never read";
    EXPECT_EQ(Message(bytes),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 915", "分解能: 48クロック", "拍子: 1拍子",
                     "BPM: 120", "REPEAT: 48", "LAST: 96", "以上です。"}));
}

TEST(TuneProperties, OldTagsShowNothingBeyondTheTag) {
    for (const char* tag :
         {"PTCOLLAGE-050227", "PTTUNE--20050227", "PTCOLLAGE-050608", "PTTUNE--20050608"}) {
        TuneWriter tune = ExampleTune();
        tune.tag = tag;
        EXPECT_EQ(Message(tune.bytes()),
                  QStringLiteral("ファイル名: test.pttune\r\nヘッダバージョン: ") +
                      QString::fromUtf8(tag) + QStringLiteral("\r\n\r\n以上です。"));
    }
}

// Without a master block of exactly 15 bytes right after the version number
// only the version is shown; a tag that differs from an old one in letter case
// is read as the newer layout.
TEST(TuneProperties, VersionOnlyWithoutAValidMasterBlock) {
    const QByteArray master = ExampleTune().masterData();
    TuneWriter lowerCase = WithFirstBlock("masterV5", master);
    lowerCase.tag = "pttune--20050608";
    lowerCase.version = 7;
    const struct {
        TuneWriter tune;
        const char* tagLine;
        const char* versionLine;
    } cases[] = {
        {WithFirstBlock("MasterV5", master + '\0'), "ヘッダバージョン: PTTUNE--20071119",
         "ピストンコラージュのバージョン: 915"},
        {WithFirstBlock("TuneName", "name"), "ヘッダバージョン: PTTUNE--20071119",
         "ピストンコラージュのバージョン: 915"},
        {lowerCase, "ヘッダバージョン: pttune--20050608", "ピストンコラージュのバージョン: 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.tune.bytes()),
                  Lines({"ファイル名: test.pttune", c.tagLine, "", c.versionLine, "以上です。"}));
}

TEST(TuneProperties, NumbersPrintUnsigned) {
    TuneWriter tune = ExampleTune();
    tune.version = 0xFFFFFFFF;
    tune.resolution = 0xFFFF;
    tune.beats = 0xFF;
    tune.tempo = 133.3f;
    tune.repeat = 0xFFFFFFFF;
    tune.last = 0x80000000;
    EXPECT_EQ(Message(tune.bytes()),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 4294967295", "分解能: 65535クロック",
                     "拍子: 255拍子", "BPM: 133.300003051758", "REPEAT: 4294967295",
                     "LAST: 2147483648", "以上です。"}));
}

// Missing bytes read as zero: an empty file shows an empty tag and version 0,
// a file cut inside the master block shows zeros for what is missing.
TEST(TuneProperties, ShortFilesReadAsZeroPadded) {
    EXPECT_EQ(Message(QByteArray()), Lines({"ファイル名: test.pttune", "ヘッダバージョン: ", "",
                                            "ピストンコラージュのバージョン: 0", "以上です。"}));
    EXPECT_EQ(Message(ExampleTune().bytes().left(35)),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 915", "分解能: 48クロック", "拍子: 1拍子",
                     "BPM: 0", "REPEAT: 0", "LAST: 0", "以上です。"}));
    TuneWriter shortTag = ExampleTune();
    shortTag.tag = QByteArray("PTCOLLAGE\0-050608", 17);
    const TuneHeader header = ReadTuneHeader(shortTag.bytes());
    EXPECT_EQ(header.tag, QStringLiteral("PTCOLLAGE"));
    EXPECT_FALSE(header.oldLayout);
}

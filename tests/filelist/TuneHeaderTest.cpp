#include "filelist/TuneHeader.h"

#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "support/QtPrinters.h"

namespace {

// The first bytes of a tune file of the newer layout.
struct HeaderBytes {
    QByteArray tag = "PTTUNE--20071119";
    quint32 version = 915;
    QByteArray blockTag = "MasterV5";
    quint32 blockSize = 15;
    quint16 resolution = 48;
    quint8 beats = 1;
    float tempo = 120.0f;
    quint32 repeat = 48;
    quint32 last = 96;

    QByteArray bytes() const {
        QByteArray out = tag.leftJustified(16, '\0', true);
        const auto put = [&out](auto value) {
            char raw[sizeof value];
            qToLittleEndian(value, raw);
            out.append(raw, sizeof value);
        };
        put(version);
        out += blockTag.leftJustified(8, '\0', true);
        put(blockSize);
        put(resolution);
        put(beats);
        put(std::bit_cast<quint32>(tempo));
        put(repeat);
        put(last);
        return out;
    }
};

QString Message(const QByteArray& bytes) {
    return TunePropertiesText(QStringLiteral("/tunes/test.pttune"), ReadTuneHeader(bytes),
                              QStringLiteral("."));
}

QString Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QStringLiteral("\r\n"));
}

} // namespace

TEST(TuneProperties, ExampleFileShowsTenLines) {
    const QByteArray bytes = HeaderBytes().bytes();
    ASSERT_EQ(bytes.size(), TuneHeaderSize);
    EXPECT_EQ(Message(bytes + "trailing bytes are never read"),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 915", "分解能: 48クロック", "拍子: 1拍子",
                     "BPM: 120", "REPEAT: 48", "LAST: 96", "以上です。"}));
}

TEST(TuneProperties, OldTagsShowNothingBeyondTheTag) {
    for (const char* tag :
         {"PTCOLLAGE-050227", "PTTUNE--20050227", "PTCOLLAGE-050608", "PTTUNE--20050608"}) {
        HeaderBytes header;
        header.tag = tag;
        EXPECT_EQ(Message(header.bytes()),
                  Lines({"ファイル名: test.pttune", "ヘッダバージョン: ", "", "以上です。"})
                      .replace(QStringLiteral("ヘッダバージョン: "),
                               QStringLiteral("ヘッダバージョン: ") + QString::fromUtf8(tag)));
    }
}

// Without a master block of exactly 15 bytes right after the version number
// only the version is shown; a tag that differs from an old one in letter case
// is read as the newer layout.
TEST(TuneProperties, VersionOnlyWithoutAValidMasterBlock) {
    HeaderBytes size16;
    size16.blockSize = 16;
    HeaderBytes otherBlock;
    otherBlock.blockTag = "TuneName";
    HeaderBytes lowerCase;
    lowerCase.tag = "pttune--20050608";
    lowerCase.version = 7;
    lowerCase.blockTag = "masterV5";
    const struct {
        HeaderBytes header;
        const char* tagLine;
        const char* versionLine;
    } cases[] = {
        {size16, "ヘッダバージョン: PTTUNE--20071119", "ピストンコラージュのバージョン: 915"},
        {otherBlock, "ヘッダバージョン: PTTUNE--20071119", "ピストンコラージュのバージョン: 915"},
        {lowerCase, "ヘッダバージョン: pttune--20050608", "ピストンコラージュのバージョン: 7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.header.bytes()),
                  Lines({"ファイル名: test.pttune", c.tagLine, "", c.versionLine, "以上です。"}));
}

TEST(TuneProperties, NumbersPrintUnsigned) {
    HeaderBytes header;
    header.version = 0xFFFFFFFF;
    header.resolution = 0xFFFF;
    header.beats = 0xFF;
    header.repeat = 0xFFFFFFFF;
    header.last = 0x80000000;
    EXPECT_EQ(Message(header.bytes()),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 4294967295", "分解能: 65535クロック",
                     "拍子: 255拍子", "BPM: 120", "REPEAT: 4294967295", "LAST: 2147483648",
                     "以上です。"}));
}

// Missing bytes read as zero: an empty file shows an empty tag and version 0,
// a file cut inside the master block shows zeros for what is missing.
TEST(TuneProperties, ShortFilesReadAsZeroPadded) {
    EXPECT_EQ(Message(QByteArray()), Lines({"ファイル名: test.pttune", "ヘッダバージョン: ", "",
                                            "ピストンコラージュのバージョン: 0", "以上です。"}));
    EXPECT_EQ(Message(HeaderBytes().bytes().left(35)),
              Lines({"ファイル名: test.pttune", "ヘッダバージョン: PTTUNE--20071119", "",
                     "ピストンコラージュのバージョン: 915", "分解能: 48クロック", "拍子: 1拍子",
                     "BPM: 0", "REPEAT: 0", "LAST: 0", "以上です。"}));
    HeaderBytes shortTag;
    shortTag.tag = QByteArray("PTCOLLAGE\0-050608", 17);
    const TuneHeader header = ReadTuneHeader(shortTag.bytes());
    EXPECT_EQ(header.tag, QStringLiteral("PTCOLLAGE"));
    EXPECT_FALSE(header.oldLayout);
}

TEST(FormatTempo, FifteenSignificantDigitsOfTheExactValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* separator;
        const char* text;
    } cases[] = {
        {120.0f, ".", "120"},
        {133.3f, ".", "133.300003051758"},
        {133.3f, ",", "133,300003051758"},
        {0.0f, ".", "0"},
        {-0.0f, ".", "0"},
        {-1.5f, ".", "-1.5"},
        {0.5f, ",", "0,5"},
        {0.001f, ".", "0.00100000004749745"},
        {100000000376832.0f, ".", "100000000376832"},
        {1e15f, ".", "999999986991104"},
        {1125899906842624.0f * 2, ".", "2.25179981368525E15"},
        {-3e20f, ".", "-3.00000006012263E20"},
        {0.0001f, ".", "9.99999974737875E-5"},
        {0.00025f, ".", "0.000250000011874363"},
        {1.0f / 32768 + 1.0f, ".", "1.00003051757813"}, // a tie rounds away from zero
        {std::numeric_limits<float>::denorm_min(), ",", "1,40129846432482E-45"},
        {inf, ".", "INF"},
        {-inf, ".", "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), ".", "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTempo(c.value, QString::fromUtf8(c.separator)), QString::fromUtf8(c.text))
            << c.text;
}

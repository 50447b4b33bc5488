// Output naming: which names a tune may lend, the base name, the folder, the
// names of a tune's intro and loop, and the counter that never takes the name
// of an existing file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "support/QtPrinters.h"

#include "convert/OutputNaming.h"

namespace {

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(OutputNaming, TuneNameTestRejectsEmptyNamesAndTheNineCharacters) {
    struct Case {
        QString name;
        bool usable;
    };
    const Case cases[] = {
        {"Spring", true}, {"", false},       {"a<b", false}, {"a>b", false},        {"a:b", false},
        {"a/b", false},   {"why?", false},   {"a*b", false}, {"say \"hi\"", false}, {"a\\b", false},
        {"a|b", false},   {"no name", true}, {"表現", true}, {"a.b (1)", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableTuneName(c.name), c.usable) << c.name.toStdString();
}

// A name that cannot be a file name of its own, or only a hidden one: one
// with a leading dot, and one longer than a file name can be once ".wav" is
// added (255 bytes, counted in UTF-8).
TEST(OutputNaming, TuneNameTestRejectsHiddenAndOverlongNames) {
    struct Case {
        QString name;
        bool usable;
    };
    const Case cases[] = {
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a.", true},
        {QString(251, u'a'), true},
        {QString(252, u'a'), false},
        {QString(83, u'表'), true},  // 249 bytes
        {QString(84, u'表'), false}, // 252 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableTuneName(c.name), c.usable)
            << c.name.size() << " " << c.name.left(8).toStdString();
}

// A Shift_JIS name is decoded before its characters are tested, so a trail
// byte of 0x5C or 0x7C is part of its character.
TEST(OutputNaming, TuneNameIsDecodedAsUtf8OrShiftJis) {
    struct Case {
        const char* bytes;
        QString name;
        bool usable;
    };
    const Case cases[] = {
        {"\xe6\x98\xa5", QStringLiteral("春"), true},          // UTF-8
        {"\x95\x5c\x8c\xbb", QStringLiteral("表現"), true},    // trail byte 0x5C
        {"\x83\x7c\x83\x8b", QStringLiteral("ポル"), true},    // trail byte 0x7C
        {"\x95\x5c/\x8c\xbb", QStringLiteral("表/現"), false}, // a slash of its own
        {"", QString(), false},
    };
    for (const Case& c : cases) {
        const QString name = DecodeTuneName(c.bytes);
        EXPECT_EQ(name, c.name) << QByteArray(c.bytes).toHex().toStdString();
        EXPECT_EQ(IsUsableTuneName(name), c.usable) << name.toStdString();
    }
    EXPECT_EQ(DecodeTuneName(nullptr), QString());
}

TEST(OutputNaming, BaseNameFollowsTheNamingOptions) {
    struct Case {
        const char* what;
        QString source;
        QString tuneName;
        bool useSongName;
        bool ifNoname;
        QString expected;
    };
    const Case cases[] = {
        {"source base name", "/music/tune.ptcop", "Spring", false, false, "tune"},
        {"only the last extension goes", "/music/a.b.ptcop", "", false, false, "a.b"},
        {"no extension", "/music/tune", "", false, false, "tune"},
        {"dot in a folder name only", "/music.d/tune", "", false, false, "tune"},
        {"tune name", "/music/tune.ptcop", "Spring", true, false, "Spring"},
        {"slash in the tune name", "/music/tune.ptcop", "AC/DC", true, false, "tune"},
        {"question mark in the tune name", "/music/tune.ptcop", "Why?", true, false, "tune"},
        {"control characters in the tune name", "/music/tune.ptcop",
         "a\nb\tc\x01"
         "d\x1b[31mred",
         true, false, "a_b_c_d_[31mred"},
        {"a right-to-left override in the tune name", "/music/tune.ptcop",
         QString::fromUtf8("\u202Egnp.exe"), true, false, "_gnp.exe"},
        {"empty tune name", "/music/tune.ptcop", "", true, false, "tune"},
        {"no-name text matched", "/music/tune.ptcop", "no name", true, true, "tune"},
        {"no-name text in other case", "/music/tune.ptcop", "No Name", true, true, "No Name"},
        {"no-name rule off", "/music/tune.ptcop", "no name", true, false, "no name"},
        {"no-name rule needs the tune name option", "/music/tune.ptcop", "no name", false, true,
         "tune"},
    };
    for (const Case& c : cases) {
        NamingOptions options;
        options.useSongName = c.useSongName;
        options.ifNoname = c.ifNoname;
        options.nonameText = QStringLiteral("no name");
        EXPECT_EQ(OutputBaseName(c.source, c.tuneName, options), c.expected) << c.what;
    }
}

TEST(OutputNaming, OutputFolderEndsInADelimiter) {
    struct Case {
        QString source;
        bool useOutputFolder;
        QString outputFolder;
        QString expected;
    };
    const Case cases[] = {
        {"/music/tune.ptcop", false, "/out", "/music/"},
        {"/tune.ptcop", false, "", "/"},
        {"tune.ptcop", false, "", ""},
        {"/music/tune.ptcop", true, "/out", "/out/"},
        {"/music/tune.ptcop", true, "/out/", "/out/"},
    };
    for (const Case& c : cases) {
        NamingOptions options;
        options.useOutputFolder = c.useOutputFolder;
        options.outputFolder = c.outputFolder;
        EXPECT_EQ(OutputFolderFor(c.source, options), c.expected) << c.source.toStdString();
    }
}

TEST(OutputNaming, CounterSkipsExistingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(FreeOutputFileName(folder, "tune"), "tune.wav");
    Touch(folder + "tune.wav");
    EXPECT_EQ(FreeOutputFileName(folder, "tune"), "tune (1).wav");
    Touch(folder + "tune (1).wav");
    EXPECT_EQ(FreeOutputFileName(folder, "tune"), "tune (2).wav");
}

// A batch that remembers the numbers it gave starts there, and still finds a
// name that another program took meanwhile.
TEST(OutputNaming, RememberedNumberStartsTheSearchAndTheDiskStillCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    int next = 0;
    EXPECT_EQ(FreeOutputFileName(folder, "tune", &next), "tune.wav");
    Touch(folder + "tune.wav");
    for (const char* expected : {"tune (1).wav", "tune (2).wav"}) {
        EXPECT_EQ(FreeOutputFileName(folder, "tune", &next), expected);
        Touch(folder + expected);
    }
    EXPECT_EQ(next, 3);
    Touch(folder + "tune (3).wav"); // another program's
    EXPECT_EQ(FreeOutputFileName(folder, "tune", &next), "tune (4).wav");
    Touch(folder + "tune (4).wav");
    QFile::remove(folder + "tune (1).wav");
    EXPECT_EQ(FreeOutputFileName(folder, "tune", &next), "tune (5).wav")
        << "numbers the batch passed are not tried again";
}

// No file can be created where a folder or a link stands, so they take the
// name as a file does.
TEST(OutputNaming, FoldersAndLinksTakeTheirNameToo) {
    struct Case {
        const char* what;
        std::function<void(const QString& at, const QString& folder)> make;
    };
    const Case cases[] = {
        {"folder", [](const QString& at, const QString&) { ASSERT_TRUE(QDir().mkdir(at)); }},
        {"dangling link",
         [](const QString& at, const QString& folder) {
             ASSERT_TRUE(QFile::link(folder + "nowhere", at));
         }},
        {"link to a folder",
         [](const QString& at, const QString& folder) { ASSERT_TRUE(QFile::link(folder, at)); }},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        c.make(folder + "name.wav", folder);
        EXPECT_EQ(FreeOutputFileName(folder, "name"), "name (1).wav") << c.what;
    }
}

// The intro and the loop are named after the tune's usual name, whichever
// way that is formed, with the format's or the output path's extension.
TEST(OutputNaming, PartsAddTheirWordToTheBaseName) {
    struct Case {
        const char* what;
        QString source;
        QString outputFile;
        QString extension;
        OutputPart part;
        QString expected;
    };
    const Case cases[] = {
        {"whole", "/music/song.ptcop", "", ".wav", OutputPart::Whole, "/music/song.wav"},
        {"intro", "/music/song.ptcop", "", ".wav", OutputPart::Intro, "/music/song (intro).wav"},
        {"loop", "/music/song.ptcop", "", ".wav", OutputPart::Loop, "/music/song (loop).wav"},
        {"format's extension", "/music/a.b.pttune", "", ".ogg", OutputPart::Loop,
         "/music/a.b (loop).ogg"},
        {"current folder", "song.ptcop", "", ".flac", OutputPart::Intro, "song (intro).flac"},
        {"output path", "/music/song.ptcop", "/out/take.opus", ".wav", OutputPart::Intro,
         "/out/take (intro).opus"},
        {"output path with a number", "/music/song.ptcop", "/out/take (1).wav", ".wav",
         OutputPart::Loop, "/out/take (1) (loop).wav"},
        {"output path without an extension", "/music/song.ptcop", "/out/take", ".wav",
         OutputPart::Loop, "/out/take (loop)"},
    };
    for (const Case& c : cases) {
        NamingOptions options;
        options.outputFile = c.outputFile;
        options.extension = c.extension;
        const OutputName name = PartOutputName(OutputNameFor(c.source, "Spring", options), c.part);
        EXPECT_EQ(name.folder + NumberedName(name.baseName, 0, name.extension), c.expected)
            << c.what;
    }
}

// Each part's name is numbered by the files of that part alone.
TEST(OutputNaming, CounterNumbersEachPartsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    for (const char* taken : {"song.wav", "song (1).wav", "song (loop).wav", "song (loop) (1).wav"})
        Touch(folder + taken);
    const OutputName whole{folder, "song", ".wav"};
    const auto free = [&](OutputPart part) {
        const OutputName name = PartOutputName(whole, part);
        return FreeOutputFileName(name.folder, name.baseName, nullptr, name.extension);
    };
    EXPECT_EQ(free(OutputPart::Whole), "song (2).wav");
    EXPECT_EQ(free(OutputPart::Intro), "song (intro).wav");
    EXPECT_EQ(free(OutputPart::Loop), "song (loop) (2).wav");
}

TEST(OutputNaming, CounterKeepsPercentSignsOfTheBaseName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    Touch(folder + "100%1.wav");
    EXPECT_EQ(FreeOutputFileName(folder, "100%1"), "100%1 (1).wav");
}

// A name whose number and extension would pass the longest file name (255
// bytes) is shortened at its end, between two characters, and never further
// than needed: ASCII, Japanese (three bytes a character in UTF-8), a pair of
// surrogates, and a letter with its combining mark, which stay whole.
TEST(OutputNaming, NumberedNameShortensALongBaseNameBetweenCharacters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5");            // 4 bytes, two QChars
    const QString withMark = QString::fromUtf8("\xE3\x81\x8B\xE3\x82\x99"); // か + ゙, 6 bytes
    const struct {
        const char* what;
        QString base;
        int number;
        QString extension;
        QString expected;
    } cases[] = {
        {"fits", QString(251, u'a'), 0, ".wav", QString(251, u'a') + ".wav"},
        {"ASCII, numbered", QString(251, u'a'), 1, ".wav", QString(247, u'a') + " (1).wav"},
        {"ASCII, two digits", QString(248, u'a'), 10, ".wav", QString(246, u'a') + " (10).wav"},
        {"a longer extension", QString(251, u'a'), 0, ".flac", QString(250, u'a') + ".flac"},
        // 83 characters, 249 bytes: 8 more do not fit, 246 bytes are 82 characters.
        {"Japanese", QString(83, u'曲'), 1, ".wav", QString(82, u'曲') + " (1).wav"},
        {"surrogates", QString(243, u'a') + emoji + "bc", 1, ".wav",
         QString(243, u'a') + emoji + " (1).wav"},
        {"surrogates not cut", QString(245, u'a') + emoji, 1, ".wav",
         QString(245, u'a') + " (1).wav"},
        {"a combining mark", QString(243, u'a') + withMark, 2, ".wav",
         QString(243, u'a') + " (2).wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = NumberedName(c.base, c.number, c.extension);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(QFile::encodeName(name).size(), 255);
    }
}

} // namespace

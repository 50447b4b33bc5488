// Loading tunes: the measures and information of good files, and every kind
// of bad input ending as "no tune" without a crash (these run under ASan).
#include "SynthTest.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Feeds tunes built by TuneWriter to the library and checks what it reports afterwards. Bytes go
// in through loadBytes or px.Read, files and program symbols through px.Load, and the getters then
// show either the tune's values or the empty state that expectNoTune checks. The tables of bad
// input load a good tune before each entry, so a refusal must also drop the tune that was there.
// Where a loaded tune is played, start() comes before vomit().
class TuneLoad : public SynthTest {};

// Master block fields of one tune and the measure numbers expected from them. A measure is
// resolution times beats clocks. playMeas is last divided by that, rounded up and at least 1;
// repeatMeas is repeat divided by it, rounded down and held to at most playMeas - 1.
struct MeasureCase {
    const char* what;
    uint16_t resolution;
    uint8_t beats;
    float tempo;
    uint32_t repeat;
    uint32_t last;
    int32_t playMeas;
    int32_t repeatMeas;
};

TEST_F(TuneLoad, MeasuresAndInformationComeFromTheMasterBlock) {
    // In the second row a measure is 480 * 4 = 1920 clocks, so 7681 needs 5 measures and 3839
    // falls in measure 1. With the largest fields a measure is 65535 * 255 = 16711425 clocks;
    // UINT32_MAX holds 257 of them and a remainder, hence 258 and 257.
    const MeasureCase cases[] = {
        {"whole measures", 480, 4, 120.0f, 1920, 7680, 4, 1},
        {"last point inside a measure rounds up", 480, 4, 133.3f, 3839, 7681, 5, 1},
        {"last point 0 still plays one measure", 480, 4, 120.0f, 0, 0, 1, 0},
        {"repeat at the end stays below it", 480, 4, 120.0f, 7680, 7680, 4, 3},
        {"repeat past the end stays below it", 96, 3, 150.0f, 100000, 2304, 8, 7},
        {"largest fields", 65535, 255, 1.0e6f, UINT32_MAX, UINT32_MAX, 258, 257},
        {"measure count beyond 32 bits is capped", 1, 1, 0.001f, UINT32_MAX, UINT32_MAX, INT32_MAX,
         INT32_MAX - 1},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TuneWriter tune;
        tune.resolution = c.resolution;
        tune.beats = c.beats;
        tune.tempo = c.tempo;
        tune.repeat = c.repeat;
        tune.last = c.last;
        ASSERT_EQ(load(tune), 1);
        EXPECT_EQ(px.GetPlayMeas(), c.playMeas);
        EXPECT_EQ(px.GetRepeatMeas(), c.repeatMeas);
        // Starting at -1, a value no case expects, shows that the call really wrote each output.
        int32_t beats = -1;
        float tempo = -1;
        int32_t beatClock = -1;
        int32_t measures = -1;
        EXPECT_EQ(px.GetInformation(&beats, &tempo, &beatClock, &measures), 1);
        EXPECT_EQ(beats, c.beats);
        EXPECT_EQ(tempo, c.tempo);
        EXPECT_EQ(beatClock, c.resolution);
        EXPECT_EQ(measures, c.playMeas);
        // A long grid renders without trouble.
        start();
        // The request counts frames and the result counts bytes, hence the factor.
        EXPECT_EQ(vomit(10000).size(), 10000 * format.frameBytes());
    }
}

TEST_F(TuneLoad, NameAndOtherBlocks) {
    struct Case {
        const char* what;
        QByteArray name;
        QByteArray blocks;
        QByteArray trailer; // bytes after the end block
        const char* expected;
    };
    // Must outlive the table, whose last column keeps a bare pointer into this array.
    const QByteArray longName(5000, 'n');
    // The name with a NUL byte gives its length, since the constructor would otherwise stop at
    // that byte and the case would test nothing. The second MasterV5 block holds only three bytes,
    // so reading it as a master block would fail or change the measures.
    const Case cases[] = {
        {"plain name", "Sound Check", {}, {}, "Sound Check"},
        {"no name block", {}, {}, {}, ""},
        {"name ends at a NUL byte", QByteArray("ab\0cd", 5), {}, {}, "ab"},
        {"bytes are kept as they are", "ぷちぽろ", {}, {}, "ぷちぽろ"},
        {"long name", longName, {}, {}, longName.constData()},
        {"unknown and repeated blocks are skipped",
         "Named",
         TuneWriter::block("Comment_", "text") + TuneWriter::block("MasterV5", "odd") +
             TuneWriter::block("Empty___", {}),
         {},
         "Named"},
        {"bytes after the end block are ignored", "Named", {}, "garbage", "Named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TuneWriter tune;
        tune.name = c.name;
        tune.blocks = c.blocks;
        ASSERT_EQ(loadBytes(tune.bytes() + c.trailer), 1);
        EXPECT_STREQ(px.GetName(), c.expected);
        // The measures still come from the writer's own master block, whatever the extra blocks
        // hold.
        EXPECT_EQ(px.GetPlayMeas(), 4);
    }
}

TEST_F(TuneLoad, TheTestTuneLoadsFromTheProgramsOwnSymbols) {
    // A null path gives a handle to the running program itself, so the lookup finds only symbols
    // that the test executable exports dynamically.
    void* self = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(self, nullptr);
    ASSERT_EQ(px.Load(self, "PTFILE", "TEST"), 1);
    EXPECT_STREQ(px.GetName(), "Sound Check");
    EXPECT_EQ(px.GetPlayMeas(), 4);
    EXPECT_EQ(px.GetRepeatMeas(), 1);
    int32_t beats = 0;
    float tempo = 0;
    int32_t beatClock = 0;
    int32_t measures = 0;
    px.GetInformation(&beats, &tempo, &beatClock, &measures);
    EXPECT_EQ(beats, 4);
    EXPECT_EQ(tempo, 120.0f);
    EXPECT_EQ(beatClock, 480);
    EXPECT_EQ(measures, 4);

    // Kept in a named variable because the table stores only its c_str() pointer.
    const std::string tooLong(65, 'A');
    const std::pair<const char*, const char*> badNames[] = {
        {"PTFILE", "NOPE"},      {"PTFILE", "TE/ST"},
        {"PT FILE", "TEST"},     {"", "TEST"},
        {"PTFILE", ""},          {nullptr, "TEST"},
        {"PTFILE", nullptr},     {tooLong.c_str(), "TEST"},
        {"PTFILE_TEST", "data"},
    };
    for (const auto& [type, name] : badNames) {
        // Null entries are replaced here because building or extending a std::string from a null
        // pointer is undefined.
        SCOPED_TRACE(std::string(type ? type : "(null)") + "/" + (name ? name : "(null)"));
        // Loading the good tune in each round makes expectNoTune prove that the failed load
        // cleared it, not that nothing was loaded before.
        ASSERT_EQ(px.Load(self, "PTFILE", "TEST"), 1);
        EXPECT_EQ(px.Load(self, type, name), 0);
        expectNoTune();
    }
    dlclose(self);
}

// A tune whose master block holds `change` applied to a good one.
QByteArray withMaster(const std::function<void(TuneWriter&)>& change) {
    TuneWriter tune;
    // The callback gets the whole writer, not just the master fields, so a case can also leave out
    // the master or end block or add blocks of its own.
    change(tune);
    return tune.bytes();
}

TEST_F(TuneLoad, BadFilesLeaveNoTune) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QByteArray good = TuneWriter().bytes();
    QByteArray sizePastEnd = good;
    // Skips the 20-byte header, the master block (8 bytes of tag, 4 of size, 15 of data) and the
    // 8-byte tag of the name block, so bytes 55 to 58 are overwritten. Any change to the order or
    // sizes in TuneWriter's output moves this offset. The non-const data() detaches the copy, so
    // `good` keeps its bytes.
    std::memset(sizePastEnd.data() + 20 + 8 + 4 + 15 + 8, 0xff, 4); // the name block's size
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"tag only", good.left(16)},
        {"header without blocks", good.left(20)},
        {"resolution 0", withMaster([](TuneWriter& t) { t.resolution = 0; })},
        {"no beats", withMaster([](TuneWriter& t) { t.beats = 0; })},
        {"tempo 0", withMaster([](TuneWriter& t) { t.tempo = 0.0f; })},
        {"negative tempo", withMaster([](TuneWriter& t) { t.tempo = -120.0f; })},
        {"tempo NaN", withMaster([nan](TuneWriter& t) { t.tempo = nan; })},
        {"tempo infinite", withMaster([inf](TuneWriter& t) { t.tempo = inf; })},
        {"master block of 16 bytes", withMaster([](TuneWriter& t) {
             // Turning off the writer's own master block leaves the handmade one, a byte longer
             // than the usual 15, as the only candidate.
             t.master = false;
             t.blocks = TuneWriter::block("MasterV5", t.masterData() + '\0');
         })},
        {"another block first", withMaster([](TuneWriter& t) {
             // Both blocks are well formed here; only their order is wrong, as the master block
             // has to come first.
             t.master = false;
             t.blocks =
                 TuneWriter::block("TuneName", "x") + TuneWriter::block("MasterV5", t.masterData());
         })},
        {"no master block", withMaster([](TuneWriter& t) { t.master = false; })},
        {"no end block", withMaster([](TuneWriter& t) { t.end = false; })},
        {"block size past the end", sizePastEnd},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ASSERT_EQ(load(TuneWriter()), 1);
        EXPECT_EQ(loadBytes(bytes), 0);
        EXPECT_STRNE(px.GetLastError(), "");
        expectNoTune();
    }
}

TEST_F(TuneLoad, PathsThatAreNoTuneFileLeaveNoTune) {
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
    // in the library would hang the test.
    const QString fifo = dir.filePath("fifo.ptcop");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // These arrays own the characters that the table points to, so they have to live until the
    // loop ends.
    const QByteArray missing = dir.filePath("missing.ptcop").toLocal8Bit();
    const QByteArray folder = dir.path().toLocal8Bit();
    const QByteArray pipe = fifo.toLocal8Bit();
    const std::pair<const char*, const char*> cases[] = {
        {"missing file", missing.constData()},
        {"folder", folder.constData()},
        {"FIFO (must not block)", pipe.constData()},
        {"empty path", ""},
        {"null path", nullptr},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        ASSERT_EQ(load(TuneWriter()), 1);
        // With null for the first two arguments, the third is taken as a file path instead of a
        // symbol name.
        EXPECT_EQ(px.Load(nullptr, nullptr, path), 0);
        expectNoTune();
    }
}

TEST_F(TuneLoad, EveryCutOffFileLeavesNoTune) {
    TuneWriter tune;
    tune.blocks = TuneWriter::block("Comment_", "a comment");
    const QByteArray whole = tune.bytes();
    // Stops one short of the full size, because the whole file does load; the last round lacks a
    // single byte.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_EQ(loadBytes(whole), 1);
        EXPECT_EQ(loadBytes(whole.left(length)), 0);
        EXPECT_STREQ(px.GetName(), "");
        EXPECT_EQ(px.GetPlayMeas(), 0);
    }
}

TEST_F(TuneLoad, RandomAndDamagedBytesNeverBreakTheLibrary) {
    // The fixed seed repeats the same inputs on each run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(20071119);
    std::uniform_int_distribution<int> byte(0, 255);
    const QByteArray good = TuneWriter().bytes();
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        if (round % 2 == 0) {
            // Length 0 is included, in which case the pointer given to Read below may be null.
            bytes.resize(std::uniform_int_distribution<int>(0, 200)(random));
            for (char& b : bytes) {
                b = static_cast<char>(byte(random));
            }
        } else {
            bytes = good;
            // Only odd rounds get here, so round % 4 is 1 or 3 and 2 or 4 bytes are overwritten. A
            // position can come up twice or receive its old value, so some copies stay intact.
            for (int flips = 1 + round % 4; flips > 0; --flips) {
                const auto at =
                    std::uniform_int_distribution<qsizetype>(0, bytes.size() - 1)(random);
                bytes[at] = static_cast<char>(byte(random));
            }
        }
        // Exactly `size` bytes on the heap, so that ASan sees any read past them.
        std::vector<unsigned char> exact(bytes.begin(), bytes.end());
        if (px.Read(exact.data(), static_cast<int32_t>(exact.size())) == 0) {
            ASSERT_STREQ(px.GetName(), "");
            ASSERT_EQ(px.GetPlayMeas(), 0);
            continue;
        }
        ++loaded;
        ASSERT_GE(px.GetPlayMeas(), 1);
        ASSERT_GE(px.GetRepeatMeas(), 0);
        // The repeat measure has to lie before the end, or a looping tune would have nothing to
        // play after jumping back.
        ASSERT_LT(px.GetRepeatMeas(), px.GetPlayMeas());
        // A name taken from the file cannot be longer than the file; a missing terminator would
        // show up here or under ASan.
        ASSERT_LE(std::strlen(px.GetName()), exact.size());
        // Varies the loop setting so that damaged tunes are rendered both with and without
        // looping.
        px.SetLoop(round % 3 == 0 ? -1 : 0);
        start();
        // The output is not compared, since damaged data has no expected sound; only a crash or an
        // ASan report fails here.
        vomit(4096);
    }
    // Most damaged copies of a good file still load: the check above ran.
    EXPECT_GT(loaded, 0);
}

TEST_F(TuneLoad, EveryCallIsSafeWithNoTune) {
    EXPECT_EQ(loadBytes("not a tune"), 0);
    // Nonzero starting values prove that the failing call sets the outputs to zero instead of
    // leaving them untouched.
    int32_t beats = -1;
    float tempo = -1;
    int32_t beatClock = -1;
    int32_t measures = -1;
    EXPECT_EQ(px.GetInformation(&beats, &tempo, &beatClock, &measures), 0);
    EXPECT_EQ(beats, 0);
    EXPECT_EQ(tempo, 0.0f);
    EXPECT_EQ(beatClock, 0);
    EXPECT_EQ(measures, 0);
    // Each output pointer may be null, also when there is no tune.
    EXPECT_EQ(px.GetInformation(nullptr, nullptr, nullptr, nullptr), 0);
    px.SetLoop(-1);
    px.SetVolume(2.0f);
    px.Fadeout(100);
    EXPECT_EQ(px.Vomit(nullptr, 100), 0);
    EXPECT_STREQ(px.GetComment(), "");
    EXPECT_EQ(px.IsStreaming(), 0);
    expectNoTune();
    // The size claims 100 bytes that do not exist, so the null check has to come before any read.
    EXPECT_EQ(px.Read(nullptr, 100), 0);
    EXPECT_EQ(px.TuneRelease(), 1);
    // A second release in a row also reports success, so callers need not track whether a tune is
    // loaded.
    EXPECT_EQ(px.TuneRelease(), 1);
    expectNoTune();
}

} // namespace

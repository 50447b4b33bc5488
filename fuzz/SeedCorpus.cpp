// Writes the seed corpus of every fuzz target into <folder>/<target>/, made
// with the project's own writers: tune files of the synthesizer tools'
// TuneWriter, ELF images of the tests' ElfFixture, playlists of the program's
// own line writer, headers of its own encoders.
//
//     fuzz_seeds build/fuzz/seeds
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <tuple>

#include "MemorySink.h"
#include "app/HandOverMessage.h"
#include "common/TextLines.h"
#include "encode/AudioEncoder.h"
#include "settings/IniFile.h"
#include "support/ElfFixture.h"
#include "tools/TuneWriter.h"

// Builds fuzz inputs in memory and writes each to a file of its own through Seed. main puts the
// folder into Root first, since Seed reads it, then runs one function per target; these don't
// depend on each other, so their order is free. A failed write only sets Failed: the remaining
// seeds are still written, and main turns the flag into the exit status.
extern "C" const char __ehdr_start; // this program's own ELF header, from the linker

namespace {

QString Root;
bool Failed = false;

// The result of mkpath needs no test of its own: without the folder the open fails and sets
// Failed. WriteOnly truncates, so a second run replaces the files, and two seeds of one target
// need different names or the later one wins.
void Seed(const char* target, const char* name, const QByteArray& bytes) {
    const QString folder = Root + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Failed = true;
}

// Tunes that load, tunes that do not, and the odd cases in between.
std::vector<std::pair<const char*, TuneWriter>> Tunes() {
    std::vector<std::pair<const char*, TuneWriter>> tunes;
    TuneWriter tune;
    tunes.emplace_back("plain", tune);
    // Measures * ticks a beat * beats: 2 * 480 * 4 = 3840. From the next tune on, a fresh
    // TuneWriter is assigned first, so that no change leaks into later seeds.
    tune.repeat = 2 * 480 * 4;
    tunes.emplace_back("looped", tune);
    tune = TuneWriter();
    tune.tempo = 960.0f; // a measure in a quarter of a second: loops within a few chunks
    tune.last = 2 * 480 * 4;
    tune.repeat = 480 * 4;
    tunes.emplace_back("fast_loop", tune);
    tune = TuneWriter();
    tune.resolution = 96;
    tune.beats = 3;
    tune.tempo = 97.5f;
    // 96 * 3 * 2 + 1 = 577, one tick past two whole measures of 288, so the end falls on no
    // measure.
    tune.last = 96 * 3 * 2 + 1;
    tune.name = "\xe6\x9b\xb2";
    tunes.emplace_back("three_four", tune);
    tune = TuneWriter();
    tune.tag = "PTCOLLAGE-071119";
    tune.name = "\x95\x5c\x8c\xbb"; // Shift_JIS
    tune.blocks = TuneWriter::block("Unknown_", QByteArray(9, '\x42'));
    tunes.emplace_back("project_with_block", tune);
    tune = TuneWriter();
    tune.name.clear();
    tune.last = 1;
    tunes.emplace_back("short_unnamed", tune);
    tune = TuneWriter();
    tune.end = false;
    tunes.emplace_back("cut_off", tune);
    tune = TuneWriter();
    tune.master = false;
    tunes.emplace_back("no_master", tune);
    tune = TuneWriter();
    tune.tempo = 0.0f;
    tunes.emplace_back("no_tempo", tune);
    return tunes;
}

// Writes each tune twice. The fuzzer takes its options from the end of the input, so a bare tune
// gives up its own last bytes for them and is loaded shortened, while the longer seed pays with
// the tail and keeps the tune whole.
void SynthLibrarySeeds() {
    // The options are read from the end: a tail of its own, or none.
    QByteArray tail;
    // The bytes run from 0x10 to 0x10 + 7 * 31 = 0xE9. The fuzzer's first draw, 0 to 7, takes the
    // last one: 0xE9 % 8 = 1, not 0, so these seeds use a format the program offers.
    for (int i = 0; i < 32; ++i)
        tail += char(0x10 + 7 * i);
    for (const auto& [name, tune] : Tunes()) {
        Seed("synth_library", name, tune.bytes());
        Seed("synth_library", (QByteArray(name) + "_with_options").constData(),
             tune.bytes() + tail);
    }
}

// The fuzzer's check that bytes behind the first 47 change nothing runs only on longer input: a
// whole tune reaches it, a cut one ends right on the border.
void TuneHeaderSeeds() {
    for (const auto& [name, tune] : Tunes()) {
        Seed("tune_header", name, tune.bytes());
        Seed("tune_header", (QByteArray(name) + "_47").constData(), tune.bytes().left(47));
    }
    TuneWriter old;
    old.tag = "PTCOLLAGE-050608";
    Seed("tune_header", "old_layout", old.bytes().left(47));
}

void PlaylistSeeds() {
    Seed("playlist", "paths", FormatCrLfLines({"/tunes/a.ptcop", "/tunes/曲 1.pttune", ""}));
    Seed("playlist", "bom_lf", "\xef\xbb\xbf/a.ptcop\n/b.ptcop\r/c.ptcop");
    Seed("playlist", "shift_jis", "/\x95\x5c\x8c\xbb.ptcop\r\n/\xb6\xc5.pttune\r\n");
    // The length is given because the text holds a NUL, where a plain C string would end.
    Seed("playlist", "nul", QByteArray("/a.ptcop\r\n\0/b.ptcop\r\n", 22));
    Seed("playlist", "empty", QByteArray());
}

// The smallest shared object that the check before loading lets through: a
// header of this machine, one loadable segment over the whole file and a
// dynamic segment inside it.
QByteArray MinimalSharedObject() {
    // Only the address of __ehdr_start counts. The copied header brings the word size, byte order
    // and machine of the running program; the fields set below replace what describes its tables.
    const ElfW(Ehdr)* self = reinterpret_cast<const ElfW(Ehdr)*>(&__ehdr_start);
    ElfW(Ehdr) header;
    std::memcpy(&header, self, sizeof header);
    header.e_type = ET_DYN;
    header.e_phoff = sizeof header;
    header.e_phnum = 2;
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = 0;
    // In 64-bit form 64 + 2 * 56 + 32 = 208 bytes, with the dynamic segment at 176. These offsets
    // rely on the order in which the parts are joined below.
    const size_t size = sizeof header + 2 * sizeof(ElfW(Phdr)) + 32;
    ElfW(Phdr) segments[2] = {};
    segments[0].p_type = PT_LOAD;
    segments[0].p_filesz = segments[0].p_memsz = size;
    segments[0].p_align = 4096;
    segments[1].p_type = PT_DYNAMIC;
    segments[1].p_offset = segments[1].p_vaddr = size - 32;
    segments[1].p_filesz = segments[1].p_memsz = 32;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(segments), sizeof segments);
    // Zero bytes read as DT_NULL, the tag that ends a dynamic table, so the table is empty.
    return bytes + QByteArray(32, '\0');
}

void LibraryFileSeeds() {
    Seed("library_file", "minimal_shared_object", MinimalSharedObject());
    using namespace elf_fixture;
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {
        {"elf64_section", {true, false, Where::Section, 4}},
        {"elf64_segment_aligned_8", {true, false, Where::Segment, 8}},
        {"elf32_big_endian_section", {false, true, Where::Section, 4}},
        {"elf32_segment", {false, false, Where::Segment, 4}},
    };
    for (const auto& l : layouts)
        Seed("library_file", l.name, ElfWithVersion(l.layout, {0, 9, 1, 8}));
    const Note buildId{3, "GNU", QByteArray(20, '\x5a')};
    Seed("library_file", "two_notes_malformed",
         BuildElf(kElf64Section,
                  NoteBytes({buildId, {1, "PXTONE", QByteArray(4, '\1')}}, kElf64Section)));
}

void IniFileSeeds() {
    IniFile settings;
    settings.WriteValue(QStringLiteral("Main"), QStringLiteral("IniVersion"), QStringLiteral("0"));
    for (const char* key : {"Channels", "Hz", "Bps", "Build"})
        settings.WriteValue(QStringLiteral("Build0"), QLatin1String(key), QStringLiteral("1"));
    settings.WriteValue(QStringLiteral("Build0"), QStringLiteral("SpecifySecond"),
                        QStringLiteral("0,01"));
    settings.WriteValue(QStringLiteral("Build1"), QStringLiteral("OutputDir"),
                        QStringLiteral("/曲/出力"));
    Seed("ini_file", "written", settings.Serialize());
    // Forms mixed by hand: a key before any section, a line without an equals sign, a section
    // repeated in other letter case, an empty section name, an open bracket.
    Seed("ini_file", "hand_made",
         "; a comment\r\nbefore=any section\r\n\r\n  [ build2 ]  \r\n Hz = 3 \r\nno equals\r\n"
         "[BUILD2]\nHz=1\n[]\n[Main\rNonameStr=\x95\x5c\x8c\xbb\r\n");
}

// A second of silence in `format`, its loop reserved for the end, as the
// header is before EndWithLoop.
QByteArray EncodedHeader(OutputFormat format) {
    EncodeSettings settings;
    settings.quality = format == OutputFormat::Opus ? 64 : 5;
    settings.plannedFrames = 44100;
    settings.title = QStringLiteral("曲");
    settings.encoder = QStringLiteral("puchiporo");
    settings.loop = LoopRegion{};
    settings.loopAtEnd = true;
    MemorySink sink;
    const auto encoder = MakeEncoder(format, settings, sink, false);
    const QByteArray silence(44100 * 4, '\0');
    encoder->Write(silence.constData(), 44100);
    encoder->Finish();
    // Copied before the encoder is destroyed, so the seed holds just what was written up to the
    // end of Finish.
    return sink.bytes;
}

// Least significant byte first on any machine: 22050 is 0x5622 and becomes 22 56 00 00.
QByteArray LoopBytes(quint32 start, quint32 length) {
    char bytes[8];
    qToLittleEndian(start, bytes);
    qToLittleEndian(length, bytes + 4);
    return QByteArray(bytes, 8);
}

// Each input is a byte for the kind (0 FLAC, 1 Vorbis, 2 Opus, 3 a render), the eight loop bytes,
// then the data. The kind is a char, not a string, so that the 0 is added too.
void LoopCommentsSeeds() {
    const QByteArray loop = LoopBytes(22050, 22050);
    // The FLAC comment block: the first metadata block of type 4.
    const QByteArray flac = EncodedHeader(OutputFormat::Flac);
    // Blocks start behind the four-byte stream marker. In a block's header the top bit marks the
    // last block, the next seven bits hold the type and three bytes the length, so 04 00 00 28 is
    // a comment block of 40 bytes.
    for (qsizetype at = 4; at + 4 <= flac.size();) {
        const qsizetype length = qFromBigEndian<quint32>(flac.constData() + at) & 0xffffff;
        if ((flac[at] & 0x7f) == 4) {
            Seed("loop_comments", "flac_block", '\0' + loop + flac.mid(at, 4 + length));
            Seed("loop_comments", "flac_block_no_loop",
                 '\0' + LoopBytes(0, 0) + flac.mid(at, 4 + length));
            break;
        }
        // Audio follows the last block and must not be read as block headers.
        if (flac[at] & 0x80)
            break;
        at += 4 + length;
    }
    // The first three pages of each Ogg stream, each behind its length.
    for (const auto& [kind, name, format] : {std::tuple{'\1', "vorbis_pages", OutputFormat::Vorbis},
                                             std::tuple{'\2', "opus_pages", OutputFormat::Opus}}) {
        const QByteArray ogg = EncodedHeader(format);
        QByteArray framed = kind + loop;
        qsizetype at = 0;
        for (int page = 0; page < 3 && at + 27 <= ogg.size(); ++page) {
            // Byte 26 counts the entries of the table behind the 27 fixed bytes, and the entries
            // add up to the body's size. One entry of 30 gives a header of 28 and a page of 58
            // bytes.
            const qsizetype header = 27 + uchar(ogg[at + 26]);
            qsizetype size = header;
            for (qsizetype i = at + 27; i < at + header; ++i)
                size += uchar(ogg[i]);
            char length[2];
            // The largest page, 27 + 255 + 255 * 255 = 65307 bytes, still fits into two bytes.
            qToLittleEndian(quint16(size), length);
            framed += QByteArray(length, 2) + ogg.mid(at, size);
            at += size;
        }
        Seed("loop_comments", name, framed);
    }
    // Renders: WAVE, FLAC, Vorbis and Opus, 1000 frames, a loop within them
    // and one beyond.
    for (const char format : {'\x0c', '\x0d', '\x0e', '\x0f'}) {
        const QByteArray render = QByteArray(1, format) + "\xe8\x03" + "Title";
        // 100 + 900 ends the loop exactly at the render's 1000 frames; 500 + 900 below runs 400
        // past them.
        Seed("loop_comments", (QByteArray("render_") + char('0' + format - 12)).constData(),
             '\3' + LoopBytes(100, 900) + render);
        Seed("loop_comments", (QByteArray("render_beyond_") + char('0' + format - 12)).constData(),
             '\3' + LoopBytes(500, 900) + render);
    }
}

// The settings file, then the arguments, separated by NUL bytes.
QByteArray CommandLineInput(const QByteArray& ini, const QList<QByteArray>& arguments) {
    char length[2];
    qToLittleEndian(quint16(ini.size()), length);
    QByteArray input = QByteArray(length, 2) + ini;
    // A NUL goes between arguments, not after the last: -o and x.flac without settings give 00 00
    // -o 00 x.flac.
    for (qsizetype i = 0; i < arguments.size(); ++i)
        input += (i ? QByteArray(1, '\0') : QByteArray()) + arguments[i];
    return input;
}

void CommandLineSeeds() {
    const QByteArray section = "[Build0]\r\nSleepTime=2147483647\r\nFlacLevel=99\r\n"
                               "OpusBitrate=-5\r\nVolume=250\r\nSpecifySecond=0,003\r\n"
                               "OutputFormat=1\r\nBuild=2\r\n";
    Seed("command_line", "section", CommandLineInput(section, {"--section", "0", "a.ptcop"}));
    Seed("command_line", "section_overridden",
         CommandLineInput(section, {"--section=0", "--quality=3", "--chunk", "100", "a"}));
    // Every option in its "--name=value" form.
    Seed("command_line", "every_option",
         CommandLineInput({}, {"--channels=1",
                               "--rate=11025",
                               "--bits=8",
                               "--chunk=4410",
                               "--length=seconds:12.5",
                               "--fade-out=after:0.75:2.25",
                               "--fade-in=1.5",
                               "--volume=40",
                               "--song-name",
                               "--no-name-text=名無し",
                               "--format=ogg",
                               "--quality=-1",
                               "--loop-points",
                               "--split-loop",
                               "--tags",
                               "-j=2",
                               "-v",
                               "--log=log.txt",
                               "--existing=skip",
                               "a"}));
    Seed("command_line", "output",
         CommandLineInput({}, {"-o", "x.flac", "--length", "loops:2", "-q", "a"}));
    Seed("command_line", "errors",
         CommandLineInput({}, {"--quality", "9", "--format", "wav", "-q", "-v", "--bogus"}));
    Seed("command_line", "help", CommandLineInput({}, {"--help"}));
}

// Each text has a byte 0 or 1 in front. As it may be NUL, strlen starts behind it and 1 is added
// back: 1.5 gives 3 + 1 = 4 bytes. Literals are split where a digit follows \0, because \01 would
// be a single octal escape.
void IniNumbersSeeds() {
    int i = 0;
    for (const char* text : {"\0"
                             "0",
                             "\0$7FFFFFFF", "\0-2147483648",
                             "\0"
                             "0x1f",
                             "\0 12",
                             "\0"
                             "1.5",
                             "\1"
                             "1,5",
                             "\0-0.005",
                             "\0"
                             "1e308",
                             "\0"
                             "1E4000",
                             "\0"
                             "2.5E-5",
                             "\1clWindow"})
        Seed("ini_numbers", QByteArray::number(i++).constData(),
             QByteArray(text, qsizetype(std::strlen(text + 1) + 1)));
}

// The first byte sets the size of the pieces the reader is given.
void HandOverSeeds() {
    // Short paths stay far below HandOverTextLimit, so there is a message to dereference. Its text
    // is 15 + 1 + 16 = 32 bytes, the whole 36.
    const QByteArray paths = *HandOverMessage(
        {QStringLiteral("/tunes/a.ptcop"), QString(), QStringLiteral("/曲/b 1.pttune")});
    const QByteArray empty = *HandOverMessage({});
    Seed("hand_over", "paths_whole", '\xff' + paths);
    Seed("hand_over", "paths_in_bytes", '\0' + paths);
    // The first seven bytes hold the length and three bytes of text, so Add has to pass the rest
    // of a piece on to itself.
    Seed("hand_over", "paths_in_sevens", '\6' + paths);
    Seed("hand_over", "empty_list", '\xff' + empty);
    Seed("hand_over", "cut_off", '\xff' + paths.first(paths.size() - 3));
    // In pieces of three the 36 bytes end with the twelfth, so the reader is already Complete when
    // the extra byte turns it to Refused and clears its paths.
    Seed("hand_over", "past_the_end", '\2' + paths + '!');
    Seed("hand_over", "too_long", QByteArray("\xff\x7f\xff\xff\xff", 5));
    // Three bytes of text that do end in NUL, so it is fe, a byte found in no UTF-8, that gets
    // them refused.
    Seed("hand_over", "not_utf8", QByteArray("\xff\0\0\0\3/\xfe\0", 8));
}

} // namespace

// Returns 2 for a wrong call, 1 when a seed could not be written, else 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    Root = QFile::decodeName(argv[1]);
    SynthLibrarySeeds();
    TuneHeaderSeeds();
    PlaylistSeeds();
    LibraryFileSeeds();
    IniFileSeeds();
    HandOverSeeds();
    LoopCommentsSeeds();
    CommandLineSeeds();
    IniNumbersSeeds();
    if (Failed)
        std::fprintf(stderr, "fuzz_seeds: could not write every seed into %s\n", argv[1]);
    return Failed ? 1 : 0;
}

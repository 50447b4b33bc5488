// Reading tune files.
//
// A tune file starts with a 16-byte tag and a 32-bit version number, then
// holds blocks, each an 8-byte tag, a 32-bit size and that many bytes (all
// numbers little-endian):
//   "MasterV5" (15 bytes, must be the first block): u16 resolution in clocks
//              per beat, u8 beats per measure, f32 tempo in beats per minute,
//              u32 repeat point and u32 last point in clocks;
//   "TuneName" the tune's name, up to its first NUL byte if it has one;
//   "EndBlock" ends the list, so that a cut-off file is told from a whole one.
// Every other block is skipped; bytes after the end block are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

struct Tune {
    uint16_t resolution = 0; // clocks per beat, at least 1
    uint8_t beats = 0;       // beats per measure, at least 1
    float tempo = 0;         // beats per minute, finite and above 0
    std::string name;        // holds no NUL byte
    int32_t playMeas = 0;    // measure where play ends, at least 1
    int32_t repeatMeas = 0;  // measure where a loop resumes, below playMeas
};

// The largest tune the library reads, in bytes: far above any real tune, and
// small enough to hold in memory at once.
inline constexpr size_t kMaxTuneBytes = size_t{64} << 20;

// Every reader returns nothing for input that is not a whole, valid tune.
std::optional<Tune> parseTune(const unsigned char* data, size_t size);
std::optional<Tune> readTuneFile(const char* path);
// Reads the tune that `module` (a dlopen handle) exports as the symbols
// <type>_<name>_data (bytes) and <type>_<name>_size (uint32_t). Type and name
// are letters, digits and underscores, 1 to 64 characters each.
std::optional<Tune> readTuneResource(void* module, const char* type, const char* name);

} // namespace standin

/*
 * Turns the bytes of a tune into a checked Tune. The file reader and the symbol reader only fetch
 * bytes and hand them to parseTune, so one set of checks covers both sources. parseTune walks the
 * blocks with an offset that stays within the input, and readMaster converts the points of the
 * master block from clocks into measure numbers. A failure at any step gives an empty result
 * without a reason.
 */
#include "TuneFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace standin {

namespace {

constexpr size_t kTagSize = 16;
constexpr size_t kHeaderSize = kTagSize + 4;
constexpr size_t kBlockTagSize = 8;
constexpr size_t kBlockHeadSize = kBlockTagSize + 4;
constexpr size_t kMasterSize = 15;
constexpr size_t kMaxIdentifier = 64;

uint32_t readU32(const unsigned char* p) {
    // Each byte is widened to unsigned first: a plain byte would promote to int, where shifting
    // 0x80 or more by 24 reaches the sign bit.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool tagIs(const unsigned char* p, const char (&tag)[kBlockTagSize + 1]) {
    return std::memcmp(p, tag, kBlockTagSize) == 0;
}

// Fills the master fields and the measures; false for values that leave no
// measure length (no resolution, no beats, no usable tempo).
bool readMaster(const unsigned char* p, Tune& tune) {
    tune.resolution = static_cast<uint16_t>(p[0] | p[1] << 8);
    tune.beats = p[2];
    const uint32_t tempoBits = readU32(p + 3);
    std::memcpy(&tune.tempo, &tempoBits, sizeof tune.tempo);
    const uint32_t repeat = readU32(p + 7);
    const uint32_t last = readU32(p + 11);
    if (tune.resolution == 0 || tune.beats == 0 || !std::isfinite(tune.tempo) || tune.tempo <= 0) {
        return false;
    }
    // Up to 65535 * 255 clocks per measure: no overflow in 64 bits.
    const uint64_t measureClocks = uint64_t{tune.resolution} * tune.beats;
    // Rounded up, so that a begun measure counts whole. With 480 clocks and 4 beats a measure is
    // 1920 clocks: a last point of 7680 gives 4, 7681 gives 5, and 0 is raised to 1.
    const uint64_t play = std::max<uint64_t>(1, (last + measureClocks - 1) / measureClocks);
    tune.playMeas =
        static_cast<int32_t>(std::min<uint64_t>(play, std::numeric_limits<int32_t>::max()));
    // Rounded down to the measure that holds the point, then kept below playMeas so that a loop
    // has a measure to play: with 4 measures of 1920 clocks, 1920 gives 1, and 9600 gives 3
    // instead of 5.
    tune.repeatMeas =
        static_cast<int32_t>(std::min<uint64_t>(repeat / measureClocks, tune.playMeas - 1));
    return true;
}

bool isIdentifier(const char* text) {
    if (text == nullptr) {
        return false;
    }
    const size_t length = strnlen(text, kMaxIdentifier + 1);
    return length > 0 && length <= kMaxIdentifier && std::all_of(text, text + length, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_';
           });
}

} // namespace

std::optional<Tune> parseTune(const unsigned char* data, size_t size) {
    if (data == nullptr || size < kHeaderSize || size > kMaxTuneBytes) {
        return std::nullopt;
    }
    Tune tune;
    size_t pos = kHeaderSize;
    bool first = true;
    for (;;) {
        if (size - pos < kBlockHeadSize) {
            return std::nullopt;
        }
        const unsigned char* tag = data + pos;
        const size_t blockSize = readU32(data + pos + kBlockTagSize);
        pos += kBlockHeadSize;
        // Compared with what is left, as pos + blockSize could wrap where size_t has 32 bits. This
        // also keeps pos at or below size, which the subtraction at the top of the loop relies on.
        if (blockSize > size - pos) {
            return std::nullopt;
        }
        const unsigned char* block = data + pos;
        pos += blockSize;
        if (first) {
            // The size test must come before readMaster, which reads 15 bytes without a check of
            // its own.
            if (!tagIs(tag, "MasterV5") || blockSize != kMasterSize || !readMaster(block, tune)) {
                return std::nullopt;
            }
            first = false;
        } else if (tagIs(tag, "TuneName")) {
            const auto* end = static_cast<const unsigned char*>(std::memchr(block, 0, blockSize));
            tune.name.assign(block, end != nullptr ? end : block + blockSize);
        } else if (tagIs(tag, "EndBlock")) {
            return tune;
        }
    }
}

std::optional<Tune> readTuneFile(const char* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    // Non-blocking, so that a FIFO never stalls the open; only regular files
    // are read.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<Tune> tune;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<uint64_t>(info.st_size) <= kMaxTuneBytes) {
        std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        // Only the bytes that arrived are parsed, so the unfilled rest of the vector is not taken
        // for content.
        tune = parseTune(bytes.data(), done);
    }
    ::close(fd);
    return tune;
}

std::optional<Tune> readTuneResource(void* module, const char* type, const char* name) {
    if (module == nullptr || !isIdentifier(type) || !isIdentifier(name)) {
        return std::nullopt;
    }
    const std::string prefix = std::string(type) + '_' + name;
    const auto* data = static_cast<const unsigned char*>(dlsym(module, (prefix + "_data").c_str()));
    const auto* size = static_cast<const uint32_t*>(dlsym(module, (prefix + "_size").c_str()));
    if (data == nullptr || size == nullptr) {
        return std::nullopt;
    }
    // The name is copied into the Tune, so the result holds no pointer into the module.
    return parseTune(data, *size);
}

} // namespace standin

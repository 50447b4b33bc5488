// The settings file reader over any file contents. What it reads and writes
// back must read back the same: saving the settings again changes nothing.
#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniFile file =
        IniFile::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray written = file.Serialize();
    if (IniFile::Parse(written).Serialize() != written) {
        std::fprintf(stderr, "written again differently:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}

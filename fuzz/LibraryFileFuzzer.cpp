// What the program reads from a library file before loading it, over any
// bytes: the version note and the check that the loader may be handed it.
#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

#include "synth/LibraryFile.h"
#include "synth/VersionNoteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    const VersionNoteReading note = ReadVersionNote(file);
    if (note.kind != VersionNoteReading::Kind::Present && note.words != decltype(note.words){})
        std::abort();
    IsLoadableLibraryImage(file);
    return 0;
}

#include "synth/PxtoneUnit.h"

TPxtoneInterface::TPxtoneInterface(void* ownerWindow, const QString& libraryPath,
                                   const QString& programFolder)
    : LibraryPath(libraryPath) {
    (void)ownerWindow;
    (void)programFolder;
}

TPxtoneInterface::~TPxtoneInterface() = default;

void TPxtoneInterface::ReadVersion() {}

int32_t TPxtoneInterface::TuneStart(int32_t, int32_t) { return 0; }

// The synthesizer library as both front ends open it: by its file name from
// the program's folder (or the loader's search), or by a path the user chose,
// with its file version read; and what keeps it from being used, in the
// program's own words.
#pragma once

#include <QString>
#include <memory>

#include "synth/PxtoneUnit.h"

// The path of the library's file in `folder` (with or without a trailing "/").
QString ProgramLibraryFileIn(const QString& folder);

// Never fails: the binding's status tells whether the library can be used.
std::unique_ptr<TPxtoneInterface> OpenProgramLibrary(void* ownerWindow, const QString& libraryPath,
                                                     const QString& programFolder);

// The message that ends the program for a library that cannot be used, with
// the reason of a failed load when one is known; empty for one that is ready.
QString LibraryStatusMessage(const TPxtoneInterface& binding);

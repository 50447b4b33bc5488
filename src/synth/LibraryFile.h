// The check that a library file can be handed to dlopen. The dynamic loader
// maps a library's segments straight from the file and trusts its headers: a
// cut-off file kills the process with SIGBUS when a page past the end is
// touched, a bogus segment address with SIGSEGV, and a FIFO at the path blocks
// the open for ever. So before dlopen the file must be a regular file holding
// a whole ELF shared object for this machine.
#pragma once

#include <QByteArrayView>
#include <QString>

// True when `image`, the whole file, is an ELF shared object of this
// machine's class, byte order and architecture whose program headers and
// every loadable segment lie inside it, and whose dynamic, note and property
// segments lie in the file-backed part of a loadable one.
bool IsLoadableLibraryImage(QByteArrayView image);

// Opens the file at `path` (symbolic links followed) and checks it as
// IsLoadableLibraryImage does, reading only the headers; anything but a
// regular file is refused without blocking. The descriptor (close-on-exec) of
// the very file that passed, for the loader to load through /proc/self/fd, so
// that a file put in its place after the check is never loaded; -1 when it
// did not pass. The caller closes it.
int OpenLoadableLibrary(const QString& path);

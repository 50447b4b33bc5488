// Resource strings of the program: the library's file name and the messages
// of start-up when the library is missing or unsupported.
#pragma once

#include <QString>

namespace ResString {

// The synthesizer library's file name.
inline constexpr char DllFileName[] = "pxtone.dll";

// The library could not be loaded, with the file name filled in.
QString DllNotFoundMessage();
// The library lacks an entry point, with the file name filled in.
QString DllUnsupportedMessage();

} // namespace ResString

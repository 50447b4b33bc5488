// A system call that a signal may interrupt before it does anything.
#pragma once

#include <cerrno>

// Calls `call` again for as long as it fails (-1) with EINTR, and returns
// what it returned last: a signal handled in between leaves the call to
// be made again, as if it had come later.
template <typename F> auto RetryOnInterrupt(F call) {
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

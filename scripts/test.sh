#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds everything with
# AddressSanitizer and UBSan, builds the Release tree and its package, runs
# every test through CTest, then each fuzz target for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A source off the project's style stops the run before anything is built.
"$root/scripts/check_format.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPUCHIPORO_TESTS=ON -DPUCHIPORO_SANITIZE=ON -DPUCHIPORO_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# The Release tree and its Debian package, which the package test checks; built
# before the tests so that it does not compete with them.
"$root/scripts/package.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"

# Every fuzz target for a short while, so that a regression shows at once.
"$root/scripts/fuzz.sh" 12

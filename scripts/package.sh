#!/usr/bin/env bash
# Builds the Debian package from a Release build: scripts/package.sh [build folder]
# (build/release by default, the tree that scripts/run.sh uses too). Prints the
# package's path; install it with: apt install ./puchiporo_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
rm -f puchiporo_*.deb
cpack -G DEB >/dev/null
ls "$build"/puchiporo_*.deb

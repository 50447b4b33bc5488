#!/usr/bin/env bash
# Installs what is missing, builds the program with its stand-in synthesizer
# library beside it, and starts it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/puchiporo" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs each of
# them; fails when one of them fails its bound.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUCHIPORO_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_filelist bench_convert bench_cli_jobs bench_naming bench_batch_scale bench_encode bench_loop_points bench_per_tune bench_window_start bench_window_batch bench_window_jobs

status=0
for bench in "$build"/bin/bench_*; do
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
exit "$status"

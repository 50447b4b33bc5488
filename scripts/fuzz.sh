#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a bounded
# time (default 60 seconds each): scripts/fuzz.sh [seconds]
#
# Each target starts from the seeds that fuzz_seeds writes from the tests'
# fixtures, the corpus it grew in earlier runs (build/fuzz/corpus/<target>)
# and the inputs in fuzz/regressions/<target>, which are run first: an input
# that once crashed a target is kept there and must never crash it again.
# A crash, leak, timeout or out-of-memory input found now is copied into
# fuzz/regressions/<target>/ (commit it with the fix) and the script fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/scripts/setup.sh"

build="$root/build/fuzz"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

rm -rf "$build/seeds"
"$build/fuzz_seeds" "$build/seeds"

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The synthesizer target writes its tune file there once per input, the
# command-line and settings targets their settings file.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=()
printf '%-16s %12s %8s %10s\n' target executions corpus "corpus kB"
for fuzzer in "$build"/fuzz_*; do
  target=${fuzzer##*/fuzz_}
  [ "$target" = seeds ] && continue
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  regressions="$root/fuzz/regressions/$target"
  mkdir -p "$corpus" "$crashes"
  rm -f "$crashes"/*
  dirs=("$corpus" "$build/seeds/$target")
  [ -d "$regressions" ] && dirs+=("$regressions")
  log="$build/$target.log"
  status=0
  "$fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "${dirs[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  files=$(find "$corpus" -type f | wc -l)
  kilobytes=$(du -sk "$corpus" | cut -f1)
  printf '%-16s %12s %8s %10s\n' "$target" "${runs:-?}" "$files" "$kilobytes"
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$crashes")" ]; then
    failed+=("$target")
    mkdir -p "$regressions"
    cp "$crashes"/* "$regressions"/ 2>/dev/null || true
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 >&2 || true
    echo "fuzz: $target failed (exit $status); the whole output is in $log," \
      "the input in fuzz/regressions/$target/" >&2
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Fails, naming the files, when a C or C++ source under src, tests, bench, fuzz
# or synthlib differs from the style in .clang-format. The check is Debian's
# clang-format 14: other versions lay out some constructs differently.
#
#     scripts/check_format.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v clang-format-14 >/dev/null; then
  echo "check_format: clang-format-14 is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

mapfile -d '' sources < <(find src tests bench fuzz synthlib -type f \
  \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print0 |
  sort -z)

# One clang-format per file, a few at a time; each prints its file's name when
# the file would change.
mapfile -t unformatted < <(printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "$(nproc)" sh -c \
    'clang-format-14 --dry-run --Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' sh |
  sort)

if ((${#unformatted[@]})); then
  echo "check_format: these files differ from .clang-format (clang-format-14 -i fixes them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi

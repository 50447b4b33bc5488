#!/usr/bin/env bash
# Installs the Debian packages that the project needs, by what it is for:
#     setup.sh              building, running and testing
#     setup.sh build        building the programs and their Debian package only
#     setup.sh screenshots  building, and drawing the README's pictures
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev
  libasound2-dev
  libflac-dev libvorbis-dev libogg-dev libopusenc-dev libopus-dev libmp3lame-dev
  librsvg2-bin dpkg-dev file
)
# The tests and their tools: GoogleTest and Google Benchmark, clang for the
# sanitizers and the fuzz targets, the fonts and Qt's Japanese texts that the
# window shows, a display for the programs that open one, the validators of
# the desktop files and of the package, man for its manual pages, zsh for its
# completion, python3 for the translations check, sox to read the WAVE that
# puchiporo-cli writes into a pipe, the formats' own tools to check what the
# encoders write (and to measure against in the benchmarks), and SDL_mixer to
# play a WAVE's loop as a game does.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format-14
  fonts-noto-cjk qt6-translations-l10n
  xvfb xauth
  desktop-file-utils appstream shared-mime-info lintian man-db zsh python3
  sox libsox-fmt-mp3 flac vorbis-tools opus-tools lame sndfile-programs
  libsdl2-mixer-dev
)
# A window manager, so that the pictures show the window's frame and icon,
# and the tools that drive the program and find its windows.
screenshots=(fonts-noto-cjk qt6-translations-l10n xvfb xauth openbox xdotool x11-utils x11-apps netpbm)

case "${1:-all}" in
all) packages=("${build[@]}" "${tests[@]}") ;;
build) packages=("${build[@]}") ;;
screenshots) packages=("${build[@]}" "${screenshots[@]}") ;;
*)
  echo "usage: $0 [build|screenshots]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: root is needed to install packages" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

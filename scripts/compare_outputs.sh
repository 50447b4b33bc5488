#!/usr/bin/env bash
# Builds puchiporo-cli of a git revision (HEAD by default) and of the working
# tree, each in Release in a folder of its own, runs both on one table of
# conversions of tunes written here, and compares every file they write byte
# for byte. Exits 1, naming each file, when any differs.
#
#     scripts/compare_outputs.sh [REV]
#
# Two things differ from one run to the next by design and are masked in both
# outputs before the comparison: the serial number of an Ogg stream (Ogg
# Vorbis and Opus), drawn at random, with each page's checksum that covers it,
# and the time a build took in the log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
commit=$(git -C "$root" rev-parse --verify "$rev^{commit}")
jobs=${JOBS:-4}

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# Release builds of the programs that a conversion needs.
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$2.log" 2>&1 &&
    ninja -C "$2" -j "$jobs" puchiporo-cli puchiporo-maketune >>"$2.log" 2>&1 || {
    echo "compare_outputs: the build in $2 failed:" >&2
    tail -n 30 "$2.log" >&2
    exit 2
  }
}
mkdir "$temp/before"
git -C "$root" archive "$commit" | tar -x -C "$temp/before"
echo "compare_outputs: building ${commit:0:12} and the working tree"
build "$temp/before" "$temp/before-build"
build "$root" "$temp/after-build"

# The tunes, made by the working tree's tune maker for both runs.
tunes=$temp/tunes
mkdir -p "$tunes/folder"
maketune() { "$temp/after-build/bin/puchiporo-maketune" "$@" >/dev/null; }
maketune --measures 2 --repeat 1 --name "Loop Tune" "$tunes/loop.ptcop"
maketune --measures 1 --beats 3 --tempo 150 --name "Whole" "$tunes/whole.pttune"
maketune --measures 10 --repeat 4 --name "Twenty: A/B?" "$tunes/twenty.ptcop"
maketune --measures 3 --repeat 2 --tempo 90 --name "One" "$tunes/folder/one.ptcop"
maketune --measures 2 --beats 5 --name "Two" "$tunes/folder/two.pttune"
maketune --measures 1 --name "" "$tunes/folder/three.ptcop"
printf '%s\r\n' "[Build1]" "Channels=0" "Hz=1" "Bps=0" "VomitBufferSize=3000" "Build=1" \
  "BuildLoopTimes=2" "SpecifySecond=3.5" "Fadeout=1" "FadeoutTime=1.25" "FadeinTime=0.5" \
  "FadeoutLater=-2" "ChangeVolume=1" "Volume=60" "UseSongName=1" "IfNoname=1" \
  "NonameStr=Nameless" >"$tunes/settings.ini"

# One conversion a line: the folder of its outputs, then the arguments, where
# @tunes is the tunes' folder and @out the conversion's folder. Each writes its
# log into @out (log-<line>.txt) and, without -o, its files there too. A folder
# named twice gets both conversions, the second meeting the first one's files.
table=(
  "wav-16-stereo-44100|@tunes/loop.ptcop @tunes/whole.pttune @tunes/twenty.ptcop"
  "wav-8-mono-22050|--bits 8 --channels 1 --rate 22050 @tunes/loop.ptcop @tunes/twenty.ptcop"
  "wav-16-mono-48000|--channels 1 --rate 48000 @tunes/loop.ptcop"
  "wav-8-stereo-11025|--bits 8 --rate 11025 @tunes/twenty.ptcop"
  "wav-16-stereo-8820|--rate 8820 --chunk 1000 @tunes/whole.pttune"
  "wav-loops|--length loops:3 --fade-out before:2 @tunes/loop.ptcop @tunes/whole.pttune"
  "wav-seconds|--length seconds:7.5 --fade-in 1.5 --fade-out after:1:2 @tunes/twenty.ptcop"
  "wav-volume|--volume 35 --length loops:2 @tunes/loop.ptcop"
  "wav-loop-points|--loop-points --tags --length loops:2 @tunes/loop.ptcop @tunes/twenty.ptcop"
  "wav-split|--split-loop --length loops:2 @tunes/loop.ptcop @tunes/whole.pttune @tunes/twenty.ptcop"
  "wav-song-name|--song-name --no-name-text Twenty @tunes/twenty.ptcop @tunes/folder"
  "wav-folder|-j 2 --tags @tunes/folder"
  "wav-existing|@tunes/loop.ptcop"
  "wav-existing|@tunes/loop.ptcop"
  "wav-existing|--existing skip --length loops:2 @tunes/loop.ptcop"
  "wav-existing|--existing overwrite --length loops:3 @tunes/loop.ptcop"
  "wav-output|-o @out/single.wav --length seconds:2 @tunes/twenty.ptcop"
  "wav-section|--settings @tunes/settings.ini --section 1 @tunes/folder @tunes/twenty.ptcop"
  "flac|--format flac @tunes/loop.ptcop @tunes/twenty.ptcop"
  "flac-8-mono|--format flac --quality 8 --channels 1 --bits 8 --loop-points @tunes/twenty.ptcop"
  "flac-split|--format flac --quality 0 --split-loop --fade-in 1 @tunes/twenty.ptcop"
  "ogg|--format ogg @tunes/loop.ptcop @tunes/twenty.ptcop"
  "ogg-low-loop-points|--format ogg --quality -1 --rate 22050 --loop-points @tunes/twenty.ptcop"
  "ogg-split|--format ogg --quality 10 --split-loop --channels 1 @tunes/loop.ptcop"
  "opus|--format opus @tunes/loop.ptcop @tunes/twenty.ptcop"
  "opus-low-loop-points|--format opus --quality 12 --rate 22050 --loop-points @tunes/twenty.ptcop"
  "opus-split|--format opus --split-loop --volume 80 @tunes/twenty.ptcop"
  "mp3|--format mp3 @tunes/loop.ptcop @tunes/twenty.ptcop"
  "mp3-best-mono|--format mp3 --quality 0 --channels 1 --rate 48000 @tunes/twenty.ptcop"
  "mp3-split|--format mp3 --quality 9 --split-loop --fade-out before:1 @tunes/twenty.ptcop"
)

# Runs the table with one build's programs into $temp/out, the same path for
# both so that the logs name the same files, then moves it aside.
run_table() {  # build folder, folder to keep the outputs in
  local out=$temp/out line row name args
  for line in "${!table[@]}"; do
    row=${table[line]}
    name=${row%%|*}
    args=${row#*|}
    args=${args//@tunes/$tunes}
    args=${args//@out/$out/$name}
    read -r -a args <<<"$args"
    [[ " ${args[*]} " == *" -o "* ]] || args=(--output-folder "$out/$name" "${args[@]}")
    mkdir -p "$out/$name"
    local status=0
    env HOME="$temp/home" XDG_CONFIG_HOME="$temp/home/config" XDG_DATA_HOME="$temp/home/data" \
      XDG_CACHE_HOME="$temp/home/cache" LC_ALL=C.UTF-8 \
      "$1/bin/puchiporo-cli" --log "$out/$name/log-$line.txt" "${args[@]}" >/dev/null 2>&1 || status=$?
    echo "$status" >>"$out/$name/exit-status"
  done
  mv "$out" "$2"
}
mkdir -p "$temp/home"
run_table "$temp/before-build" "$temp/outputs-before"
run_table "$temp/after-build" "$temp/outputs-after"

# The masks named at the top.
mask() {  # outputs folder
  find "$1" -type f \( -name '*.ogg' -o -name '*.opus' \) -exec perl -0777 -i -pe '
    my $at = 0;
    while ($at + 27 <= length && substr($_, $at, 4) eq "OggS") {
      my $segments = ord substr($_, $at + 26, 1);
      my $body = 0;
      for my $i (0 .. $segments - 1) { $body += ord substr($_, $at + 27 + $i, 1) }
      substr($_, $at + 14, 4) = "\0" x 4;
      substr($_, $at + 22, 4) = "\0" x 4;
      $at += 27 + $segments + $body;
    }' {} +
  find "$1" -type f -name 'log-*.txt' -exec perl -i -pe \
    's/(のビルド \.\. )[0-9]+[.,][0-9]+(秒)/$1#$2/g' {} +
}
mask "$temp/outputs-before"
mask "$temp/outputs-after"

# Every file of either side, compared with cmp.
differ=0
while IFS= read -r file; do
  if [[ ! -f $temp/outputs-before/$file ]]; then
    echo "only after: $file"
    differ=1
  elif [[ ! -f $temp/outputs-after/$file ]]; then
    echo "only before: $file"
    differ=1
  elif ! result=$(cmp -- "$temp/outputs-before/$file" "$temp/outputs-after/$file" 2>&1); then
    echo "differs: $file: ${result##* differ: }"
    differ=1
  fi
done < <({
  (cd "$temp/outputs-before" && find . -type f -printf '%P\n')
  (cd "$temp/outputs-after" && find . -type f -printf '%P\n')
} | sort -u)

count=$(cd "$temp/outputs-after" && find . -type f | wc -l)
if ((differ)); then
  echo "compare_outputs: the outputs of ${commit:0:12} and of the working tree differ" >&2
  exit 1
fi
echo "compare_outputs: all $count files of ${#table[@]} conversions are the same"

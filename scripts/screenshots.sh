#!/usr/bin/env bash
# Draws the README's pictures from the built program as a user first meets it:
# default settings, a Japanese locale, a desktop with a window manager (under
# Xvfb), the program's files in the user's folders as for an installed one.
#     scripts/screenshots.sh [folder [build folder]]
# (docs/screenshots and the Release tree build/release by default)
# Writes main.png (two tunes listed), output.png (the output page), about.png
# (the About page at the window's own size) and folder.png (the folder
# chooser), then main-en.png (the first of them in an English locale). Runs as root: it works in a mount namespace of its own, with an
# empty /home and the program's folder read-only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshots}")
if [ "$(id -u)" -ne 0 ]; then
  echo "screenshots: run as root" >&2
  exit 1
fi
"$root/scripts/setup.sh" screenshots

build=$(realpath -m "${2:-$root/build/release}")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target puchiporo pxtone puchiporo-maketune >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/run" "$out"
chmod 700 "$work/run"
cp "$build/bin/puchiporo" "$build/bin/pxtone.dll" "$build/bin/puchiporo-maketune" "$work/program/"

# What runs on the display: the window manager, the program with two tunes,
# then a picture of each page asked for. Every process is ended by its id.
cat >"$work/draw.sh" <<'DRAW'
set -euo pipefail
program=$1 out=$2
openbox &
manager=$!
# A window mapped while the manager is still starting may never be managed:
# the program starts once the manager has announced itself.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
tunes=$HOME/音楽
mkdir -p "$tunes/WAVE"
"$program/puchiporo-maketune" --tempo 132 --measures 16 --name "はじまりの歌" "$tunes/はじまりの歌.ptcop" >/dev/null
"$program/puchiporo-maketune" --beats 3 --measures 8 "$tunes/waltz.pttune" >/dev/null
cd "$tunes"
# Japanese for the program; the tools keep a locale that the system has.
LANG=ja_JP.UTF-8 "$program/puchiporo" はじまりの歌.ptcop waltz.pttune &
puchiporo=$!
trap 'kill $puchiporo $manager 2>/dev/null || true' EXIT

# The window with its frame: the client's ancestor just below the root.
frame() {
  local id=$1 parent
  while parent=$(xwininfo -tree -id "$id" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ "$parent" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]; do
    id=$parent
  done
  echo "$id"
}
shoot() {
  sleep 1
  xwd -silent -id "$(frame "$1")" | xwdtopnm 2>/dev/null | pnmtopng >"$out/$2.png"
}
# The program's windows by their class (xdotool matches no Japanese title).
windows() { xdotool search --onlyvisible --classname puchiporo || true; }
# Waits up to 30 s for a window that `pick` (reading the window ids) names.
wait_for() {
  local pick=$1 found=
  for _ in $(seq 150); do
    found=$(windows | eval "$pick" || true)
    [ -n "$found" ] && break
    sleep 0.2
  done
  if [ -z "$found" ]; then
    echo "screenshots: no window of the program showed" >&2
    exit 1
  fi
  echo "$found"
}
window=$(wait_for 'head -n 1')
xdotool windowactivate --sync "$window"
shoot "$window" main
# The tree has the focus: its nodes are the pages.
xdotool key Down Down
shoot "$window" output
xdotool key Down Down
shoot "$window" about
# The folder chooser of the output folder, on the output page:
# "出力先を指定する(&O)", then "参照(&D)" once the click on the first has
# opened it.
xdotool key Up Up alt+o
sleep 1
xdotool key alt+d
chooser=$(wait_for 'grep -vx "$window" | head -n 1')
shoot "$chooser" folder
xdotool key Escape

# The same start in English.
kill $puchiporo
wait $puchiporo || true
LANG=en_US.UTF-8 "$program/puchiporo" はじまりの歌.ptcop waltz.pttune &
puchiporo=$!
window=$(wait_for 'head -n 1')
xdotool windowactivate --sync "$window"
shoot "$window" main-en
DRAW

unshare -m --propagation private bash -c '
  set -euo pipefail
  work=$1 out=$2
  mount -t tmpfs tmpfs /home
  mkdir -p /home/user
  mount --bind "$work/program" "$work/program"
  mount -o remount,bind,ro "$work/program"
  env -i PATH="$PATH" HOME=/home/user LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash ${PUCHIPORO_TRACE:+-x} "$work/draw.sh" "$work/program" "$out"
' _ "$work" "$out"
ls "$out"/{main,output,about,folder,main-en}.png

#!/usr/bin/env bash
# Installs a build tree into a temporary DESTDIR and checks what a user gets:
# the tree (the program beside its synthesizer library, the command link, the
# desktop entry, the icon sizes, the file types), the validators of the
# desktop entry and the software-centre data, the tune maker, and the
# installed programs converting the installed example and a made tune while
# their folder is read-only, so that they read their settings from the XDG
# configuration folder and the window writes its log into the XDG state
# folder.
#
#     install_test.sh <build tree> <list of installed files>
#
# Exits with 77 (skipped) before the run where no read-only folder can be made.
set -euo pipefail
build=$1
expected_files=$2

work=$(mktemp -d)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/root/usr"
private="$usr/lib/puchiporo"

# The tree: exactly the listed files, no test program or library among them.
diff -u "$expected_files" <(cd "$usr" && find . \( -type f -o -type l \) -printf '%P\n' | sort) ||
  fail "the installed files differ from $expected_files"
for program in puchiporo puchiporo-cli; do
  [ "$(readlink "$usr/bin/$program")" = "../lib/puchiporo/$program" ] ||
    fail "bin/$program is not a link to the program in lib/puchiporo"
  [ -x "$private/$program" ] || fail "$program is not executable"
done
[ -x "$usr/bin/puchiporo-maketune" ] || fail "puchiporo-maketune is not executable"
for size in 16 22 24 32 48 64 128 256; do
  file "$usr/share/icons/hicolor/${size}x${size}/apps/puchiporo.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not $size pixels"
done

# The validators, and the file types as the MIME database compiles them.
desktop="$usr/share/applications/example.puchiporo.Puchiporo.desktop"
metainfo="$usr/share/metainfo/example.puchiporo.Puchiporo.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate reports the above"
appstreamcli validate-tree --no-net --pedantic "$work/root" >"$work/appstream.txt" ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli reports the above"; }
grep -q '^Exec=puchiporo %F$' "$desktop" || fail "the menu entry does not pass every chosen file"
mkdir -p "$work/mime/packages"
cp "$usr/share/mime/packages/puchiporo.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime"
for glob in audio/x-pxtone-project:\*.ptcop audio/x-pxtone-tune:\*.pttune; do
  grep -qxF "50:$glob" "$work/mime/globs2" || fail "the MIME database lacks $glob"
  grep -q "^MimeType=.*${glob%%:*};" "$desktop" || fail "the menu entry does not open ${glob%%:*}"
  grep -q "<mediatype>${glob%%:*}</mediatype>" "$metainfo" ||
    fail "the software-centre data does not name ${glob%%:*}"
done

# The tune maker: a tune of its arguments, and a refusal of what cannot be.
maketune="$usr/bin/puchiporo-maketune"
mkdir "$work/tunes"
"$maketune" --tempo 120 --beats 4 --measures 2 --name "Two Bars" "$work/tunes/two.pttune" >/dev/null
for bad in "--measures 0" "--measures 4 --repeat 4" "--beats 256" "--tempo 0" "--tempo x"; do
  # shellcheck disable=SC2086 # the options are split on purpose
  if "$maketune" $bad "$work/tunes/bad.ptcop" >/dev/null 2>&1; then
    fail "the tune maker took $bad"
  fi
done
if "$maketune" >/dev/null 2>&1; then
  fail "the tune maker ran without a file to write"
fi
[ ! -e "$work/tunes/bad.ptcop" ] || fail "the tune maker wrote a refused tune"

# The program's folder made read-only: a mount for root, whom permission bits
# do not stop, the permission bits for anyone else.
if [ "$(id -u)" -eq 0 ]; then
  if mount --bind "$private" "$private" 2>/dev/null; then
    mounted=$private
    mount -o remount,bind,ro "$private" || fail "cannot remount $private read-only"
  fi
else
  chmod a-w "$private"
fi
if touch "$private/probe" 2>/dev/null; then
  echo "install test: skipped the run: $private cannot be made read-only here"
  exit 77
fi

# The window's socket, through which later starts reach it, goes with $work.
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
help=$("$usr/bin/puchiporo" --help)
grep -qF "設定ファイル: $XDG_CONFIG_HOME/puchiporo/puchiporo.ini" <<<"$help" &&
  grep -qF "ログファイル: $XDG_STATE_HOME/puchiporo/puchiporo.log" <<<"$help" ||
  fail "--help does not name the XDG files: $help"

# Settings that load section 0 at start-up: mono, 8820 Hz, 8 bits, into an
# output folder, with a log file.
mkdir -p "$XDG_CONFIG_HOME/puchiporo" "$work/out"
cat >"$XDG_CONFIG_HOME/puchiporo/puchiporo.ini" <<EOF
[Main]
AutoLoadSection=0
[Build0]
Channels=0
Hz=0
Bps=0
UseOutputDir=1
OutputDir=$work/out
SaveLog=1
EOF

# The log is written when the batch ends; the window that then opens is
# closed by ending the program.
log="$XDG_STATE_HOME/puchiporo/puchiporo.log"
example="$usr/share/puchiporo/examples/demo.ptcop"
"$usr/bin/puchiporo" /s "$example" "$work/tunes/two.pttune" &
program=$!
while [ ! -s "$log" ] && kill -0 "$program" 2>/dev/null; do
  sleep 0.2
done
kill "$program" 2>/dev/null || fail "the program ended before its window opened"
wait "$program" || true
[ -s "$log" ] || fail "no log in $log"

# Eight measures of 3/4 at 150 BPM (9.6 s, a frame more for the play time's
# single precision rounded up) and two of 4/4 at 120 BPM (4 s), one byte a
# sample at 8820 Hz behind the 44-byte header.
while read -r name size; do
  wave="$work/out/$name"
  [ -f "$wave" ] || fail "no $name in the output folder: $(ls "$work/out")"
  [ "$(stat -c %s "$wave")" -eq "$size" ] || fail "$name is $(stat -c %s "$wave") bytes, not $size"
  [ "$(head -c 4 "$wave")" = RIFF ] || fail "$name is not a RIFF file"
  grep -qF "「$wave」に出力しました。" "$log" || fail "the log does not tell $name"
done <<EOF
demo.wav 84717
two.wav 35324
EOF
# The command-line front end reaches the library through its link and reads
# the same settings file.
"$usr/bin/puchiporo-cli" --section 0 "$work/tunes/two.pttune" >/dev/null 2>"$work/cli.txt" ||
  { cat "$work/cli.txt" >&2; fail "puchiporo-cli failed"; }
[ "$(stat -c %s "$work/out/two (1).wav" 2>/dev/null)" = 35324 ] ||
  fail "puchiporo-cli did not convert with section 0 of the XDG settings file"
echo "install test: passed"

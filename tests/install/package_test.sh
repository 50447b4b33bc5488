#!/usr/bin/env bash
# Builds the Debian package from a Release build (scripts/package.sh) and
# checks it without installing it: its control data (name, version, section,
# the dependencies found by dpkg-shlibdeps and those named by hand, no
# sanitizer runtime), its contents (the installed files, owned by root, the
# command link, stripped programs), lintian's verdict, the manual pages, the
# shell completion of puchiporo-cli, and the installed program run by root.
#
#     package_test.sh <package.sh> <release build folder> <list of installed files>
set -euo pipefail
package_script=$1
build=$2
expected_files=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

deb=$(bash "$package_script" "$build" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package.sh made no package"
[ "$(basename "$deb")" = "puchiporo_1.3.0.0_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package name $(basename "$deb")"

dpkg-deb --info "$deb" >"$work/info"
field() { sed -n "s/^ $1: //p" "$work/info"; }
[ "$(field Package)" = puchiporo ] || fail "package name: $(field Package)"
[ "$(field Version)" = 1.3.0.0 ] || fail "version: $(field Version)"
[ "$(field Section)" = sound ] || fail "section: $(field Section)"
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
! grep -q 'libasan\|libubsan' <<<"$names" || fail "a sanitizer build was packaged: $depends"
grep -q 'libasound2' <<<"$(field Recommends)" || fail "Recommends lacks libasound2"

dpkg-deb --contents "$deb" >"$work/contents"
diff -u "$expected_files" <(awk '$1 !~ /^d/ { print $6 }' "$work/contents" |
  sed 's|^\./usr/||' | sort) || fail "the packaged files differ from $expected_files"
! awk '{ print $2 }' "$work/contents" | grep -qv '^root/root$' || fail "a file not owned by root"
for program in puchiporo puchiporo-cli; do
  grep -q " \./usr/bin/$program -> \.\./lib/puchiporo/$program\$" "$work/contents" ||
    fail "bin/$program is not a link to the program"
done

dpkg-deb -x "$deb" "$work/root"
for program in usr/lib/puchiporo/puchiporo usr/lib/puchiporo/puchiporo-cli \
  usr/lib/puchiporo/pxtone.dll usr/bin/puchiporo-maketune; do
  file "$work/root/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

# lintian: no error, no warning. What it may still say is informational, as
# hardening-no-fortify-functions on pxtone.dll: the library's only calls that
# a fortified function could check read into buffers whose size is known at
# run time alone, so the compiler has nothing to check.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt" >&2; fail "lintian reports the above"; }
grep '^I:' "$work/lintian.txt" || true

# Each manual page renders without a warning, in English and in Japanese (the
# page that man finds under a Japanese locale, which -L names where the
# machine has no such locale); every option of puchiporo-cli's help is in its
# manual page and in both completions.
usr="$work/root/usr"
man="$usr/share/man"
for page in puchiporo puchiporo-cli puchiporo-maketune; do
  MANPATH="$man" MANWIDTH=80 man --warnings "$page" >"$work/$page.txt" 2>"$work/warnings.txt" ||
    fail "man $page failed: $(cat "$work/warnings.txt")"
  [ ! -s "$work/warnings.txt" ] || fail "man $page warns: $(cat "$work/warnings.txt")"
  grep -q "^NAME" "$work/$page.txt" || fail "man $page shows no page"
  LC_ALL=C.UTF-8 MANPATH="$man" MANWIDTH=80 man -L ja --warnings -E UTF-8 "$page" \
    >"$work/$page.ja.txt" 2>"$work/warnings.txt" ||
    fail "man $page in Japanese failed: $(cat "$work/warnings.txt")"
  [ ! -s "$work/warnings.txt" ] || fail "man $page in Japanese warns: $(cat "$work/warnings.txt")"
  grep -q "^名前" "$work/$page.ja.txt" || fail "man $page shows no Japanese page"
done
bash_completion="$usr/share/bash-completion/completions/puchiporo-cli"
zsh_completion="$usr/share/zsh/vendor-completions/_puchiporo-cli"
options=$("$usr/lib/puchiporo/puchiporo-cli" --help | grep -oE '^  -[-a-z]+' | sed 's/^  //')
[ -n "$options" ] || fail "puchiporo-cli --help lists no option"
for option in $options; do
  grep -qF -- "$option" "$work/puchiporo-cli.txt" ||
    fail "the manual page of puchiporo-cli lacks $option"
  grep -qE -- "(^|[ '])$option([ ')]|$)" "$bash_completion" ||
    fail "the bash completion lacks $option"
  grep -qE -- "'(\([^)]*\))?$option[=+[]" "$zsh_completion" ||
    fail "the zsh completion lacks $option"
done

# "--rate " completes to the five rates in bash, and in an interactive zsh on
# a pseudo-terminal, whose listing is read until the last rate shows.
rates=$(bash -c 'compopt() { :; }
  source "$1"
  COMP_WORDS=(puchiporo-cli --rate "") COMP_CWORD=2
  $(complete -p puchiporo-cli | sed "s/.*-F \([^ ]*\).*/\1/")
  echo "${COMPREPLY[*]}"' _ "$bash_completion")
[ "$rates" = "8820 11025 22050 44100 48000" ] || fail "bash completes --rate to: $rates"
# A whole value is followed by a space, a value that takes a number is not.
values=$(bash -c 'compopt() { echo "compopt $*"; }
  source "$1"
  for pair in --length:wh --length:lo --fade-out:no --fade-out:af; do
    COMP_WORDS=(puchiporo-cli "${pair%%:*}" "${pair#*:}") COMP_CWORD=2
    $(complete -p puchiporo-cli | sed "s/.*-F \([^ ]*\).*/\1/")
    echo "${COMPREPLY[*]}"
  done' _ "$bash_completion")
[ "$values" = "$(printf 'whole\ncompopt -o nospace\nloops:\nnone\ncompopt -o nospace\nafter:')" ] ||
  fail "bash completes whole and partial values to: $values"
listing=$(timeout 60 zsh -f -c '
  zmodload zsh/zpty
  zpty shell zsh -f -i
  zpty -w shell "fpath=($1 \$fpath); autoload -U compinit; compinit -u -D"
  zpty -w -n shell "puchiporo-cli --rate "$'\''\t'\''
  zpty -r shell listing "*8820*"
  zpty -d shell
  print -r -- "$listing"' _ "$(dirname "$zsh_completion")") || fail "zsh completed nothing"
for rate in 8820 11025 22050 44100 48000; do
  grep -qE "(^|[^0-9])$rate([^0-9]|$)" <<<"$listing" || fail "zsh completes --rate without $rate: $listing"
done

# The installed program run by root, who may write anywhere, with "/s" and
# settings that convert into an output folder with a log: in a mount
# namespace whose /usr shows the package over the system's own, with what is
# written there landing in a folder of the test. The settings and the log are
# those of the XDG folders, and nothing under /usr changes.
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "package test: skipped the run by root: no mount namespace here"
  echo "package test: passed ($deb)"
  exit 0
fi
mkdir -p "$work/layer" "$work/layer-work" "$work/run" "$work/out" "$work/config/puchiporo"
chmod 700 "$work/run"
cp -a "$usr/." "$work/layer/"
layer() { (cd "$work/layer" && find . -printf '%p %s %T@\n' | sort); }
before=$(layer)
printf '[Main]\nAutoLoadSection=0\n[Build0]\nBps=0\nHz=0\nUseOutputDir=1\nOutputDir=%s\nSaveLog=1\n' \
  "$work/out" >"$work/config/puchiporo/puchiporo.ini"
unshare -m --propagation private bash -c '
  set -euo pipefail
  work=$1
  mount -t overlay overlay -o "lowerdir=/usr,upperdir=$work/layer,workdir=$work/layer-work" /usr
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
  export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
  # The log is written when the batch ends; the window that then opens is
  # closed by ending the program.
  /usr/bin/puchiporo /s /usr/share/puchiporo/examples/demo.ptcop &
  program=$!
  while [ ! -s "$XDG_STATE_HOME/puchiporo/puchiporo.log" ] && kill -0 "$program" 2>/dev/null; do
    sleep 0.2
  done
  kill "$program" 2>/dev/null || true
  wait "$program" || true
' _ "$work"
[ -s "$work/state/puchiporo/puchiporo.log" ] || fail "root's run left no log in the XDG folder"
[ -f "$work/out/demo.wav" ] || fail "root's run did not convert with the XDG settings"
[ "$(layer)" = "$before" ] ||
  fail "root's run wrote under /usr: $(diff <(echo "$before") <(layer) | grep '^[<>]')"
echo "package test: passed ($deb)"

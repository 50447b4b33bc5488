#!/usr/bin/env bash
# Builds the Debian package from a Release build (scripts/package.sh) and
# checks it without installing it: its control data (name, version, section,
# the dependencies found by dpkg-shlibdeps and those named by hand, no
# sanitizer runtime) and its contents (the installed files, owned by root, the
# command link, stripped programs).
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
echo "package test: passed ($deb)"

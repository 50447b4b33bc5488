#!/usr/bin/env bash
# Builds the Debian package from a Release build: scripts/package.sh [build folder]
# (build/release by default, the tree that scripts/run.sh uses too). Prints the
# package's path; install it with: apt install ./puchiporo_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
"$root/scripts/setup.sh" build

# The programs are built for the package's prefix: there they know themselves
# installed and keep their files in the user's folders.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
rm -f puchiporo_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$build"/puchiporo_*.deb)

# CPack has every shared object below /usr/lib registered by ldconfig from the
# maintainer scripts, its only content; the synthesizer library is the
# program's own, out of the linker's path. The package is made again without
# them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -R "$deb" "$unpacked/root"
rm -f "$unpacked/root/DEBIAN/postinst" "$unpacked/root/DEBIAN/postrm"
dpkg-deb --root-owner-group -b "$unpacked/root" "$deb" >/dev/null
echo "$deb"

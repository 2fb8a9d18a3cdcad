#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder and checks what a teacher's apt would get:
# the files, the version, the dependencies, and a lintian run without errors.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION APP_ID METAINFO_FILE
set -euo pipefail
cpack=$1 build=$2 version=$3 id=$4 metainfo=$5
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; exit 1; }
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single .deb in ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# One version everywhere: the project's, the package's and the metainfo's latest release.
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
  fail "package version $(dpkg-deb -f "$deb" Version), expected $version"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[[ $release == "$version" ]] || fail "metainfo release $release, expected $version"

# The files, and nothing outside /usr.
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/brv
  "/usr/share/applications/$id.desktop"
  "/usr/share/metainfo/$id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$id.svg"
  /usr/share/doc/brivane/copyright
  /usr/share/doc/brivane/changelog.gz
  /usr/share/man/man6/brv.6.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$files" || fail "missing $f"
done
stray=$(grep -v -e '^/usr/$' -e '^/usr/bin/' -e '^/usr/share/' <<<"$files" || true)
[[ -z $stray ]] || fail "files outside /usr/bin and /usr/share: $stray"

# The libraries (from the binary's own needs) and what they do not bring.
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libcanberra0 libasound2 libc6 qt6-qpa-plugins \
  fonts-comic-neue fonts-liberation2 sound-theme-freedesktop; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done

# The program in the package is the one a player starts: executable, stripped.
mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
[[ -x $out/root/usr/bin/brv ]] || fail "brv is not executable"
file "$out/root/usr/bin/brv" | grep -q ', stripped' || fail "brv is not stripped"

lint_status=0
lint=$(lintian --fail-on error "$deb" 2>&1) || lint_status=$?
grep -v 'running with root privileges' <<<"$lint" || true
((lint_status == 0)) || fail "lintian reports errors"

exit $failed

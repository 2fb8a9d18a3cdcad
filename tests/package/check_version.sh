#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One version everywhere a user or a distribution reads it: the project's (CMakeLists.txt) is
# the one that counts; the Debian change log, the metainfo's newest release, the manual page,
# the version information of brv.exe, the scripts' release names, the Windows read-me (its title
# and its file names), the README's examples and the technician's guide must all say the same.
# Usage: check_version.sh PROJECT_VERSION SOURCE_DIR BUILD_DIR APP_ID
set -euo pipefail
version=$1 src=$2 build=$3 id=$4
failed=0
check() { # WHERE FOUND
  if [[ $2 == "$version" ]]; then
    echo "ok:   $1: $2"
  else
    echo "FAIL: $1: '$2', not $version"
    failed=1
  fi
}

# Debian: [epoch:]upstream[+repack]-revision; the upstream part is the program's version.
debian=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${debian#*:}
upstream=${upstream%-*}
check "debian/changelog ($debian)" "${upstream%%[+~]*}"

# AppStream lists the releases newest first.
check "metainfo, newest release" "$(grep -o '<release [^>]*version="[^"]*"' \
  "$src/app/$id.metainfo.xml" | head -n1 | sed 's/.*version="\([^"]*\)"/\1/')"

check "manual page" "$(sed -n 's/^\.TH .*"Brivane \([^"]*\)".*/\1/p' "$build/app/brv.6")"

rc=$build/app/brv.rc
for field in FILEVERSION PRODUCTVERSION; do
  check "brv.exe $field" "$(sed -n "s/^$field \([0-9,]*\)\$/\1/p" "$rc" | tr , .)"
done
for field in FileVersion ProductVersion; do
  check "brv.exe \"$field\"" "$(sed -n "s/.*VALUE \"$field\", \"\([^\"]*\)\\\\0\".*/\1/p" "$rc")"
done

# The release names of scripts/release and scripts/windows/build.
check "scripts' project_version" "$(bash -c "source '$src/scripts/lib.sh' && project_version")"
check "LISEZMOI.txt of the Windows zip" \
  "$(sed -n '1s/.* version \([^ ]*\) .*/\1/p' "$src/scripts/windows/LISEZMOI.txt")"

# Every file name of a release that the README, the Windows read-me and the guides show.
for file in README.md scripts/windows/LISEZMOI.txt docs/guide-technicien.md; do
  names=$(grep -oE 'brivane[_-][0-9][0-9.]*[0-9]' "$src/$file" | sort -u || true)
  [[ -n $names ]] || { echo "FAIL: $file names no release file"; failed=1; }
  while read -r name; do
    [[ -z $name ]] || check "$file, $name" "${name#brivane?}"
  done <<<"$names"
done

exit $failed

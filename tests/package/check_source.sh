#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian source package that a distribution takes: built from the clone's files as they
# are (tracked or new, not ignored) and checked by lintian, which must find no error and
# no warning. Builds no binary: scripts/release does that.
# Usage: check_source.sh SOURCE_DIR
set -euo pipefail
src=$1

if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: $src is not a git clone: no list of the source files"
  exit 77
fi
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/brivane-$upstream
mkdir "$tree"
# The files of the clone as they are now, tracked or new, less those git ignores.
(cd "$src" && git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [[ -e $f || -L $f ]] && printf '%s\0' "$f"
done) | tar -C "$src" --null -T - -c | tar -C "$tree" -x
# The upstream tarball, without the Debian files (the .debian.tar.xz brings them).
tar -C "$work" -cJf "$work/brivane_$upstream.orig.tar.xz" --exclude="brivane-$upstream/debian" \
  "brivane-$upstream"
(cd "$work" && dpkg-source -b "brivane-$upstream") >"$work/dpkg-source.log" 2>&1 ||
  { cat "$work/dpkg-source.log"; exit 1; }
dsc=$work/brivane_${version#*:}.dsc
echo "$(basename "$dsc"):"
# Overridden tags show as "O:", with their reasons. (lintian's own --fail-on would count them.)
report=$(lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none \
  "$dsc" 2> >(grep -v 'running with root privileges' >&2))
echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian found errors or warnings"
  exit 1
fi

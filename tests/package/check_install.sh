#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What "cmake --install" puts under /usr, which is what the Debian package holds: the program,
# its menu entry, metainfo, icons and manual page, the guides when they are made (DOCDIR), and
# nothing else; and the names that tie them
# together (the menu entry's command, the metainfo's launchable and binary, the icon's name)
# point at installed files.
# Usage: check_install.sh CMAKE BUILD_DIR APP_ID BINDIR DATADIR MANDIR [DOCDIR]
set -euo pipefail
cmake=$1 build=$2 id=$3 bindir=$4 datadir=$5 mandir=$6 docdir=${7:-}
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$dest.log" 2>&1 ||
  { cat "$dest.log"; rm -f "$dest.log"; exit 1; }
rm -f "$dest.log"
root=$dest/usr
installed=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
echo "installed under /usr:"
sed 's/^/  /' <<<"$installed"

expected=(
  "$bindir/brv"
  "$datadir/applications/$id.desktop"
  "$datadir/metainfo/$id.metainfo.xml"
  "$datadir/icons/hicolor/scalable/apps/$id.svg"
  "$mandir/man6/brv.6"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$id.png")
done
[[ -z $docdir ]] || expected+=("$docdir/guide-enseignant.html" "$docdir/guide-technicien.html")
wanted=$(printf '%s\n' "${expected[@]}" | sort)
missing=$(comm -13 <(echo "$installed") <(echo "$wanted"))
stray=$(comm -23 <(echo "$installed") <(echo "$wanted"))
[[ -z $missing ]] || fail "not installed: $missing"
[[ -z $stray ]] || fail "installed but not expected: $stray"

[[ -x $root/$bindir/brv ]] || fail "$bindir/brv is not executable"
# The menu entry starts the installed program by its name.
exec=$(sed -n 's/^Exec=//p' "$root/$datadir/applications/$id.desktop")
[[ -x $root/$bindir/${exec%% *} ]] || fail "the menu entry's command '$exec' is not in $bindir"
metainfo=$root/$datadir/metainfo/$id.metainfo.xml
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ -f $root/$datadir/applications/$launchable ]] ||
  fail "the metainfo launches '$launchable', which is not installed"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[[ -x $root/$bindir/$binary ]] || fail "the metainfo provides the binary '$binary', not in $bindir"
icon=$(sed -n 's/^Icon=//p' "$root/$datadir/applications/$id.desktop")
[[ -f $root/$datadir/icons/hicolor/scalable/apps/$icon.svg ]] ||
  fail "the menu entry's icon '$icon' is not installed"
# The manual page is the program's, in the games section.
grep -q '^\.TH BRV 6 ' "$root/$mandir/man6/brv.6" || fail "brv.6 is not a section 6 page of brv"

exit $failed

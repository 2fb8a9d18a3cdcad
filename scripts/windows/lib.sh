# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the Windows scripts: packages, the cache folder and the Windows toolchain.
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

WIN_DIR=$ROOT/scripts/windows
WIN_TOOLCHAIN=$WIN_DIR/mingw-w64-x86_64.cmake
WIN_TRIPLET=x86_64-w64-mingw32
WIN_CXX=$WIN_TRIPLET-g++-posix
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# Packages to cross-build the game core and run its tests under wine.
WIN_CORE_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64)
# And to build Qt and the whole program.
WIN_FULL_PACKAGES=(dpkg-dev perl qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  fonts-comic-neue fonts-liberation2 icoutils zip xvfb xauth xdotool imagemagick)
# And to make the Windows Installer package and test it (lnkinfo reads its shortcut back).
# (gir1.2-libmsi-1.0: msi-codes.py writes the package's summary.)
WIN_MSI_PACKAGES=(wixl msitools gir1.2-libmsi-1.0 python3-gi liblnk-utils x11-utils)

# Built things that outlive the clone, keyed so that a change of inputs builds anew.
WIN_CACHE=${BRV_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brivane-windows}

# A short digest of the standard input.
digest() { sha256sum | cut -c1-12; }

# What identifies the cross compiler.
compiler_id() { "$WIN_CXX" --version | head -n1; }

# GoogleTest built for Windows from Debian's sources; prints its prefix.
build_gtest() {
  local version key prefix work
  version=$(dpkg-query -W -f='${Version}' googletest)
  key=$( { echo "$version"; compiler_id; cat "$WIN_TOOLCHAIN"; } | digest)
  prefix=$WIN_CACHE/googletest-$key
  if [[ ! -f $prefix/.done ]]; then
    work=$WIN_CACHE/googletest-build-$key
    echo "Building GoogleTest $version for Windows in $prefix" >&2
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$work" >/dev/null
    cmake --install "$work" >/dev/null
    rm -rf "$work"
    touch "$prefix/.done"
  fi
  echo "$prefix"
}

# build_msi VERSION FOLDER ICON OUTPUT: the Windows Installer package of version VERSION that
# installs brv.exe, COPYING.txt, LISEZMOI.txt and the guides of FOLDER, with the icon ICON.
# The same files give the same bytes: every file of FOLDER dated source_date_epoch (in UTC, as
# the cabinet holds local times), the product code and the package code derived from what the
# package holds (each different build is a new product, as Windows Installer's major upgrades
# want), the summary dated source_date_epoch too.
build_msi() {
  local version=$1 folder=$2 icon output major minor build epoch product_code
  icon=$(realpath --relative-to="$folder" "$3")
  output=$(realpath "$4")
  epoch=$(source_date_epoch)
  # Windows Installer tells versions apart by their first three numbers only: the package
  # replaces any of the same three (the fourth ignored), and refuses to replace a higher one.
  IFS=. read -r major minor build _ <<<"$version"
  find "$folder" -type f -exec touch -d "@$epoch" {} +
  local files
  mapfile -t files < <(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  product_code=$(cd "$folder" && /usr/bin/python3 "$WIN_DIR/msi-codes.py" product "$version" \
    "${files[@]}" "$icon" "$WIN_DIR/brivane.wxs")
  # (wixl finds the files by names relative to its working folder.)
  (cd "$folder" && TZ=UTC wixl --arch x64 --output "$output" -D Version="$version" \
    -D NextVersion="$major.$minor.$((build + 1))" -D Icon="$icon" \
    -D ProductCode="$product_code" "$WIN_DIR/brivane.wxs")
  /usr/bin/python3 "$WIN_DIR/msi-codes.py" summary "$output" "$epoch"
}

# A throwaway wine prefix for this run, with a wineserver that holds no pipe open.
# Sets WINEPREFIX and WINEDEBUG; stop it with wine_stop.
wine_start() {
  export WINEPREFIX WINEDEBUG=-all
  # Wine turns Windows file names into Unix ones in the locale's character set: without a UTF-8
  # locale (a bare "env -i", a minimal system) a name such as "élèves.txt" cannot be opened.
  export LC_ALL=C.UTF-8
  WINEPREFIX=$(mktemp -d /tmp/brv-wine.XXXXXX)
  # Wine's own helpers keep inherited outputs open: start the server apart from any pipe.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  "$WINE" wineboot -i </dev/null >/dev/null 2>&1
}

wine_stop() {
  [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  unset WINEPREFIX
}

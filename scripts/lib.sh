# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: Debian packages and the CMake build.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages to build and run the game.
RUN_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  libcanberra-dev libasound2-dev libcanberra0 libasound2 sound-theme-freedesktop fonts-comic-neue
  fonts-liberation2)
# The fuzz targets of the game's core: clang and its libFuzzer.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# And to test it, the menu entry, the metainfo and the Debian package.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool libx11-dev desktop-file-utils appstream dpkg-dev file
  lintian "${FUZZ_PACKAGES[@]}")

# Installs those of the named packages that are missing: as root, or through sudo where there
# is one; otherwise says what to run as root.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed'; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]})) || return 0
  local install=(apt-get install -y --no-install-recommends "${missing[@]}")
  local as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this command again:" >&2
      echo "  apt-get update && ${install[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" -q
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  # Reuse compiled objects across build folders and clones when ccache is there.
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1
    set -- "$@" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
  echo "Building in $dir"
  if [[ ! -f $dir/build.ninja ]]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  else
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir"
}

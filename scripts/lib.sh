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
# The guides in French, made into web pages.
GUIDE_PACKAGES=(cmake pandoc)
# And to test it, the menu entry, the metainfo, the Debian source package and the licences.
TEST_PACKAGES=(libgtest-dev xvfb xauth xdotool libx11-dev desktop-file-utils appstream dpkg-dev git
  xz-utils lintian reuse python3 python3-debian "${FUZZ_PACKAGES[@]}" "${GUIDE_PACKAGES[@]}")
# To make a release (the Debian build dependencies come from debian/control).
RELEASE_PACKAGES=(git xz-utils dpkg-dev debhelper lintian)

# platform_tests PLATFORM TREE JOBS: builds the program for PLATFORM (web, windows) from the
# source tree TREE on JOBS jobs, with its release files, and runs all its tests: what
# scripts/test runs for that platform and what a release ships.
platform_tests() {
  local tree=$2 jobs=$3
  case $1 in
    web) "$tree/scripts/web/build" --zip --browser-tests --jobs "$jobs" ;;
    windows) "$tree/scripts/windows/build" --window-tests --zip --msi --jobs "$jobs" ;;
    *) echo "platform_tests: no platform $1" >&2; return 2 ;;
  esac
}

# The program's version, as the project() line of CMakeLists.txt gives it.
project_version() {
  sed -n 's/^project(brivane VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt"
}

# The one time that the built files carry (SOURCE_DATE_EPOCH, as Debian's tools and CMake read
# it): the caller's, else the time of the clone's commit, else, in a tree without git (an
# unpacked source tarball), that of the Debian change log's newest entry.
source_date_epoch() {
  if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    echo "$SOURCE_DATE_EPOCH"
  elif git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$ROOT" log -1 --format=%ct
  else
    dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Timestamp
  fi
}

# reproducible_zip ZIP DIR [zip options...]: ZIP made anew of every file under DIR, the same
# bytes from the same files whenever, wherever and by whomever it is made: in the order of
# their names (no folder entries), each dated source_date_epoch (in UTC: a zip holds local
# times), read and write for its owner, read for all, executable as it was, no owner and no
# extra times (-X).
reproducible_zip() {
  local zip=$1 dir=$2 epoch
  epoch=$(source_date_epoch)
  rm -f "$zip"
  chmod -R u=rwX,go=rX "$dir"
  find "$dir" -exec touch -h -d "@$epoch" {} +
  (cd "$dir" && find . -type f -printf '%P\n' | LC_ALL=C sort |
    env -u ZIPOPT TZ=UTC zip -q -X -D "${@:3}" "$zip" -@)
}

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
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  apt_as_root install "${missing[@]}"
}

# Installs the build dependencies that debian/control names, when some are missing, for the
# source tree DIR (the clone's own by default).
ensure_build_deps() {
  local dir=${1:-$ROOT}
  (cd "$dir" && dpkg-checkbuilddeps >/dev/null 2>&1) && return 0
  echo "Installing the build dependencies of $dir/debian/control"
  apt_as_root build-dep "$dir"
}

# apt_as_root COMMAND ARGS...: apt-get update, then apt-get COMMAND ARGS, as root or through
# sudo where there is one; otherwise says what to run as root and stops.
apt_as_root() {
  local command=(apt-get "$1" -y --no-install-recommends "${@:2}")
  local as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "This needs root. Run as root, then this command again:" >&2
      echo "  apt-get update && ${command[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  # Waits for another apt-get or dpkg (an unattended upgrade) to end rather than failing.
  local wait=(-o DPkg::Lock::Timeout=900)
  "${as_root[@]}" apt-get "${wait[@]}" update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${command[@]}" "${wait[@]}" -q
}

# build_preset NAME [cmake options...]: configures and builds the preset NAME of
# CMakePresets.json (CMAKE_BUILD_PARALLEL_LEVEL sets the jobs). Compiled objects are reused
# across build folders and clones when ccache is there.
build_preset() {
  local preset=$1
  shift
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1
    set -- "$@" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
  echo "Building the preset $preset"
  (cd "$ROOT" && cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset")
}

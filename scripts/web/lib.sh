# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the web scripts: the Debian 13 root that holds emscripten and Qt for WebAssembly,
# its cache folder, and how commands run inside it.
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

WEB_DIR=$ROOT/scripts/web
# Debian 13 has an emscripten recent enough for Qt 6.8 (Debian 12's is too old).
WEB_SUITE=trixie
# Packages of that root: emscripten, the host Qt whose tools (moc, rcc, uic) the WebAssembly
# Qt uses, the build tools, and the free fonts the game shows (embedded in the web program).
WEB_ROOT_PACKAGES=(emscripten qt6-base-dev qt6-base-dev-tools qt6-translations-l10n cmake
  ninja-build build-essential dpkg-dev perl python3 fonts-comic-neue fonts-liberation2)
# On this machine: to make the root, pack the program (zopfli) and the release, measure them
# (brotli), and run the browser tests in three engines (which read the screen with tesseract, in
# French; WebKitGTK through its GObject API from Python, on its own Xvfb, its input made by
# xdotool). npm is asked for only where no npm is found:
# some builds of nodejs carry their own and conflict with Debian's.
WEB_HOST_PACKAGES=(debootstrap zip brotli zopfli)
WEB_TEST_PACKAGES=(chromium firefox-esr gir1.2-webkit2-4.1 python3-gi python3-gi-cairo xvfb xdotool
  nodejs imagemagick tesseract-ocr tesseract-ocr-fra)
# All that scripts/web/build --zip --browser-tests installs (npm too, where there is none).
WEB_PACKAGES=(python3-fonttools zip "${WEB_HOST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}")

# Built things that outlive the clone, keyed so that a change of inputs builds anew.
WEB_CACHE=${BRV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brivane-web}

# A short digest of the standard input.
digest() { sha256sum | cut -c1-12; }

# The archive this machine installs from (its first deb entry), for the new root.
host_mirror() {
  local uri
  uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [[ -n $uri ]] || uri=$(awk '$1 == "deb" { print ($2 ~ /^\[/ ? $3 : $2); exit }' \
    /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# The root's folder, one for the suite; what is installed in it is checked on each use.
web_root() { echo "$WEB_CACHE/root-$WEB_SUITE"; }

# web_chroot ROOT [bind-source bind-target]... -- COMMAND...: runs COMMAND as root inside ROOT
# with /proc, /sys and /dev mounted and each SOURCE folder bound at TARGET, in a mount namespace
# of its own, so that every mount goes away when the command ends, however it ends.
web_chroot() {
  local root=$1
  shift
  local binds=()
  while [[ $1 != -- ]]; do
    binds+=("$1" "$2")
    shift 2
  done
  shift
  unshare --mount --propagation private bash -euo pipefail -c '
    root=$1; count=$2; shift 2
    cleanup() { umount -R "$root/proc" "$root/sys" "$root/dev" 2>/dev/null || true; }
    trap cleanup EXIT
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    while ((count)); do
      mkdir -p "$root$2"
      mount --bind "$1" "$root$2"
      shift 2
      count=$((count - 1))
    done
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
      EMSDK=/usr/share/emscripten "$@"
  ' web-chroot "$root" $((${#binds[@]} / 2)) "${binds[@]}" "$@"
}

web_root_packages_done() {
  echo "$(web_root)/.packages-$(echo "${WEB_ROOT_PACKAGES[*]}" | digest)"
}

# Whether the root is made, with its packages.
web_root_ready() { [[ -f $(web_root)/.done && -f $(web_root_packages_done) ]]; }

# Makes the root once (about 4 minutes, network) and installs what WEB_ROOT_PACKAGES names
# when that list has changed; prints the root's folder on the last line.
make_web_root() {
  local root mirror packages_done
  root=$(web_root)
  packages_done=$(web_root_packages_done)
  if [[ ! -f $root/.done ]]; then
    ensure_packages "${WEB_HOST_PACKAGES[@]}"
    mirror=$(host_mirror)
    echo "Making the Debian 13 root $root from $mirror (about 4 minutes)" >&2
    rm -rf "$root"
    mkdir -p "$WEB_CACHE"
    debootstrap --variant=minbase "$WEB_SUITE" "$root" "$mirror" >"$root.log" 2>&1 ||
      { tail -n 20 "$root.log" >&2; exit 1; }
    # Sources too, for Qt's source package.
    printf 'deb %s %s main\ndeb-src %s %s main\n' "$mirror" "$WEB_SUITE" "$mirror" "$WEB_SUITE" \
      >"$root/etc/apt/sources.list"
    touch "$root/.done"
  fi
  if [[ ! -f $packages_done ]]; then
    echo "Installing the packages of the Debian 13 root (about 3 minutes)" >&2
    web_chroot "$root" -- bash -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends "$@"' install "${WEB_ROOT_PACKAGES[@]}" \
      >>"$root.log" 2>&1 || { tail -n 20 "$root.log" >&2; exit 1; }
    touch "$packages_done"
  fi
  echo "$root"
}

# web_version ROOT PACKAGE: a package's version inside the root.
web_version() { chroot "$1" dpkg-query -W -f='${Version}' "$2"; }

# npm_modules FOLDER: the packages that FOLDER's lock file pins, installed once into the cache
# folder; prints their node_modules folder.
npm_modules() {
  local from=$1 modules
  command -v npm >/dev/null || ensure_packages npm
  modules=$WEB_CACHE/node-$(cat "$from/package.json" "$from/package-lock.json" | digest)
  if [[ ! -f $modules/.done ]]; then
    rm -rf "$modules"
    mkdir -p "$modules"
    cp "$from/package.json" "$from/package-lock.json" "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts \
      >/dev/null)
    touch "$modules/.done"
  fi
  echo "$modules/node_modules"
}

# puppeteer-core, as the browser tests' lock file pins it (it drives Debian's own browsers and
# downloads none); prints its node_modules folder.
web_node_modules() {
  ensure_packages "${WEB_TEST_PACKAGES[@]}"
  npm_modules "$ROOT/tests/web"
}

# What the web build bundles and makes small (esbuild, fflate: app/web/package.json).
web_build_modules() {
  ensure_packages nodejs
  npm_modules "$ROOT/app/web"
}

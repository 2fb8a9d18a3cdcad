# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/release and scripts/debian/check-archive: the Debian releases the game is
# built for, their clean roots (mmdebstrap), the builds in them (sbuild) and the apt archive
# (reprepro).
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The Debian releases the game is built for, oldest first, as codename:number. A release adds a
# suite here (and to nothing else); the builds, the archive, its .sources files and the checks
# follow.
DEBIAN_SUITES=(bookworm:12 trixie:13)

# Packages to build in clean roots, to make the archive and to check it.
DEBIAN_PACKAGES=(mmdebstrap sbuild uidmap zstd reprepro gpg gpg-agent apt-utils dpkg-dev
  python3 qemu-user-static binfmt-support arch-test)

DEBIAN_MIRROR=${BRV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# The roots' tarballs and downloaded packages, outside the clone; a tarball older than
# BRV_DEBIAN_REFRESH_DAYS days is made anew (sbuild brings a root's packages up to date at
# each build anyway).
DEBIAN_CACHE=${BRV_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brivane-debian}
DEBIAN_REFRESH_DAYS=${BRV_DEBIAN_REFRESH_DAYS:-7}
DEBIAN_ARCH=$(dpkg --print-architecture)
# The architectures the game is built for, each in every suite: PCs (amd64), and the Raspberry
# Pi and ARM laptops (arm64; armhf for the 32-bit Raspberry Pi OS). This machine's own is built
# natively, the others cross-built in the same roots, their tests run under qemu-user-static.
# BRV_DEBIAN_ARCHS (space-separated) builds fewer, for a trial.
read -ra DEBIAN_ARCHS <<<"${BRV_DEBIAN_ARCHS:-amd64 arm64 armhf}"

# The archive's name (Origin and Label of its Release files), which unattended upgrades match.
ARCHIVE_ORIGIN=Brivane

# The codenames, oldest first.
suite_names() {
  local suite
  for suite in "${DEBIAN_SUITES[@]}"; do echo "${suite%%:*}"; done
}

# suite_number CODENAME: the Debian release number (12 for bookworm).
suite_number() {
  local suite
  for suite in "${DEBIAN_SUITES[@]}"; do
    [[ ${suite%%:*} == "$1" ]] && { echo "${suite#*:}"; return 0; }
  done
  echo "No Debian suite $1 in DEBIAN_SUITES" >&2
  return 1
}

# binary_suffix CODENAME: what each suite's build adds to the source package's version, so
# that a later Debian release's build sorts above an earlier one's (1.1.0.0-1+deb12 <
# 1.1.0.0-1+deb13), and below the next source version (1.1.0.0-1+deb13 < 1.1.0.1-1+deb12).
binary_suffix() { echo "+deb$(suite_number "$1")"; }

# Root, which runs sbuild's unshare mode and autopkgtest's, has no subordinate ids by default.
ensure_subids() {
  local user
  user=$(id -un)
  if grep -q "^$user:" /etc/subuid 2>/dev/null && grep -q "^$user:" /etc/subgid 2>/dev/null; then
    return 0
  fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "sbuild's unshare mode needs subordinate user and group ids for $user. As root:" >&2
    echo "  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user" >&2
    exit 1
  fi
  echo "Giving $user the subordinate ids 100000-165535, for the builds in user namespaces"
  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 "$user"
}

# ensure_emulators ARCH...: this machine runs the programs of each ARCH that is not its own
# through qemu-user-static, as the cross builds' tests and the roots of those architectures
# need. The handlers carry the F flag: they work inside the build roots and the test roots
# too. Where no systemd registered them, as root: mounts binfmt_misc and enables them.
ensure_emulators() {
  local arch handler
  for arch in "$@"; do
    [[ $arch != "$DEBIAN_ARCH" ]] || continue
    arch-test "$arch" >/dev/null 2>&1 && continue
    case $arch in
      arm64) handler=qemu-aarch64 ;;
      armhf | armel) handler=qemu-arm ;;
      *) handler=qemu-$arch ;;
    esac
    if [[ $(id -u) -ne 0 ]]; then
      echo "This machine cannot run $arch programs through qemu-user-static. As root:" >&2
      echo "  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc; update-binfmts --enable $handler" >&2
      exit 1
    fi
    [[ -e /proc/sys/fs/binfmt_misc/status ]] ||
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    update-binfmts --enable "$handler"
    arch-test "$arch" >/dev/null ||
      { echo "$arch programs do not run here, even through $handler" >&2; exit 1; }
    echo "$arch programs run here through $handler"
  done
}

# build_root CODENAME: the tarball of a clean build root of the suite (essential packages,
# build-essential, and apt-utils, whose libraries the solver that sbuild copies in for a cross
# build needs), made by mmdebstrap when missing or older than DEBIAN_REFRESH_DAYS; prints its
# path.
build_root() {
  local suite=$1 tarball
  tarball=$DEBIAN_CACHE/$suite-$DEBIAN_ARCH-sbuild.tar.zst
  if [[ ! -f $tarball ]] || [[ -n $(find "$tarball" -maxdepth 0 -mtime "+$DEBIAN_REFRESH_DAYS") ]]; then
    mkdir -p "$DEBIAN_CACHE"
    echo "Making a clean $suite root for the builds in $tarball (mmdebstrap)" >&2
    # mmdebstrap takes the output's format from its name: a .tar.zst, made aside first.
    rm -rf "$tarball" "$DEBIAN_CACHE/new-$(basename "$tarball")"
    mmdebstrap --quiet --variant=buildd --arch="$DEBIAN_ARCH" --include=apt-utils "$suite" \
      "$DEBIAN_CACHE/new-$(basename "$tarball")" "$DEBIAN_MIRROR" >&2
    mv "$DEBIAN_CACHE/new-$(basename "$tarball")" "$tarball"
  fi
  echo "$tarball"
}

# fresh_root CODENAME DIR [mmdebstrap options...]: a new minimal root of the suite in DIR, as
# a fresh Debian machine has (apt and the essential packages), its downloads kept in the cache;
# of this machine's architecture, or of another one with --arch=ARCH among the options (its
# programs run through qemu-user-static). (mmdebstrap splits its special hooks at spaces: no
# space in the paths.)
fresh_root() {
  local suite=$1 dir=$2 arch=$DEBIAN_ARCH option cache
  for option in "${@:3}"; do [[ $option != --arch=* ]] || arch=${option#--arch=}; done
  cache=$DEBIAN_CACHE/archives-$suite-$arch
  mkdir -p "$cache"
  mmdebstrap --quiet --variant=apt --arch="$arch" --skip=essential/unlink \
    --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\"" \
    --setup-hook="sync-in $cache /var/cache/apt/archives/" \
    "${@:3}" --customize-hook="sync-out /var/cache/apt/archives $cache" \
    "$suite" "$dir" "$DEBIAN_MIRROR"
}

# suite_qa CODENAME OUTDIR FILE...: lintian --pedantic of the suite (its own version) on each of
# the Debian packages FILE (a .dsc with its tarballs, the .debs of every architecture; lintian
# reads the .debs themselves: given the .changes that sbuild writes, it checks none of them),
# then the autopkgtest of this machine's architecture's build, in a fresh root of the suite
# that is thrown away after; lintian's report goes to OUTDIR/lintian-CODENAME.txt, each file's
# part under its name, the rest to the standard output. (mmdebstrap splits its special hooks at
# spaces: no space in the paths.)
suite_qa() {
  local suite=$1 out files=() file
  out=$(realpath "$2")
  for file in "${@:3}"; do files+=("$(realpath "$file")"); done
  cat >"$out/qa.sh" <<'EOF'
set -e
cd /srv/qa
{
  lintian --version
  for file in *.dsc *.deb; do
    echo "$file:"
    lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none "$file"
  done
} >lintian.txt
EOF
  fresh_root "$suite" /dev/null --include=lintian,autopkgtest,dpkg-dev \
    --customize-hook='mkdir -p "$1/srv/qa"' \
    --customize-hook="copy-in ${files[*]} $out/qa.sh /srv/qa" \
    --customize-hook='chroot "$1" sh /srv/qa/qa.sh' \
    --customize-hook="download /srv/qa/lintian.txt $out/lintian-$suite.txt" \
    --customize-hook="chroot \"\$1\" sh -c \"cd /srv/qa && autopkgtest *_$DEBIAN_ARCH.deb *.dsc -- null\""
}

# archive_configure ARCHIVE KEYID: reprepro's configuration of the apt archive in ARCHIVE, one
# distribution for each suite, signed by KEYID, whose public part is written beside it.
archive_configure() {
  local archive=$1 key=$2 suite
  mkdir -p "$archive/conf"
  for suite in $(suite_names); do
    cat <<EOF
Origin: $ARCHIVE_ORIGIN
Label: $ARCHIVE_ORIGIN
Codename: $suite
Version: $(suite_number "$suite")
Architectures: ${DEBIAN_ARCHS[*]} source
Components: main
Description: Brivane, a French word-recognition game, for Debian $(suite_number "$suite")
SignWith: $key

EOF
  done >"$archive/conf/distributions"
  gpg --batch --export "$key" >"$archive/brivane-archive-keyring.gpg"
  gpg --batch --armor --export "$key" >"$archive/brivane-archive-keyring.asc"
}

# archive_sources ARCHIVE KEYID URL DIR...: the deb822 .sources file of each suite, which adds
# the archive at URL to a computer with its key, written into ARCHIVE and each DIR.
archive_sources() {
  local archive=$1 key=$2 url=$3 suite file dir
  for suite in $(suite_names); do
    file=$archive/brivane-$suite.sources
    {
      echo "# Brivane's apt archive, for Debian $(suite_number "$suite") ($suite) and the distributions built on it."
      echo "# As root: cp brivane-$suite.sources /etc/apt/sources.list.d/brivane.sources"
      echo "Types: deb"
      echo "URIs: $url"
      echo "Suites: $suite"
      echo "Components: main"
      echo "Signed-By:"
      gpg --batch --armor --export "$key" | sed 's/^$/./; s/^/ /'
    } >"$file"
    for dir in "${@:4}"; do cp "$file" "$dir/"; done
  done
}

# archive_add ARCHIVE DSC SUITE:DEB...: adds the source package DSC and each suite's builds DEB
# (one for each architecture) to the archive. The files that the release before the previous
# one left go first; the previous release's stay beside this one's until the next release, so
# that a computer, a proxy or a mirror that holds the previous indexes still finds the files
# they name. Fails unless each suite then gives this release's versions (reprepro keeps a
# higher version that is already there, with a mere warning).
archive_add() {
  local archive=$1 dsc=$2 entry suite deb listed package version arch
  local -A has_source=()
  reprepro --basedir "$archive" deleteunreferenced || return 1
  for entry in "${@:3}"; do
    suite=${entry%%:*} deb=${entry#*:}
    if [[ -z ${has_source[$suite]:-} ]]; then
      # A .dsc names no section and no priority: those of the package built from it.
      reprepro --basedir "$archive" --keepunreferencedfiles --section "$(dpkg-deb -f "$deb" Section)" \
        --priority "$(dpkg-deb -f "$deb" Priority)" includedsc "$suite" "$dsc" || return 1
      has_source[$suite]=1
    fi
    reprepro --basedir "$archive" --keepunreferencedfiles includedeb "$suite" "$deb" || return 1
    for listed in "$(sed -n 's/^Source: //p' "$dsc") $(sed -n 's/^Version: //p' "$dsc") source" \
      "$(dpkg-deb -f "$deb" Package Version Architecture | cut -d' ' -f2 | paste -sd' ')"; do
      read -r package version arch <<<"$listed"
      reprepro --basedir "$archive" --list-format '${package} ${version} ${$architecture}\n' \
        list "$suite" "$package" | grep -qxF "$package $version $arch" || return 1
    done
  done
  reprepro --basedir "$archive" export
}

# archive_date ARCHIVE KEYID: each suite's Release file dated at SOURCE_DATE_EPOCH instead of
# the time reprepro wrote it, then signed again by KEYID (InRelease, Release.gpg): the same
# release gives the same archive, but for its signatures.
archive_date() {
  local archive=$1 key=$2 suite dir
  for suite in $(suite_names); do
    dir=$archive/dists/$suite
    sed -i "s/^Date: .*/Date: $(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" "+%a, %d %b %Y %H:%M:%S UTC")/" "$dir/Release"
    gpg --batch --yes --local-user "$key" --clearsign -o "$dir/InRelease" "$dir/Release"
    gpg --batch --yes --local-user "$key" --detach-sign --armor -o "$dir/Release.gpg" \
      "$dir/Release"
  done
}

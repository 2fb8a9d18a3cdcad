#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows Installer package under wine, in a new wine prefix, as a school's IT deploys it:
# the package's own tables; a silent install (the files, the Start-menu shortcut, the entry in
# the installed programs); the game started as its shortcut starts it, on a locked C: (its own
# error box, then it ends), then as it is (the rules window, then C:\brv\params written with the
# defaults); the same package again repairs; a higher version, built here from the same files,
# replaces it and leaves one product; the older one then does not downgrade it; a silent
# uninstall leaves nothing of the product, and C:\brv\params as it was.
# Needs DISPLAY (an X server), and WIN_MSI_PACKAGES and xdotool installed.
# Usage: installer.sh PACKAGE.msi FOLDER ICON
#   FOLDER: the files the package was built from (brv.exe, COPYING.txt, LISEZMOI.txt, the guides)
#   ICON: its icon
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/windows.sh"
msi=$(realpath "$1") folder=$(realpath "$2") icon=$(realpath "$3")
# What the package installs, all of it from FOLDER.
shipped=(brv.exe COPYING.txt LISEZMOI.txt guide-enseignant.html guide-technicien.html)
# A prefix of its own, never the caller's.
unset WINEPREFIX
version=$(project_version)
# The family's upgrade code: installed machines know the game by it, so it never changes.
upgrade_code='{2AA8C5B0-F559-49F9-AE42-67B965B432F2}'
description='Reconnaître des mots : un jeu de lecture pour jeunes lecteurs'
work=$(mktemp -d)
game_pid=
mounted=
cleanup() {
  [[ -z $game_pid ]] || kill "$game_pid" 2>/dev/null || true
  [[ -z $mounted ]] || umount "$mounted" 2>/dev/null || true
  wine_stop
  rm -rf "$work"
}
trap cleanup EXIT

# The Windows name of a file of this machine (wine's drive Z: is the root).
windows_name() { local path=${1//\//\\}; echo "Z:$path"; }
# property PACKAGE NAME: a row of the package's Property table.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v n="$2" '$1 == n { print $2 }'; }
# table PACKAGE TABLE: the rows of a table, without its three header lines.
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
same_bytes() { cmp -s "$1" "$2"; }

# msiexec ARGS...: runs wine's msiexec and says how long it took; its exit code is kept in
# $status (Windows' 1603 reaches this side as 67, its low byte).
status=0
msiexec() {
  local started=${EPOCHREALTIME/./} took
  status=0
  "$WINE" msiexec "$@" </dev/null >/dev/null 2>&1 || status=$?
  took=$(((${EPOCHREALTIME/./} - started) / 100000))
  echo "   (msiexec $1: $((took / 10)).$((took % 10)) s, exit code $status)"
}

# The installed products of the family: "{product code}|||name" lines, as the installed programs
# list shows them.
products() { "$WINE" uninstaller --list 2>/dev/null | tr -d '\r' | grep -F '|||Brivane' || true; }
# reg_value KEY NAME: a value of the registry, or nothing when there is no such key or value.
reg_value() {
  "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{4\}REG_[A-Z_]* \{4\}//p"
}
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# packed CODE: a code as the installer's own registration writes it, under
# HKLM\Software\Classes\Installer: the first three groups reversed, then the bytes of the last
# two with their digits swapped.
packed() {
  local code=${1//[\{\}-]/} out='' i
  for i in 7 6 5 4 3 2 1 0 11 10 9 8 15 14 13 12; do out+=${code:i:1}; done
  for i in 16 18 20 22 24 26 28 30; do out+=${code:i+1:1}${code:i:1}; done
  echo "$out"
}
installer_key() { echo "HKLM\\Software\\Classes\\Installer\\$1\\$(packed "$2")"; }

rules='^Brivane n.{1,2}1 - R.{1,2}gles$'
game='^Brivane n.{1,2}1$'
default_params=$(printf '1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n' | od -An -tx1)

echo "the package's tables: name, version, publisher, upgrade code, for the whole machine"
for row in "ProductName=Brivane 1" "ProductVersion=$version" "Manufacturer=The Brivane developers" \
  "UpgradeCode=$upgrade_code" "ALLUSERS=1" "ARPPRODUCTICON=brv.ico" "REBOOT=ReallySuppress"; do
  [[ $(property "$msi" "${row%%=*}") == "${row#*=}" ]] ||
    fail "Property ${row%%=*} is '$(property "$msi" "${row%%=*}")', not '${row#*=}'"
done
msiinfo suminfo "$msi" | grep -q '^Template: x64;' || fail "not a package for 64-bit Windows"
# The installed programs show the sum of the files' sizes, as the File table gives them.
for file in "${shipped[@]}"; do
  size=$(table "$msi" File | awk -F'\t' -v f="$file" '$3 == f { print $4 }')
  [[ $size == "$(stat -c %s "$folder/$file")" ]] || fail "$file: size '$size' in the File table"
done
# The shortcut: in the Start menu's programs, to brv.exe, started in its folder, with the icon.
shortcut=$(table "$msi" Shortcut | awk -F'\t' '$3 == "Brivane 1" { print $2, $5, $7, $9, $12 }')
[[ $shortcut == "ProgramMenuFolder [#brv.exe] $description brv.ico INSTALLDIR" ]] ||
  fail "Shortcut table: $shortcut"
# What the installed programs' list says when a newer version is there (wine's silent run shows
# no message at all).
table "$msi" LaunchCondition | grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tUne version plus r' ||
  fail "no message for an older version over a newer one"
echo "   ok: $(stat -c %s "$msi") bytes"

echo "silent install into a new wine prefix"
wine_start
msiexec /i "$(windows_name "$msi")" /qn /l*v 'C:\install.log'
((status == 0)) || fail "the install ended with $status"
product=$(property "$msi" ProductCode)
[[ $(products) == "$product|||Brivane 1" ]] || fail "installed programs: $(products)"
program_files=$WINEPREFIX/drive_c/Program\ Files/Brivane
installed=$(cd "$program_files" && printf '%s ' *)
[[ $installed == "COPYING.txt LISEZMOI.txt brv.exe guide-enseignant.html guide-technicien.html " ]] ||
  fail "in Program Files\\Brivane: $installed"
for file in "${shipped[@]}"; do
  same_bytes "$folder/$file" "$program_files/$file" || fail "$file is not the package's"
done
key=$(uninstall_key "$product")
for row in "DisplayName=Brivane 1" "DisplayVersion=$version" "Publisher=The Brivane developers" \
  "URLInfoAbout=https://brivane.fr/" "NoModify=0x1" 'InstallLocation=C:\Program Files\Brivane\'; do
  [[ $(reg_value "$key" "${row%%=*}") == "${row#*=}" ]] ||
    fail "uninstall entry: ${row%%=*} is '$(reg_value "$key" "${row%%=*}")'"
done
"$WINE" reg query "$(installer_key UpgradeCodes "$upgrade_code")" >/dev/null 2>&1 ||
  fail "the family's upgrade code is not registered"
# The entry's icon: the installer keeps a copy of the package's icon.
product_icon=$(reg_value "$(installer_key Products "$product")" ProductIcon)
[[ $product_icon == "C:\\windows\\Installer\\$product\\brv.ico" ]] || fail "ProductIcon: $product_icon"
same_bytes "$icon" "$("$WINE" winepath -u "$product_icon" | tr -d '\r')" ||
  fail "the entry's icon is not the game's"
# The shortcut, read back: where the Start menu's programs are in this prefix, as the log says.
menu=$(grep -a '^Property(S): ProgramMenuFolder = ' "$WINEPREFIX/drive_c/install.log" |
  tail -n1 | sed 's/^[^=]*= //' | tr -d '\r')
[[ -n $menu ]] || fail "no ProgramMenuFolder in the log"
menu_dir=$("$WINE" winepath -u "$menu" | tr -d '\r')
link=$menu_dir/Brivane\ 1.lnk
[[ -f $link ]] || fail "no shortcut 'Brivane 1' in $menu"
lnk() { lnkinfo "$link" | sed -n "s/^\t$1[[:space:]]*: //p"; }
[[ $(lnk 'Local path') == 'C:\Program Files\Brivane\brv.exe' ]] ||
  fail "the shortcut starts '$(lnk 'Local path')'"
[[ $(lnk 'Working directory') == 'C:\Program Files\Brivane\' ]] ||
  fail "the shortcut starts in '$(lnk 'Working directory')'"
[[ $(lnk 'Icon location') == "$product_icon" ]] || fail "the shortcut's icon: $(lnk 'Icon location')"
[[ $(lnk 'Description') == "$description" ]] || fail "the shortcut says '$(lnk 'Description')'"
echo "   ok: Program Files\\Brivane, the shortcut, the entry of the installed programs"

data=$WINEPREFIX/drive_c/brv
[[ ! -e $data ]] || fail "C:\\brv was there before the game"
start_game() { (cd / && exec "$WINE" start /wait "$menu\\Brivane 1.lnk" >/dev/null 2>&1) & game_pid=$!; }
# Waits for the game to end; "alone": by itself, neither the rules nor the game window having come.
wait_end() {
  local deadline=$((SECONDS + 120))
  while kill -0 "$game_pid" 2>/dev/null; do
    [[ $1 != alone || -z $(window_id "$rules")$(window_id "$game") ]] || fail "the game went on"
    ((SECONDS < deadline)) || fail "the game did not end"
    sleep 0.2
  done
  wait "$game_pid" || true
  game_pid=
}

echo "C: locked, so that no folder can be made at its root: the game's own box, then it ends"
# Read-only as a whole here (Windows can refuse the root alone to pupils): a bind mount.
if mount --bind "$WINEPREFIX/drive_c" "$WINEPREFIX/drive_c" 2>/dev/null; then
  mounted=$WINEPREFIX/drive_c
  mount -o remount,ro,bind "$mounted"
  start_game
  dismiss "$(wait_window '^Erreur$')" # "Ne peut créer le fichier de paramètres", then it ends
  wait_end alone
  umount -l "$mounted"
  mounted=
  [[ ! -e $data ]] || fail "C:\\brv was made"
  echo "   ok"
else
  echo "   skipped: no mount here (as root only)"
fi

echo "the game started by its shortcut: rules window, then C:\\brv\\params with the defaults"
start_game
window=$(wait_window "$rules")
[[ -d $data ]] || fail "no data folder C:\\brv"
[[ ! -e $data/params ]] || fail "parameters written before the rules window closed"
dismiss "$window"
dismiss "$(wait_window '^Erreur$')" # the parameters file is not there yet
wait_window "$game" >/dev/null
[[ $(od -An -tx1 "$data/params") == "$default_params" ]] || fail "params: $(od -c "$data/params")"
"$WINE" taskkill /f /im brv.exe >/dev/null 2>&1
wait_end killed
echo "   ok"
# A teacher's parameters, which nothing below may change.
printf '700\r\n40\r\n5\r\n60\r\nListe par d\xe9faut\r\n' >"$data/params"
cp "$data/params" "$work/params"

echo "the same package again repairs: a lost brv.exe comes back"
rm "$program_files/brv.exe"
msiexec /i "$(windows_name "$msi")" /qn /l*v 'C:\repair.log'
((status == 0)) || fail "installing again ended with $status"
# (Wine's installer puts the files back even without being asked to; Windows' needs REINSTALL.)
grep -aq '^Property(S): REINSTALL = ALL' "$WINEPREFIX/drive_c/repair.log" ||
  fail "installing again was not a repair (REINSTALL)"
same_bytes "$folder/brv.exe" "$program_files/brv.exe" || fail "brv.exe was not put back"
[[ $(products) == "$product|||Brivane 1" ]] || fail "installed programs: $(products)"

echo "a higher version replaces it: one product, the newer brv.exe"
IFS=. read -r major minor build tweak <<<"$version"
newer_version=$major.$minor.$((build + 1))${tweak:+.$tweak}
mkdir "$work/newer"
cp "$folder"/* "$work/newer/"
printf 'newer' >>"$work/newer/brv.exe" # a different file, that the upgrade must bring
newer=$work/brivane-$newer_version-x64.msi
build_msi "$newer_version" "$work/newer" "$icon" "$newer"
msiexec /i "$(windows_name "$newer")" /qn
((status == 0)) || fail "the upgrade ended with $status"
newer_product=$(property "$newer" ProductCode)
[[ $(products) == "$newer_product|||Brivane 1" ]] || fail "installed programs: $(products)"
[[ $(reg_value "$(uninstall_key "$newer_product")" DisplayVersion) == "$newer_version" ]] ||
  fail "the entry says version $(reg_value "$(uninstall_key "$newer_product")" DisplayVersion)"
same_bytes "$work/newer/brv.exe" "$program_files/brv.exe" || fail "brv.exe is not the newer one"
[[ $(lnk 'Local path') == 'C:\Program Files\Brivane\brv.exe' ]] || fail "the shortcut went astray"
same_bytes "$work/params" "$data/params" || fail "the upgrade changed C:\\brv\\params"

echo "the older version then does not replace it"
msiexec /i "$(windows_name "$msi")" /qn
((status != 0)) || fail "the older version's install said it succeeded"
[[ $(products) == "$newer_product|||Brivane 1" ]] || fail "installed programs: $(products)"
same_bytes "$work/newer/brv.exe" "$program_files/brv.exe" || fail "brv.exe was downgraded"

echo "silent uninstall by the product code: nothing of the product left, C:\\brv\\params as it was"
msiexec /x "$newer_product" /qn
((status == 0)) || fail "the uninstall ended with $status"
[[ -z $(products) ]] || fail "still in the installed programs: $(products)"
[[ ! -e $program_files ]] || fail "Program Files\\Brivane is still there"
[[ ! -e $link ]] || fail "the shortcut is still there"
for key in "$(uninstall_key "$newer_product")" "$(installer_key Products "$newer_product")" \
  "$(installer_key UpgradeCodes "$upgrade_code")"; do
  ! "$WINE" reg query "$key" >/dev/null 2>&1 || fail "the registry still has $key"
done
[[ ! -e $WINEPREFIX/drive_c/windows/Installer/$newer_product ]] || fail "the icon's copy is left"
same_bytes "$work/params" "$data/params" || fail "C:\\brv\\params changed or went"
echo "   ok"

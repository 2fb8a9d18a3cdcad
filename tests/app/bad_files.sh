#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program (run on an X server of its own) with files that are not what they should be: a named
# pipe as the parameters file and as the word list, and a full disk when the parameters are
# saved. Usage: bad_files.sh path/to/brv path/to/find_window
set -euo pipefail
brv=$1
find_window=$2
source "$(dirname "$0")/windows.sh"
home=$(mktemp -d)
pid=
mounted=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $mounted ]] && umount "$mounted" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
# A UTF-8 locale, as a desktop session has: the window titles are matched as UTF-8.
export LC_ALL=C.UTF-8
mkdir "$home/brv"

rules='^Brivane n.{1,2}1 - R.{1,2}gles$'
game='^Brivane n.{1,2}1$'
dialog='^Brivane n.{1,2}1 - Param.{1,2}tres$'
# Clicks a command of the game window, at its place in the top band.
command() {
  local win X Y WIDTH HEIGHT SCREEN
  win=$(wait_window "$game") || exit 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + $1)) $((Y + 36)) click 1
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=; }

echo "a named pipe as the parameters file: the two boxes, then the game window, no hang"
mkfifo "$home/brv/params"
"$brv" 2>/dev/null & pid=$!
key "$rules" Return
key '^Erreur$' Return      # the parameters file is damaged
key '^Brivane 1$' Return   # it cannot be written
command 600                # "Rappel des règles" answers: the program is not stuck
key "$rules" Return
wait_gone "$rules"
[[ -p $home/brv/params ]] || fail "the pipe was replaced"
stop
rm "$home/brv/params"

echo "a named pipe as the word list: the list box, then the dialog"
mkfifo "$home/mots"
printf '1000\r\n20\r\n3\r\n50\r\n%s\r\n' "$home/mots" > "$home/brv/params"
"$brv" 2>/dev/null & pid=$!
key "$rules" Return
key '^Erreur$' Return
wait_window "$dialog" >/dev/null
stop

echo "a full disk: saving the parameters fails and the old file stays"
if mount -t tmpfs -o size=64k tmpfs "$home/brv" 2>/dev/null; then
  mounted=$home/brv
  printf '1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n' > "$home/brv/params"
  before=$(od -An -tx1 "$home/brv/params")
  dd if=/dev/zero of="$home/brv/filler" bs=4k count=100 2>/dev/null || true
  "$brv" 2>/dev/null & pid=$!
  key "$rules" Return
  command 80                # "Paramètres"
  # Focus on the list name (after the four numbers, OK and Annuler), a long name, then OK.
  key "$dialog" Tab Tab Tab Tab Tab Tab ctrl+a
  xdotool type "$(printf 'x%.0s' $(seq 200))"
  xdotool key shift+Tab shift+Tab Return
  key '^Brivane 1$' Return  # "Erreur d'écriture dans le flux."
  key '^Confirmation$' Return
  wait_gone '^Confirmation$'
  [[ $(od -An -tx1 "$home/brv/params") == "$before" ]] || fail "params: $(od -c "$home/brv/params")"
  shopt -s nullglob dotglob
  left=("$home/brv"/*)
  shopt -u nullglob dotglob
  [[ ${left[*]##*/} == "filler params" ]] || fail "left in the folder: ${left[*]##*/}"
  stop
else
  echo "(no small file system can be mounted here: left out)"
fi
echo "PASS"

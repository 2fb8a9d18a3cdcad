#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real window (run on an X server of its own), its home folder a temporary one.
# Usage: real_program.sh path/to/brv path/to/close_window path/to/find_window
set -euo pipefail
brv=$1
close_window=$2
find_window=$3
source "$(dirname "$0")/windows.sh"
home=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
# A UTF-8 locale, as a desktop session has: the window titles are matched as UTF-8.
export LC_ALL=C.UTF-8

# Presses the close box in the title bar of the shown window whose title matches.
close_box() {
  local id
  id=$(wait_window "$1") || exit 1
  "$close_window" "$id"
}

rules='^Brivane n.{1,2}1 - R.{1,2}gles$'
game='^Brivane n.{1,2}1$'
dialog='^Brivane n.{1,2}1 - Param.{1,2}tres$'
default_params=$(printf '1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n' | od -An -tx1)

echo "first run: rules window, damaged-file box, game window, default parameters"
"$brv" 2>/dev/null & pid=$!
wait_window "$rules" >/dev/null
shown "$game" && fail "the game window came before the rules window"
[[ -e $home/brv/params ]] && fail "parameters written before the rules window closed"
key "$rules" Return
key '^Erreur$' Return
wait_window "$game" >/dev/null
[[ $(od -An -tx1 "$home/brv/params") == "$default_params" ]] || fail "params: $(od -c "$home/brv/params")"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

for answer in Escape n close; do
  echo "a one-word game ends; '$answer' at 'Recommencer une partie ?' ends the program with status 0"
  printf '100\r\n1\r\n1\r\n50\r\nListe par d\xe9faut\r\n' > "$home/brv/params"
  "$brv" 2>/dev/null & pid=$!
  key "$rules" Return
  key '^Brivane 1$' Return   # "Fin !"
  if [[ $answer == close ]]; then close_box '^Confirmation$'; else key '^Confirmation$' "$answer"; fi
  wait_end
done

echo "the first game cannot write its parameters: two boxes, the window without a game, its close box ends the program"
rm -f "$home/brv/params"
mkdir "$home/brv/params"
"$brv" 2>/dev/null & pid=$!
key "$rules" Return
key '^Erreur$' Return      # the parameters file is damaged
key '^Brivane 1$' Return   # the general error report: the file cannot be written
wait_window "$game" >/dev/null
sleep 1.5 # no box comes after the report: none shows meanwhile
shown '^Brivane 1$' && fail "a box came after the report"
close_box "$game"
wait_end
rmdir "$home/brv/params"

echo "a list that cannot be loaded at start: the boxes and the parameters dialog closed by their close boxes before the game window shows, and the program goes on"
printf '1000\r\n150\r\n3\r\n50\r\n%s\r\n' "$home/absent.txt" > "$home/brv/params"
"$brv" 2>/dev/null & pid=$!
key "$rules" Return
key '^Erreur$' Return
close_box "$dialog"
close_box '^Erreur$'       # the same list: the same error
wait_window "$dialog" >/dev/null
shown "$game" && fail "the game window came before a list could be loaded"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

echo "a file named brv where the data folder should be: error box, then the end"
rm -rf "$home/brv"
echo "not a folder" > "$home/brv"
"$brv" 2>/dev/null & pid=$!
wait_window '^Erreur$' >/dev/null
shown "$rules" && fail "the rules window opened"
key '^Erreur$' Return
wait_end
[[ -f $home/brv && $(cat "$home/brv") == "not a folder" ]] || fail "the file brv was changed"

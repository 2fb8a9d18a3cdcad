#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real window (run under xvfb-run), its home folder a temporary one.
# Usage: real_program.sh path/to/brv path/to/close_window
set -euo pipefail
brv=$1
close_window=$2
home=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
# A UTF-8 locale, as a desktop session has: without one, the accented window titles cannot be
# matched by xdotool (a bare root shell on a minimal system has no locale at all).
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits for a shown window whose title matches the pattern.
wait_window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window '$1'"; }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Presses the close box in the title bar of the shown window whose title matches.
close_box() { sleep 0.3; "$close_window" "$(xdotool search --onlyvisible --name "$1" | head -n1)"; }
key() { sleep 0.3; xdotool key "$1"; }
# Waits for the program to end by itself; fails when it does not.
wait_end() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || fail "exit code $?"; pid=; return; }
    sleep 0.1
  done
  fail "the program did not end"
}

rules='^Brivane n.{1,2}1 - R.{1,2}gles$'
game='^Brivane n.{1,2}1$'
default_params=$(printf '1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n' | od -An -tx1)

echo "first run: rules window, damaged-file box, game window, default parameters"
"$brv" 2>/dev/null & pid=$!
wait_window "$rules"
visible "$game" && fail "the game window came before the rules window"
[[ -e $home/brv/params ]] && fail "parameters written before the rules window closed"
key Return
wait_window '^Erreur$'
key Return
wait_window "$game"
[[ $(od -An -tx1 "$home/brv/params") == "$default_params" ]] || fail "params: $(od -c "$home/brv/params")"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=

for answer in Escape n close; do
  echo "a one-word game ends; '$answer' at 'Recommencer une partie ?' ends the program with status 0"
  printf '100\r\n1\r\n1\r\n50\r\nListe par d\xe9faut\r\n' > "$home/brv/params"
  "$brv" 2>/dev/null & pid=$!
  wait_window "$rules"
  key Return
  wait_window '^Brivane 1$'   # "Fin !"
  key Return
  wait_window '^Confirmation$'
  if [[ $answer == close ]]; then close_box '^Confirmation$'; else key "$answer"; fi
  wait_end
done

echo "the first game cannot write its parameters: two boxes, the window without a game, its close box ends the program"
rm -f "$home/brv/params"
mkdir "$home/brv/params"
"$brv" 2>/dev/null & pid=$!
wait_window "$rules"
key Return
wait_window '^Erreur$'      # the parameters file is damaged
key Return
wait_window '^Brivane 1$'   # the general error report: the file cannot be written
key Return
wait_window "$game"
sleep 1.5
visible '^Brivane 1$' && fail "a box came after the report"
close_box "$game"
wait_end
rmdir "$home/brv/params"

echo "a file named brv where the data folder should be: error box, then the end"
rm -rf "$home/brv"
echo "not a folder" > "$home/brv"
"$brv" 2>/dev/null & pid=$!
wait_window '^Erreur$'
visible "$rules" && fail "the rules window opened"
key Return
wait_end
[[ -f $home/brv && $(cat "$home/brv") == "not a folder" ]] || fail "the file brv was changed"

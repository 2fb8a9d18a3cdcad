#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under wine, started from D:\jeux\brv.exe on a drive D: of its own: the
# rules window, the damaged-file box, the game window and the default parameters written to
# D:\brv\params; then a game: words appear, and presses on them change the score line.
# Needs WINEPREFIX (with a wineserver running) and DISPLAY.
# Usage: real_program.sh path/to/brv.exe [screenshot.png]
set -euo pipefail
exe=$1
screenshot=${2:-}
WINE=/usr/lib/wine/wine64
drive=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -f "$WINEPREFIX/dosdevices/d:"
  rm -rf "$drive"
}
trap cleanup EXIT
mkdir "$drive/jeux"
cp "$exe" "$drive/jeux/brv.exe"
rm -f "$WINEPREFIX/dosdevices/d:"
ln -s "$drive" "$WINEPREFIX/dosdevices/d:"

source "$(dirname "$0")/windows.sh"

rules='^Brivane n.{1,2}1 - R.{1,2}gles$'
game='^Brivane n.{1,2}1$'
default_params=$(printf '1000\r\n150\r\n3\r\n50\r\nListe par d\xe9faut\r\n' | od -An -tx1)

echo "first run from D:\\jeux: rules window, damaged-file box, game window, default parameters"
(cd "$drive/jeux" && exec "$WINE" 'D:\jeux\brv.exe' >/dev/null 2>&1) & pid=$!
window=$(wait_window "$rules")
visible "$game" && fail "the game window came before the rules window"
[[ -e $drive/brv/params ]] && fail "parameters written before the rules window closed"
[[ -d $drive/brv ]] || fail "no data folder D:\\brv"
dismiss "$window"
dismiss "$(wait_window '^Erreur$')"
window=$(wait_window "$game")
[[ $(od -An -tx1 "$drive/brv/params") == "$default_params" ]] ||
  fail "params: $(od -c "$drive/brv/params")"
echo "D:\\brv\\params holds the defaults"

echo "a game: words appear in the play area, presses on them change the score line"
# The score line (Label12 at 112, 72 in the top panel) and the play area (from 161, 105).
score_line() { import -window "$window" -crop 500x24+112+68 +repage rgb:- | md5sum; }
play_area() { import -window "$window" -crop 600x470+165+110 +repage rgb:- | md5sum; }
empty=$(play_area)
deadline=$((SECONDS + wait_limit))
until [[ $(play_area) != "$empty" ]]; do # the first word comes a second after the start
  ((SECONDS < deadline)) || fail "no word appeared in the play area"
  sleep 0.2
done
if [[ -n $screenshot ]]; then
  import -window "$window" "$screenshot"
  echo "screenshot: $screenshot"
fi
before=$(score_line)
# Left presses all over the play area: each one on a word is an answer, right or wrong.
for y in $(seq 115 15 575); do
  for x in $(seq 170 30 760); do
    xdotool mousemove --window "$window" "$x" "$y" click 1
  done
  [[ $(score_line) != "$before" ]] && break
done
[[ $(score_line) != "$before" ]] || fail "the score line did not change"
echo "the score line changed"

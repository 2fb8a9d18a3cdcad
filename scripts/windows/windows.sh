# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that drive the game's windows under wine: finding them and answering
# them on an X server, however long a busy machine takes.
# shellcheck shell=bash

fail() { echo "FAIL: $*" >&2; exit 1; }

# A wait gives up after this long: far beyond what any step takes.
wait_limit=${BRV_WAIT_LIMIT:-120}

# Windows that come and go: xdotool's search dies with BadWindow when a window closes while it
# looks, so a wait searches again until the window is there; whether it is still shown is asked
# of that window alone.
window_id() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }
wait_window() {
  local id deadline=$((SECONDS + wait_limit))
  while ((SECONDS < deadline)); do
    id=$(window_id "$1")
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.2
  done
  fail "no window '$1'"
}
visible() { [[ -n $(window_id "$1") ]]; }
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Presses Return in the window until it is no longer shown. Wine takes keys only in a window
# that a click has made active, and then only sent to the window itself.
dismiss() {
  local deadline=$((SECONDS + wait_limit))
  while ((SECONDS < deadline)); do
    xdotool mousemove --window "$1" 5 5 click 1 2>/dev/null || true
    xdotool key --window "$1" Return 2>/dev/null || true
    for _ in $(seq 10); do
      shown "$1" || return 0
      sleep 0.2
    done
  done
  fail "the window $1 is still there"
}

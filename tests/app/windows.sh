# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests of the real program: waiting for its windows on an X server without a
# window manager, and answering them, however long a busy machine takes. Needs $find_window
# (the path of find_window) and $pid (the program's process, once started).
# shellcheck shell=bash

# A wait gives up after this long: far beyond what any step takes, within the test's time-out.
wait_limit=${BRV_WAIT_LIMIT:-300}

fail() { echo "FAIL: $*" >&2; exit 1; }

# shown PATTERN: whether a shown window's title matches.
shown() { "$find_window" "$1" >/dev/null; }

# wait_window [--focused] PATTERN: waits for a shown window whose title matches (with --focused,
# once it has the keyboard focus too, so that keys go to it); prints its id.
wait_window() {
  local deadline=$((SECONDS + wait_limit)) id
  until id=$("$find_window" "$@"); do
    ((SECONDS < deadline)) || fail "no window '${*: -1}'"
    [[ -z ${pid:-} ]] || kill -0 "$pid" 2>/dev/null || fail "the program ended before '${*: -1}'"
    sleep 0.05
  done
  echo "${id%%$'\n'*}"
}

# wait_gone PATTERN: waits until no shown window's title matches.
wait_gone() {
  local deadline=$((SECONDS + wait_limit))
  while shown "$1"; do
    ((SECONDS < deadline)) || fail "the window '$1' stays"
    sleep 0.05
  done
}

# key PATTERN KEY...: presses the keys in the window, once it has the keyboard focus (the
# program gives it to its dialogs and boxes; without a window manager its main window gets none).
key() {
  wait_window --focused "$1" >/dev/null
  xdotool key "${@:2}"
}

# wait_end: waits for the program to end by itself and for its exit status 0.
wait_end() {
  local deadline=$((SECONDS + wait_limit))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.05
  done
  wait "$pid" || fail "exit code $?"
  pid=
}

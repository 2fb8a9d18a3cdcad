#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own (Xvfb, 1280x1024, 96 dpi), then stops the server.
# The server picks a free display itself and says which once it is ready (-displayfd): two
# servers started at the same moment, or one of another root sharing the machine's sockets, never
# take the same number, and the command never starts before its server answers. The server
# never resets when its last client leaves: a program started at that moment would find none.
# Usage: x_server.sh COMMAND [ARGUMENT...]
set -euo pipefail
dir=$(mktemp -d)
server=
cleanup() {
  [[ -z $server ]] || { kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; } || true
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 -dpi 96 3>"$dir/display" \
  2>"$dir/server.log" &
server=$!
if ! read -r number <"$dir/display"; then
  echo "the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
DISPLAY=:$number "$@"

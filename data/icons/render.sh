#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon from brv.svg at every size it ships, the home screens' and app
# stores' (180, 192, 512) included (needs librsvg2-bin and optipng).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 180 192 256 512; do
  rsvg-convert -w "$size" -h "$size" -o "brv-$size.png" brv.svg
  optipng -quiet -o7 -strip all "brv-$size.png"
done

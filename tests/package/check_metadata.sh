#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry and the AppStream metainfo pass their validators without a single remark.
# Usage: check_metadata.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=$1 metainfo=$2
status=0

out=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [[ -n $out ]]; then
  echo "desktop-file-validate $desktop:"
  echo "$out"
  status=1
fi

out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || status=1
# A clean file gives only the closing line "Validation was successful." and nothing else.
if [[ $(grep -cv -e '^\s*$' -e 'Validation was successful\.$' <<<"$out") -ne 0 ]]; then
  echo "appstreamcli validate $metainfo:"
  echo "$out"
  status=1
fi
exit $status

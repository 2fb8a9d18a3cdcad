#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the tree says its licence where tools read it: reuse lint passes (headers,
# .license files, .reuse/dep5, the texts in LICENSES/), and debian/copyright gives each file
# the licence that REUSE gives it.
# Usage: check_licences.sh SOURCE_DIR
set -euo pipefail
src=$1

if ! git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: $src is not a git clone: no list of the source files"
  exit 77
fi
cd "$src"
if ! out=$(reuse lint 2>&1); then
  echo "$out"
  echo "FAIL: reuse lint"
  exit 1
fi
echo "reuse lint: $(tail -n1 <<<"$out")"

# Each file's licences as REUSE reads them, against the Files paragraph of debian/copyright
# that matches it.
reuse spdx | /usr/bin/python3 -c '
import re, sys
from debian import copyright

with open("debian/copyright", encoding="utf-8") as f:
    debian = copyright.Copyright(f)
files, name = {}, None
for line in sys.stdin:
    if line.startswith("FileName: "):
        name = line[len("FileName: "):].strip().removeprefix("./")
        files[name] = set()
    elif line.startswith("LicenseInfoInFile: ") and name is not None:
        files[name].add(line.split(": ", 1)[1].strip())
if not files:
    sys.exit("FAIL: reuse spdx listed no file")
differ = 0
for name, reuse in sorted(files.items()):
    paragraph = debian.find_files_paragraph(name)
    said = set(re.split(r"\s+(?:AND|OR)\s+", paragraph.license.synopsis)) if paragraph else set()
    if said != reuse:
        print(f"{name}: REUSE says {sorted(reuse)}, debian/copyright {sorted(said)}")
        differ += 1
if differ:
    sys.exit(f"FAIL: debian/copyright and REUSE differ on {differ} files")
print(f"debian/copyright gives each of the {len(files)} files the licence that REUSE gives it")
'

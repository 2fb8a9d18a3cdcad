#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""faces.py OUT FACE...: the faces built into the web program, reduced to the characters it
can show: those of Windows-1252, its texts' encoding, and the general punctuation of Qt's own
French texts. A face whose licence reserves its name for the original (the SIL Open Font
Licence's Reserved Font Name: Liberation) is renamed, as that licence asks of a modified
version: Liberation Sans becomes Brivane Sans."""

import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) +
              [0x152, 0x153, 0x160, 0x161, 0x178, 0x17D, 0x17E, 0x192, 0x2C6, 0x2DC] +
              list(range(0x2000, 0x2070)) + [0x20AC, 0x2122, 0xFFFD])
RENAMED = {"Liberation Sans": "Brivane Sans"}


def reduce(source, out):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_legacy = True
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    names = font["name"]
    family = names.getDebugName(1)
    if family in RENAMED:
        new = RENAMED[family]
        for record in names.names:
            text = record.toUnicode()
            if record.nameID in (1, 3, 4, 16, 18, 21):
                record.string = text.replace(family, new)
            elif record.nameID == 6:
                record.string = text.replace(family.replace(" ", ""), new.replace(" ", ""))
    font.save(out)


def main():
    # (Tables it cannot reduce, such as FontForge's time stamps, are dropped: no need to say.)
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for source in sys.argv[2:]:
        reduce(source, os.path.join(out, os.path.basename(source)))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The codes of the Windows Installer package, derived from what it holds, so that the same
files give the same package and different ones never share a code.

  msi-codes.py product VERSION FILE...  prints the product code of the package of VERSION that
                                        installs FILE... (its sources, the icon and the .wxs)
  msi-codes.py summary MSI EPOCH        dates the summary of the package MSI at EPOCH (seconds
                                        since 1970) and gives it the package code derived from
                                        its bytes, which wixl makes random and dates now

Both codes are name-based UUIDs (version 5) in the namespace of the family's upgrade code."""
import hashlib
import sys
import uuid

UPGRADE_CODE = uuid.UUID("2AA8C5B0-F559-49F9-AE42-67B965B432F2")
# The package code while the package is digested, then replaced by the one derived from it.
PLACEHOLDER = "{00000000-0000-0000-0000-000000000000}"


def code(kind, digest):
    return "{%s}" % str(uuid.uuid5(UPGRADE_CODE, f"{kind} {digest}")).upper()


def product(version, files):
    digest = hashlib.sha256(version.encode())
    for name in files:
        with open(name, "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    print(code("product", digest.hexdigest()))


def write_summary(path, filetime, package_code):
    import gi

    gi.require_version("Libmsi", "1.0")
    from gi.repository import Libmsi

    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 4)
    summary.set_filetime(Libmsi.Property.CREATED_TM, filetime)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    summary.set_string(Libmsi.Property.UUID, package_code)
    summary.persist()
    database.commit()


def summary(path, epoch):
    # A FILETIME: hundreds of nanoseconds since 1601.
    filetime = (int(epoch) + 11644473600) * 10**7
    write_summary(path, filetime, PLACEHOLDER)
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    write_summary(path, filetime, code("package", digest))


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "product":
        product(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "summary":
        summary(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)

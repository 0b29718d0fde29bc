#!/usr/bin/env python3
"""Packs files into a zip that is the same bytes from the same files: the
entries in the order given, every one with one time (SOURCE_DATE_EPOCH when
it is set, else the project's fixed date) and the same attributes, deflated.
  make_zip.py ZIP NAME=FILE...   (FILE stored as NAME)
"""
import os
import sys
import time
import zipfile

def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_zip.py ZIP NAME=FILE...")
    target, pairs = sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "1767225600"))  # 2026-01-01
    # A zip's time has no zone and starts in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in pairs:
            entry = zipfile.ZipInfo(name, stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # as Windows' own zips: no Unix permissions
            entry.external_attr = 0x20  # an ordinary file
            with open(path, "rb") as source:
                archive.writestr(entry, source.read())
    os.replace(partial, target)

main()
